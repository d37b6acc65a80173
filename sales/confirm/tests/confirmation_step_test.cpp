// The confirmation step: status, DGI status, collector, branch, salesman
// and line sellers, line dates by family, the collection order of an
// invoice of an order, the campaign calls of an order and the audit line.
#include "sales/confirm/confirmation_step.h"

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

}  // namespace
}  // namespace nax::sales::confirm
