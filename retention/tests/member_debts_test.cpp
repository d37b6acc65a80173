// A member's open debit documents become the retention instalment list:
// instalments due by the date, the payments of each document applied to
// its own rows in three passes, documents that nothing is owed on left out,
// the mother account's instalments added for a member retaining through
// one, and the whole list sorted by due date.
#include "retention/member_debts.h"

#include "retention/mother_account.h"
#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

// A debit header without instalments, for rows written one by one.
road::DocKey header(db::Connection& db, int account, const Date& issued, const std::string& type = road::kInvoice) {
  auto& last = db.stmt("t:lastdoc", "SELECT MAX(DocuNro) FROM DOCUME WHERE DocuTip = ?");
  int number = last.exec(type) == db::kOk ? last.num(0) : 0;
  road::Docume h{.DocuTip = type, .DocuNro = number + 1, .DocuFchEmi = issued, .Nro_deudor = account};
  road::insert(db, h);
  return {type, h.DocuNro};
}

class MemberDebts : public RetentionMemberTest {
 protected:
  std::vector<ListRow> load(int account, const Date& date) {
    array list;
    int rows = -1;
    PvCarga2(account, date, list, rows);
    std::vector<ListRow> out;
    for (int i = 1; i <= rows; ++i) out.push_back(listRow(list, i));
    return out;
  }
};

void expectRows(const std::vector<ListRow>& got, const std::vector<ListRow>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].docType, std::string(rtrimBlanks(want[i].docType))) << "row " << i + 1;
    EXPECT_EQ(got[i].docNumber, want[i].docNumber) << "row " << i + 1;
    EXPECT_EQ(got[i].type, want[i].type) << "row " << i + 1;
    EXPECT_EQ(got[i].due, want[i].due) << "row " << i + 1;
    EXPECT_EQ(got[i].amount, want[i].amount) << "row " << i + 1;
    EXPECT_EQ(got[i].paid, want[i].paid) << "row " << i + 1;
  }
}

// Payments count only on their own document, up to the date; documents
// paid off, not confirmed or not debits give no row; the rows of all
// documents interleave by due date.
TEST_P(MemberDebts, LoadsOpenInstalmentsWithPaymentsAppliedSortedByDueDate) {
  const std::string fc = road::kInvoice;
  auto s1 = road::postSale(db(), {.account = account_, .date = d(15, 1, 2024), .total = Decimal(300), .instalments = 3,
                                  .firstDue = d(31, 1, 2024)});
  road::payInstalments(db(), s1, Decimal(150), d(10, 2, 2024));
  auto s2 = road::postSale(db(), {.account = account_, .date = d(20, 2, 2024), .total = Decimal(200), .instalments = 2,
                                  .instalmentType = "B R", .firstDue = d(15, 3, 2024)});
  road::payInstalments(db(), s2, Decimal(200), d(20, 3, 2024));  // paid off: no row
  auto s3 = road::postSale(db(), {.account = account_, .type = road::kDebitNote, .date = d(1, 3, 2024),
                                  .total = Decimal(80), .firstDue = d(10, 3, 2024)});
  auto s5 = road::postSale(db(), {.account = account_, .date = d(2, 3, 2024), .total = Decimal(400), .instalments = 2,
                                  .firstDue = d(31, 3, 2024)});
  // Paid after the date: not applied, and its second instalment is not due yet.
  vencim(db(), s5.key, d(15, 4, 2024), "J R", Decimal(0), Decimal(200), {"PAGO", 99});
  road::postSale(db(), {.account = account_, .date = d(1, 3, 2024), .total = Decimal(90), .status = -1});
  road::postSale(db(), {.account = account_, .type = "NDCR   ", .date = d(1, 3, 2024), .total = Decimal(70)});
  road::postSale(db(), {.account = account_, .type = "PAGO   ", .date = d(1, 3, 2024), .total = Decimal(60)});
  auto s6 = road::postSale(db(), {.account = account_, .type = "DEVOLUC", .date = d(3, 3, 2024), .total = Decimal(50),
                                  .firstDue = d(1, 2, 2024)});
  commit();

  const std::string dc = road::kDebitNote;
  expectRows(load(account_, d(31, 3, 2024)),
             {{fc, s1.key.number, "J R", d(31, 1, 2024), Decimal(100), Decimal(100)},
              {"DEVOLUC", s6.key.number, "J R", d(1, 2, 2024), Decimal(50), Decimal(0)},
              {fc, s1.key.number, "J R", d(29, 2, 2024), Decimal(100), Decimal(50)},
              {dc, s3.key.number, "J R", d(10, 3, 2024), Decimal(80), Decimal(0)},
              {fc, s1.key.number, "J R", d(31, 3, 2024), Decimal(100), Decimal(0)},
              {fc, s5.key.number, "J R", d(31, 3, 2024), Decimal(200), Decimal(0)}});
}

// The payment passes of one document: same type within a month of its due
// date, then the same third character, then any row, each in due order.
TEST_P(MemberDebts, AppliesAPaymentInThreePasses) {
  struct Inst {
    Date due;
    const char* type;
    Decimal paidAfter;
  };
  struct Case {
    const char* name;
    std::vector<Inst> rows;
    Date paymentDate;
    const char* paymentType;
    Decimal payment;
  };
  const Case cases[] = {
      // Two "J P" of 100 and 150 paid on 15/02/2023: the first in full (limit
      // 28/02), the second takes the remaining 50.
      {"worked", {{d(31, 1, 2023), "J P", Decimal(100)}, {d(28, 2, 2023), "J P", Decimal(50)}}, d(15, 2, 2023), "J P",
       Decimal(150)},
      {"passes",
       {{d(20, 1, 2023), "J P", Decimal(30)}, {d(1, 2, 2023), "JR$", Decimal(100)}, {d(5, 2, 2023), "BR$", Decimal(100)},
        {d(15, 2, 2023), "BR$", Decimal(100)}},
       d(10, 3, 2023), "BR$", Decimal(330)},
      // A payment dated on the limit day itself misses pass 1 and goes to the
      // first row of its third character.
      {"limit", {{d(20, 1, 2023), "X P", Decimal(60)}, {d(31, 1, 2023), "J P", Decimal(0)}}, d(28, 2, 2023), "J P",
       Decimal(60)},
      {"within", {{d(20, 1, 2023), "X P", Decimal(0)}, {d(31, 1, 2023), "J P", Decimal(60)}}, d(27, 2, 2023), "J P",
       Decimal(60)},
  };
  for (const Case& c : cases) {
    const int account = road::makeMember(db(), {.habilitation = habi_});
    const road::DocKey doc = header(db(), account, d(1, 1, 2023));
    for (const Inst& i : c.rows) vencim(db(), doc, i.due, i.type, Decimal(100), Decimal(0));
    vencim(db(), doc, c.paymentDate, c.paymentType, Decimal(0), c.payment, {"PAGO", 77});
    // Another document keeps all it owes.
    road::postSale(db(), {.account = account, .date = d(2, 1, 2023), .total = Decimal(40), .firstDue = d(1, 3, 2023)});
    commit();
    std::vector<ListRow> got = load(account, d(31, 3, 2023));
    ASSERT_EQ(got.size(), c.rows.size() + 1) << c.name;
    for (const Inst& i : c.rows) {
      bool found = false;
      for (const ListRow& r : got)
        if (r.docNumber == doc.number && r.due == i.due) {
          found = true;
          EXPECT_EQ(r.paid, i.paidAfter) << c.name << " " << i.due;
        }
      EXPECT_TRUE(found) << c.name << " " << i.due;
    }
    for (const ListRow& r : got) {
      if (r.docNumber != doc.number) {
        EXPECT_EQ(r.paid, Decimal(0)) << c.name;
      }
    }
  }
}

// An instalment row that also carries a paid amount has that amount once,
// in its own column 4: it is not applied again to the other rows, and a
// row paid off on itself pays nothing else either.
TEST_P(MemberDebts, CountsAnInstalmentsOwnPaidAmountOnce) {
  const road::DocKey doc = header(db(), account_, d(1, 1, 2024));
  vencim(db(), doc, d(31, 1, 2024), "J R", Decimal(100), Decimal(100));
  vencim(db(), doc, d(29, 2, 2024), "J R", Decimal(100), Decimal(40));
  vencim(db(), doc, d(31, 3, 2024), "J R", Decimal(100), Decimal(0));
  // A row paid beyond its own amount hands the excess on.
  vencim(db(), doc, d(15, 3, 2024), "J N", Decimal(10), Decimal(25));
  commit();
  expectRows(load(account_, d(31, 3, 2024)),
             {{road::kInvoice, doc.number, "J R", d(29, 2, 2024), Decimal(100), Decimal(55)},
              {road::kInvoice, doc.number, "J R", d(31, 3, 2024), Decimal(100), Decimal(0)}});
}

// What a payment leaves over is lost: it never reaches another document.
TEST_P(MemberDebts, APaymentNeverReachesAnotherDocument) {
  const road::DocKey a = header(db(), account_, d(1, 1, 2024));
  vencim(db(), a, d(31, 1, 2024), "J R", Decimal(100), Decimal(0));
  vencim(db(), a, d(31, 1, 2024), "J R", Decimal(0), Decimal(500), {"PAGO", 9});
  const road::DocKey b = header(db(), account_, d(2, 1, 2024));
  vencim(db(), b, d(29, 2, 2024), "J R", Decimal(70), Decimal(0));
  commit();
  expectRows(load(account_, d(31, 3, 2024)), {{road::kInvoice, b.number, "J R", d(29, 2, 2024), Decimal(70), Decimal(0)}});
}

// Writing past the first hundred rows grows the list; nothing is lost.
TEST_P(MemberDebts, GrowsPastAHundredRows) {
  road::postSale(db(), {.account = account_, .date = d(1, 1, 2010), .total = Decimal(13000), .instalments = 130,
                        .firstDue = d(31, 1, 2010)});
  commit();
  std::vector<ListRow> got = load(account_, d(31, 12, 2024));
  ASSERT_EQ(got.size(), 130u);
  EXPECT_EQ(got.front().due, d(31, 1, 2010));
  EXPECT_EQ(got.back().due, d(31, 10, 2020));
  for (size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1].due, got[i].due);
  EXPECT_TRUE(load(9999, d(31, 12, 2024)).empty());
}

// A member of a type "2" or "4" habilitation also owes the mother
// account's instalments, due by the end of today's month whatever the
// date asked; the rows interleave with the member's own.
TEST_P(MemberDebts, AddsTheMotherAccountsInstalmentsForTypeTwoAndFourMembers) {
  const int motherHabi = road::makeHabilitation(db(), {.kind = "1"});
  for (const char* kind : {"2", "4", "1", "3"}) {
    const int memberHabi = road::makeHabilitation(db(), {.kind = kind});
    road::linkHabilitation(db(), memberHabi, motherHabi, "C");
    const std::string person = std::string("77") + kind;
    const int member = road::makeMember(db(), {.identity = person, .habilitation = memberHabi});
    const int mother = road::makeMember(db(), {.identity = person, .habilitation = motherHabi, .status = "S"});
    auto own = road::postSale(db(), {.account = member, .date = d(1, 5, 2024), .total = Decimal(100),
                                     .firstDue = d(31, 5, 2024)});
    auto hers = road::postSale(db(), {.account = mother, .date = d(1, 4, 2024), .total = Decimal(300), .instalments = 3,
                                      .firstDue = d(15, 5, 2024)});
    commit();
    std::vector<ListRow> got = load(member, d(31, 5, 2024));
    if (std::string(kind) == "2" || std::string(kind) == "4") {
      expectRows(got, {{road::kInvoice, hers.key.number, "J R", d(15, 5, 2024), Decimal(100), Decimal(0)},
                       {road::kInvoice, own.key.number, "J R", d(31, 5, 2024), Decimal(100), Decimal(0)},
                       {road::kInvoice, hers.key.number, "J R", d(15, 6, 2024), Decimal(100), Decimal(0)}});
    } else {
      expectRows(got, {{road::kInvoice, own.key.number, "J R", d(31, 5, 2024), Decimal(100), Decimal(0)}});
    }
  }
}

// A "$" instalment that a run of the mother account took and collected
// before the run's date owes nothing any more; a run not collected, or
// collected on or after its date, or a row of another type, changes
// nothing.
TEST_P(MemberDebts, ClearsDollarInstalmentsTheMotherAlreadyRetained) {
  struct Case {
    Date collected;
    const char* storedType;
    bool cleared;
  };
  const Case cases[] = {{Date(), "JR$", false},
                        {d(28, 2, 2024), "JR$", true},
                        {d(29, 2, 2024), "JR$", false},
                        {d(28, 2, 2024), "J R", false}};
  const int motherHabi = road::makeHabilitation(db(), {.kind = "1"});
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    const int memberHabi = road::makeHabilitation(db(), {.kind = "2"});
    road::linkHabilitation(db(), memberHabi, motherHabi, "C");
    const std::string person = "88" + std::to_string(n);
    const int member = road::makeMember(db(), {.identity = person, .habilitation = memberHabi});
    const int mother = road::makeMember(db(), {.identity = person, .habilitation = motherHabi});
    auto own = road::postSale(db(), {.account = member, .date = d(1, 1, 2024), .total = Decimal(100),
                                     .instalmentType = "JR$", .firstDue = d(31, 1, 2024)});
    const int runHabi = 800 + n;
    road::insert(db(), road::Retenc{d(29, 2, 2024), runHabi, Decimal(40), c.collected});
    road::Retven r{.ReteFEmi = d(29, 2, 2024), .HabiCod = runHabi, .CliNro = mother, .VDocTip = own.key.type,
                   .VDocNro = own.key.number, .VenRFVto = d(31, 1, 2024), .VenrATip = own.key.type,
                   .VenrANro = own.key.number, .VenRVTip = c.storedType, .VenRMonto = Decimal(100)};
    road::insert(db(), r);
    commit();
    std::vector<ListRow> got = load(member, d(31, 5, 2024));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].amount, c.cleared ? Decimal(0) : Decimal(100)) << c.collected << " " << c.storedType;
    EXPECT_EQ(got[0].paid, Decimal(0));
  }
}

TEST(DebitType, DebitTypesBeginWithDevoFcOrDc) {
  struct Case {
    const char* type;
    int flag;
  };
  for (const Case& c : {Case{"FCCRTA ", 1}, Case{"FC", 1}, Case{"DCCRTA ", 1}, Case{"DEVOLUC", 1}, Case{"DEV    ", 0},
                        Case{"NCCRTA ", 0}, Case{"NDCR   ", 0}, Case{"PAGO   ", 0}, Case{"fc     ", 0}, Case{"", 0}}) {
    int flag = 7;
    PEsDeb(c.type, flag);
    EXPECT_EQ(flag, c.flag) << c.type;
  }
}

NAX_DB_TEST_SUITE(MemberDebts);

}  // namespace
