// The panel's line writers under faults: a new line and a line's deletion,
// each of their locks, writes and commits failing in turn (an engine error,
// a lock that gives up) and their station killed before each step. A lock
// that gives up is not an absent document or line: the person is told so,
// not "no document"; the line and its counter stand together or not at all,
// a deletion takes the texts, the delivery records and the line or none of
// them; and the same save or deletion run again completes.
#include "platform/db/connection.h"
#include "purchases/invoicepanel/line_delete.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel {
namespace {

class LineFaults : public testing::InvoicePanelTest {
 protected:
  const InvoiceKey key{"FCRE", 1, testing::kSupplier};
  void SetUp() override {
    InvoicePanelTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, 22)", Date::ymd(2020, 1, 1));
    product(60001, "CAMISA S");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The document with line 1, its two texts and its delivery record.
  void prepare() {
    for (const char* table : {"CDOCUM", "CDOCUL", "CLTX", "CENTRELE"}) run(std::string("DELETE FROM ") + table);
    doc("FCRE", 1);
    run("UPDATE CDOCUM SET CDocuUltLi = 1, CLinTUltNr = 2");
    line("FCRE", 1, {.number = 1, .product = 60001});
    text("FCRE", 1, 1, 1);
    text("FCRE", 1, 1, 2);
    delivery("FCRE", 1, 1);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  LineEntry entry() {
    LineEntry e;
    e.Cod_prod = Decimal(60001);
    e.CDocuCanti = Decimal(3);
    e.CPrecio = Decimal("10.50");
    e.CDocuIvaLi = 2;
    e.Cod_deposi = 1;
    return e;
  }
  // Whether the new line stands, checked whole: the line and the counter
  // that numbers it together.
  bool newLineStands() {
    const long long lines = count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuNroLi = 2");
    EXPECT_EQ(counters("FCRE", 1).first, lines == 1 ? 2 : 1) << "a line without its counter, or the reverse";
    EXPECT_LE(lines, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL"), 1 + lines);
    return lines == 1;
  }
  // Whether line 1 is gone, checked whole: its texts and delivery record
  // with it.
  bool lineGone() {
    const long long lines = count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuNroLi = 1");
    const long long rest = lines == 1 ? 1 : 0;
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLTX"), 2 * rest);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CENTRELE"), rest);
    return lines == 0;
  }
};

TEST_P(LineFaults, ANewLineWithEachStepFailing) {
  std::string refusal;
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  chain.prepare = [&] { prepare(); };
  chain.run = [&] {
    int number = 0;
    refusal = saveLine(key, "INS", number, entry());
  };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const bool stands = newLineStands();
    if (r.ended) return;
    // The answer says what was stored, and a lock that gave up is never
    // "no document".
    EXPECT_EQ(refusal.empty(), stands) << refusal;
    EXPECT_NE(refusal, kNoDocumentText);
    if (r.fault == db::Fault::LockNotGranted && r.failed.id == "WvrkCFactur:lock" && !r.rerun) {
      EXPECT_EQ(refusal, kNotGrantedText);
    }
    if (r.step == 0 || r.rerun) { EXPECT_TRUE(stands) << "a save again completes"; }
  };
  EXPECT_GE(failEachStepInTurn(chain), 3);
}

TEST_P(LineFaults, ADeletionWithEachStepFailing) {
  std::string ask;
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  chain.prepare = [&] { prepare(); };
  chain.run = [&] {
    ask = "X";  // deletes without asking; "N" once deleted
    PcDelLin("FCRE", 1, testing::kSupplier, 1, ask);
  };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const bool gone = lineGone();
    if (r.ended) return;
    EXPECT_EQ(ask == "N", gone) << "what the deletion answered is not what it stored";
    if (r.fault == db::Fault::LockNotGranted && r.failed.id == "PcDelLin:2" && !r.rerun) {
      EXPECT_EQ(r.told->texts("exclaim"), std::vector<std::string>{kLineNotGrantedText});
    }
    if (r.step == 0 || r.rerun) { EXPECT_TRUE(gone) << "a deletion again completes"; }
  };
  EXPECT_GE(failEachStepInTurn(chain), 4);
}

TEST_P(LineFaults, ANewLineAndADeletionKilled) {
  for (const bool deleting : {false, true}) {
    nax::testing::KillEachStep chain;
    chain.prepare = [&] { prepare(); };
    chain.run = [&, deleting] {
      if (deleting) {
        std::string ask = "N";
        PcDelLin("FCRE", 1, testing::kSupplier, 1, ask);
      } else {
        int number = 0;
        (void)saveLine(key, "INS", number, entry());
      }
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      const bool done = deleting ? lineGone() : newLineStands();
      if (!r.killed) { EXPECT_TRUE(done); }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const auto counts = killAtEachStep(chain);
    EXPECT_GE(counts.killed, 3);
  }
}

// The header's lock not granted (another station held it past the wait,
// or the person pressed Esc): the save is refused as not granted, never as
// a missing document, nothing of it stays pending, and saved again it
// stands.
TEST_P(LineFaults, AHeaderNotGrantedIsNotAMissingDocument) {
  prepare();
  nax::testing::FaultPlan plan;
  plan.fail(1, db::Fault::LockNotGranted, {.kinds = nax::testing::Steps::kLocks, .id = "WvrkCFactur:lock"});
  db().setStepHook(&plan);
  int number = 0;
  EXPECT_EQ(saveLine(key, "INS", number, entry()), kNotGrantedText);
  EXPECT_TRUE(plan.allFired());
  EXPECT_FALSE(db().inTransaction());
  EXPECT_FALSE(newLineStands());
  EXPECT_EQ(saveLine(key, "INS", number, entry()), "");
  db().setStepHook(nullptr);
  EXPECT_TRUE(newLineStands());
}

NAX_DB_TEST_SUITE(LineFaults);

}  // namespace
}  // namespace nax::purchases::invoicepanel
