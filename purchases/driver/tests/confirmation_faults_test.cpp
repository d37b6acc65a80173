// The purchase confirmation chain driven with faults and kills: the claim,
// the order matching, the final status write and the purchase entry, each
// of their writes, locks and commits failing in turn (an engine error, a
// lock that gives up), and the station's process killed before each of
// its steps. After every run the invoice is unconfirmed with none of its
// effects and can be confirmed again, or confirmed with all of them (its
// entry whole, or none yet and the next confirmation posts it); what the
// run answered matches what it stored; a run again completes, counting
// nothing twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "kernel/basics.h"
#include "platform/core/esc_check.h"
#include "platform/db/step_hook.h"
#include "purchases/driver/tests/confirmation_chain_test.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/driver/tests/stations_at_once.h"
#include "purchases/output/testing/smtp_catcher.h"
#include "platform/db/result_codes.h"
#include "platform/print/testing/test_capture.h"

namespace nax::purchases::driver {
namespace {

using ledger::testing::n;

constexpr int kSupplier = 77, kInvoice = 345, kOrder = 1, kNote = 50;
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
    session().settings.set("mail.password", xencripta("clave"));
    run("INSERT INTO PREFCO (CPrefCod, CPrefDepoA, CPrefFCSin) VALUES (0, 'S', 'N')");
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, 2, ?)", kType);
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 5, 2)");
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // An open order of 10 and the invoice of those 10 (100.00 + VAT 22.00),
  // unconfirmed; everything a run writes is cleared first.
  void prepare(bool vrk) {
    for (const char* table :
         {"CDOCUM", "CDOCUL", "CENTRELE", "CABAST", "LINAST", "COSAME", "AUDITO", "COBOL", "PASOPEN", "INSTAN"})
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
  // Credit note NCRE 50 of 100 + VAT 22 to the supplier, unconfirmed, its
  // PDF asked for by mail ("A"), printed at the branch: the document whose
  // confirmation has the most follow-ups (the printout, the mail, the
  // event, the task and the "Confirma: " line), on top of what prepare()
  // leaves. The mail goes to `smtp`.
  void creditNote(output::testing::SmtpCatcher& smtp) {
    for (const char* table : {"ACRLIN", "CDSUC", "EMPRES"}) run(std::string("DELETE FROM ") + table);
    run("DELETE FROM CDOCUT WHERE CDocuTip = 'NCRE'");
    run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('NCRE', 'NOTA DE CREDITO')");
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuImprD, CDSuVias) VALUES ('NCRE', 1, 1, 1)");
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, Email_empr, EmprWeb) VALUES (0, 'Cooperativa Demo', "
        "'compras@coop.uy', ?)",
        "127.0.0.1:" + std::to_string(smtp.port()));
    run("UPDATE ACREED SET ProvEMail2 = 'notas@prov77.uy' WHERE Nro_acreed = ?", kSupplier);
    document("NCRE", kNote, -1, "", 0, "100", "22", "122");
    run("UPDATE CDOCUM SET CDocuVale = 'A' WHERE CDocuTip = 'NCRE'");
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
        "CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuDescL, CDocuBoniL, CLogCantid) "
        "VALUES ('NCRE', ?, ?, 1, ?, ?, 10, 100, 1, 22, 1, -1, 0, 0, 0, 0)",
        kNote, kSupplier, n("1001"), Decimal(10));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The credit note's event with a subscriber whose address takes its
  // notice: the confirmation's second mail, to avisos@coop.uy.
  void subscriber() {
    run("DELETE FROM SUSCRIP");
    run("DELETE FROM EVENTOS WHERE EvenCod = 'C-NCRE'");
    run("DELETE FROM USUARI WHERE UsuaCod = 7");
    run("INSERT INTO EVENTOS (EvenCod, EvenNom, EvenUlt) VALUES ('C-NCRE', 'Nota de Credito Confirmada', 0)");
    run("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaeMail) VALUES (7, 'AVISOS', 'avisos@coop.uy')");
    run("INSERT INTO SUSCRIP (EvenCod, UsuaCod) VALUES ('C-NCRE', 7)");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The mails `smtp` took for `address`.
  static int mailsTo(output::testing::SmtpCatcher& smtp, const std::string& address) {
    int n = 0;
    for (const auto& m : smtp.messages())
      for (const std::string& r : m.rcpt) n += r.find(address) != std::string::npos ? 1 : 0;
    return n;
  }
  // The credit note confirmed on this station, as the command does.
  static void confirmNote(int& status) {
    int code = 6;
    status = -1;
    PcPrint("NCRE", kNote, kSupplier, code, status);
  }
  void failEachStep(const Chain& c);
  void killAtRandomSteps(const Chain& c);
  static void confirm(const Chain& c, int& status) {
    int code = c.code;
    status = -1;
    PcPrint(kType, kInvoice, kSupplier, code, status);
  }
  bool otherStationWrites();
};

// Whether station COMPRA02, in a process of its own, writes the invoice's
// row and the entry counter and commits within four seconds: a station
// that holds either waits it out.
bool PurchaseConfirmationFaults::otherStationWrites() {
  const pid_t child = runOnOtherStation("COMPRA02", [](nax::testing::Station& other) {
    auto& invoice = other.conn->stmt("t:probe:1", "UPDATE CDOCUM SET CDocuComen = CDocuComen WHERE CDocuTip = ? "
                                                  "AND CDocuNro = ? AND Nro_acreed = ?");
    auto& counter = other.conn->stmt("t:probe:2", "UPDATE NUMAST SET Ult_asto = Ult_asto WHERE Num_asto = 0");
    int rc = invoice.exec(kType, kInvoice, kSupplier);
    if (rc == db::kOk) rc = counter.exec();
    if (rc == db::kOk) rc = other.conn->commit();
    return rc == db::kOk ? 0 : 1;
  });
  if (child < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  int waited = 0;
  while (::waitpid(child, &waited, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &waited, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(waited) && WEXITSTATUS(waited) == 0;
}

// At every moment the person at the station reads something or answers
// (a box, a question, the printout going out), another station's write is
// tried and must finish at once; the moments when it waited are listed.
class StationProbe final : public ForwardingMessages {
 public:
  StationProbe(Messages& to, std::function<bool()> otherFinishes)
      : ForwardingMessages(&to), otherFinishes_(std::move(otherFinishes)) {}
  std::vector<std::string> waited;  // the moments another station waited on
  std::vector<std::string> seen;    // every moment probed
  bool saw(const std::string& part) const {
    for (const std::string& s : seen)
      if (s.find(part) != std::string::npos) return true;
    return false;
  }

  void status(const std::string& text) override {
    // The printout's job has started: its preview, or the printer's
    // question, is up from here until it ends.
    if (text == "Imprimiendo...") probe(text);
    to_->status(text);
  }
  void exclaim(const std::string& text) override { probe(text), to_->exclaim(text); }
  void exclaim(const std::string& title, const std::string& text) override { probe(text), to_->exclaim(title, text); }
  void info(const std::string& title, const std::string& text) override { probe(text), to_->info(title, text); }
  void notice(const std::string& title, const std::string& text) override { probe(text), to_->notice(title, text); }
  void error(const std::string& title, const std::string& text) override { probe(text), to_->error(title, text); }
  bool ask(const std::string& title, const std::string& question) override {
    probe(question);
    return to_->ask(title, question);
  }
  Choice askYesNoCancel(const std::string& title, const std::string& question) override {
    probe(question);
    return to_->askYesNoCancel(title, question);
  }
  void lockedPrompt(const std::string& text) override { probe(text), to_->lockedPrompt(text); }
  bool printerNotReady(const std::string& text) override {
    probe(text);
    return to_->printerNotReady(text);
  }

 private:
  void probe(const std::string& moment) {
    seen.push_back(moment);
    if (!otherFinishes_()) waited.push_back(moment);
  }
  std::function<bool()> otherFinishes_;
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

// A person reading a box of the confirmation, or its printout going out
// (the preview, the printer's question), holds no other station: the
// printout, "No hay Vías definidas para Modo ...", the entry's investment
// number and the layer's boxes came while the claim, the matching and the
// status write were pending, and every station writing the invoice or the
// entry counter waited as long as the box was up. Now each comes once the
// run is stored, its content as the run drew it, and another station's
// write finishes at once at every one of them.
TEST_P(PurchaseConfirmationFaults, AnotherStationWritesWhileTheConfirmationsBoxesAndPrintoutAreUp) {
  struct Case {
    const char* name;
    Chain chain;
    int copies;  // of the type at the branch, for the codes above 0
    std::vector<std::string> moments;
  };
  const Case cases[] = {
      {"the printout on an ordinary site", kOrdinary, 1, {"Imprimiendo..."}},
      {"no copies for the code, with the site matching and its investment number",
       kVrk,
       0,
       {"Imprimiendo...", "No hay Vías definidas para Modo", "Número de Inversión"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    prepare(k.chain.vrk);
    run("DELETE FROM CDSUC");
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuImprD, CDSuVias) VALUES (?, 1, 1, ?)", kType, k.copies);
    run("DELETE FROM CDOCUT WHERE CDocuTip = ?", kType);
    run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES (?, 'FACTURA CREDITO')", kType);
    station("COMPRA02", 5, 1);
    ASSERT_EQ(db().commit(), db::kOk);
    print::testing::TestCapture capture;
    StationProbe probe(messages(), [this] { return otherStationWrites(); });
    session().messages = &probe;
    int status = -1;
    confirm(k.chain, status);
    session().messages = &messages();
    EXPECT_EQ(status, 0);
    const Seen s = expectWholeOrNone(k.chain);
    EXPECT_TRUE(s.confirmed && s.posted);
    for (const std::string& m : k.moments) EXPECT_TRUE(probe.saw(m)) << "never came: " << m;
    EXPECT_EQ(probe.waited, std::vector<std::string>{}) << "another station waited on these";
    // The printout went out as the run drew it.
    if (k.copies > 0) {
      EXPECT_EQ(capture->documents().size(), 1u);
    }
  }
}

// Another station holds the entry counter while this one confirms an
// invoice that posts: its entry gives up after its wait. It used to leave
// the invoice confirmed without any entry while the person read that
// nothing was stored; now the confirmation goes with its entry, the
// invoice is untouched as it was told, and confirmed again it stands whole.
TEST_P(PurchaseConfirmationFaults, AnInvoiceWhoseEntryIsGivenUpStaysUntouchedAsItIsTold) {
  // SQLite's locks are the whole database's: a station holding the
  // counter there holds every write, and the other waits before its
  // first one, holding nothing.
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "a row held by another station, on the server";
  for (const Chain& c : {kOrdinary, kVrk}) {
    SCOPED_TRACE(c.name);
    prepare(c.vrk);
    station("COMPRA02", 5, 1);
    auto& hold = db().stmt("t:hold", "SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0 FOR UPDATE");
    ASSERT_EQ(hold.exec(), db::kOk);
    hold.close();
    const pid_t child = runOnOtherStation("COMPRA02", [&](nax::testing::Station& other) {
      int code = c.code, status = -1;
      PcPrint(kType, kInvoice, kSupplier, code, status);
      const bool told = other.messages.saw(db::kWorkGivenUpText);
      return status < 0 && told ? 2 : status == 0 ? 0 : 4;
    });
    ASSERT_GE(child, 0);
    const int exit = exitCodeOf(child);
    db().rollback();
    EXPECT_EQ(exit, 2) << "given up, told, and not confirmed";
    const Seen s = expectWholeOrNone(c);
    EXPECT_FALSE(s.confirmed);
    EXPECT_FALSE(s.posted);
    int status = -1;
    confirm(c, status);
    EXPECT_EQ(status, 0);
    const Seen again = expectWholeOrNone(c);
    EXPECT_TRUE(again.confirmed && again.posted);
  }
}

// The Esc check inside the run (the matching, the entry's account lookups
// and its journal lines) asked "¿Cancela el programa? (S/N)" while the
// claim, the matching and the status write were pending, every other
// writer waiting on the question, and a "Sí" cancelled nothing of a run
// stored whole. With Esc held at every check the run asks nothing while it
// is pending, and the invoice is confirmed whole.
TEST_P(PurchaseConfirmationFaults, AnEscAtEveryCheckIsNotAskedWhileTheRunIsPending) {
  for (const Chain& c : {kOrdinary, kVrk}) {
    SCOPED_TRACE(c.name);
    prepare(c.vrk);
    int status = -1;
    {
      nax::testing::PendingWorkSeen seen;
      messages().cancelAfter(0);
      confirm(c, status);
      messages().cancelAfter(-1);
      EXPECT_EQ(seen.seen(), std::vector<std::string>{}) << "asked or shown while the run was pending";
    }
    EXPECT_EQ(status, 0);
    const Seen s = expectWholeOrNone(c);
    EXPECT_TRUE(s.confirmed && s.posted);
  }
}

// A station killed at each step after the confirmation's commit (the
// printout going out, the supplier's mail, the credit note's event, the
// external system's task, the "Confirma: " line): the document stood
// confirmed without the follow-ups it had not reached, and confirming it
// again said only that it was confirmed. They stay due now: confirming it
// again does what is missing, once, and says so; a confirmation after
// that changes nothing and says what it always said.
TEST_P(PurchaseConfirmationFaults, KilledAfterItsCommitTheNextConfirmationCompletesTheFollowUpsOnce) {
  struct Case {
    const char* name;
    const char* type;
    int number;
    bool note;  // the credit note: its mail and its event
  };
  const Case cases[] = {
      {"the invoice: its printout, task and audit line", kType, kInvoice, false},
      {"the credit note: its printout, mail, event, task and audit line", "NCRE", kNote, true},
  };
  print::testing::TestCapture capture;
  output::testing::SmtpCatcher smtp;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string key = std::string(" WHERE CDocuTip = '") + k.type + "' AND CDocuNro = " +
                            std::to_string(k.number);
    auto confirmIt = [&] {
      int code = 6, status = -1;
      PcPrint(k.type, k.number, kSupplier, code, status);
    };
    size_t mailsBefore = 0;
    // Each follow-up once, the document confirmed and posted, nothing due.
    auto expectDoneOnce = [&] {
      EXPECT_EQ(count("SELECT CDocuStatu FROM CDOCUM" + key), 0);
      EXPECT_GT(count("SELECT C_NCRF_Nro FROM CDOCUM" + key), 0) << "its entry";
      EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 1) << "the task";
      EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: %'"), 1);
      EXPECT_EQ(count("SELECT COUNT(*) FROM INSTAN"), k.note ? 1 : 0) << "the event";
      EXPECT_EQ(smtp.messages().size() - mailsBefore, k.note ? 1u : 0u) << "the mail";
      EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN"), 0) << "follow-ups left due";
    };
    nax::testing::KillEachStep chain;
    chain.afterFirstCommit = true;
    chain.rerun = false;
    chain.prepare = [&] {
      prepare(true);
      if (k.note) {
        creditNote(smtp);
      } else {
        run("DELETE FROM CDSUC");
        run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuImprD, CDSuVias) VALUES (?, 1, 1, 1)", kType);
        ASSERT_EQ(db().commit(), db::kOk);
      }
      mailsBefore = smtp.messages().size();
    };
    chain.run = confirmIt;
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      if (!r.killed) return expectDoneOnce();
      const bool confirmed = count("SELECT CDocuStatu FROM CDOCUM" + key) >= 0;
      const bool due = count("SELECT COUNT(*) FROM PASOPEN") > 0;
      messages().clear();
      confirmIt();
      expectDoneOnce();
      if (confirmed && due) {
        EXPECT_TRUE(messages().saw("ya estaba confirmado: se complet")) << "not told";
      }
      // Once more: nothing changes.
      messages().clear();
      confirmIt();
      expectDoneOnce();
      EXPECT_TRUE(messages().saw("no existe, ya está Confirmado o lo confirma otro Puesto"));
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const auto counts = killAtEachStep(chain);
    std::printf("[ kills  ] %s on %s: %d steps after the commit, %d killed\n", k.name, engine(), counts.steps,
                counts.killed);
    EXPECT_EQ(counts.killed, counts.steps);
    EXPECT_GE(counts.killed, 5);
  }
}

// The external system's task refused after the confirmation's commit: the
// printout's row, meant to go with the task's, stayed due with it, and the
// next confirmation printed the invoice again and said so. The printout's
// row goes alone: confirming again queues the task and prints nothing.
TEST_P(PurchaseConfirmationFaults, ATaskRefusedAfterTheCommitLeavesThePrintoutDone) {
  print::testing::TestCapture capture;
  prepare(true);
  run("DELETE FROM CDSUC");
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuImprD, CDSuVias) VALUES (?, 1, 1, 1)", kType);
  run("DELETE FROM CDOCUT WHERE CDocuTip = ?", kType);
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES (?, 'FACTURA CREDITO')", kType);
  ASSERT_EQ(db().commit(), db::kOk);
  nax::testing::FaultPlan plan;
  plan.fail(1, db::Fault::Referential, nax::testing::Steps{.kinds = nax::testing::Steps::kWrites, .id = "PcPutZer:7"});
  db().setStepHook(&plan);
  int status = -1;
  confirm(kVrk, status);
  db().setStepHook(nullptr);
  ASSERT_TRUE(plan.allFired());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(messages().saw("No se pudo registrar la tarea REMI"));
  EXPECT_EQ(capture->documents().size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN WHERE PasoCod <> 'TAREA'"), 0) << "only the task stays due";
  messages().clear();
  confirm(kVrk, status);
  EXPECT_EQ(capture->documents().size(), 1u) << "printed again";
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN"), 0);
  EXPECT_TRUE(messages().saw("ya estaba confirmado: se completó la tarea del sistema externo."));
}

// An engine error that ends the program inside the run (here its commit,
// after the matching and the entry's investment number): its box and the
// ones the run kept were lost with the program, which vanished without a
// word. They are shown before the program ends, the run's first, its
// error's last, with nothing of the run stored; the investment number of
// the entry given back with the run is not told (it named a number no
// entry holds).
TEST_P(PurchaseConfirmationFaults, AnEngineErrorEndingTheProgramInsideTheRunShowsItsBoxesFirst) {
  prepare(true);
  station("COMPRA02", 5, 1);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("COMPRA02");
  std::vector<HeadlessMessages::Entry> shownAtTheEnd;
  other->session.onFatal = [&](const std::string&) { shownAtTheEnd = other->messages.entries(); };
  nax::testing::FaultPlan plan;
  // The second commit: the first is the order's audit line.
  plan.fail(2, db::Fault::EngineError, nax::testing::Steps{nax::testing::Steps::kCommits});
  other->conn->setStepHook(&plan);
  {
    ScopedSession scope(other->session);
    int code = kVrk.code, status = -1;
    EXPECT_THROW(PcPrint(kType, kInvoice, kSupplier, code, status), db::FatalError);
    EXPECT_EQ(status, -1);
  }
  ASSERT_TRUE(plan.allFired());
  std::vector<std::string> boxes;
  for (const auto& e : shownAtTheEnd)
    if (e.kind != "status") boxes.push_back(e.text.substr(0, e.text.find('\n')));
  ASSERT_GE(boxes.size(), 1u);
  for (const std::string& b : boxes) EXPECT_NE(b.rfind("Número de Inversión", 0), 0u) << "a number given back told";
  EXPECT_EQ(boxes.back(), "Error al confirmar");
  const Seen s = expectWholeOrNone(kVrk);
  EXPECT_FALSE(s.confirmed);
}


// Two stations completing one document at once: A confirms the credit
// note and stops at its printout's preview; B confirms it again
// meanwhile, as a person does who sees it confirmed. Steps due were read
// with no claim, so both sent the mail and the notice and wrote the event,
// the task and the "Confirma: " line. Each step is claimed by deleting its
// row now: whichever station claims it does it, and the other finds it
// gone.
TEST_P(PurchaseConfirmationFaults, TwoStationsCompletingOneDocumentAtOnceDoEachStepOnce) {
  print::testing::TestCapture capture;
  output::testing::SmtpCatcher smtp;
  prepare(true);
  creditNote(smtp);
  subscriber();
  for (const char* name : {"COMPRA01", "COMPRA02"}) station(name, 5, 1);
  ASSERT_EQ(db().commit(), db::kOk);
  const std::string password = session().settings.get("mail.password");
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  // A, held at its printout until B is done.
  const pid_t a = runUntilReady("COMPRA01", [&](nax::testing::Station& s, const std::function<void()>& ready) {
    nax::session().settings.set("mail.password", password);
    struct HeldAtItsPrintout final : ForwardingMessages {
      HeldAtItsPrintout(Messages* to, std::function<void()> hold) : ForwardingMessages(to), hold_(std::move(hold)) {}
      void status(const std::string& text) override {
        if (text == "Imprimiendo..." && hold_) std::exchange(hold_, nullptr)();
        to_->status(text);
      }
      std::function<void()> hold_;
    } held(&s.messages, [&] {
      ready();
      char c = 0;
      (void)!::read(go[0], &c, 1);
    });
    s.session.messages = &held;
    int status = -1;
    confirmNote(status);
    s.session.messages = &s.messages;
    return status == 0 ? 0 : 1;
  });
  ASSERT_GT(a, 0) << "A never reached its printout";
  const pid_t b = runOnOtherStation("COMPRA02", [&](nax::testing::Station& s) {
    nax::session().settings.set("mail.password", password);
    int status = -1;
    confirmNote(status);
    return s.messages.saw("ya estaba confirmado: se complet") ? 0 : 1;
  });
  EXPECT_EQ(exitCodeOf(b), 0) << "B completed nothing";
  (void)!::write(go[1], "g", 1);
  EXPECT_EQ(exitCodeOf(a), 0);
  ::close(go[0]);
  ::close(go[1]);
  db().rollback();
  EXPECT_EQ(mailsTo(smtp, "notas@prov77.uy"), 1) << "the supplier's mail";
  EXPECT_EQ(mailsTo(smtp, "avisos@coop.uy"), 1) << "the event's notice";
  EXPECT_EQ(count("SELECT COUNT(*) FROM INSTAN"), 1) << "the event";
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 1) << "the task";
  EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: %'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN"), 0);
}

// Kills its process before the `at`-th step after the event's instance is
// stored (0: never), and lists those steps.
class KilledAfterTheInstance final : public db::StepHook {
 public:
  explicit KilledAfterTheInstance(int at) : at_(at) {}
  std::vector<std::string> after;
  db::Fault before(const db::Step& step) override {
    if (!stored_) {
      if (step.id == "PEvento:3") inserted_ = true;
      else if (inserted_ && step.kind == db::StepKind::Commit) stored_ = true;
      return db::Fault::None;
    }
    after.emplace_back(step.id);
    if (static_cast<int>(after.size()) == at_) ::raise(SIGKILL);
    return db::Fault::None;
  }

 private:
  int at_;
  bool inserted_ = false, stored_ = false;
};

// A station killed between the event's instance and its notice: the
// instance stood and the event's step was gone, so the next confirmation
// said it completed the event, the task and the audit line, and the
// notice was never sent. The notice is a step of its own, claimed right
// before it goes: killed at each statement from the instance's commit to
// that claim, the next confirmation sends it once, and raises no second
// event.
TEST_P(PurchaseConfirmationFaults, KilledBetweenTheEventsInstanceAndItsNoticeTheNoticeGoesOnce) {
  print::testing::TestCapture capture;
  output::testing::SmtpCatcher smtp;
  auto setUpNote = [&] {
    prepare(true);
    creditNote(smtp);
    subscriber();
  };
  // The statements of a clean run from the instance's commit to the
  // notice's claim, its commit included.
  setUpNote();
  KilledAfterTheInstance clean(0);
  db().setStepHook(&clean);
  int status = -1;
  confirmNote(status);
  db().setStepHook(nullptr);
  ASSERT_EQ(status, 0);
  const auto claimed = std::find(clean.after.begin(), clean.after.end(), "claimStep:1");
  ASSERT_NE(claimed, clean.after.end()) << "the notice is claimed";
  const auto committed = std::find(claimed, clean.after.end(), "commit");
  ASSERT_NE(committed, clean.after.end());
  const int window = static_cast<int>(committed - clean.after.begin()) + 1;
  EXPECT_GE(window, 3) << "the subscribers' read, the claim and its commit";
  const std::string password = session().settings.get("mail.password");
  for (int at = 1; at <= window; ++at) {
    SCOPED_TRACE("killed before " + clean.after[at - 1] + ", step " + std::to_string(at) + " after the instance");
    setUpNote();
    const std::size_t before = smtp.messages().size();
    const int noticesBefore = mailsTo(smtp, "avisos@coop.uy");
    const pid_t child = runOnOtherStation(nax::testing::kTestStation, [&](nax::testing::Station& s) {
      nax::session().settings.set("mail.password", password);
      KilledAfterTheInstance hook(at);
      s.conn->setStepHook(&hook);
      int st = -1;
      confirmNote(st);
      return 0;
    });
    EXPECT_EQ(exitCodeOf(child), -1) << "not killed";
    db().rollback();
    EXPECT_EQ(count("SELECT COUNT(*) FROM INSTAN"), 1);
    EXPECT_EQ(mailsTo(smtp, "avisos@coop.uy"), noticesBefore) << "the notice went before its claim";
    messages().clear();
    confirmNote(status);
    EXPECT_TRUE(messages().saw("el aviso del evento")) << "the notice not told as completed";
    EXPECT_EQ(count("SELECT COUNT(*) FROM INSTAN"), 1) << "a second event";
    EXPECT_EQ(mailsTo(smtp, "avisos@coop.uy"), noticesBefore + 1) << "the notice";
    EXPECT_EQ(smtp.messages().size() - before, 2u) << "the supplier's mail and the notice, once each";
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN"), 0);
    ASSERT_EQ(db().commit(), db::kOk);
  }
}

// A supplier's mail the server refused was told once; confirming the
// document again answered that it did not exist, was confirmed already or
// another station was confirming it, of a document stored and confirmed.
// The step that failed for good is kept: the next confirmation says the
// document stood confirmed and what could not be done, and does nothing.
TEST_P(PurchaseConfirmationFaults, AStepThatFailedForGoodIsToldTrulyWhenConfirmedAgain) {
  print::testing::TestCapture capture;
  output::testing::SmtpCatcher smtp;
  smtp.refuseData = true;
  prepare(true);
  creditNote(smtp);
  int status = -1;
  confirmNote(status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(messages().saw("No se Pudo Enviar Comprobante al Destinatario"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN"), 0);
  for (int again = 0; again < 2; ++again) {
    messages().clear();
    confirmNote(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages().saw("ya estaba confirmado; no se pudo enviar el comprobante al proveedor."));
    EXPECT_FALSE(messages().saw("no existe"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: %'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 1);
  }
}

// Once the run is stored nothing of it can be cancelled: its first Esc
// check after the store asked "¿Cancela el programa? (S/N)", and "Sí"
// cancelled nothing. With Esc pressed all along, nothing is asked from
// the claim to the last step, and every step is done.
TEST_P(PurchaseConfirmationFaults, NoEscQuestionAfterTheStore) {
  print::testing::TestCapture capture;
  output::testing::SmtpCatcher smtp;
  prepare(true);
  creditNote(smtp);
  subscriber();
  struct Asked final : ForwardingMessages {
    using ForwardingMessages::ForwardingMessages;
    int asked = 0;
    bool cancelRequested() override {
      asked += EscUnasked::active() ? 0 : 1;
      return to_->cancelRequested();
    }
  } asked(&messages());
  session().messages = &asked;
  messages().cancelAfter(0);
  int status = -1;
  confirmNote(status);
  messages().cancelAfter(-1);
  session().messages = &messages();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(asked.asked, 0) << "asked whether to cancel what was stored";
  EXPECT_EQ(count("SELECT COUNT(*) FROM PASOPEN"), 0);
  EXPECT_EQ(mailsTo(smtp, "avisos@coop.uy"), 1);
}

NAX_DB_TEST_SUITE(PurchaseConfirmationFaults);

}  // namespace
}  // namespace nax::purchases::driver
