// The invoice assembly with the chooser, the prompt and the panel faked:
// what is offered, what is written, and what is not.
#include "purchases/assembly/invoice_assembly.h"

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/testing/scoped_links.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/assembly/tests/assembly_fixture.h"

namespace nax::purchases::assembly {
namespace {

using testing::AssemblyTest;
using testing::kNoProfile;
using testing::kProfileP;
using testing::kProfileT;
using testing::kSupplier;

struct Panel {
  std::string type;
  int number = 0, supplier = 0;
};

class InvoiceAssembly : public AssemblyTest {
 protected:
  void SetUp() override {
    AssemblyTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    links_ = std::make_unique<nax::testing::ScopedLinks<AssemblyLinks>>(assemblyLinks());
    auto& l = **links_;
    l.WArmaFCRE = [this](std::string& type, int& number, int& supplier, array& list, int& rows,
                         std::string& processed) {
      offered.clear();
      for (int i = 1; i <= rows; ++i) offered.push_back(list.getDecimal(i, 3));
      if (choose) choose(type, number, supplier, list, rows);
      processed = generate ? "S" : "N";
    };
    l.WpideNroFCRE = [this](int&, int&, int& number) {
      if (beforeNumber) beforeNumber();
      number = invoiceNumber;
    };
    l.WvrkCFactur = [this](const std::string& type, int number, int supplier) {
      panels.push_back({type, number, supplier});
    };
  }
  void TearDown() override {
    links_.reset();
    AssemblyTest::TearDown();
  }
  // A delivery note of five days ago with an order-linked line, two free
  // lines and due dates on profiles "T", "P" and none, two of them on one
  // day and kind.
  void deliveryNote() {
    const Date issued = today.addDays(-5);
    header("REMI", 123, kSupplier, 0, issued, "ORDC", 7);
    line("REMI", 123, kSupplier, 1, 1001, "5", "10.5", "ORDC", 7, 1);
    line("REMI", 123, kSupplier, 2, 1002, "3", "20", "", 0, 0);
    line("REMI", 123, kSupplier, 3, 1003, "2", "30", "", 0, 0);
    record("ORDC", 7, kSupplier, 1, "REMI", 100, 1, "5", "4");
    record("ORDC", 7, kSupplier, 1, "REMI", 123, 1, "5", "0");
    dueDate("REMI", 123, kSupplier, Date::ymd(2026, 4, 10), "CRE", "50", "20", kProfileT);
    dueDate("REMI", 123, kSupplier, Date::ymd(2026, 4, 12), "CRE", "40", "0", kProfileP);
    dueDate("REMI", 123, kSupplier, Date::ymd(2026, 5, 10), "CRE", "32", "0", kNoProfile);
  }
  void quantities(std::vector<const char*> q) {
    choose = [q](std::string&, int&, int&, array& list, int& rows) {
      for (int i = 1; i <= rows && i <= static_cast<int>(q.size()); ++i) xset(list, i, 5, Decimal(q[i - 1]));
    };
  }
  long long lines(int invoice) {
    return one("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "FCRE", invoice,
               kSupplier);
  }
  long long headers(int invoice) {
    return one("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "FCRE", invoice,
               kSupplier);
  }
  long long dueDates(int invoice) {
    return one("SELECT COUNT(*) FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "FCRE", invoice,
               kSupplier);
  }

  std::function<void(std::string&, int&, int&, array&, int&)> choose;
  std::function<void()> beforeNumber;
  bool generate = true;
  int invoiceNumber = 452;
  std::vector<Decimal> offered;
  std::vector<Panel> panels;

 private:
  std::unique_ptr<nax::testing::ScopedLinks<AssemblyLinks>> links_;
};

// An order line offers what all its records received less what they
// invoiced (10 and 4: 6, more than this note brought); fully invoiced or
// without records it is not offered; a free line offers its quantity.
TEST_P(InvoiceAssembly, OffersWhatIsPendingOverEveryRecordOfTheOrderLine) {
  header("REMI", 200, kSupplier, 0, today);
  line("REMI", 200, kSupplier, 1, 1001, "5", "1", "ORDC", 8, 1);
  line("REMI", 200, kSupplier, 2, 1002, "4", "1", "ORDC", 8, 2);
  line("REMI", 200, kSupplier, 3, 1003, "4", "1", "ORDC", 8, 3);
  line("REMI", 200, kSupplier, 4, 1004, "7", "1", "", 0, 0);
  record("ORDC", 8, kSupplier, 1, "REMI", 199, 1, "5", "4");
  record("ORDC", 8, kSupplier, 1, "REMI", 200, 1, "5", "0");
  record("ORDC", 8, kSupplier, 2, "REMI", 200, 2, "10", "10");
  generate = false;
  PArmaFCRE("REMI", 200, kSupplier);
  EXPECT_EQ(offered, (std::vector<Decimal>{Decimal(6), Decimal(7)}));
  EXPECT_TRUE(panels.empty());
  EXPECT_EQ(headers(452), 0);
}

// The chooser opens over a status line of its own: the confirmation's
// printout before it has ended, and its "Imprimiendo..." once stood behind
// the chooser until the assembly's end.
TEST_P(InvoiceAssembly, TheChooserOpensWithoutThePrintoutsStatus) {
  deliveryNote();
  db().commit();
  messages().status("Imprimiendo...");
  std::string behind = "(no chooser)";
  choose = [&](std::string&, int&, int&, array&, int&) { behind = messages().lastStatus(); };
  generate = false;
  PArmaFCRE("REMI", 123, kSupplier);
  EXPECT_EQ(behind, "");
}

TEST_P(InvoiceAssembly, WritesTheChosenLinesHeaderAndMovedDueDates) {
  deliveryNote();
  db().commit();
  quantities({"0", "3", "2"});
  PArmaFCRE("REMI", 123, kSupplier);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], Decimal(6));

  // Lines 1 and 2 for the rows of 3 and 2, copied from their note lines,
  // draft, today's stock date, no order link.
  auto& l = db().stmt("test:lines",
                      "SELECT CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, Cod_deposi, CDocuIvaLi, CPor_iva, CDocuBoniL, "
                      "CDocuDescL, CLinFlag, CLogFecha, OrdcTip, OrdcNro, OrdcLin FROM CDOCUL WHERE CDocuTip = 'FCRE' "
                      "AND CDocuNro = 452 AND Nro_acreed = ? ORDER BY CDocuNroLi");
  ASSERT_EQ(l.exec(kSupplier), db::kOk);
  for (auto [number, product, quantity] : {std::tuple{1, 1002, "3"}, std::tuple{2, 1003, "2"}}) {
    ASSERT_TRUE(l.onRow());
    EXPECT_EQ(l.num(0), number);
    EXPECT_EQ(l.d(1), Decimal(product));
    EXPECT_EQ(l.d(2), Decimal(quantity));
    EXPECT_EQ(l.num(4), 2);
    EXPECT_EQ(l.num(5), 3);
    EXPECT_EQ(l.d(6), Decimal(22));
    EXPECT_EQ(l.d(7), Decimal("1.5"));
    EXPECT_EQ(l.d(8), Decimal(2));
    EXPECT_EQ(l.num(9), -1);
    EXPECT_EQ(l.date(10), today);
    EXPECT_EQ(l.s(11), "");
    EXPECT_EQ(l.num(12), 0);
    EXPECT_EQ(l.num(13), 0);
    l.next();
  }
  EXPECT_FALSE(l.onRow());

  // The header: the note's discounts kept, its totals without them.
  auto& h = db().stmt("test:header",
                      "SELECT CDocuComen, CDocuAfcTi, CDocuAfcNr, CDocuDto1, CDocuDto2, CDocuStatu, CDocuNeto, "
                      "CDocuFchEm, CDocuDepos, cOrdPerfil, CDocuCrUsu FROM CDOCUM WHERE CDocuTip = 'FCRE' AND "
                      "CDocuNro = 452 AND Nro_acreed = ?");
  ASSERT_EQ(h.exec(kSupplier), db::kOk);
  EXPECT_EQ(h.s(0), "Nueva FCRE contra REMI        123");  // 33 characters
  EXPECT_EQ(h.s(1), "REMI");
  EXPECT_EQ(h.num(2), 123);
  EXPECT_EQ(h.d(3), Decimal(10));
  EXPECT_EQ(h.d(4), Decimal(5));
  EXPECT_EQ(h.num(5), -1);
  // 3 x 20 and 2 x 30 less 1.5 % bonus and 2 % discount, without the
  // header's 10 % and 5 %: 120 x 0.9653.
  EXPECT_EQ(h.d(6), Decimal("115.84"));
  EXPECT_EQ(h.date(7), today);
  EXPECT_EQ(h.num(8), 3);
  EXPECT_EQ(h.num(9), 4);
  EXPECT_EQ(h.num(10), 12);
  h.close();
  EXPECT_EQ(one("SELECT CDocuUltLi FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "FCRE", 452,
                kSupplier),
            2)
      << "the line counter stored for the two lines";

  // Due dates five days on but for "P", what paid the note at 0, all
  // naming the invoice.
  auto& v = db().stmt("test:due",
                      "SELECT CDocuFchVt, CDocuMonto, CDocuPagad, CVencAPaga, CVencPlazC, CDocuAsoTi, CDocuAsoNr "
                      "FROM CVENCI WHERE CDocuTip = 'FCRE' AND CDocuNro = 452 AND Nro_acreed = ? ORDER BY CDocuFchVt");
  ASSERT_EQ(v.exec(kSupplier), db::kOk);
  for (auto [due, amount, profile] : {std::tuple{Date::ymd(2026, 4, 12), "40", kProfileP},
                                      std::tuple{Date::ymd(2026, 4, 15), "50", kProfileT},
                                      std::tuple{Date::ymd(2026, 5, 15), "32", kNoProfile}}) {
    ASSERT_TRUE(v.onRow());
    EXPECT_EQ(v.date(0), due);
    EXPECT_EQ(v.d(1), Decimal(amount));
    EXPECT_EQ(v.d(2), Decimal(0));
    EXPECT_EQ(v.d(3), Decimal(0));
    EXPECT_EQ(v.num(4), profile);
    EXPECT_EQ(v.s(5), "FCRE");
    EXPECT_EQ(v.num(6), 452);
    v.next();
  }
  EXPECT_FALSE(v.onRow());
  // Told in a message box, without the warning icon an exclamation carries.
  EXPECT_EQ(messages().texts("info"), std::vector<std::string>{"Se ha creado la FCRE 452 contra el REMI 123"});
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{});
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].number, 452);
  EXPECT_EQ(panels[0].supplier, kSupplier);
  // Everything was committed before the panel opened.
  db().rollback();
  EXPECT_EQ(dueDates(452), 3);
}

// Two note rows that meet on one invoice key (the "P" row kept on the day
// the other moves to) add up instead of losing one amount.
TEST_P(InvoiceAssembly, DueDatesMeetingOnOneKeyAddUp) {
  header("REMI", 124, kSupplier, 0, today.addDays(-5));
  line("REMI", 124, kSupplier, 1, 1002, "3", "20");
  dueDate("REMI", 124, kSupplier, Date::ymd(2026, 4, 10), "CRE", "50", "0", kProfileT);
  dueDate("REMI", 124, kSupplier, Date::ymd(2026, 4, 15), "CRE", "25", "0", kProfileP);
  quantities({"3"});
  PArmaFCRE("REMI", 124, kSupplier);
  EXPECT_EQ(dueDates(452), 1);
  EXPECT_EQ(decimal("SELECT CDocuMonto FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "FCRE",
                    452, kSupplier),
            Decimal(75));
}

// Rows a second note appended, last in the list: the affected document,
// comment, due dates and message name it; branch, dates and discounts
// come from the first.
TEST_P(InvoiceAssembly, RowsOfASecondNoteLastNameIt) {
  deliveryNote();
  header("REMI", 130, kSupplier, 0, today.addDays(-1));
  line("REMI", 130, kSupplier, 1, 1004, "9", "7");
  dueDate("REMI", 130, kSupplier, Date::ymd(2026, 6, 1), "CRE", "63", "0", kProfileT);
  choose = [](std::string&, int&, int& supplier, array& list, int& rows) {
    parmafcre2("REMI", 130, supplier, list, rows);
    for (int i = 1; i <= rows; ++i) xset(list, i, 5, Decimal(1));
  };
  PArmaFCRE("REMI", 123, kSupplier);
  EXPECT_EQ(lines(452), 4);
  auto& h = db().stmt("test:second", "SELECT CDocuAfcNr, CDocuComen, CDocuAfcFc, CDocuDto1 FROM CDOCUM WHERE "
                                     "CDocuTip = 'FCRE' AND CDocuNro = 452 AND Nro_acreed = ?");
  ASSERT_EQ(h.exec(kSupplier), db::kOk);
  EXPECT_EQ(h.num(0), 130);
  EXPECT_EQ(h.s(1), "Nueva FCRE contra REMI        130");
  EXPECT_EQ(h.date(2), today.addDays(-5));
  EXPECT_EQ(h.d(3), Decimal(10));
  // The second note's one due date, moved by the first note's five days.
  EXPECT_EQ(dueDates(452), 1);
  EXPECT_EQ(one("SELECT COUNT(*) FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
                "CDocuFchVt = '2026-06-06'",
                "FCRE", 452, kSupplier),
            1);
  EXPECT_EQ(messages().texts("info"), std::vector<std::string>{"Se ha creado la FCRE 452 contra el REMI 130"});
}

// Esc answered after the third line read: the chooser gets those three.
TEST_P(InvoiceAssembly, EscWhileReadingOffersTheLinesReadSoFar) {
  header("REMI", 140, kSupplier, 0, today);
  for (int i = 1; i <= 5; ++i) line("REMI", 140, kSupplier, i, 1001, "1", "1");
  messages().cancelAfter(2);
  generate = false;
  PArmaFCRE("REMI", 140, kSupplier);
  EXPECT_EQ(offered.size(), 3u);
}

// Esc answered after the second line written: two lines, one due date.
TEST_P(InvoiceAssembly, EscWhileWritingCompletesTheInvoiceWithTheLinesWritten) {
  deliveryNote();
  quantities({"1", "1", "1"});
  beforeNumber = [this] { messages().cancelAfter(1); };
  PArmaFCRE("REMI", 123, kSupplier);
  EXPECT_EQ(lines(452), 2);
  EXPECT_EQ(headers(452), 1);
  EXPECT_EQ(dueDates(452), 1);
  EXPECT_EQ(panels.size(), 1u);
}

// Nothing to write: no chooser result, no number, every quantity 0, or
// nothing pending; none opens the panel on a key without header.
TEST_P(InvoiceAssembly, WithoutAnythingToWriteNothingIsWrittenAndNoPanelOpens) {
  deliveryNote();
  struct Case { const char* what; bool generate; int number; std::vector<const char*> quantities; };
  for (const Case& c : {Case{"chooser left", false, 452, {"1", "1", "1"}}, Case{"no number", true, 0, {"1", "1", "1"}},
                        Case{"all zero", true, 452, {"0", "0", "0"}}}) {
    generate = c.generate;
    invoiceNumber = c.number;
    quantities(c.quantities);
    PArmaFCRE("REMI", 123, kSupplier);
    EXPECT_EQ(headers(452), 0) << c.what;
    EXPECT_EQ(lines(452), 0) << c.what;
    EXPECT_TRUE(panels.empty()) << c.what;
  }
  EXPECT_TRUE(messages().texts("exclaim").empty());
  header("REMI", 150, kSupplier, 0, today);
  line("REMI", 150, kSupplier, 1, 1001, "0", "1");
  offered = {Decimal(-1)};
  PArmaFCRE("REMI", 150, kSupplier);
  EXPECT_EQ(offered.size(), 1u) << "no chooser without a pending line";
  PArmaFCRE("REMI", 999, kSupplier);
  EXPECT_TRUE(panels.empty());
}

// The number taken by another station after the prompt: the lines go back
// with the refused header, the box says so, no panel opens.
TEST_P(InvoiceAssembly, ANumberTakenAfterThePromptWritesNothing) {
  deliveryNote();
  db().commit();
  quantities({"1", "1", "1"});
  beforeNumber = [this] {
    header("FCRE", 452, kSupplier, -1, today);
    db().commit();
  };
  PArmaFCRE("REMI", 123, kSupplier);
  EXPECT_EQ(lines(452), 0);
  EXPECT_EQ(dueDates(452), 0);
  EXPECT_EQ(decimal("SELECT CDocuTotal FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "FCRE",
                    452, kSupplier),
            Decimal(122));
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kNumberTakenText});
  EXPECT_TRUE(panels.empty());
}

// The loader refuses a note the list already holds.
TEST_P(InvoiceAssembly, TheLoaderRefusesANoteAlreadyListed) {
  deliveryNote();
  array list = xarray(900, kListColumns);
  int rows = 0, supplier = kSupplier;
  parmafcre2("REMI", 123, supplier, list, rows);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(list.getText(3, 12), "REMI   ");
  EXPECT_EQ(list.getInt(3, 13), 123);
  EXPECT_EQ(list.getDecimal(3, 5), Decimal(0));
  parmafcre2("REMI", 123, supplier, list, rows);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(messages().texts("exclaim").size(), 1u);
}

// The assembly starts from a confirmed delivery note; a key that is none
// says why (a note that does not exist was told "no es un Remito
// Confirmado").
TEST_P(InvoiceAssembly, AKeyThatIsNoConfirmedDeliveryNoteSaysWhy) {
  header("REMI", 300, kSupplier, 0, today);
  header("REMI", 301, kSupplier, -1, today);
  header("FCRE", 302, kSupplier, 0, today);
  struct Case {
    const char* type;
    int number, supplier;
    const char* refusal;
  } cases[] = {
      {"REMI", 300, kSupplier, ""},
      {"REMI", 301, kSupplier, "no es un Remito Confirmado"},
      {"FCRE", 302, kSupplier, "no es un Remito"},
      {"REMI", 9999, kSupplier, "no existe"},
      {"REMI", 300, kSupplier + 1, "no existe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.number) + " " + std::to_string(c.supplier));
    EXPECT_EQ(deliveryNoteRefusal(c.type, c.number, c.supplier), c.refusal);
  }
}

TEST_P(InvoiceAssembly, TheChooserListsTheSuppliersConfirmedNotesNewestFirst) {
  header("REMI", 1, kSupplier, 0, today.addDays(-400));
  header("REMI", 2, kSupplier, 0, today.addDays(-30));
  header("REMI", 3, kSupplier, 1, today.addDays(-2));
  header("REMI", 4, kSupplier, -1, today.addDays(-1));
  header("REMI", 5, testing::kOtherSupplier, 0, today);
  std::vector<int> numbers;
  for (const auto& n : confirmedDeliveryNotes("REMI", kSupplier, today.addMonths(-12))) numbers.push_back(n.number);
  EXPECT_EQ(numbers, (std::vector<int>{3, 2}));
}

// Each write, lock and commit of an assembly failing in turn, and the
// station's process killed before each of its steps: the invoice is not
// there at all, or there with its two lines and its three due dates
// together (its totals, counters and stamp may wait for the panel); an
// assembly run again completes it, and nothing is written twice.
TEST_P(InvoiceAssembly, AnAssemblyCutAnywhereLeavesTheInvoiceWholeOrAbsent) {
  auto prepare = [&] {
    for (const char* table : {"CDOCUM", "CDOCUL", "CVENCI", "CENTRELE"}) run(std::string("DELETE FROM ") + table);
    deliveryNote();
    ASSERT_EQ(db().commit(), db::kOk);
  };
  quantities({"0", "3", "2"});
  // Whole or absent; answers whether it is there.
  auto expectWholeOrAbsent = [&] {
    const long long h = headers(452), l = lines(452), d = dueDates(452);
    EXPECT_TRUE((h == 0 && l == 0 && d == 0) || (h == 1 && l == 2 && d == 3)) << h << " " << l << " " << d;
    EXPECT_EQ(one("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "REMI", 123,
                  kSupplier),
              3);
    return h == 1;
  };
  nax::testing::EachStepFailing faults;
  faults.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  faults.prepare = prepare;
  faults.run = [&] { PArmaFCRE("REMI", 123, kSupplier); };
  faults.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const bool there = expectWholeOrAbsent();
    if (r.step == 0 || r.rerun) { EXPECT_TRUE(there) << "an assembly run again completes"; }
  };
  const int steps = failEachStepInTurn(faults);
  EXPECT_GE(steps, 8);

  nax::testing::KillEachStep kills;
  kills.prepare = prepare;
  kills.run = [&] { PArmaFCRE("REMI", 123, kSupplier); };
  kills.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    const bool there = expectWholeOrAbsent();
    if (!r.killed) { EXPECT_TRUE(there); }
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(kills);
  EXPECT_EQ(counts.killed, counts.steps);
  std::printf("[ faults ] PArmaFCRE on %s: %d steps, %d faulted runs, %d kills\n",
              GetParam() == db::Engine::SQLite ? "SQLite" : "PostgreSQL", steps, 2 * steps, counts.killed);
}

NAX_DB_TEST_SUITE(InvoiceAssembly);

}  // namespace
}  // namespace nax::purchases::assembly
