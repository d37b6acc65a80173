// An invoice of lot products confirmed and posted through the driver
// (PVPrint code 1, stock switch "S"), driven with faults and kills. The
// matching's lot lines once committed as they went: a run cut after the
// first left its delivery records, movement and lot committed on an
// unconfirmed invoice, and a run again found the invoice matched and
// confirmed it with the rest of its stock never moved. Now the matching's
// stock, lots and stamps stand or fall with the confirmation.
#include <unistd.h>

#include "platform/testing/faults.h"
#include "sales/driver/confirm_driver.h"
#include "sales/driver/tests/driver_steps.h"
#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::driver {
namespace {

using nax::testing::Steps;
using posting::testing::Doc;
using posting::testing::kToday;
using posting::testing::n;

const Decimal kTotal = n("732");

// Two lot products and one without lots, each line of the invoice with a
// pending lot row where its product keeps lots.
struct Product {
  Decimal code;
  int subfamily;
  Decimal quantity;
  const char* lot;  // nullptr: no lots
};
const Product kProducts[] = {
    {n("2001"), 2, n("2"), "L-A"},
    {n("2002"), 2, n("3"), "L-B"},
    {n("2003"), 1, n("1"), nullptr},
};

class LotConfirmation : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    customerWorld();
    subfamily(7, 2, n("11401"), kSales, 1);
    run("UPDATE SUBFAM SET StkActua = 'S', LoteActua = 'N' WHERE Cod_famili = 7");
    run("UPDATE SUBFAM SET LoteActua = 'S' WHERE Cod_famili = 7 AND SFamCod = 2");
    for (const Product& p : kProducts) product(p.code, "PRODUCTO", 7, p.subfamily);
    for (const Product& p : kProducts)
      if (p.lot)
        run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant, LoteBlts, LoteStkP, LoteStkB) VALUES (?, ?, 10, 0, 10, 0)",
            p.code, p.lot);
    run("INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')");
    run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')");
    run("INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, 'VEN', 1)");
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // Invoice `number` of the three products at -1, its instalment and its
  // pending lot rows, committed.
  void invoiceNumbered(int number) {
    run("DELETE FROM AUDITO");
    Doc d;
    d.number = number;
    d.status = -1;
    d.total = d.pending = kTotal;
    doc(d);
    int line = 0;
    for (const Product& p : kProducts) {
      docLine(d, ++line, p.code, p.quantity, 100, p.quantity * Decimal(100));
      if (p.lot)
        run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
            "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', 'FCCR', ?, 1001, ?, 1, ?, 0, ?, ?, ?, 0, -1)",
            number, line, p.lot, p.code, Date(), -p.quantity);
    }
    ownInstalment(d, kToday.addDays(20), kTotal);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  template <class... A>
  Decimal value(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    const Decimal v = q.exec(args...) == db::kOk ? q.d(0) : Decimal(-1);
    q.close();
    return v;
  }

  // The invoice confirmed with its whole stock, or unconfirmed with none
  // of it; every lot's stock is its starting stock less the active rows of
  // every invoice, never a half.
  void expectLeft(int number, bool whole) {
    const auto h = head("FCCR", number);
    ASSERT_TRUE(h.found);
    const bool confirmed = h.status >= 0;
    const Decimal movements =
        value("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'VEN' AND StkMTipo = 'FCCR' AND StkMNro = ?", number);
    const Decimal active = value("SELECT COUNT(*) FROM STKLOT WHERE StkMNro = ? AND StkLStat = 0", number);
    const Decimal pending = value("SELECT COUNT(*) FROM STKLOT WHERE StkMNro = ? AND StkLStat < 0", number);
    const Decimal records = value("SELECT COUNT(*) FROM ENTREG WHERE EntrAsoTip = 'FCCR' AND EntrAsoNro = ?", number);
    const Decimal stamped =
        value("SELECT COUNT(*) FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = ? AND LogCantida <> 0", number);
    EXPECT_EQ(records, Decimal(0)) << "no order: no delivery record";
    if (confirmed) {
      EXPECT_EQ(movements, Decimal(3));
      EXPECT_EQ(active, Decimal(2));
      EXPECT_EQ(pending, Decimal(0));
      EXPECT_EQ(stamped, Decimal(3));
    } else {
      EXPECT_EQ(movements, Decimal(0));
      EXPECT_EQ(active, Decimal(0));
      EXPECT_EQ(pending, Decimal(2));
      EXPECT_EQ(stamped, Decimal(0));
    }
    for (const Product& p : kProducts) {
      if (!p.lot) continue;
      const Decimal sold = value("SELECT COALESCE(SUM(StkLCant), 0) FROM STKLOT WHERE LoteCod = ? AND StkLStat = 0", p.lot);
      EXPECT_EQ(value("SELECT LoteStkP FROM LOTES WHERE LoteCod = ?", p.lot), Decimal(10) + sold) << p.lot;
      EXPECT_EQ(value("SELECT COALESCE(SUM(LoteStkD), 0) FROM LOTDEP WHERE LoteCod = ?", p.lot), sold) << p.lot;
    }
    if (whole) {
      EXPECT_EQ(h.status, 0);
      EXPECT_GT(h.posted, 0);
    }
  }
  void warmUp(int number) {
    invoiceNumbered(number);
    ASSERT_EQ(confirmNumbered(number), db::kOk);
    expectLeft(number, true);
  }
};

// Each write, locking read and commit failing in turn, with an engine
// error and with a lock that gives up: the invoice is confirmed with all
// its stock and lots or with none, a run answered 0 did everything, and a
// run again completes it.
TEST_P(LotConfirmation, EachStepFailingInTurnLeavesTheLotsWholeOrUntouched) {
  int number = 100, rc = -1;
  warmUp(number);
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = Steps::kWrites | Steps::kLocks | Steps::kCommits;
  chain.prepare = [&] { invoiceNumbered(++number), rc = -1; };
  chain.run = [&] { rc = confirmNumbered(number); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    expectLeft(number, r.step == 0 || r.rerun || (!r.ended && rc == db::kOk));
    if (r.step == 0 || r.rerun) { EXPECT_EQ(rc, db::kOk); }
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const int steps = failEachStepInTurn(chain);
  EXPECT_GE(steps, 10);
  RecordProperty("steps", steps);
}

// The station process killed before each of its steps: the same holds,
// and the run to its end after each kill completes the invoice.
TEST_P(LotConfirmation, AStationKilledAnywhereLeavesTheLotsWholeOrUntouched) {
  int number = 1000;
  warmUp(number);
  nax::testing::KillEachStep chain;
  chain.prepare = [&] { invoiceNumbered(++number); };
  chain.run = [&] {
    if (confirmNumbered(number) != db::kOk) _exit(4);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    if (!r.killed) { EXPECT_EQ(r.exitCode, 0); }
    expectLeft(number, !r.killed);
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.killed, counts.steps);
  RecordProperty("kills", counts.killed);
}

NAX_DB_TEST_SUITE(LotConfirmation);

}  // namespace
}  // namespace nax::sales::driver
