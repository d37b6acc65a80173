// The follow-ups of a confirmation: the orderable amount of a collection
// order and its refusal note, the terminal sale header, the campaign call
// link and the folder salesman.
#include "sales/confirm/confirmation_followups.h"

#include "common/fixed_text.h"
#include "sales/confirm/tests/confirm_fixture.h"

namespace nax::sales::confirm {
namespace {

using namespace testing;

const std::string kAssoc = "FCCR   ";
const std::string kOrderType = "OCOBCR";

class Followups : public ConfirmTest {
 protected:
  void instalment(const Date& due, const std::string& asoTip, int asoNro, const char* monto, const char* pagado,
                  const char* orden, const std::string& vencTipo = "CUO", int profile = 30) {
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
        "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, 9, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
        kAssoc, due, asoTip, asoNro, vencTipo, Decimal(monto), Decimal(pagado), profile, Decimal(orden));
  }
  struct Outcome {
    int ok = -1;
    Decimal amount;
    std::string vencTipo;
  };
  // Orders `amount` of document 9 at kDay on the existing collection order 9.
  Outcome order(const char* amount, std::string vencTipo = "   ") {
    commit();
    std::string type = kOrderType;
    int number = 9;
    Date due = kDay;
    Outcome o;
    o.amount = Decimal(amount);
    std::string note = "nota";
    PNewOCOB(type, number, kAccount, due, kAssoc, 9, kDay, vencTipo, 1, o.amount, o.ok, note);
    o.vencTipo = vencTipo;
    EXPECT_FALSE(db().inTransaction()) << "committed";
    return o;
  }
  Decimal ordered() {
    return amount("SELECT SUM(VencOrden) FROM VENCIM WHERE DocuTip = ? AND DocuNro = 9 AND DocuAsoTip = ?", kAssoc,
                  kOrderType);
  }
  std::string adenda() {
    auto& q = db().stmt("t:adenda", "SELECT DocuAdenda FROM DOCUME WHERE DocuTip = ? AND DocuNro = 9");
    std::string v = q.exec(kOrderType) == db::kOk ? q.s(0) : "";
    q.close();
    return v;
  }
};

// One currency unit of tolerance: 100.00 orderable takes 101.00 and
// refuses 101.01, which leaves the amount 0 and nothing ordered.
TEST_P(Followups, TheOrderableAmountHasAToleranceOfOne) {
  instalment(kDay, kAssoc, 9, "100", "0", "0");
  Outcome refused = order("101.01");
  EXPECT_EQ(refused.ok, 0);
  EXPECT_EQ(refused.amount, Decimal(0));
  EXPECT_EQ(ordered(), Decimal(0));
  Outcome taken = order("101.00");
  EXPECT_EQ(taken.ok, 1);
  EXPECT_EQ(taken.vencTipo, "CUO") << "the document's own instalment gives the type";
  EXPECT_EQ(ordered(), Decimal("101.00"));
}

// On the due date the paid part counts until anything is ordered: 500 due
// and 200 paid leave 300; with an earlier order of 100, 400.
TEST_P(Followups, WhatWasOrderedReplacesWhatWasPaid) {
  instalment(kDay, kAssoc, 9, "500", "200", "0");
  EXPECT_EQ(order("300").ok, 1);
  // Once 300 are ordered the paid 200 no longer count: 200 are left.
  EXPECT_EQ(order("201").ok, 1);
  run("DELETE FROM VENCIM");
  instalment(kDay, kAssoc, 9, "500", "200", "0");
  instalment(kDay, "OCOBZZ", 1, "0", "0", "100");
  EXPECT_EQ(order("401").ok, 1);
  run("DELETE FROM VENCIM WHERE DocuAsoTip = ?", kOrderType);
  EXPECT_EQ(order("401.01").ok, 0);
}

// Overdue rows count their unpaid part; a refusal writes its note on the
// order, after a carriage return, and the last 53 characters read the
// orderable amount and the amount asked.
TEST_P(Followups, TheRefusalNote) {
  instalment(Date::ymd(2026, 11, 10), kAssoc, 9, "0", "5", "0");
  doc({.type = kOrderType, .number = 9, .status = 0, .total = Decimal(0)});
  Outcome o = order("20");
  EXPECT_EQ(o.ok, 0);
  std::string note = adenda();
  ASSERT_GE(note.size(), 54u);
  EXPECT_EQ(note.front(), '\r');
  EXPECT_EQ(note.substr(note.size() - 53),
            "Aborta. Posible = " + std::string(7, ' ') + "-5.00 y Monto = " + std::string(7, ' ') + "20.00");
  EXPECT_EQ(refusalNote(kAssoc, 9, kDay, Decimal(-5), Decimal(20)).substr(0, 23),
            "FCCR   " + std::string(7, ' ') + "910/12/26");
  EXPECT_EQ(amount("SELECT DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = 9", kOrderType), Decimal(0));
}

// A note that would pass the column's 2500 characters is cut there and
// the write still stands.
TEST_P(Followups, AFullAddendumIsCutNotRefused) {
  doc({.type = kOrderType, .number = 9, .status = 0, .total = Decimal(0)});
  run("UPDATE DOCUME SET DocuAdenda = ? WHERE DocuTip = ? AND DocuNro = 9", std::string(2480, 'x'), kOrderType);
  EXPECT_EQ(order("20").ok, 0);
  std::string note = adenda();
  EXPECT_EQ(common::charCount(note), 2500u);
  EXPECT_EQ(note.substr(0, 2480), std::string(2480, 'x'));
  EXPECT_EQ(note[2480], '\r');
}

// Extending one order twice adds both amounts to its header and to one
// ordered-amount row.
TEST_P(Followups, ExtendingTwiceAddsUp) {
  instalment(kDay, kAssoc, 9, "500", "0", "0");
  doc({.type = kOrderType, .number = 9, .status = 0, .total = Decimal(0)});
  run("UPDATE DOCUME SET DocuNeto = 0, DocuMerca = 0 WHERE DocuTip = ? AND DocuNro = 9", kOrderType);
  EXPECT_EQ(order("100").ok, 1);
  EXPECT_EQ(order("150").ok, 1);
  EXPECT_EQ(ordered(), Decimal(250));
  EXPECT_EQ(count("SELECT COUNT(*) FROM VENCIM WHERE DocuAsoTip = 'OCOBCR'"), 1);
  EXPECT_EQ(amount("SELECT DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = 9", kOrderType), Decimal(250));
  EXPECT_EQ(amount("SELECT DocuNeto FROM DOCUME WHERE DocuTip = ? AND DocuNro = 9", kOrderType), Decimal(250));
}

// A new order without a numbering range is written under the five
// characters with number 0, its amount and the note "Creado por " and the
// user's name.
TEST_P(Followups, ANewOrderWithoutARange) {
  instalment(kDay, kAssoc, 9, "80", "0", "0");
  commit();
  std::string type = kOrderType, vencTipo = "   ", note;
  int number = 0, ok = 0;
  Date due = kDay;
  Decimal value(80);
  PNewOCOB(type, number, kAccount, due, kAssoc, 9, kDay, vencTipo, 2, value, ok, note);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(note, "Creado por CAJERO");
  auto& q = db().stmt("t:new", "SELECT DocuTotal, DocuComent, DocuMoneda, DocuStatus, Nro_deudor FROM DOCUME "
                               "WHERE DocuTip = ? AND DocuNro = 0");
  ASSERT_EQ(q.exec(type), db::kOk) << type;
  EXPECT_EQ(q.d(0), Decimal(80));
  EXPECT_EQ(q.s(1), "Creado por CAJERO");
  EXPECT_EQ(q.num(2), 2);
  EXPECT_EQ(q.num(3), 0);
  EXPECT_EQ(q.num(4), kAccount);
  q.close();
}

// An existing terminal sale header stays as it is; the station's
// reservation is released all the same.
TEST_P(Followups, ASecondSaleHeaderKeepsTheFirstAndReleasesTheReservation) {
  Clock::setFixed({kDay, 9, 0, 0});
  PnaxkVenta("OCOBCR", 5, -1, kAccount, 0, "", "", "", " ", "TESTPC01", 2, "primera", " ", 0, Decimal(30), Decimal(0),
             1);
  run("UPDATE LOGIN SET WkstDTip = 'FCCR', WkstDNro = 44 WHERE LogiWkSt = ?", nax::testing::kTestStation);
  commit();
  PnaxkVenta("OCOBCR", 5, -1, kAccount, 0, "", "", "", " ", "TESTPC01", 2, "segunda", " ", 0, Decimal(99), Decimal(0),
             1);
  EXPECT_EQ(text("SELECT kvenobs FROM KVENTA WHERE kventip = 'OCOBCR' AND kvennro = 5"), "primera");
  EXPECT_EQ(amount("SELECT kvenpagomn FROM KVENTA WHERE kventip = 'OCOBCR' AND kvennro = 5"), Decimal(30));
  EXPECT_EQ(text("SELECT kvenRollSe FROM KVENTA WHERE kvennro = 5"), "") << "a cash sale";
  EXPECT_EQ(text("SELECT WkstDTip FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation), "");
  EXPECT_EQ(integer("SELECT WkstDNro FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation), 0);
  Clock::reset();
}

// A call is pointed at the document with its currency and total; a new key
// is created with the link only; a document without header gives 0 and 0.
TEST_P(Followups, TheCampaignCallLink) {
  doc({.type = "PEDI   ", .number = 5, .total = Decimal(250)});
  run("INSERT INTO CAMPCALL (CampCod, FichaCod, CallNro, CallMemo, UsuaCod) VALUES ('C', 'F', 1, 'nota', 3)");
  commit();
  PFixCall("C", "F", 1, "PEDI   ", 5);
  PFixCall("C", "F", 2, "PEDI   ", 6);
  auto& q = db().stmt("t:calls", "SELECT CallNro, CallPediTi, CallPediNr, CallPediMo, CallPediTo, CallMemo, UsuaCod, "
                                 "CallDate FROM CAMPCALL ORDER BY CallNro");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.s(1), "PEDI");
  EXPECT_EQ(q.num(2), 5);
  EXPECT_EQ(q.num(3), 1);
  EXPECT_EQ(q.d(4), Decimal(250));
  EXPECT_EQ(q.text(5), "nota");
  EXPECT_EQ(q.num(6), 3);
  ASSERT_EQ(q.next(), db::kOk);
  EXPECT_EQ(q.num(2), 6);
  EXPECT_EQ(q.num(3), 0);
  EXPECT_EQ(q.d(4), Decimal(0));
  EXPECT_EQ(q.text(5), "");
  EXPECT_EQ(q.num(6), 0);
  EXPECT_EQ(q.date(7), Date());
  q.close();
}

// The folder's salesman, 0 included; without the folder the one passed.
TEST_P(Followups, TheFolderSalesman) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpCor) VALUES ('GEST', 1, 0)");
  commit();
  int salesman = 4;
  PGetCorCar("GEST", 1, salesman);
  EXPECT_EQ(salesman, 0);
  salesman = 4;
  PGetCorCar("GEST", 2, salesman);
  EXPECT_EQ(salesman, 4);
}

NAX_DB_TEST_SUITE(Followups);

}  // namespace
}  // namespace nax::sales::confirm
