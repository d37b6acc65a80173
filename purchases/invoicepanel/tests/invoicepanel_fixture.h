// A small purchase world for the invoice panel's cases: a supplier, the
// currency, a family with a subfamily, a type catalogue, and builders of
// documents, lines, texts and delivery records.
#pragma once

#include <string>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::invoicepanel::testing {

// Lays down the rows the invoice panel's cases start from: InvoicePanelTest writes the catalogue
// in SetUp and leaves the documents to each case. The rows hang together by fixed keys, with
// products in family 60 and subfamily 1 and documents under the supplier below unless another is
// passed. A case calls doc first, then line, text and delivery with the same type and number. The
// builders insert what they are given, compute no total and raise no counter. None of them
// commits, so rows that must outlast a rollback are committed by the case itself.
inline constexpr int kSupplier = 611;

class InvoicePanelTest : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or fatal failure in DbTest::SetUp returns just to here, so without this check the
    // inserts would run with no database prepared.
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, ?)", "COOPERATIVA NAX DE CONSUMO");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, PlazCod) VALUES (?, 'TEXTILES DEL SUR', 0)", kSupplier);
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (60, 'TEXTILES')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, LoteActua) VALUES (60, 1, 'VESTIMENTA', 'N')");
    run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('FCRE', 'FACTURA REMITOS'), ('NCRE', 'NOTA CREDITO REM.'), "
        "('FCDO', 'FACTURA CONTADO')");
  }

  // A master of 0 means the product has none; a variant passes its master's code, as 60001 does
  // with 60000.
  void product(long long code, const std::string& name, long long master = 0, const char* margin = "30") {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdFactor, ProdMastCo, ProdMargen) "
        "VALUES (?, ?, 60, 1, 1, ?, ?)",
        Decimal(code), name, Decimal(master), Decimal(margin));
  }
  // Status -1 is an unconfirmed document; 0, 1 and 2 count as confirmed. Totals and both counters
  // start at 0, so a case that depends on either sets it with an UPDATE.
  void doc(const std::string& type, int number, int status = -1, int supplier = kSupplier,
           const Date& issued = Date::ymd(2026, 12, 1), const std::string& folderType = "", int folder = 0) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, CDocuDto1, "
        "CDocuDto2, CDocuAfcTi, CDocuAfcNr, CDocuPend, CDocuTotal, CDocuNeto, CDocuIva, CDocuMerca, CDocuComet, "
        "CDocuUltLi, CLinTUltNr, CarpTipo, CarpNro, SucuCod, CDocuDepos, CDocuComen, CDocuCom2) "
        "VALUES (?, ?, ?, ?, ?, 1, 0, 0, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, 1, 1, 'NOTA', '')",
        type, number, supplier, issued, status, folderType, folder);
  }
  // Designated initializers must keep this field order. Amounts are text so that Decimal receives
  // 2.5 or 10.50 exactly.
  struct Line {
    int number = 1;
    long long product = 0;
    const char* qty = "1";
    const char* price = "100";
    // Stored as given, not worked out from qty and price: a line with just .qty = "2.5" still has
    // net 100.
    const char* net = "100";
    const char* vat = "22";
    // Goes into CDocuCantF.
    const char* seq = "0";
    int vatCode = 2;
  };
  void line(const std::string& type, int number, const Line& l, int supplier = kSupplier) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
        "CPor_iva, CDocuIvaLi, CDocuCantF, CLinFlag, Cod_deposi, CDocuDescL, CDocuBoniL, cLinMargen) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, 1, 0, 0, 0)",
        type, number, supplier, l.number, Decimal(l.product), Decimal(l.qty), Decimal(l.price), Decimal(l.net),
        Decimal(l.vat), l.vatCode, Decimal(l.seq));
  }
  // Unlike doc and line, this takes no supplier, so it fits documents of kSupplier alone.
  void text(const std::string& type, int number, int line, int nr, const std::string& t = "TEXTO") {
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, ?, ?, ?, ?)",
        type, number, kSupplier, line, nr, t);
  }
  void delivery(const std::string& type, int number, int line) {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrFactu) VALUES (?, ?, ?, ?, ?, 'REMI', 1, 1, 1)",
        type, number, kSupplier, line, Date::ymd(2026, 12, 1));
  }
  // A count with bound values: amounts never stand as literals in SQL.
  template <class... A>
  long long count(const std::string& sql, const A&... args) {
    // The SQL text doubles as the statement's name, which keeps different queries apart.
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.tryExec(args...), db::kOk) << sql;
    const long long n = q.i(0);
    q.close();
    return n;
  }
  // The header's two counters.
  std::pair<int, int> counters(const std::string& type, int number) {
    auto& q = db().stmt("fixture:counters",
                        "SELECT CDocuUltLi, CLinTUltNr FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
                        "Nro_acreed = ?");
    EXPECT_EQ(q.tryExec(type, number, kSupplier), db::kOk);
    const std::pair<int, int> c{q.num(0), q.num(1)};
    q.close();
    return c;
  }
};

}  // namespace nax::purchases::invoicepanel::testing
