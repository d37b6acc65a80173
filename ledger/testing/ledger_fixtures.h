// Test support for postings: a database with the program's schema and the
// rows a posting reads (stations, dollar rates, the chart of accounts,
// automatic accounts, VAT codes, products, suppliers, purchase documents,
// folders), and readers of what it wrote (entries, lines, monthly balances,
// audit lines) with the ledger's invariants as checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"

namespace nax::ledger::testing {

inline Decimal n(const char* text) { return Decimal(text); }

// A posting's chain with each of its writes, locks and commits failing in
// turn, as an engine error, a missing table and a lock not granted; with
// `rerun`, each failed run is followed by one without fault.
inline nax::testing::EachStepFailing postingStepsFailing(bool rerun) {
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  chain.faults = {db::Fault::EngineError, db::Fault::MissingTable, db::Fault::LockNotGranted};
  chain.rerun = rerun;
  return chain;
}

struct EntryRow {
  int number = 0;
  Date date;
  int journal = 0, user = 0, branch = 0;
  std::string kind;
  int lastLine = 0, footers = 0;
  Decimal debitMn, creditMn, debitUs, creditUs;
};

struct LineRow {
  int number = 0;
  Decimal account;
  std::string side;
  Decimal mn, me, us;
  Date rateDate, entryDate;
  std::string text, voucher;
  int branch = 0;
  std::string folderType;
  int folderNumber = 0, sector = 0, section = 0;
  std::string accrual;
};

struct BalanceRow {
  bool found = false;
  Decimal mnD, mnC, meD, meC, usD, usC;
};

// A purchase document as the purchase entry reads it; defaults make a
// national-currency invoice of today at branch 1.
struct PurchaseDoc {
  std::string type = "FCCR";
  int number = 1;
  int supplier = 77;
  int currency = 1;
  Date issued;
  int branch = 1;
  Decimal dto1 = 0, dto2 = 0;
  Date affected, affectedRate, rateDate;
  std::string folderType;
  int folderNumber = 0;
  Decimal merchandise = 0, vat = 0, total = 0, rounding = 0;
  int vatCode = 0;
  int sector = 0, section = 0;
  std::string accrual;
  int posted = 0;
};

class LedgerTest : public nax::testing::DbTest {
 protected:
  void SetUp() override;
  // The clock a case fixed is given back.
  void TearDown() override;

  // The main station's row: who is logged on and the branch.
  void station(const std::string& name, int user, int branch);
  // Currencies 1 and 2 and a dollar rate from `from` on (one row).
  void dollarRate(const Date& from, const Decimal& rate);
  // A purchase posting's day: the clock at `today` 10:00, the dollar at 40
  // from March 1, the national group and the suppliers' group (PROV) with
  // the supplier account, and VAT code 1 at 22% to its purchase account.
  void purchaseDay(const Date& today, const Decimal& supplierAccount, const Decimal& vat22Account);
  // A group of accounts and its accounts.
  void group(int code, int currency, const std::string& folderType = "");
  void account(const Decimal& code, int groupCode);
  void automatic(int purpose, const Decimal& account, int sector = 0, int section = 0);
  void lockDate(const Date& date);
  void siteFlag(const std::string& folderType);
  // A VAT code with its purchase VAT account and posting rate from 2000 on.
  void vatCode(int code, const Decimal& purchaseAccount, const Decimal& rate);
  void subfamily(int family, int sub, const Decimal& purchaseAccount, const Decimal& salesAccount = 0, int vat = 0);
  void product(const Decimal& code, const std::string& description, int family, int sub);
  void supplier(int number, const std::string& name, const Decimal& account, int separateVat = 0);
  void purchase(const PurchaseDoc& doc);
  void purchaseLine(const PurchaseDoc& doc, int line, const Decimal& product, const Decimal& net, int vat);
  void folder(const std::string& type, int number, const Date& date = Date(), const Decimal& account = 0,
              const std::string& assocType = "", int assocNumber = 0, int member = 0);
  void folderType(const std::string& type, const Decimal& account = 0, const Decimal& capitalProduct = 0);
  // An entry header written straight, for the cases that need one as it
  // stands.
  void header(int number, const Date& date, int journal, int user, int branch, const std::string& kind,
              int lastLine = 0, int nroAsAn = 0);

  EntryRow entry(int number);
  std::vector<int> entries();
  std::vector<LineRow> lines(int entry);
  BalanceRow balance(const Decimal& account, const Date& monthEnd, int branch);
  std::vector<std::string> audit();
  long long counter();

  // Another station's open transaction committed a moment later in the
  // background, while this station waits on the rows it holds; join the
  // thread once this station's call has returned.
  std::thread commitLater(db::Connection& other);
  // Another station (CAJA02) takes a counter row (`lockSql`, FOR UPDATE)
  // and bumps it (`bumpSql`), its commit a moment away as commitLater()
  // starts it.
  struct Meanwhile {
    std::unique_ptr<nax::testing::Station> station;
    std::thread commit;
  };
  void drawMeanwhile(const std::string& lockSql, const std::string& bumpSql, Meanwhile& other);

  // Every entry's debit and credit totals are the sums of its lines; with
  // `balanced`, debit equals credit in national currency as well.
  void expectTotalsMatchLines(int entry, bool balanced);
  // Every monthly balance equals the sums of the lines posted to it, and
  // every line with account, date and branch has its balance.
  void expectBalancesMatchLines();
};

}  // namespace nax::ledger::testing
