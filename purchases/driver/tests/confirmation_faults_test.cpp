// The purchase confirmation chain driven with faults and kills: the claim,
// the order matching, the final status write and the purchase entry, each
// of their writes, locks and commits failing in turn (an engine error, a
// lock that gives up), and the station's process killed before each of
// its steps. After every run the invoice is unconfirmed with none of its
// effects and can be confirmed again, or confirmed with all of them (its
// entry whole, or none yet and the next confirmation posts it); what the
// run answered matches what it stored; a run again completes, counting
// nothing twice.
#include <functional>
#include <vector>

#include "purchases/driver/tests/confirmation_chain_test.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/driver/tests/stations_at_once.h"

namespace nax::purchases::driver {
namespace {

using ledger::testing::n;

constexpr int kSupplier = 77, kInvoice = 345, kOrder = 1;
const char* const kType = "FCCR";
const Date kToday = Date::ymd(2026, 3, 10);

struct Chain {
  const char* name;
  bool vrk;  // the site edition: matching against the order, own entry, investment number, task row
  int code;  // the control code the run passes
};

class PurchaseConfirmationFaults : public testing::ConfirmationChainTest {
 protected:
  void SetUp() override {
    ConfirmationChainTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    purchaseDay(kToday, n("21101"), n("11511"));
    subfamily(7, 1, n("41107"));
    product(n("1001"), "YERBA MATE 1KG", 7, 1);
    supplier(kSupplier, "DISTRIBUIDORA NORTE", n("21101"));
    for (int purpose : {9, 10, 11, 30, 31, 45}) automatic(purpose, Decimal(41900 + purpose));
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (5, 'COMPRAS')");
    run("INSERT INTO PREFCO (CPrefCod, CPrefDepoA, CPrefFCSin) VALUES (0, 'S', 'N')");
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, 2, ?)", kType);
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 5, 2)");
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // An open order of 10 and the invoice of those 10 (100.00 + VAT 22.00),
  // unconfirmed; everything a run writes is cleared first.
  void prepare(bool vrk) {
    for (const char* table : {"CDOCUM", "CDOCUL", "CENTRELE", "CABAST", "LINAST", "COSAME", "AUDITO", "COBOL"})
      run(std::string("DELETE FROM ") + table);
    run("DELETE FROM FOLDER WHERE CarpTipo = 'VRK'");
    if (vrk) siteFlag("VRK");
    run("UPDATE NUMAST SET Ult_asto = 0");
    document("ORDC", kOrder, 0, "", 0, "0", "0", "0");
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
        "CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuDescL, CDocuBoniL) "
        "VALUES ('ORDC', ?, ?, 1, ?, ?, 10, 100, 1, 22, 1, 0, 0, 0, 0)",
        kOrder, kSupplier, n("1001"), Decimal(10));
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
        "VALUES ('ORDC', ?, ?, 1, ?, 'ORDC', ?, 1, 10, 0, 0, ?, 0, '')",
        kOrder, kSupplier, Date::ymd(2026, 3, 1), kOrder, n("1001"));
    document(kType, kInvoice, -1, "ORDC", kOrder, "100", "22", "122");
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
        "CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuDescL, CDocuBoniL, CLogCantid) "
        "VALUES (?, ?, ?, 1, ?, ?, 10, 100, 1, 22, 1, -1, 0, 0, 0, 0)",
        kType, kInvoice, kSupplier, n("1001"), Decimal(10));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void document(const std::string& type, int number, int status, const std::string& affectedType, int affected,
                const char* goods, const char* vat, const char* total) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
        "CDocuAfcNr, CDocuMoned, CDocuDepos, CDocuDto1, CDocuDto2, CarpTipo, CarpNro, CDocuVale, SucuCod, "
        "Cod_sector, Cod_seccio, CDocuMerca, CDocuIva, CDocuTotal, CDocuPend, CDocuComet, CDocuCodIv, C_NCRF_Nro, "
        "DREL_Inver) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, 0, '', 0, '', 1, 0, 0, ?, ?, ?, ?, 0, 0, 0, 0)",
        type, number, kSupplier, Date::ymd(2026, 3, 2), status, status >= 0 ? 1 : 0, affectedType, affected,
        n(goods), n(vat), n(total), n(total));
  }


  struct Seen {
    bool confirmed = false;
    bool posted = false;
  };
  // The invariants of any run's end; answers what the invoice is.
  Seen expectWholeOrNone(const Chain& c) {
    Seen s;
    const int status = count("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'FCCR'");
    const int flag = count("SELECT CDocuFlag FROM CDOCUM WHERE CDocuTip = 'FCCR'");
    const long long entry = value("SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = 'FCCR'").toInteger();
    s.confirmed = status >= 0;
    s.posted = entry > 0;
    const int records = count("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoTi = 'FCCR'");
    const Decimal invoiced = value("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'ORDC'");
    const int confirmedLines = count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: %'");
    const int tasks = count("SELECT COUNT(*) FROM COBOL");
    if (!s.confirmed) {
      // Unconfirmed, unclaimed, and nothing of the matching, the status
      // write or the entry stands.
      EXPECT_EQ(status, -1);
      EXPECT_EQ(flag, 0) << "a claim outlived its run";
      EXPECT_EQ(records, 0);
      EXPECT_EQ(invoiced, Decimal(0));
      EXPECT_EQ(confirmedLines, 0);
      EXPECT_EQ(tasks, 0);
      EXPECT_FALSE(s.posted);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(flag, 1);
      // The matching once, never twice.
      EXPECT_EQ(records, c.vrk ? 1 : 0);
      EXPECT_EQ(invoiced, c.vrk ? Decimal(10) : Decimal(0));
      EXPECT_LE(confirmedLines, 1);
      EXPECT_LE(tasks, 1);
    }
    // Every line belongs to the invoice's entry, and that entry is whole.
    const int lines = count("SELECT COUNT(*) FROM LINAST");
    if (!s.posted) {
      EXPECT_EQ(lines, 0) << "lines of an entry the invoice does not carry";
      EXPECT_EQ(value("SELECT DREL_Inver FROM CDOCUM WHERE CDocuTip = 'FCCR'"), Decimal(0));
    } else {
      EXPECT_EQ(count("SELECT COUNT(*) FROM LINAST WHERE Nro_asient <> " + std::to_string(entry)), 0);
      EXPECT_GE(lines, 3);
      EXPECT_EQ(count("SELECT COUNT(*) FROM CABAST WHERE Nro_asient = " + std::to_string(entry)), 1);
    }
    for (int e : entries()) expectTotalsMatchLines(e, true);
    expectBalancesMatchLines();
    return s;
  }
  void failEachStep(const Chain& c);
  void killAtRandomSteps(const Chain& c);
  static void confirm(const Chain& c, int& status) {
    int code = c.code;
    status = -1;
    PcPrint(kType, kInvoice, kSupplier, code, status);
  }
};

const Chain kOrdinary{"ordinary site, code 6", false, 6};
const Chain kVrk{"VRK site with its matching, code 1", true, 1};

// Each write, lock and commit of a confirmation failing in turn.
void PurchaseConfirmationFaults::failEachStep(const Chain& c) {
  int status = -1;
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  chain.prepare = [&] { prepare(c.vrk); };
  chain.run = [&] { confirm(c, status); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const Seen s = expectWholeOrNone(c);
    // The answer tells what was stored: 0 only for a confirmed invoice
    // (a run again of one confirmed already is refused, or posts its
    // entry).
    if (!r.ended && !r.rerun) { EXPECT_EQ(status == 0, s.confirmed) << "status " << status; }
    if (r.step == 0 || r.rerun) {
      EXPECT_TRUE(s.confirmed);
      EXPECT_TRUE(s.posted) << "a run again completes";
    }
    // A run whose end was cut may lack its audit line, and its task row
    // when that insert itself failed (told); a clean run has both.
    if (r.step == 0) {
      EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: %'"), 1);
      EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), c.vrk ? 1 : 0);
    }
  };
  EXPECT_GE(failEachStepTold(c.name, chain), 12);
}

// The station's process killed before steps picked at random: the same
// invariants, and a confirmation run again in a fresh process completes.
void PurchaseConfirmationFaults::killAtRandomSteps(const Chain& c) {
  nax::testing::KillEachStep chain;
  chain.rounds = 48;
  chain.seed = c.vrk ? 57 : 7;
  chain.prepare = [&] { prepare(c.vrk); };
  chain.run = [&] {
    // A run again of an invoice confirmed already posts its entry or is
    // refused: what it left is checked, not what it answered.
    int status = -1;
    confirm(c, status);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    const Seen s = expectWholeOrNone(c);
    if (!r.killed) {
      EXPECT_TRUE(s.confirmed);
      EXPECT_TRUE(s.posted);
    }
    ASSERT_EQ(db().commit(), db::kOk);
  };
  killTold(c.name, chain);
}

TEST_P(PurchaseConfirmationFaults, EachStepFailingOnAnOrdinarySite) { failEachStep(kOrdinary); }
TEST_P(PurchaseConfirmationFaults, EachStepFailingWithTheSiteMatching) { failEachStep(kVrk); }
TEST_P(PurchaseConfirmationFaults, KilledOnAnOrdinarySite) { killAtRandomSteps(kOrdinary); }
TEST_P(PurchaseConfirmationFaults, KilledWithTheSiteMatching) { killAtRandomSteps(kVrk); }

// Two buyers at two stations confirm two invoices against the same order
// line at once, with the lock wait at its default: each invoice is
// confirmed once with its entry, the order line counts both, and nothing
// is posted twice.
TEST_P(PurchaseConfirmationFaults, TwoBuyersConfirmingAgainstOneOrderAtOnce) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  prepare(true);
  run("UPDATE CDOCUL SET CDocuCanti = 20 WHERE CDocuTip = 'ORDC'");
  run("UPDATE CENTRELE SET CEntrPrevi = 20 WHERE CDocuTip = 'ORDC'");
  document(kType, kInvoice + 1, -1, "ORDC", kOrder, "100", "22", "122");
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
      "CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuDescL, CDocuBoniL, CLogCantid) "
      "VALUES (?, ?, ?, 1, ?, ?, 10, 100, 1, 22, 1, -1, 0, 0, 0, 0)",
      kType, kInvoice + 1, kSupplier, n("1001"), Decimal(10));
  for (const char* name : {"COMPRA01", "COMPRA02"}) station(name, 5, 1);
  ASSERT_EQ(db().commit(), db::kOk);
  std::vector<std::function<int()>> runs;
  int which = 0;
  for (const char* name : {"COMPRA01", "COMPRA02"}) {
    const int number = kInvoice + which++;
    runs.push_back([this, name, number] {
      auto mine = openStation(name);
      ScopedSession s(mine->session);
      int code = 1, status = -1;
      PcPrint(kType, number, kSupplier, code, status);
      return status == 0 ? 1 : 0;
    });
  }
  const testing::AtOnce seen = testing::runAtOnce(runs);
  const int answers = seen.answers, sum = seen.confirmed;
  EXPECT_EQ(answers, 2);
  // A buyer who lost a wait is told and confirms nothing; whatever was
  // told as confirmed is stored once, with its entry.
  const int confirmed = count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCCR' AND CDocuStatu = 0");
  EXPECT_EQ(confirmed, sum);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCCR' AND CDocuStatu < 0 AND CDocuFlag <> 0"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCCR' AND C_NCRF_Nro > 0"), confirmed);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoTi = 'FCCR'"), confirmed);
  EXPECT_EQ(value("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'ORDC'"), Decimal(10 * confirmed));
  for (int e : entries()) expectTotalsMatchLines(e, true);
  expectBalancesMatchLines();
  // Whoever lost confirms it now.
  for (int number : {kInvoice, kInvoice + 1}) {
    int code = 1, status = -1;
    if (count("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'FCCR' AND CDocuNro = " + std::to_string(number)) < 0)
      PcPrint(kType, number, kSupplier, code, status);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCCR' AND CDocuStatu = 0 AND C_NCRF_Nro > 0"), 2);
  EXPECT_EQ(value("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'ORDC'"), Decimal(20));
}

NAX_DB_TEST_SUITE(PurchaseConfirmationFaults);

}  // namespace
}  // namespace nax::purchases::driver
