// The account lookups of postings: folder and auxiliary accounts, purchase
// accounts of subfamilies, sectors and sections, expense items and their
// provision state, the monthly investment number, and the VAT code and
// sales account of a sales line.
#include <thread>
#include <vector>

#include "ledger/folder_accounts.h"
#include "ledger/investment_number.h"
#include "ledger/purchase_accounts.h"
#include "ledger/sales_line_account.h"
#include "ledger/testing/ledger_fixtures.h"
#include "platform/testing/faults.h"

namespace nax::ledger {
namespace {

using testing::n;

class AccountLookups : public testing::LedgerTest {
 protected:
  Decimal counterOf(int month) {
    auto& q = db().stmt("t:conti", "SELECT Cont_Inv_N FROM CONTI WHERE Cont_Inv_M = ?");
    Decimal v = q.exec(month) == db::kOk ? q.d(0) : Decimal(-1);
    q.close();
    return v;
  }
};

// The replacement account is taken only for the exact type, entity and
// currency, and only when above 0.
TEST_P(AccountLookups, AuxiliaryAccountsReplaceOnlyWhenSet) {
  run("INSERT INTO AUXRUB (AuxRTipo, AuxRNro, Cod_moneda, AuxRImputa) VALUES ('AXC', 77, 1, ?)", n("21105.001"));
  run("INSERT INTO AUXRUB (AuxRTipo, AuxRNro, Cod_moneda, AuxRImputa) VALUES ('AXC', 78, 1, 0)");
  struct Case { const char* type; int entity, currency; const char* expected; };
  for (const Case& c : {Case{"AXC", 77, 1, "21105.001"}, Case{"AXC", 77, 2, "21101"}, Case{"DXV", 77, 1, "21101"},
                        Case{"AXC", 78, 1, "21101"}, Case{"AXC", 79, 1, "21101"}}) {
    Decimal account = n("21101");
    PAuxRub(c.type, c.entity, c.currency, account);
    EXPECT_EQ(account, n(c.expected)) << c.type << " " << c.entity << " " << c.currency;
  }
}

TEST_P(AccountLookups, FolderAccountsAndAssociatedFolders) {
  folderType("ORDT", 0);
  folderType("CEXP", n("51300.5"));
  folder("ORDT", 1, Date(), 0, "CEXP", 8);
  folder("ORDT", 2, Date(), 0, "", 0);
  folder("CEXP", 8, Date(), n("51310"));
  folder("CEXP", 9, Date(), 0);
  std::string type = "KEEP";
  int number = 5;
  PCarpAso("ORDT", 1, type, number);
  EXPECT_EQ(type, "CEXP");
  EXPECT_EQ(number, 8);
  PCarpAso("ORDT", 2, type, number);
  EXPECT_EQ(type, "");
  EXPECT_EQ(number, 0);
  type = "KEEP";
  number = 5;
  PCarpAso("ORDT", 3, type, number);
  EXPECT_EQ(type, "KEEP") << "a folder without a row leaves the outputs";
  EXPECT_EQ(number, 5);

  struct Case { const char* type; int number; const char* expected; };
  for (const Case& c : {Case{"CEXP", 8, "51310"}, Case{"CEXP", 9, "51300.5"}, Case{"CEXP", 99, "51300.5"},
                        Case{"ORDT", 1, "0"}, Case{"NADA", 1, "0"}}) {
    Decimal account = 7;
    PCarpImpu(c.type, c.number, account);
    EXPECT_EQ(account, n(c.expected)) << c.type << " " << c.number;
  }
}

TEST_P(AccountLookups, PurchaseAccountsOfSubfamiliesAndSectors) {
  subfamily(7, 1, n("41107"));
  subfamily(7, 2, 0);
  subfamily(8, 1, n("41108"));
  product(n("1001"), "YERBA", 7, 1);
  product(n("1002"), "AZUCAR", 7, 2);
  run("INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod, SecImputac) VALUES (4, 7, 1, ?)", n("61104"));
  run("INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod, SecImputac) VALUES (4, 7, 2, ?)", n("-1"));
  struct Rub { int family, sub; const char* expected; };
  for (const Rub& c : {Rub{7, 1, "41107"}, Rub{7, 2, "0"}, Rub{9, 1, "0"}}) {
    Decimal account = 5;
    PGetRubCom(c.family, c.sub, account);
    EXPECT_EQ(account, n(c.expected)) << c.family << "/" << c.sub;
  }
  struct Sec { const char* product; int sector; const char* expected; };
  for (const Sec& c : {Sec{"1001", 4, "61104"}, Sec{"1001", 5, "0"}, Sec{"1002", 4, "0"}, Sec{"9999", 4, "0"}}) {
    Decimal account = 5;
    PImCGCI(n(c.product), c.sector, account);
    EXPECT_EQ(account, n(c.expected)) << c.product << " sector " << c.sector;
  }
}

// The expense item is the last one read for the product; only state 1 is
// provisioned.
TEST_P(AccountLookups, ExpenseItemsAndTheirProvisionState) {
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo, CRubImpu) VALUES (11, 500, ?)", n("21501.125"));
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo, CRubImpu) VALUES (12, 500, ?)", n("21502"));
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo, CRubImpu) VALUES (13, 501, ?)", n("21503"));
  int item = 9;
  PgetGasto(n("500"), item);
  EXPECT_EQ(item, 12);
  PgetGasto(n("502"), item);
  EXPECT_EQ(item, 0);
  messages().cancelAfter(0);
  PgetGasto(n("500"), item);
  EXPECT_EQ(item, 11) << "a confirmed Esc ends the scan at its row";
  messages().cancelAfter(-1);

  auto& acc = db().stmt("t:impu", "SELECT CRubImpu FROM PRRUBR WHERE CRubCod = 11");
  ASSERT_EQ(acc.exec(), db::kOk);
  EXPECT_EQ(acc.d(0), n("21501.125")) << "an account code keeps its three decimals";
  acc.close();

  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod, CRubPct) VALUES ('CEXP', 8, 11, ?)", Decimal(1));
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod, CRubPct) VALUES ('CEXP', 8, 12, ?)", Decimal(2));
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod, CRubPct) VALUES ('CEXP', 8, 13, ?)", n("1.5"));
  struct Case { int item; const char* flag; };
  for (const Case& c : {Case{11, "S"}, Case{12, "N"}, Case{13, "N"}, Case{14, "N"}}) {
    std::string flag = "S";
    PesGtoPr("CEXP", 8, c.item, flag);
    EXPECT_EQ(flag, c.flag) << c.item;
  }
}

// Each month numbers from its fiscal position × 10000 + 1; every draw
// resets the month six months away to its start value.
TEST_P(AccountLookups, InvestmentNumbersByMonth) {
  struct Counter {
    int month;
    long long value;  // -1: the month has no row
    const char* why;
  };
  struct Draw {
    std::vector<std::string> before;  // what the counters are made to hold first
    int month;
    long long number;
    std::vector<Counter> counters;  // what they hold after the draw
  };
  const Draw draws[] = {
      {{}, 9, 30001, {{9, 30002, ""}}},
      {{"UPDATE CONTI SET Cont_Inv_N = 5 WHERE Cont_Inv_M = 3"}, 9, 30002, {{3, 90001, "March starts over"}}},
      {{}, 3, 90001, {{9, 30001, ""}}},
      {{"UPDATE CONTI SET Cont_Inv_N = 39999 WHERE Cont_Inv_M = 9"}, 9, 39999, {{9, 40000, "no upper limit"}}},
      {{"DELETE FROM CONTI WHERE Cont_Inv_M = 4", "UPDATE CONTI SET Cont_Inv_N = 7 WHERE Cont_Inv_M = 10"},
       4,
       0,
       {{10, 40001, "the opposite month is reset all the same"}, {4, -1, "no row is created"}}},
  };
  Decimal number;
  for (const Draw& d : draws) {
    for (const std::string& sql : d.before) run(sql);
    PObtieneNroInversion(d.month, number);
    EXPECT_EQ(number, Decimal(d.number)) << "month " << d.month;
    for (const Counter& c : d.counters) EXPECT_EQ(counterOf(c.month), Decimal(c.value)) << c.why;
  }

  for (int month : {0, 13, -1}) {
    number = 5;
    PObtieneNroInversion(month, number);
    EXPECT_EQ(number, Decimal(0)) << month;
  }
}

// Another station draws the month's number meanwhile: the two numbers
// follow each other.
TEST_P(AccountLookups, TwoStationsDrawConsecutiveInvestmentNumbers) {
  Meanwhile other;
  ASSERT_NO_FATAL_FAILURE(drawMeanwhile("SELECT Cont_Inv_N FROM CONTI WHERE Cont_Inv_M = 9 FOR UPDATE",
                                        "UPDATE CONTI SET Cont_Inv_N = Cont_Inv_N + 1 WHERE Cont_Inv_M = 9", other));
  Decimal number;
  PObtieneNroInversion(9, number);
  other.commit.join();
  EXPECT_EQ(number, Decimal(30002));
  EXPECT_EQ(counterOf(9), Decimal(30003));
}

class SalesLineAccount : public testing::LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    subfamily(7, 1, 0, n("41101"), 3);
    product(n("1001"), "YERBA", 7, 1);
    product(n("1002"), "SIN SUBFAMILIA", 99, 1);
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, ?)", Date::ymd(2020, 1, 1), Decimal(10));
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (3, ?, ?)", Date::ymd(2020, 1, 1), Decimal(22));
  }

  void list(int code, int currency, const std::string& type = "") {
    run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda) VALUES (?, ?, ?)", code, type, currency);
  }
  void inList(int list, const char* product, int vat, const Decimal& account, const char* price = nullptr,
              const Date& from = Date::ymd(2026, 1, 1)) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva, Lista_impu) VALUES (?, ?, ?, ?)", list, n(product), vat,
        account);
    if (price)
      run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (?, ?, ?, ?)", list, n(product),
          from, n(price));
  }
  // VAT code and account chosen for product 1001 on a line of list
  // `wanted`, currency 1 and 22 % VAT at 5 March 2026.
  std::pair<int, Decimal> choose(int wanted, int request = 0, const char* product = "1001",
                                 const char* pct = "22", Decimal account = 7) {
    int vat = request;
    PGetIVLI(wanted, n(product), vat, 1, 0, account, Date::ymd(2026, 3, 5), n(pct));
    return {vat, account};
  }
};

// Request 100: the product's row in the list, zeros included, else the
// subfamily's defaults.
TEST_P(SalesLineAccount, TheListsOwnRow) {
  list(3, 1, "C");
  inList(3, "1001", 0, 0);
  EXPECT_EQ(choose(3, 100), std::make_pair(0, Decimal(0))) << "a cost list's row counts too";
  EXPECT_EQ(choose(4, 100), std::make_pair(3, n("41101")));
  EXPECT_EQ(choose(4, 100, "1002"), std::make_pair(0, Decimal(0))) << "no subfamily row";
  // A product without a row goes on to the scored choice with VAT code 1;
  // without lists that is the subfamily's (none) and both stay.
  EXPECT_EQ(choose(4, 100, "9999"), std::make_pair(1, Decimal(7)));
}

// The scored choice among the product's ordinary lists: 3 for the line's
// list, 2 for the currency, 2 for the VAT rate, 1 for a price at the date.
TEST_P(SalesLineAccount, TheBestScoringList) {
  struct ListRow {
    int code, currency;
    const char* type = "";
  };
  struct ProductRow {  // product 1001's row in a list, with its price if it has one
    int list, vat;
    const char* account;
    const char* price = nullptr;
    Date from = Date::ymd(2026, 1, 1);
  };
  struct Case {
    const char* what;
    std::vector<ListRow> lists;
    std::vector<ProductRow> rows;
    int wanted;
    int vat;
    const char* account;
  };
  const Date dayAfter = Date::ymd(2026, 3, 6), onTheDay = Date::ymd(2026, 3, 5);
  const Case cases[] = {
      {"a single list whatever it is", {{9, 2}}, {{9, 2, "41109"}}, 1, 2, "41109"},
      {"the line's list wins by its 3 points", {{3, 1}, {7, 1}}, {{3, 3, "41103", "10"}, {7, 3, "41107", "10"}}, 7, 3,
       "41107"},
      {"a tie keeps the lower list", {{3, 1}, {7, 1}}, {{3, 3, "41103", "10"}, {7, 3, "41107", "10"}}, 1, 3, "41103"},
      {"a cost list is never a candidate", {{3, 1, "C"}, {7, 2}}, {{3, 3, "41103", "10"}, {7, 2, "41107"}}, 3, 2,
       "41107"},
      {"a best score of 1 leaves both", {{3, 2}, {7, 2}}, {{3, 2, "41103", "10"}, {7, 2, "41107", "0"}}, 1, 0, "7"},
      {"a price from after the date earns nothing; the VAT rate does", {{3, 2}, {7, 2}},
       {{3, 2, "41103", "10", dayAfter}, {7, 3, "41107"}}, 1, 3, "41107"},
      {"a price dated on the day counts", {{3, 2}, {7, 2}}, {{3, 2, "41103", "10", onTheDay}, {7, 2, "41107"}}, 1, 0,
       "7"},
      {"nothing scores: the subfamily", {{3, 2}, {7, 2}}, {{3, 2, "41103"}, {7, 2, "41107"}}, 1, 3, "41101"},
      {"only cost lists: the subfamily", {{3, 1, "C"}}, {{3, 2, "41103"}}, 3, 3, "41101"},
  };
  for (const Case& c : cases) {
    run("DELETE FROM LISTA");
    run("DELETE FROM PRODPR");
    run("DELETE FROM FECHAP");
    for (const ListRow& l : c.lists) list(l.code, l.currency, l.type);
    for (const ProductRow& r : c.rows) inList(r.list, "1001", r.vat, n(r.account), r.price, r.from);
    EXPECT_EQ(choose(c.wanted), std::make_pair(c.vat, n(c.account))) << c.what;
  }
}

// A VAT code without a rate at the date matches a line without VAT.
TEST_P(SalesLineAccount, ACodeWithoutRateMatchesZeroPercent) {
  list(3, 2);
  list(7, 2);
  inList(3, "1001", 2, n("41103"));
  inList(7, "1001", 5, n("41107"));
  EXPECT_EQ(choose(1, 0, "1001", "0"), std::make_pair(5, n("41107")));
}

TEST_P(SalesLineAccount, TheSubfamilysSalesAccount) {
  struct Case { const char* product; const char* expected; };
  for (const Case& c : {Case{"1001", "41101"}, Case{"1002", "0"}, Case{"9999", "3"}}) {
    Decimal account = 3;
    Pgetvenimp(n(c.product), account);
    EXPECT_EQ(account, n(c.expected)) << c.product;
  }
}

// A document's lines read their accounts once for all its products, and
// choose what each would choose alone: the subfamily, the own row, the
// scored lists, a product without a row, one the reads were not opened
// with.
TEST_P(SalesLineAccount, ReadOnceForADocumentChoosesAsAlone) {
  subfamily(7, 2, 0, n("41201"), 2);
  product(n("1003"), "MATE", 7, 2);
  list(3, 1);
  list(7, 2);
  list(8, 1, "C");
  inList(3, "1001", 3, n("41103"), "10");
  inList(7, "1001", 2, n("41107"));
  inList(8, "1001", 3, n("41108"));
  inList(7, "1003", 2, n("41207"), "5");
  struct Case {
    int wanted, request;
    const char *product, *pct;
  };
  const Case cases[] = {{3, 0, "1001", "22"}, {7, 0, "1001", "10"}, {1, 0, "1001", "0"}, {8, 100, "1001", "22"},
                        {4, 100, "1001", "22"}, {7, 0, "1003", "10"}, {1, 100, "1003", "22"},
                        {1, 0, "1002", "22"},   {4, 100, "1002", "22"}, {1, 0, "9999", "22"}, {4, 100, "9999", "22"},
                        {1, 0, "1004", "22"}};
  std::vector<std::pair<int, Decimal>> alone;
  const long long start = db().statementCount();
  for (const Case& c : cases) alone.push_back(choose(c.wanted, c.request, c.product, c.pct));
  std::vector<Decimal> subAlone;
  for (const char* p : {"1001", "1002", "1003", "9999"}) {
    Decimal account = 3;
    Pgetvenimp(n(p), account);
    subAlone.push_back(account);
  }
  const long long readAlone = db().statementCount() - start;
  product(n("1004"), "NUEVO", 7, 2);  // not named below: read when asked

  SalesAccountReads reads({n("1001"), n("1002"), n("1003"), n("9999"), n("1001")});
  const long long before = db().statementCount();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto got = choose(c.wanted, c.request, c.product, c.pct);
    if (std::string(c.product) == "1004")
      EXPECT_EQ(got, std::make_pair(2, n("41201"))) << "read alone, as it stands now";
    else
      EXPECT_EQ(got, alone[i]) << c.wanted << " " << c.request << " " << c.product << " " << c.pct;
  }
  int i = 0;
  for (const char* p : {"1001", "1002", "1003", "9999"}) {
    Decimal account = 3;
    Pgetvenimp(n(p), account);
    EXPECT_EQ(account, subAlone[i++]) << p;
  }
  // The subfamilies and the lists in one read each, in place of one or
  // two for each of the fifteen calls.
  EXPECT_LE(db().statementCount() - before + 10, readAlone);
}

// A month's counter not granted is no missing counter: nothing is handed
// out (it once gave 0 as for a month without its row and still reset the
// opposite month) and the code says why; a write refused the same.
TEST_P(AccountLookups, AnInvestmentCounterNotGrantedHandsOutNothing) {
  Decimal number;
  ASSERT_EQ(PObtieneNroInversion(9, number), db::kOk);
  run("UPDATE CONTI SET Cont_Inv_N = 5 WHERE Cont_Inv_M = 3");
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    db::Fault fault;
    nax::testing::Steps steps;
  } cases[] = {
      {db::Fault::LockNotGranted, {.kinds = nax::testing::Steps::kLocks}},
      {db::Fault::MissingTable, {.kinds = nax::testing::Steps::kWrites}},
  };
  for (const Case& c : cases) {
    for (int n = 1; n <= 2; ++n) {
      SCOPED_TRACE(std::string(nax::testing::faultName(c.fault)) + " " + std::to_string(n));
      nax::testing::FaultPlan plan;
      plan.fail(n, c.fault, c.steps);
      db().setStepHook(&plan);
      number = -1;
      EXPECT_EQ(PObtieneNroInversion(9, number), c.fault == db::Fault::LockNotGranted ? db::kLocked : db::kNoTable);
      db().setStepHook(nullptr);
      EXPECT_EQ(number, Decimal(0));
      EXPECT_EQ(counterOf(9), Decimal(30002));
      EXPECT_EQ(counterOf(3), Decimal(5)) << "the opposite month stays";
    }
  }
}

NAX_DB_TEST_SUITE(AccountLookups);
NAX_DB_TEST_SUITE(SalesLineAccount);

}  // namespace
}  // namespace nax::ledger
