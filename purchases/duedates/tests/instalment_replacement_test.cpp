// Moving and splitting a purchase instalment: the panel's checks, the
// viewers' rules on which rows may change, and the replacement that keeps
// the document's money whole under lock.
#include "purchases/duedates/instalment_replacement.h"

#include <tuple>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::duedates {
namespace {

const Date kIssue = Date::ymd(2024, 1, 10);
const Date kDue = Date::ymd(2024, 3, 10);
const Date kApr = Date::ymd(2024, 4, 10);
const Date kMay = Date::ymd(2024, 5, 10);

// --- The panel's checks and the viewers' rules ----------------------------------

// The checks run in their order and only the first failure is told.
TEST(PurchaseInstalmentChecks, FirstFailingCheckIsTold) {
  const PurchaseInstalmentKey key{"FC", 7, 3, kDue, "FC", 7, "A"};
  const std::string ok, same = "El Vencimiento No Será Modificado",
                        before = "El Vencimiento no Puede ser Anterior al Comprobante",
                        positive = "Debe Indicarse un Importe Positivo",
                        noDate = "Falta la Fecha del Segundo Vencimiento", differ = "Los importes no coinciden";
  struct Case {
    const char* what;
    NewInstalments in;
    std::string expected;
  } cases[] = {
      {"a move of the whole amount", {"A", "A", kApr, {}, Decimal(100), Decimal(0)}, ok},
      {"the current date with a new type", {"X", "Y", kDue, kMay, Decimal(60), Decimal(40)}, same},
      {"no first date, second line filled", {"A", "A", {}, kMay, Decimal(60), Decimal(40)}, same},
      {"the issue date itself", {"A", "A", kIssue, {}, Decimal(100), Decimal(0)}, ok},
      {"a day before the issue", {"A", "A", kIssue.addDays(-1), {}, Decimal(100), Decimal(0)}, before},
      {"before the issue and no amount", {"A", "A", kIssue.addDays(-1), {}, Decimal(0), Decimal(0)}, before},
      {"second date before the issue", {"A", "A", kApr, kIssue.addDays(-1), Decimal(60), Decimal(40)}, before},
      {"no amount", {"A", "A", kApr, {}, Decimal(0), Decimal(0)}, positive},
      {"second date without amount", {"A", "A", kApr, kMay, Decimal(100), Decimal(0)}, positive},
      {"second amount without its date", {"A", "A", kApr, {}, Decimal(60), Decimal(40)}, noDate},
      // Types mean nothing on the purchase side: a blank one is taken.
      {"blank types", {"", "", kApr, kMay, Decimal(60), Decimal(40)}, ok},
      {"a split a cent short", {"A", "A", kApr, kMay, Decimal(60), Decimal("39.99")}, differ},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkNewInstalments(key, Decimal(100), kIssue, c.in), c.expected) << c.what;
}

TEST(PurchaseInstalmentRules, WhichRowsAViewerLetsChange) {
  struct Case {
    const char* docuTip;
    const char* asoTip;
    bool fromDocument, fromAffected;
  } cases[] = {
      {"FC", "FC", true, true},
      {"FC", "FC     ", true, true},
      {"FCRE", "FCREZ", false, true},  // seven characters, not four, from the document
      {"FC", "ORDC", true, false},
      {"FC", "ORDCZ", true, false},
      {"FC", "ORD", false, false},      // a partial prefix is no order
      {"PA", "PAGO", false, false},     // blanks count among the four
      {"PAGO", "PAGO1", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mayModifyFromDocument(c.docuTip, c.asoTip), c.fromDocument) << c.docuTip << "/" << c.asoTip;
    EXPECT_EQ(mayModifyFromAffected(c.docuTip, c.asoTip), c.fromAffected) << c.docuTip << "/" << c.asoTip;
  }
  EXPECT_EQ(voucherNumberText(57), std::string(12, ' ') + "57");
}

// --- The replacement ------------------------------------------------------------

struct Stored {
  Date due;
  std::string assoc;
  int assocNr;
  std::string type;
  Decimal amount, paid;
  int profile;
  Decimal aPaga, documented, efect;
  bool operator==(const Stored& o) const {
    return std::tie(due, assoc, assocNr, type, amount, paid, profile, aPaga, documented, efect) ==
           std::tie(o.due, o.assoc, o.assocNr, o.type, o.amount, o.paid, o.profile, o.aPaga, o.documented, o.efect);
  }
};

std::ostream& operator<<(std::ostream& os, const Stored& r) {
  return os << r.due.iso() << " " << r.assoc << " " << r.assocNr << " [" << r.type << "] " << r.amount.str() << " "
            << r.paid.str() << " p" << r.profile << " " << r.aPaga.str();
}

class InstalmentReplacement : public nax::testing::DbTest {
 protected:
  // Invoice FC 7 of supplier 3 with one instalment of 100.00 due on kDue,
  // type "A", profile 5, paid as given.
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuTotal) "
        "VALUES ('FC', 7, 3, ?, 0, ?)",
        kIssue, Decimal(100));
  }
  void instalment(const Date& due, const std::string& type, const char* amount, const char* paid, int profile = 5,
                  const std::string& assoc = "FC", int assocNr = 7, const char* aPaga = "0") {
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
        "VALUES ('FC', 7, 3, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
        due, assoc, assocNr, type, Decimal(amount), Decimal(paid), profile, Decimal(aPaga));
  }
  std::vector<Stored> stored() {
    auto& q = db().stmt("test:rows",
                        "SELECT CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, "
                        "CVencAPaga, CVencDocum, CVencEfect FROM CVENCI WHERE CDocuTip = 'FC' AND CDocuNro = 7 "
                        "AND Nro_acreed = 3 ORDER BY CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo");
    std::vector<Stored> out;
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next())
      out.push_back({q.date(0), q.s(1), q.num(2), q.s(3), q.d(4), q.d(5), q.num(6), q.d(7), q.d(8), q.d(9)});
    q.close();
    return out;
  }
  std::pair<Decimal, Decimal> sums() {
    Decimal amount, paid;
    for (const Stored& r : stored()) {
      amount = amount + r.amount;
      paid = paid + r.paid;
    }
    return {amount, paid};
  }
  ModVtoResult replace(const NewInstalments& in, const std::string& type = "A") {
    ModVtoResult result = ModVtoResult::Failed;
    PcModVto("FC", 7, 3, kDue, "FC", 7, type, in.type1, in.type2, in.date1, in.date2, in.amount1, in.amount2, result);
    return result;
  }
  static Stored row(const Date& d, const char* type, const char* amount, const char* paid, int profile = 5) {
    return {d, "FC", 7, type, Decimal(amount), Decimal(paid), profile, Decimal(0), Decimal(0), Decimal(0)};
  }
};

// The paid part goes to the new rows in due-date order, each up to its own
// amount; a key that exists already grows by the amount and the paid part
// and keeps its profile; the document's sums never move.
TEST_P(InstalmentReplacement, ReplacesAndKeepsTheDocumentsSums) {
  struct Case {
    const char* what;
    const char* paid;
    std::vector<std::tuple<Date, const char*, const char*, const char*, int>> others;  // rows beside it
    NewInstalments in;
    std::vector<Stored> expected;
  } cases[] = {
      {"60/40 with 30 paid", "30", {}, {"X", "Y", kApr, kMay, Decimal(60), Decimal(40)},
       {row(kApr, "X", "60", "30"), row(kMay, "Y", "40", "0")}},
      {"50/50 with 70 paid", "70", {}, {"X", "Y", kApr, kMay, Decimal(50), Decimal(50)},
       {row(kApr, "X", "50", "50"), row(kMay, "Y", "50", "20")}},
      {"the second line falls due first", "70", {}, {"X", "Y", kMay, kApr, Decimal(50), Decimal(50)},
       {row(kApr, "Y", "50", "50"), row(kMay, "X", "50", "20")}},
      {"a move without second date", "30", {}, {"x", "Y", kApr, {}, Decimal(100), Decimal(0)},
       {row(kApr, "X", "100", "30")}},
      {"a first key that exists", "30", {{kApr, "X", "50", "10", 9}}, {"X", "", kApr, {}, Decimal(100), Decimal(0)},
       {row(kApr, "X", "150", "40", 9)}},
      {"a second key equal to the first", "30", {}, {"X", "X", kApr, kApr, Decimal(60), Decimal(40)},
       {row(kApr, "X", "100", "30")}},
      // The old key is free again once the old row is gone; it falls due
      // first, so the paid part stays on it.
      {"a second key equal to the old one", "30", {}, {"X", "A", kApr, kDue, Decimal(60), Decimal(40)},
       {row(kDue, "A", "40", "30"), row(kApr, "X", "60", "0")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run("DELETE FROM CVENCI");
    instalment(kDue, "A", "100", c.paid);
    for (const auto& [d, type, amount, paid, profile] : c.others) instalment(d, type, amount, paid, profile);
    ASSERT_EQ(db().commit(), db::kOk);
    const auto before = sums();
    ASSERT_EQ(replace(c.in), ModVtoResult::Done);
    EXPECT_EQ(stored(), c.expected);
    EXPECT_EQ(sums(), before);
  }
}

// A change that cannot go ahead writes nothing and says why: a payment
// order on any row of the due date and type, the row gone or changed by
// another station, new lines that are no valid change, a write refused.
TEST_P(InstalmentReplacement, RefusedChangesWriteNothing) {
  const NewInstalments split{"X", "Y", kApr, kMay, Decimal(60), Decimal(40)};
  struct Case {
    const char* what;
    std::function<void()> setUp;
    NewInstalments in;
    ModVtoResult expected;
  } cases[] = {
      {"an order row of another document on the date and type",
       [&] { instalment(kDue, "A", "0", "0", 0, "ORDC", 4, "0.01"); }, split, ModVtoResult::Blocked},
      {"the instalment itself in a payment order",
       [&] { run("UPDATE CVENCI SET CVencAPaga = 5"); }, split, ModVtoResult::Blocked},
      {"another station removed the row",
       [&] {
         auto other = openStation("OTRO01");
         auto& st = other->conn->stmt("T:del", "DELETE FROM CVENCI WHERE CDocuTip = 'FC'");
         ASSERT_EQ(st.exec(), db::kOk);
         ASSERT_EQ(other->conn->commit(), db::kOk);
       },
       split, ModVtoResult::Gone},
      {"another station changed the amount", [&] { run("UPDATE CVENCI SET CDocuMonto = 120"); }, split,
       ModVtoResult::Changed},
      {"a second amount without its date", nullptr, {"X", "Y", kApr, {}, Decimal(60), Decimal(40)},
       ModVtoResult::Refused},
      {"the same date", nullptr, {"X", "", kDue, {}, Decimal(100), {}}, ModVtoResult::Refused},
      {"the second row's write refused",
       [&] { refuseWrites("CVENCI", "INSERT", "NEW.CVencTipo = 'Y'"); }, split, ModVtoResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run("DELETE FROM CVENCI");
    instalment(kDue, "A", "100", "30");
    ASSERT_EQ(db().commit(), db::kOk);  // another station must see the row
    if (c.setUp) c.setUp();
    ASSERT_EQ(db().commit(), db::kOk);
    const auto standing = stored();
    EXPECT_EQ(replace(c.in), c.expected);
    EXPECT_EQ(stored(), standing);
    EXPECT_FALSE(modVtoText(c.expected).empty());
  }
  EXPECT_EQ(modVtoText(ModVtoResult::Blocked),
            "El Vencimiento no pudo ser Modificado, existen Comprobantes Asociados");
}

// A payment order on another type of the same date covers another
// instalment, not this one.
TEST_P(InstalmentReplacement, AnOrderOnAnotherTypeDoesNotBlock) {
  instalment(kDue, "A", "100", "0");
  instalment(kDue, "B", "0", "0", 0, "ORDC", 4, "20");
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(replace({"A", "", kApr, {}, Decimal(100), {}}), ModVtoResult::Done);
  EXPECT_EQ(stored().back(), row(kApr, "A", "100", "0"));
}

// The user's right: held only through a RIGHTS row once OPCION defines
// the option.
TEST_P(InstalmentReplacement, TheRightToChange) {
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 12, 1)", nax::testing::kTestStation);
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (2150, 10, 'WcModVto')");
  EXPECT_FALSE(instalmentModifyRight());
  run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, 12, 10)");
  EXPECT_TRUE(instalmentModifyRight());
}

// Each lock, write and commit of a split failing in turn (an engine
// error, a lock that gives up), and the station's process killed before
// each of its steps: the instalment is the old row alone or the two new
// ones, the document's sums never move, what the change answered is what
// was stored, and the change made again completes.
TEST_P(InstalmentReplacement, ASplitCutAnywhereIsWholeOrUndone) {
  const NewInstalments split{"X", "Y", kApr, kMay, Decimal(60), Decimal(40)};
  const std::vector<Stored> old{row(kDue, "A", "100", "30")};
  const std::vector<Stored> done{row(kApr, "X", "60", "30"), row(kMay, "Y", "40", "0")};
  auto prepare = [&] {
    run("DELETE FROM CVENCI");
    instalment(kDue, "A", "100", "30");
    ASSERT_EQ(db().commit(), db::kOk);
  };
  // A change made again after a cut one: the old row's key is gone once it
  // was replaced, and that change is already done.
  auto change = [&] {
    if (stored() == done) return ModVtoResult::Done;
    return replace(split);
  };
  ModVtoResult result = ModVtoResult::Failed;
  nax::testing::EachStepFailing faults;
  faults.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  faults.prepare = prepare;
  faults.run = [&] { result = replace(split); };
  faults.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const auto now = stored();
    EXPECT_TRUE(now == old || now == done) << now.size() << " rows";
    EXPECT_EQ(sums(), std::make_pair(Decimal(100), Decimal(30)));
    if (!r.ended && !r.rerun) { EXPECT_EQ(result == ModVtoResult::Done, now == done); }
    if (r.rerun && now == old) {
      EXPECT_EQ(change(), ModVtoResult::Done);
      EXPECT_EQ(stored(), done);
    }
    if (r.step == 0) { EXPECT_EQ(now, done); }
  };
  const int steps = failEachStepInTurn(faults);
  EXPECT_GE(steps, 4);

  nax::testing::KillEachStep kills;
  kills.prepare = prepare;
  kills.run = [&] {
    if (replace(split) != ModVtoResult::Done) _exit(4);
  };
  kills.rerun = false;
  kills.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    const auto now = stored();
    EXPECT_TRUE(now == old || now == done) << now.size() << " rows";
    EXPECT_EQ(sums(), std::make_pair(Decimal(100), Decimal(30)));
    if (!r.killed) { EXPECT_EQ(now, done); }
    // Made again, the change completes.
    ASSERT_EQ(db().commit(), db::kOk);
    if (r.killed) { EXPECT_EQ(change(), ModVtoResult::Done); }
    EXPECT_EQ(stored(), done);
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(kills);
  EXPECT_EQ(counts.killed, counts.steps);
  std::printf("[ faults ] PcModVto on %s: %d steps, %d faulted runs, %d kills\n",
              GetParam() == db::Engine::SQLite ? "SQLite" : "PostgreSQL", steps, 2 * steps, counts.killed);
}

NAX_DB_TEST_SUITE(InstalmentReplacement);

}  // namespace
}  // namespace nax::purchases::duedates
