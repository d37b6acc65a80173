// The confirmation step: status, DGI status, collector, branch, salesman
// and line sellers, line dates by family, the collection order of an
// invoice of an order, the campaign calls of an order and the audit line.
#include "sales/confirm/confirmation_step.h"

#include <unistd.h>

#include "platform/testing/faults.h"

#include "sales/confirm/tests/confirm_fixture.h"

namespace nax::sales::confirm {
namespace {

using namespace testing;

class ConfirmationStep : public ConfirmTest {
 protected:
  int confirm(const std::string& type, int number, int statusIn = -1) {
    commit();
    int user = 0, status = statusIn;
    PPutZero(type, number, user, status);
    EXPECT_EQ(user, kUser) << "user 0 takes the station's user";
    return status;
  }
  long long header(const char* column, const std::string& type, int number) {
    return integer(std::string("SELECT ") + column + " FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", type, number);
  }
  void folder(const std::string& type, int number, int depo, int cor) {
    run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDepo, CarpCor, CarpStat, CarpDCuent, CarpDNro, CarpMone) "
        "VALUES (?, ?, ?, ?, 0, 0, 0, 0)",
        type, number, depo, cor);
  }
};

// Every status but a held one comes out 0; a negative DGI status is
// cleared so that the document can be signed again.
TEST_P(ConfirmationStep, StatusesComeOutConfirmed) {
  struct Case { int status, statDG, expectedDG; };
  int number = 0;
  for (Case c : {Case{2, -3, 0}, Case{-8, 1, 1}, Case{-1, 2, 2}}) {
    doc({.type = "FCCR   ", .number = ++number, .status = c.status, .statDG = c.statDG});
    EXPECT_EQ(confirm("FCCR   ", number, 5), 0);
    EXPECT_EQ(status("FCCR   ", number), 0) << c.status;
    EXPECT_EQ(header("DocuStatDG", "FCCR   ", number), c.expectedDG) << c.statDG;
  }
}

// A held document stays as it is while the external interface is off:
// no write, no audit line, the status handed back unchanged.
TEST_P(ConfirmationStep, AHeldDocumentIsLeftUntouched) {
  doc({.type = "FCCR   ", .number = 1, .status = -9});
  EXPECT_EQ(confirm("FCCR   ", 1, -9), -9);
  EXPECT_EQ(status("FCCR   ", 1), -9);
  EXPECT_EQ(header("DocuCorr", "FCCR   ", 1), 0);
  EXPECT_TRUE(audit().empty());
  EXPECT_EQ(messages().lastStatus(), "Confirmando Comprobante FCCR   " + std::string(7, ' ') + "1");
}

// The collector: a positive one stays; a collector folder gives its depot
// (0 without the folder row); otherwise the station's user.
TEST_P(ConfirmationStep, TheCollector) {
  folder("COBR", 3, 12, 0);
  struct Case { int form; const char* carpTipo; int carpNro; long long expected; };
  int number = 0;
  for (Case c : {Case{5, "COBR", 3, 5}, Case{0, "COBR", 3, 12}, Case{0, "COBR", 4, 0}, Case{0, "", 0, kUser},
                 Case{-2, "", 0, kUser}}) {
    doc({.type = "FCCR   ", .number = ++number, .carpTipo = c.carpTipo, .carpNro = c.carpNro, .form = c.form});
    confirm("FCCR   ", number);
    EXPECT_EQ(header("DocuForm", "FCCR   ", number), c.expected) << c.form << " " << c.carpTipo << c.carpNro;
  }
}

// The salesman: the account's replaces a typed one; a management folder's
// replaces the account's (0 included, which then falls back to the
// station's user); a missing management folder leaves the account's.
TEST_P(ConfirmationStep, TheSalesmanOfTheAccountOrItsManagementFolder) {
  folder("GEST", 1, 0, 9);
  folder("GEST", 2, 0, 0);
  struct Case { const char* carpTipo; int carpNro; long long expected; };
  int number = 0;
  for (Case c : {Case{"", 0, kAccountSalesman}, Case{"GEST", 1, 9}, Case{"GEST", 2, kUser},
                 Case{"GEST", 3, kAccountSalesman}}) {
    doc({.type = "FCCR   ", .number = ++number, .carpTipo = c.carpTipo, .carpNro = c.carpNro, .corr = 33});
    line("FCCR   ", number, 1, 501, "1");
    line("FCCR   ", number, 2, 502, "1", "0", 3);
    confirm("FCCR   ", number);
    EXPECT_EQ(header("DocuCorr", "FCCR   ", number), c.expected) << c.carpTipo << c.carpNro;
    EXPECT_EQ(integer("SELECT DLinVend FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = ? AND DocuNroLin = 1",
                      number),
              c.expected);
    EXPECT_EQ(integer("SELECT DLinVend FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = ? AND DocuNroLin = 2",
                      number),
              3)
        << "a seller given stays";
  }
}

// A credit note takes its invoice's salesman, 0 included, and 0 then
// becomes the station's user: 4 (the account's), 0 (the invoice's), 7.
TEST_P(ConfirmationStep, ACreditNoteTakesItsInvoicesSalesman) {
  doc({.type = "FCCR   ", .number = 1, .status = 0, .corr = 0});
  doc({.type = "NCCR   ", .number = 2, .afcTip = "FCCR   ", .afcNro = 1});
  line("NCCR   ", 2, 1, 501, "1");
  confirm("NCCR   ", 2);
  EXPECT_EQ(header("DocuCorr", "NCCR   ", 2), kUser);
  EXPECT_EQ(integer("SELECT DLinVend FROM DOCULI WHERE DocuTip = 'NCCR' AND DocuNro = 2"), kUser);
  // An invoice with a salesman of its own hands it on.
  run("UPDATE DOCUME SET DocuCorr = 21 WHERE DocuTip = 'FCCR' AND DocuNro = 1");
  confirm("NCCR   ", 2);
  EXPECT_EQ(header("DocuCorr", "NCCR   ", 2), 21);
}

// The lines' logistic date is the issue date for invoices, credit and
// debit notes and delivery notes only; a payment's lines get their seller
// and no date.
TEST_P(ConfirmationStep, LineDatesByFamily) {
  for (const char* type : {"FCCR   ", "NCCR   ", "REMI   ", "NDRE   ", "PAGO   ", "DCCR   "}) {
    doc({.type = type, .number = 1});
    line(type, 1, 1, 501, "1");
    confirm(type, 1);
    bool dated = std::string(type).substr(0, 2) != "PA" && std::string(type).substr(0, 2) != "DC";
    auto& q = db().stmt("t:logfecha", "SELECT LogFecha, DLinVend FROM DOCULI WHERE DocuTip = ? AND DocuNro = 1");
    ASSERT_EQ(q.exec(type), db::kOk);
    EXPECT_EQ(q.date(0), dated ? kDay : Date()) << type;
    EXPECT_EQ(q.num(1), kAccountSalesman) << type;
    q.close();
  }
}

// An invoice of an order with a delivery slot orders its unpaid cash
// instalment for collection under "OCOB" and characters 5 and 6 of its
// type, and opens the terminal sale header of that order.
TEST_P(ConfirmationStep, AnInvoiceOfAnOrderOrdersItsCashForCollection) {
  Clock::setFixed({kDay, 10, 0, 0});
  const Date pedi = Date::ymd(2026, 12, 1);
  run("INSERT INTO SPED (SucuCod, PediFch, PediNro, HoraCod, TraGarCod) VALUES (1, ?, 55, 2, 0)", pedi);
  doc({.type = "FCCRX2Z", .number = 12, .afcTip = "PEDI   ", .afcNro = 3, .pediFch = pedi, .pediNro = 55});
  run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
      "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES ('FCCRX2Z', 12, ?, 'FCCRX2Z', 12, 'CUO', 80, 30, 999, 0, "
      "0, 0)",
      kDay);
  run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
      "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES ('FCCRX2Z', 12, ?, 'FCCRX2Z', 12, 'CUO', 40, 0, 30, 0, 0, "
      "0)",
      Date::ymd(2027, 1, 10));
  confirm("FCCRX2Z", 12);
  EXPECT_EQ(amount("SELECT VencOrden FROM VENCIM WHERE DocuTip = 'FCCRX2Z' AND DocuAsoTip = 'OCOBX2' "
                   "AND DocuAsoNro = 12 AND VencTipo = 'CUO'"),
            Decimal(50));
  auto& k = db().stmt("t:kventa",
      "SELECT kvenobs, kvenstatus, Nro_deudor, kvenpagomn, kvenpagous, kvensucu, LogiWkSt FROM KVENTA "
      "WHERE kventip = 'OCOBX2' AND kvennro = 12");
  ASSERT_EQ(k.exec(), db::kOk);
  EXPECT_EQ(k.s(0), "CCDO contra FCCRX2Z     12");
  EXPECT_EQ(k.s(0).size(), 26u);
  EXPECT_EQ(k.num(1), -1);
  EXPECT_EQ(k.num(2), kAccount);
  EXPECT_EQ(k.d(3), Decimal(50));
  EXPECT_EQ(k.d(4), Decimal(0));
  EXPECT_EQ(k.num(5), 1);
  EXPECT_EQ(k.s(6), nax::testing::kTestStation);
  k.close();
  Clock::reset();
}

// Without a delivery slot, or without an unpaid cash instalment, no
// collection order is made.
TEST_P(ConfirmationStep, NoCollectionOrderWithoutASlotOrCash) {
  const Date pedi = Date::ymd(2026, 12, 1);
  run("INSERT INTO SPED (SucuCod, PediFch, PediNro, HoraCod, TraGarCod) VALUES (1, ?, 1, 0, 0)", pedi);
  run("INSERT INTO SPED (SucuCod, PediFch, PediNro, HoraCod, TraGarCod) VALUES (1, ?, 2, 0, 8)", pedi);
  doc({.type = "FCCR   ", .number = 1, .afcTip = "PEDI   ", .afcNro = 3, .pediFch = pedi, .pediNro = 1});
  doc({.type = "FCCR   ", .number = 2, .afcTip = "PEDI   ", .afcNro = 3, .pediFch = pedi, .pediNro = 2});
  run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
      "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES ('FCCR', 1, ?, 'FCCR', 1, 'CUO', 80, 0, 999, 0, 0, 0)",
      kDay);
  run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
      "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES ('FCCR', 2, ?, 'FCCR', 2, 'CUO', 80, 80, 999, 0, 0, 0)",
      kDay);
  confirm("FCCR   ", 1);
  confirm("FCCR   ", 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM KVENTA"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM VENCIM WHERE DocuAsoTip LIKE 'OCOB%'"), 0);
}

// An order made from a "PRES" takes its campaign calls; a "PRES" itself
// moves none.
TEST_P(ConfirmationStep, AnOrderFromAPresTakesItsCampaignCalls) {
  doc({.type = "PRES   ", .number = 4, .status = 0});
  doc({.type = "PEDI   ", .number = 5, .afcTip = "PRES   ", .afcNro = 4, .total = Decimal(250)});
  for (int call : {1, 2, 3})
    run("INSERT INTO CAMPCALL (CampCod, FichaCod, CallNro, CallPediTi, CallPediNr, CallMemo) "
        "VALUES ('VERANO', 'F1', ?, 'PRES', 4, 'llamó')",
        call);
  confirm("PRES   ", 4, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CAMPCALL WHERE CallPediTi = 'PRES'"), 3);
  confirm("PEDI   ", 5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CAMPCALL WHERE CallPediTi = 'PEDI' AND CallPediNr = 5 AND "
                  "CallPediTo = 250 AND CallPediMo = 1 AND CallMemo = 'llamó'"),
            3);
}

// An export order claims its folder; an export invoice sets the folder's
// currency and account.
TEST_P(ConfirmationStep, AnExportOrderClaimsItsFolder) {
  folder("CEXP", 8, 0, 0);
  doc({.type = "PEDI   ", .number = 6, .carpTipo = "CEXP", .carpNro = 8});
  confirm("PEDI   ", 6);
  auto& q = db().stmt("t:folder", "SELECT CarpDCuent, CarpDNro, CarpDTipo, CarpMone FROM FOLDER WHERE CarpNro = 8");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.num(0), kAccount);
  EXPECT_EQ(q.num(1), 6);
  EXPECT_EQ(q.s(2), "PEDI");
  EXPECT_EQ(q.num(3), 0);
  q.close();
  doc({.type = "FCCR   ", .number = 7, .carpTipo = "CEXP", .carpNro = 8});
  confirm("FCCR   ", 7);
  EXPECT_EQ(integer("SELECT CarpMone FROM FOLDER WHERE CarpNro = 8"), 1);
}

// The closing audit line, and the one of a key without a document.
TEST_P(ConfirmationStep, TheAuditLine) {
  doc({.type = "FCCR   ", .number = 12});
  confirm("FCCR   ", 12);
  EXPECT_EQ(confirm("FCCR   ", 404), 0);
  EXPECT_EQ(audit(), (std::vector<std::string>{"Confirma: FCCR         12   1001",
                                                "Confirma: " + std::string(14, ' ') + "0      0"}));
  EXPECT_EQ(confirmAuditText("FCCR", 12, 1001).size(), 32u);
  EXPECT_EQ(messages().lastStatus(), " ");
}

NAX_DB_TEST_SUITE(ConfirmationStep);

// --- Cut anywhere ---------------------------------------------------------------

// The collection order of an invoice of an order and the campaign calls of
// an order from a "PRES" commit inside the confirmation. Driven with each
// write, locking read and commit failing in turn (an engine error and a
// lock that gives up) and with the station killed before each of its
// steps: a document left unconfirmed kept no "Confirma: " line, a
// confirmed one has all its follow-ups, the cash is ordered once and never
// twice, no call is lost, a run answered 0 did everything, and a run again
// completes what a cut run began.
class ConfirmationCut : public ConfirmationStep {
 protected:
  static constexpr const char* kInvoice = "FCCRX2Z";
  static constexpr const char* kOrder = "PEDI   ";
  const Date kPedi = Date::ymd(2026, 12, 1);

  void SetUp() override {
    ConfirmationStep::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({kDay, 10, 0, 0});
    run("INSERT INTO SPED (SucuCod, PediFch, PediNro, HoraCod, TraGarCod) VALUES (1, ?, 55, 2, 0)", kPedi);
    commit();
  }
  void TearDown() override {
    Clock::reset();
    ConfirmationStep::TearDown();
  }
  // An invoice of the order of slot 55 with 50 of unpaid cash due today.
  void orderedInvoice(int number) {
    run("DELETE FROM AUDITO");
    doc({.type = kInvoice, .number = number, .afcTip = "PEDI   ", .afcNro = 3, .pediFch = kPedi, .pediNro = 55});
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
        "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, 'CUO', 80, 30, 999, 0, 0, 0)",
        kInvoice, number, kDay, kInvoice, number);
    commit();
  }
  // An order of 250 from quotation `number` + 1 with three campaign calls.
  void orderFromPres(int number) {
    run("DELETE FROM AUDITO");
    doc({.type = kOrder, .number = number, .afcTip = "PRES   ", .afcNro = number + 1, .total = Decimal(250)});
    for (int call : {1, 2, 3})
      run("INSERT INTO CAMPCALL (CampCod, FichaCod, CallNro, CallPediTi, CallPediNr, CallMemo) "
          "VALUES ('VERANO', ?, ?, 'PRES', ?, 'llamó')",
          "F" + std::to_string(number), call, number + 1);
    commit();
  }
  static int confirmIt(const std::string& type, int number) {
    int user = 0, status = -1;
    const int rc = PPutZero(type, number, user, status);
    return rc == db::kOk && status != 0 ? -1 : rc;
  }
  long long confirmLines(const std::string& type, int number) {
    return integer("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto = ?", confirmAuditText(type, number, kAccount));
  }

  // The audit line tells of a stored confirmation and commits after it: a
  // run that reached its end wrote it once; one whose line alone failed
  // (or was cut before it) is still confirmed, without it.
  void expectAudited(const std::string& type, int number, bool whole) {
    if (whole && audited_) {
      EXPECT_EQ(confirmLines(type, number), 1);
    } else {
      EXPECT_LE(confirmLines(type, number), 1);
    }
  }
  bool audited_ = false;

  void expectInvoiceLeft(int number, bool whole) {
    const bool confirmed = status(kInvoice, number) >= 0;
    const Decimal ordered = amount("SELECT COALESCE(SUM(VencOrden), 0) FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? "
                                   "AND DocuAsoTip = 'OCOBX2' AND DocuAsoNro = ?",
                                   kInvoice, number, number);
    const long long sales = integer("SELECT COUNT(*) FROM KVENTA WHERE kventip = 'OCOBX2' AND kvennro = ?", number);
    // Ordered once or not at all; the terminal sale only of an order made.
    EXPECT_TRUE(ordered == Decimal(0) || ordered == Decimal(50)) << ordered.str();
    EXPECT_LE(sales, 1);
    if (sales > 0) {
      EXPECT_EQ(ordered, Decimal(50));
      EXPECT_EQ(amount("SELECT kvenpagomn FROM KVENTA WHERE kventip = 'OCOBX2' AND kvennro = ?", number), Decimal(50));
    }
    if (confirmed) {
      EXPECT_EQ(ordered, Decimal(50));
      EXPECT_EQ(sales, 1);
    } else {
      EXPECT_EQ(confirmLines(kInvoice, number), 0);
    }
    EXPECT_TRUE(confirmed || !whole);
    expectAudited(kInvoice, number, whole);
  }
  void expectOrderLeft(int number, bool whole) {
    const bool confirmed = status(kOrder, number) >= 0;
    const std::string card = "F" + std::to_string(number);
    const long long moved = integer("SELECT COUNT(*) FROM CAMPCALL WHERE FichaCod = ? AND CallPediTi = 'PEDI' AND "
                                    "CallPediNr = ? AND CallPediTo = 250 AND CallMemo = 'llamó'",
                                    card, number);
    const long long left =
        integer("SELECT COUNT(*) FROM CAMPCALL WHERE FichaCod = ? AND CallPediTi = 'PRES' AND CallPediNr = ?", card,
                number + 1);
    EXPECT_EQ(moved + left, 3) << "no call lost";
    if (confirmed) {
      EXPECT_EQ(moved, 3);
    } else {
      EXPECT_EQ(confirmLines(kOrder, number), 0);
    }
    EXPECT_TRUE(confirmed || !whole);
    expectAudited(kOrder, number, whole);
  }

  // The two documents, each driven by `drive` with its preparation, run
  // and check.
  template <class Drive>
  void forEachDocument(Drive drive) {
    struct Road {
      const char* name;
      const char* type;
      void (ConfirmationCut::*prepare)(int);
      void (ConfirmationCut::*check)(int, bool);
    };
    for (const Road& r : {Road{"collection order", kInvoice, &ConfirmationCut::orderedInvoice,
                               &ConfirmationCut::expectInvoiceLeft},
                          Road{"campaign calls", kOrder, &ConfirmationCut::orderFromPres,
                               &ConfirmationCut::expectOrderLeft}}) {
      SCOPED_TRACE(r.name);
      drive(r.type, [this, r](int number) { (this->*r.prepare)(number); },
            [this, r](int number, bool whole) { (this->*r.check)(number, whole); });
    }
  }
};

TEST_P(ConfirmationCut, EachStepFailingInTurnLeavesADocumentThatARunAgainCompletes) {
  int base = 0;
  forEachDocument([&](const std::string& type, auto prepare, auto check) {
    int number = base += 1000, rc = -1;
    nax::testing::EachStepFailing chain;
    chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
    chain.prepare = [&] { prepare(++number), rc = -1; };
    chain.run = [&] { rc = confirmIt(type, number); };
    chain.check = [&](const nax::testing::FaultRound& r) {
      SCOPED_TRACE(r.what());
      audited_ = r.step == 0 || r.rerun;
      check(number, r.step == 0 || r.rerun || (!r.ended && rc == db::kOk));
      EXPECT_TRUE(rc == db::kOk || (r.step != 0 && !r.rerun)) << rc;
      commit();
    };
    EXPECT_GE(failEachStepInTurn(chain), 5);
  });
}

TEST_P(ConfirmationCut, AStationKilledAnywhereLeavesADocumentThatARunAgainCompletes) {
  int base = 0;
  forEachDocument([&](const std::string& type, auto prepare, auto check) {
    int number = base += 1000;
    nax::testing::KillEachStep chain;
    chain.prepare = [&] { prepare(++number); };
    chain.run = [&] {
      if (confirmIt(type, number) != db::kOk) _exit(4);
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      EXPECT_TRUE(r.killed || r.exitCode == 0) << r.exitCode;
      audited_ = !r.killed;
      check(number, !r.killed);
      commit();
    };
    const auto counts = killAtEachStep(chain);
    EXPECT_EQ(counts.killed, counts.steps);
  });
}

NAX_DB_TEST_SUITE(ConfirmationCut);

}  // namespace
}  // namespace nax::sales::confirm
