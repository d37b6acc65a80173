// A small purchase world for the viewer's cases: a supplier, the national
// currency and the dollar, a family with a subfamily that keeps lots and one
// that does not, and builders of documents, lines, texts and products.
#pragma once

#include <string>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::viewer::testing {

// Default supplier of products' documents and lines; text() files its rows under this number and
// takes no other.
inline constexpr int kSupplier = 502;

class PurchaseViewerTest : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or a fatal failure inside the base SetUp ends that function alone and control comes
    // back here, so without this check the inserts below would still run.
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, ?)", "COOPERATIVA NAX DE CONSUMO");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (2, 'DOLARES', 'U$S')");
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, 'ANA'), (2, 'LUIS')");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed) VALUES (?, 'ALMACEN MAYORISTA DEL NORTE', "
        "'210000000019')",
        kSupplier);
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (60, 'TEXTILES'), (70, 'FARMACIA')");
    run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDAD')");
    // Both subfamilies carry number 1 and are told apart by family: (60, 1) has LoteActua 'N' and
    // (70, 1) has 'S'.
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, LoteActua, PiezActua, Cod_medida) VALUES "
        "(60, 1, 'VESTIMENTA', 'N', 'N', 1), (70, 1, 'MEDICAMENTOS', 'S', 'N', 1)");
  }

  // The subfamily is fixed at 1, so the family must be 60 or 70 to match a SUBFAM row from SetUp.
  // A non-zero master makes the product a variant, since loadVariants finds products by
  // ProdMastCo.
  void product(long long code, const std::string& name, int family = 60, long long master = 0, int size = 0,
               int colour = 0) {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, ProdMastCo, TalleNro, "
        "ColrCod, DSTK_COD_P) VALUES (?, ?, 'ALT', ?, 1, 1, ?, ?, ?, 'ASG')",
        Decimal(code), name, family, Decimal(master), size, colour);
  }
  // CDocuPend and CDocuTotal stay at 100.00 and 122.00 whatever lines are added later, so a case
  // must not expect them to follow its lines. d1 and d2 are text so that Decimal receives the
  // digits as written and not a rounded double.
  void doc(const std::string& type, int number, int status = 0, int currency = 1, const Date& issued = Date::ymd(2024, 3, 1),
           const Date& rateDate = Date(), const char* d1 = "0", const char* d2 = "0", int supplier = kSupplier) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, CDocuFcCot, "
        "CDocuDto1, CDocuDto2, CDocuAfcTi, CDocuAfcNr, CDocuPend, CDocuTotal, cOrdMModo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'ORDC', 1, ?, ?, ' ')",
        type, number, supplier, issued, status, currency, rateDate, Decimal(d1), Decimal(d2), Decimal("100.00"),
        Decimal("122.00"));
  }
  // Values of one CDOCUL row; a case sets the fields it cares about and keeps the rest. The
  // product starts at 0, a code SetUp does not create, so a line that needs a real product must
  // name it.
  struct Line {
    int number = 1;
    long long product = 0;
    const char* qty = "1";
    const char* net = "0";
    int flag = -1;
    const char* invoiced = "0";
    const char* stocked = "0";
    const char* margin = "0";
    const char* vat = "22";
    const char* mode = " ";
    // Goes to OrdcNro, next to a fixed OrdcTip 'ORDC' and OrdcLin 1.
    int order = 0;
  };
  // Nothing is computed: with qty "3" and no net given, the row holds quantity 3, price 1 and net
  // 0.
  void line(const std::string& type, int number, const Line& l, int supplier = kSupplier) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuNetoL, "
        "CPrecio, CLinFlag, CDocuCantF, CLogCantid, CLogCriter, cLinMargen, CPor_iva, CDocuIvaLi, cLinMModo, "
        "Cod_deposi, OrdcTip, OrdcNro, OrdcLin, CDocuCantB, CDocuDescL, CDocuBoniL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 'POND', ?, ?, 2, ?, 1, 'ORDC', ?, 1, 0, 0, 0)",
        type, number, supplier, l.number, Decimal(l.product), Decimal(l.qty), Decimal(l.net), l.flag,
        Decimal(l.invoiced), Decimal(l.stocked), Decimal(l.margin), Decimal(l.vat), l.mode, l.order);
  }
  // A line stored under another supplier does not get these texts, because Nro_acreed is part of
  // the match. nr sets the reading order within the line.
  void text(const std::string& type, int number, int line, int nr, const std::string& t) {
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, ?, ?, ?, ?)",
        type, number, kSupplier, line, nr, t);
  }
};

}  // namespace nax::purchases::viewer::testing
