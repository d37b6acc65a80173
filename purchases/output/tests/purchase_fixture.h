// A purchase order ORDC 1234 of supplier 56 at branch 1, unconfirmed, with
// its type, supplier, preferences (three named copies, counted copies
// named "COPIA PROVEEDOR"), a line of 12 and one of 12.5 with texts, and
// the company's mail settings.
#pragma once

#include <string>

#include "platform/money/decimal.h"
#include "platform/testing/db_fixture.h"

namespace nax::purchases::output::testing {

// Inserts the rows through db and commits nothing: a test that needs them stored commits
// afterwards, as the print test's SetUp does. With more than two lines, odd ones have quantity 12
// and even ones 12.5.
inline void purchaseOrder(nax::testing::DbTest& t, db::Connection& db, int lines = 2) {
  // ASSERT_EQ returns from this lambda only, so a failed insert is reported with its SQL and the
  // inserts after it still run.
  auto run = [&](const std::string& sql, const auto&... args) {
    // The SQL text doubles as the statement's name, so different statements never share one.
    auto& st = db.stmt(sql, sql);
    ASSERT_EQ(st.tryExec(args...), db::kOk) << sql << ": " << st.lastError();
  };
  (void)t;
  run("INSERT INTO SUCU (SucuCod, SucuNom, SucuDir, SucuTel) VALUES (1, 'Casa Central', 'Av. Italia 1234', "
      "'2600 0000')");
  run("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, 'Sucursal Dos')");
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'Pesos', '$')");
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('ORDC', 'Orden de Compra')");
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('REMI', 'Remito')");
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('NCRE', 'Nota de Credito')");
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('DEVO', 'Devolucion')");
  run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed, ProeMail, ProvEMail2, Acr_ult_li) "
      "VALUES (56, 'Proveedor Cincuenta y Seis', '', 'ventas@prov56.uy', '', 0)");
  // With CPrefDecim at 2 the line price 10.1255 prints as 10.13.
  run("INSERT INTO PREFCO (CPrefCod, CPrefVenci, CPrefEntre, CPrefTexto, CPrefMemo, CPrefDecim, CPrefViaUn, "
      "CPrefPieMa) VALUES (0, 'S', 'N', 'S', '', 2, 'COPIA PROVEEDOR', ' Pie del correo ')");
  // Inserted as 3, 1, 2 so that a printout in CViaNro order shows it sorts them and does not rely
  // on the order of insertion.
  run("INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, 3, 'TRIPLICADO')");
  run("INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, 1, 'ORIGINAL')");
  run("INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, 2, 'DUPLICADO')");
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDSuVias, CDocuImprD) VALUES ('ORDC', 1, 1, 1)");
  // Status -1 is the unconfirmed state. The amounts agree: 22% of 276.90 is 60.92, and together
  // they make 337.82. The order's margin of 25 differs from the lines' 30, so a test can tell
  // which one was printed.
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuFchEm, CDocuStatu, "
      "cOrdMModo, cOrdMargen, CDocuMerca, CDocuIva, CDocuTotal, DORD_MESES, DORD_ENTRE, CDocuDto1, CDocuDto2) "
      "VALUES ('ORDC', 1234, 56, 1, 1, ?, -1, 'O', ?, ?, ?, ?, 3, ?, 0, 0)",
      Date::ymd(2025, 3, 10), Decimal(25), Decimal("276.90"), Decimal("60.92"), Decimal("337.82"),
      Date::ymd(2025, 4, 1));
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_COD_P) VALUES (?, 'Yerba 1 kg', 'YER-1')",
      Decimal("1234567890123"));
  for (int l = 1; l <= lines; ++l) {
    // The net is a fixed value on each line, 12 times 10.1255 rounded to 121.51, and does not
    // follow the quantity. Margin 30 with VAT 22 gives the markup 58.60 that the print test
    // expects.
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, CPrecio, "
        "CPor_iva, CDocuNetoL, CDocuDescL, CDocuBoniL, cLinMargen, cLinMModo) "
        "VALUES ('ORDC', 1234, 56, ?, 0, ?, ?, ?, 22, ?, 0, 0, 30, 'O')",
        l, Decimal("1234567890123"), Decimal(l % 2 ? "12" : "12.5"), Decimal("10.1255"), Decimal("121.51"));
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
        "VALUES ('ORDC', 1234, 56, ?, ?, ?)", l, 2 * l - 1, "Texto uno de la linea " + std::to_string(l));
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
        "VALUES ('ORDC', 1234, 56, ?, ?, ?)", l, 2 * l, "Texto dos de la linea " + std::to_string(l));
  }
}

}  // namespace nax::purchases::output::testing
