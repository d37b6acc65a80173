// A small purchase world for the reconciliation's cases: a supplier, the
// station at branch 1 with an "NCRE" counter, a family with subfamilies
// (one left out of the order matching) and builders of documents, lines,
// texts and delivery records.
#pragma once

#include <string>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::reconciliation::testing {

inline constexpr int kSupplier = 502;

class ReconciliationTest : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, ?)", "COOPERATIVA NAX DE CONSUMO");
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'ALMACEN MAYORISTA DEL NORTE')", kSupplier);
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ORDCActua, SFamProdAj) VALUES "
        "(60, 1, 'VESTIMENTA', 'S', 990001), (60, 2, 'ENVASES', 'N', 0), (60, 3, 'SIN AJUSTE', 'S', 0)");
    product(990001, "AJUSTE DE PRECIO VESTIMENTA", 60, 1);
    product(990002, "AJUSTE DE PRECIO GENERAL", 60, 3);
  }
  // The clock a case fixed is given back.
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }

  void counter(int last) {
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('NCRE', 1, ?)", last);
  }
  // What the credit note of an invoice against its delivery note stands on:
  // order ORDC 125, its delivery note REMI 123 and the invoice FC 9 of the
  // delivery note, both confirmed; the "NCRE" counter at 41; the clock at
  // `now`.
  void invoiceAgainstDelivery(const DateTime& now) {
    Clock::setFixed(now);
    counter(41);
    doc("ORDC", 125, 1);
    doc("REMI", 123, 0, "ORDC", 125);
    doc("FC", 9, 0, "REMI", 123);
  }
  void product(long long code, const std::string& name, int family = 60, int subfamily = 1) {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_COD_P) VALUES (?, ?, ?, ?, ?)",
        Decimal(code), name, family, subfamily, "ASG-" + std::to_string(code));
  }
  void doc(const std::string& type, int number, int status, const std::string& affType = "", int affNumber = 0,
           const char* d1 = "0", const char* d2 = "0", int supplier = kSupplier) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, CDocuDto1, "
        "CDocuDto2, CDocuAfcTi, CDocuAfcNr, CarpTipo, CarpNro, SucuCod) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 'IMP', 7, 1)",
        type, number, supplier, Date::ymd(2026, 12, 20), status, Decimal(d1), Decimal(d2), affType, affNumber);
  }
  struct Line {
    int number = 1;
    long long product = 0;
    const char* qty = "1";
    const char* net = "0";
    const char* orderType = "";
    int orderNumber = 0;
    int orderLine = 0;
  };
  void line(const std::string& type, int number, const Line& l, int supplier = kSupplier) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuNetoL, CPrecio, "
        "CDocuDescL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, OrdcTip, OrdcNro, OrdcLin) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 3, 2, 22, 4, -1, ?, ?, ?)",
        type, number, supplier, l.number, Decimal(l.product), Decimal(l.qty), Decimal(l.net),
        Decimal(l.qty) == 0 ? Decimal(0) : Decimal(l.net) / Decimal(l.qty), l.orderType, l.orderNumber,
        l.orderLine);
  }
  void text(const std::string& type, int number, int line, int textNumber, const std::string& t) {
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, ?, ?, ?, ?)",
        type, number, kSupplier, line, textNumber, t);
  }
  // A delivery record on order line ORDC 125 line `orderLine`.
  void record(int orderLine, const std::string& type, int number, const Date& on, const char* remit) {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu) VALUES ('ORDC', 125, ?, ?, ?, ?, ?, 1, 0, ?, 0)",
        kSupplier, orderLine, on, type, number, Decimal(remit));
  }
  int status(const std::string& type, int number, int supplier = kSupplier) {
    auto& q = db().stmt("test:status", "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
    EXPECT_EQ(q.tryExec(type, number, supplier), db::kOk);
    return q.num(0);
  }
  long long count(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.tryExec(), db::kOk) << q.lastError();
    return q.i(0);
  }
};

}  // namespace nax::purchases::reconciliation::testing
