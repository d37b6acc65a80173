// A small purchase world for the confirmation tests: one station with its
// user at branch 1, one supplier, products of one subfamily, the purchase
// preferences, and builders of headers, lines, orders with what they
// expect, and delivery records.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::confirm::testing {

// Seeds the tables that purchase confirmation tests start from and reads results back. SetUp()
// stores the master rows, then a test writes documents through header(), line(), order() and
// delivered(), which share one supplier and the dates of day(). order() is built on header() and
// line() and adds the expectation rows that delivered() later complements. Results come back
// through value(), number() and status(), which query the same connection.
inline constexpr int kSupplier = 700;
inline constexpr long long kProductA = 101000, kProductB = 102000;

struct OrderLine {
  long long product;
  const char* quantity;
};

class PurchaseWorld : public nax::testing::DbTest {
 protected:
  // The base set-up runs first and its outcome is checked, because a skip or fatal failure there
  // only leaves the base method; without the check the inserts would still run.
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, 'ADMIN')");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, ProvApLst, ProvLst1, ProvLst2) VALUES (?, 'PROVEEDOR', 'N', 0, 0)",
        kSupplier);
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, CstActua, SFamTipo, ProdIva) "
        "VALUES (1, 1, 'S', 'S', 'S', 'S', '', 2)");
    for (long long p : {kProductA, kProductB})
      run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 1, 1)", Decimal(p),
          "PRODUCTO " + std::to_string(p));
    run("INSERT INTO PREFCO (CPrefCod, CPrefDepoA, CPrefFCSin) VALUES (0, 'S', 'N')");
  }

  // Days fall in November 2026, so d must lie between 1 and 30.
  Date day(int d) { return Date::ymd(2026, 11, d); }

  // A negative status marks the header as unconfirmed by writing CDocuFlag 0; zero and above write
  // 1. Both discounts are stored as 0, so net prices equal line prices.
  void header(const std::string& type, int number, int dayOf, int status, const std::string& affectedType = "",
              int affectedNumber = 0, int depot = 0, const std::string& folderType = "", int folderNumber = 0,
              const std::string& vale = "") {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
        "CDocuAfcNr, CDocuMoned, CDocuDepos, CDocuDto1, CDocuDto2, CarpTipo, CarpNro, CDocuVale, SucuCod, "
        "Cod_sector, Cod_seccio, CDocuPend, CDocuTotal, C_NCRF_Nro) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0, ?, ?, ?, 1, 0, 0, 0, 0, 0)",
        type, number, kSupplier, day(dayOf), status, status >= 0 ? 1 : 0, affectedType, affectedNumber, depot,
        folderType, folderNumber, vale);
  }
  // The flag defaults to -1, while order() passes 0 for open lines. Only orderLine is stored of
  // the order reference; its type stays empty and its number 0.
  void line(const std::string& type, int number, int lineNumber, long long product, const char* quantity,
            int flag = -1, int depot = 1, int orderLine = 0, const char* price = "10") {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, CPrecio, "
        "CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogCantid, CDocuCantF, "
        "OrdcTip, OrdcNro, OrdcLin, CLogCosMN, CLogCosMO, CLogCosUS, CLogCriter) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, 22, ?, ?, 0, 0, '', 0, ?, 0, 0, 0, '')",
        type, number, kSupplier, lineNumber, Decimal(product), Decimal(quantity), Decimal(price), depot, flag,
        orderLine);
  }
  // A confirmed order whose lines are open and expect their quantities.
  void order(int number, int dayOf, std::initializer_list<OrderLine> lines, int status = 0,
             const std::string& type = "ORDC") {
    header(type, number, dayOf, status);
    int n = 0;
    for (const OrderLine& l : lines) {
      // Lines are numbered from 1 in list order, and the expectation row below reuses n. A first
      // line of "10" gets CEntrPrevi 10, with nothing received or invoiced, and names the order
      // itself as the associated document.
      line(type, number, ++n, l.product, l.quantity, 0);
      run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
          "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, '')",
          type, number, kSupplier, n, day(dayOf), type, number, n, Decimal(l.quantity), Decimal(l.product));
    }
  }
  // Keyed by the order line but associated with the delivering document. The expected quantity is
  // 0, so summing an order line of 10 with a delivery of 4 still gives 10 expected and 4 received.
  void delivered(int order, int orderLine, int dayOf, const std::string& type, int number, int docLine,
                 const char* received, const char* invoiced, const std::string& orderType = "ORDC") {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, '')",
        orderType, order, kSupplier, orderLine, day(dayOf), type, number, docLine, Decimal(received),
        Decimal(invoiced));
  }
  // One number or sum the test reads ("" when there is no row).
  template <class... A>
  std::string value(const std::string& sql, const A&... args) {
    // The SQL text doubles as the statement's name, so two different queries never share one.
    auto& q = db().stmt(sql, sql);
    // A null first column also gives "", just like a missing row.
    if (q.tryExec(args...) != db::kOk || q.isNull(0)) return "";
    return q.s(0);
  }
  template <class... A>
  Decimal number(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    // A query without a row gives 0, so an expected 0 alone does not prove that the row exists.
    if (q.tryExec(args...) != db::kOk) return Decimal(0);
    return q.d(0);
  }
  int status(const std::string& type, int n) {
    // Looks up by type and number without the supplier, which suffices while all headers belong to
    // kSupplier.
    return static_cast<int>(number("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ?", type, n)
                                .toInteger());
  }
};

}  // namespace nax::purchases::confirm::testing
