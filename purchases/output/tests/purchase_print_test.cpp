// The printed purchase document: the copies rule, the page-break check of
// each page length, the formats of the lines and the blocks by kind, and
// what the rendering for the mail draws differently.
#include "purchases/output/screens/purchase_print.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/fixed_text.h"
#include "kernel/amount_words.h"
#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "platform/testing/db_fixture.h"
#include "purchases/output/tests/purchase_fixture.h"

namespace nax::purchases::output::screens {
namespace {

namespace fs = std::filesystem;
using Entry = print::OutputCapture::Entry;

// The texts of one page (0: every page), in drawing order.
std::vector<std::string> texts(const Entry& e, int page = 0) {
  std::vector<std::string> out;
  for (const auto& t : e.texts)
    if (page == 0 || t.page == page) out.push_back(t.text);
  return out;
}
bool has(const Entry& e, const std::string& s, int page = 0) {
  for (const auto& t : texts(e, page))
    if (t.find(s) != std::string::npos) return true;
  return false;
}
int count(const Entry& e, const std::string& s) {
  int n = 0;
  for (const auto& t : texts(e))
    if (t == s) ++n;
  return n;
}

TEST(PurchasePrintTexts, QuantityAndPrice) {
  EXPECT_EQ(quantityText(Decimal(12)), "     12    ");
  EXPECT_EQ(quantityText(Decimal("12.5")), "     12.500");
  struct Case { int decim; const char* text; };
  for (const Case& c : {Case{0, "      10.1255"}, Case{2, "        10.13"}, Case{1, "        10.13"},
                        Case{3, "       10.126"}, Case{-1, "      10.1255"}, Case{7, "      10.1255"}}) {
    SCOPED_TRACE(c.decim);
    EXPECT_EQ(priceText(Decimal("10.1255"), c.decim), c.text);
  }
}

class PurchasePrint : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    testing::purchaseOrder(*this, db());
    // Stored, as a printout reads a document that is: nothing of the
    // test's is pending while its boxes are up.
    ASSERT_EQ(db().commit(), db::kOk);
    folder_ = fs::temp_directory_path() / ("nax-ordc-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(static_cast<int>(GetParam())));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    DbTest::TearDown();
  }
  // The printout to a file, as captured; nullptr when nothing went out.
  const Entry* print(int control, int withoutAmounts = 0, const std::string& detail = "N",
                     const std::string& type = "ORDC", int number = 1234) {
    capture_.reset();
    capture_ = std::make_unique<print::OutputCapture>(folder_.string());
    PCImpDoc(type, number, 56, 0, control, withoutAmounts, detail, "FIL");
    return capture_->documents().empty() ? nullptr : &capture_->documents().back();
  }
  const Entry* render(int control, int withoutAmounts = 0, const std::string& type = "ORDC", int number = 1234) {
    capture_.reset();
    capture_ = std::make_unique<print::OutputCapture>(folder_.string());
    bool cancelled = false;
    PCImpPDF(type, number, 56, 0, control, withoutAmounts, " " + (folder_ / "x.pdf").string() + " ", cancelled);
    return capture_->documents().empty() ? nullptr : &capture_->documents().back();
  }
  fs::path folder_;
  std::unique_ptr<print::OutputCapture> capture_;
};
NAX_DB_TEST_SUITE(PurchasePrint);

TEST_P(PurchasePrint, CopiesNamedOrCounted) {
  // Control 0: the three CVIAS rows in CViaNro order, each on its own page.
  const Entry* e = print(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pages, 3);
  EXPECT_TRUE(has(*e, "ORIGINAL", 1));
  EXPECT_TRUE(has(*e, "DUPLICADO", 2));
  EXPECT_TRUE(has(*e, "TRIPLICADO", 3));
  // Control 5: the CDSUC row of the document's branch 2, named by CPrefViaUn.
  run("UPDATE CDOCUM SET SucuCod = 2");
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDSuVias) VALUES ('ORDC', 2, 2)");
  e = print(5);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pages, 2);
  EXPECT_EQ(count(*e, "COPIA PROVEEDOR"), 2);
  // No CDSUC row there: one copy.
  run("DELETE FROM CDSUC WHERE SucuCod = 2");
  e = print(5);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pages, 1);
  // Control 0 without CVIAS: the message and no page.
  run("UPDATE CDOCUM SET SucuCod = 1");
  run("DELETE FROM CVIAS");
  EXPECT_EQ(print(0), nullptr);
  EXPECT_EQ(messages().texts("info"),
            std::vector<std::string>{"No hay Vías definidas para Modo  0 TC ORDC    en Sucursal   1"});
}

// A long copy goes on at the top of the next page without a heading; the
// rendering's Letter page (966 units) breaks sooner than A4 (1032).
TEST_P(PurchasePrint, LongCopiesBreakAtEachPageLength) {
  for (int l = 3; l <= 26; ++l)
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, CPrecio, "
        "CPor_iva, CDocuNetoL, CDocuDescL, CDocuBoniL, cLinMargen, cLinMModo) "
        "VALUES ('ORDC', 1234, 56, ?, 0, 1, 1, 1, 22, 1, 0, 0, 0, ' ')", l);
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  const Entry* printed = print(0);
  ASSERT_NE(printed, nullptr);
  const int printedPages = printed->pages;
  EXPECT_EQ(count(*printed, "Código"), 1);
  // The last line on page 1 of each: the rendering's stops earlier.
  auto lastLineOnPage1 = [](const Entry& e) {
    double bottom = 0;
    for (const auto& t : e.texts)
      if (t.page == 1) bottom = std::max(bottom, t.box.y);
    return bottom;
  };
  const double printedBottom = lastLineOnPage1(*printed);
  const Entry* rendered = render(0);
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(count(*rendered, "Código"), 1);
  EXPECT_GE(rendered->pages, printedPages);
  EXPECT_GT(printedBottom, print::pageUnits(966 - 22));
  EXPECT_LE(lastLineOnPage1(*rendered), print::pageUnits(966));
  EXPECT_LE(printedBottom, print::pageUnits(1032));
}

// The unconfirmed order: margin source, markup under every line, rate
// 0.0000, "X" after an empty RUT, the one-line delivery text; once
// confirmed, the greeting and no markup unless asked for.
TEST_P(PurchasePrint, AnOrderUnconfirmedAndConfirmed) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  const Entry* e = print(0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(has(*e, "De la ORDEN Utilidad:  25.00"));
  EXPECT_EQ(count(*e, "Marcado: O Ut:  30.00 Mk:  58.60"), 2);
  EXPECT_TRUE(has(*e, "     12    "));
  EXPECT_TRUE(has(*e, "     12.500"));
  EXPECT_TRUE(has(*e, "        10.13"));
  EXPECT_TRUE(has(*e, "    0.0000"));
  EXPECT_TRUE(has(*e, " X"));
  EXPECT_TRUE(has(*e, "  1234567 890 123"));
  EXPECT_TRUE(has(*e, "Texto dos de la linea 2"));
  EXPECT_TRUE(has(*e, "Entrega Prevista:  01/04/25   Cantidad de Entregas: 3"));
  EXPECT_FALSE(has(*e, "Estimados Señores:"));
  EXPECT_TRUE(has(*e, "1. No se aceptarán Facturas por valores distintos a lo estipulado"));

  run("UPDATE CDOCUM SET CDocuStatu = 0, DORD_MESES = 12");
  e = print(0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(has(*e, "Estimados Señores:"));
  EXPECT_FALSE(has(*e, "Marcado:"));
  EXPECT_FALSE(has(*e, "De la ORDEN"));
  EXPECT_TRUE(has(*e, "Cantidad de Entregas: *"));
  e = print(0, 0, "S");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(has(*e, "Marcado: O Ut:  30.00 Mk:  58.60"));
  // Standard text, then the addendum, in place of the five conditions.
  run("UPDATE PREFCO SET CPrefMemo = 'Condiciones de la casa'");
  e = print(0);
  EXPECT_TRUE(has(*e, "Condiciones de la casa"));
  EXPECT_FALSE(has(*e, "1. No se aceptarán"));
  run("UPDATE CDOCUM SET cDocuAdend = 'Adenda propia'");
  e = print(0);
  EXPECT_TRUE(has(*e, "Adenda propia"));
  EXPECT_FALSE(has(*e, "Condiciones de la casa"));
  // Without amounts: the delivered mark, no notes block.
  e = print(0, 1);
  EXPECT_TRUE(has(*e, "Ya Entregada al Proveedor"));
  EXPECT_FALSE(has(*e, "Condiciones"));
  EXPECT_EQ(count(*e, "Precio"), 0);
}

// A delivery note prints seven headings with empty amounts; another type
// prints the total in words.
TEST_P(PurchasePrint, DeliveryNotesAndOtherTypes) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu, CDocuTotal) "
      "VALUES ('REMI', 7, 56, 1, 1, 0, 100)");
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, CPrecio) "
      "VALUES ('REMI', 7, 56, 1, 0, ?, 3, 99)", Decimal("1234567890123"));
  const Entry* e = print(0, 0, "N", "REMI", 7);
  ASSERT_NE(e, nullptr);
  for (const char* h : {"Código", "Descripción", "Medida", "Cantidad", "Precio", "IVA", "TOTAL"})
    EXPECT_TRUE(has(*e, h)) << h;
  EXPECT_FALSE(has(*e, "99.00"));
  EXPECT_TRUE(has(*e, "YER-1"));
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu, CDocuTotal) "
      "VALUES ('DEVO', 8, 56, 1, 1, 0, ?)", Decimal("7777777777.77"));
  e = print(0, 0, "N", "DEVO", 8);
  ASSERT_NE(e, nullptr);
  // The longest total the column holds reads in 119 characters: one row.
  const std::string words = xLetra(Decimal("7777777777.77"));
  EXPECT_TRUE(has(*e, words));
  EXPECT_TRUE(has(*e, "Son"));
}

// The total in words: its first 120 characters on one row, the next 60 on
// a second, the rest not printed (the page of 141 characters kept whole in
// a golden file). No total of the column's twelve digits
// reads past 119 characters; SQLite stores longer ones with the column's
// check turned off (PostgreSQL's numeric refuses them).
TEST_P(PurchasePrint, TheTotalInWordsOverTwoRows) {
  if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "only SQLite stores a total beyond DECIMAL(12,2)";
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  run("PRAGMA ignore_check_constraints = ON");
  struct Case { const char* total; size_t chars, second; };
  int number = 8;
  for (const Case& c : {Case{"777777777777.77", 141, 21}, Case{"444444444444444.44", 199, 60}}) {
    SCOPED_TRACE(c.total);
    const std::string words = xLetra(Decimal(c.total));
    ASSERT_EQ(common::charCount(words), c.chars);
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu, CDocuTotal) "
        "VALUES ('DEVO', ?, 56, 1, 1, 0, ?)", number, Decimal(c.total));
    const Entry* e = print(0, 0, "N", "DEVO", number++);
    ASSERT_NE(e, nullptr);
    const std::string first = common::cutChars(words, 120);
    const std::string second = common::cutChars(words.substr(first.size()), 60);
    EXPECT_EQ(common::charCount(second), c.second);
    EXPECT_EQ(count(*e, first), 1);
    EXPECT_EQ(count(*e, second), 1);
    if (c.second == 21) {
      EXPECT_TRUE(print::testing::matchesGoldenPrint(*e, "purchases/output/tests/golden/return_words_two_rows.txt",
                                                     {nax::testing::kTestStation}));
    }
  }
}

// On the 'PILU' site a line without discount or bonus has no detail row;
// the rendering draws it there all the same, with the assigned code.
TEST_P(PurchasePrint, PiluDetailRows) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1) VALUES ('PILU', 1, 'Sitio')");
  const Entry* e = print(0);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(has(*e, "YER-1"));
  EXPECT_FALSE(has(*e, "Marcado:"));
  run("UPDATE CDOCUL SET CDocuBoniL = 12.5 WHERE CDocuNroLi = 1");
  e = print(0);
  EXPECT_TRUE(has(*e, " 12.50"));
  e = render(5);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(has(*e, "YER-1"));
  EXPECT_TRUE(has(*e, "12.50"));
  EXPECT_TRUE(has(*e, "Marcado: O Ut:  30.00 Mk:  58.60"));
}

// Every due date and delivery row carries its own day's name (the week
// from Sunday 20/12/2026); another document's conditions list each due
// date after " - ", its first one too, in at most two rows.
TEST_P(PurchasePrint, WeekdaysAndTheDueDateList) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  run("UPDATE PREFCO SET CPrefEntre = 'S'");
  for (int day = 0; day < 7; ++day)
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto) VALUES ('ORDC', 1234, 56, ?, 'ORDC', 1234, 'CRE', 10)", Date::ymd(2026, 12, 20).addDays(day));
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi) VALUES ('ORDC', 1234, 56, 1, ?, 'ORDC', 1234, 1, 12)", Date::ymd(2026, 12, 20));
  const Entry* e = print(0);
  ASSERT_NE(e, nullptr);
  std::vector<std::string> names;
  for (const auto& t : e->texts)
    for (const char* n : {"Domingo  ", "Lunes    ", "Martes   ", "Miércoles", "Jueves   ", "Viernes  ", "Sabado   "})
      if (t.text == n) names.push_back(t.text);
  EXPECT_EQ(names, (std::vector<std::string>{"Domingo  ", "Lunes    ", "Martes   ", "Miércoles", "Jueves   ",
                                             "Viernes  ", "Sabado   ", "Domingo  "}))
      << "seven due dates, then the delivery of Sunday 20/12/2026";

  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu) "
      "VALUES ('DEVO', 8, 56, 1, 1, 0)");
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
      "CDocuMonto) VALUES ('DEVO', 8, 56, ?, 'DEVO', 8, 'CRE', 100)", Date::ymd(2025, 4, 10));
  e = print(0, 0, "N", "DEVO", 8);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(count(*e, " - 10/04/25"), 1);
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
      "CDocuMonto) VALUES ('DEVO', 8, 56, ?, 'DEVO', 8, 'CRE', 100)", Date::ymd(2025, 5, 10));
  e = print(0, 0, "N", "DEVO", 8);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(count(*e, " - 10/04/25 - 10/05/25"), 1);
  // Beside the notes the list takes two rows of four dates, each row
  // beginning " - "; the ninth date on is not printed.
  for (int month = 6; month <= 12; ++month)
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto) VALUES ('DEVO', 8, 56, ?, 'DEVO', 8, 'CRE', 100)", Date::ymd(2025, month, 10));
  e = print(0, 0, "N", "DEVO", 8);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(count(*e, " - 10/04/25 - 10/05/25 - 10/06/25 - 10/07/25"), 1);
  EXPECT_EQ(count(*e, " - 10/08/25 - 10/09/25 - 10/10/25 - 10/11/25"), 1);
  EXPECT_FALSE(has(*e, "10/12/25"));
}

// Once the job has started the status line says "Imprimiendo..." (the
// rendering then names the document) and keeps it after the run; a job
// that does not start leaves the status line alone.
TEST_P(PurchasePrint, TheStatusLineOfARun) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  ASSERT_NE(print(0), nullptr);
  EXPECT_EQ(messages().texts("status"), std::vector<std::string>{"Imprimiendo..."});
  EXPECT_EQ(messages().lastStatus(), "Imprimiendo...");
  messages().clear();
  ASSERT_NE(render(0), nullptr);
  EXPECT_EQ(messages().texts("status"),
            (std::vector<std::string>{"Imprimiendo...",
                                      "Preparando Impresión en Formato PDF de ORDC       1234 Proveedor:     56"}));
  messages().clear();
  capture_.reset();
  capture_ = std::make_unique<print::OutputCapture>(folder_.string());
  capture_->refuseOpen(true);
  PCImpDoc("ORDC", 1234, 56, 0, 0, 0, "N", "FIL");
  bool cancelled = false;
  PCImpPDF("ORDC", 1234, 56, 0, 5, 0, (folder_ / "x.pdf").string(), cancelled);
  EXPECT_TRUE(capture_->documents().empty());
  EXPECT_TRUE(messages().texts("status").empty());
}

// The pages whole, as a reader gets them: an order with its due dates, its
// deliveries line by line, signatures and conditions; its rendering for the
// mail; a return with its addendum and its total in words over two rows.
TEST_P(PurchasePrint, PagesKeptWhole) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  run("UPDATE PREFCO SET CPrefEntre = 'S'");
  run("UPDATE CDOCUM SET cDocuNotAf = ?, CDocuComen = 'Entregar por la mañana'", Date::ymd(2025, 5, 2));
  for (const auto& [due, amount] : {std::pair{Date::ymd(2026, 12, 20), "168.91"}, {Date::ymd(2027, 1, 20), "168.91"}})
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto) VALUES ('ORDC', 1234, 56, ?, 'ORDC', 1234, 'CRE', ?)", due, Decimal(amount));
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi) VALUES ('ORDC', 1234, 56, 1, ?, 'ORDC', 1234, 1, 12)", Date::ymd(2025, 4, 1));
  const Entry* e = print(0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(*e, "purchases/output/tests/golden/order.txt",
                                                 {nax::testing::kTestStation}));
  e = render(0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(*e, "purchases/output/tests/golden/order_rendering.txt",
                                                 {nax::testing::kTestStation}));

  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu, CDocuFchEm, CDocuMerca, "
      "CDocuIva, CDocuTotal, cDocuAdend, CDocuComen) VALUES ('DEVO', 8, 56, 1, 1, 0, ?, ?, ?, ?, ?, 'Mercadería "
      "fallada')",
      Date::ymd(2025, 3, 10), Decimal("6375227686.70"), Decimal("1402550091.07"), Decimal("7777777777.77"),
      "Devolución de la partida recibida con fallas de envase.");
  for (const Date& due : {Date::ymd(2025, 4, 10), Date::ymd(2025, 5, 10)})
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto) VALUES ('DEVO', 8, 56, ?, 'DEVO', 8, 'CRE', 100)", due);
  e = print(0, 0, "N", "DEVO", 8);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(*e, "purchases/output/tests/golden/return_in_words.txt",
                                                 {nax::testing::kTestStation}));
}

// A text of exactly `n` characters, the word repeated, ending in ink.
std::string filled(const std::string& word, size_t n) {
  std::string s;
  while (s.size() < n) s += word + " ";
  s.resize(n);
  if (s.back() == ' ') s.back() = 'X';
  return s;
}

// Every value as wide as its picture lets it be, every text as long as its
// column (an invoice with its due dates, an unconfirmed order with its
// markup, its deliveries and signatures, and the order rendered for the
// mail, where the bonus's picture is "99.99"): each stays in its place, and
// the layout check, run with the golden comparison, finds nothing.
TEST_P(PurchasePrint, TheWidestValuesThePicturesAllowKeepToTheirPlaces) {
  run("DELETE FROM CVIAS WHERE CViaNro > 1");
  run("UPDATE CVIAS SET CViaDesc = ?", filled("ORIGINAL", 20));
  run("UPDATE PREFCO SET CPrefDecim = 0, CPrefEntre = 'S', CPrefTexto = 'N'");
  run("UPDATE SUCU SET SucuNom = ?, SucuDir = ?, SucuTel = ?, SucuRuc = '21999999990019' WHERE SucuCod = 1",
      filled("Sucursal", 25), filled("Avenida", 40), filled("2600", 25));
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (2, ?, 'U$S$$')", filled("Dolares", 15));
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, ?)", Date::ymd(2025, 3, 12),
      Decimal("99999.9999"));
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('FCDO', ?)", filled("Factura", 20));
  run("UPDATE CDOCUT SET CDocuDes = ? WHERE CDocuTip = 'ORDC'", filled("Orden", 20));
  run("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (19, ?)", filled("Departamento", 30));
  run("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (1999, ?)", filled("Localidad", 30));
  run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed, Dir_acreed, ProeMail, Tel_fax_ac, ProFax, Cod_dep, "
      "Cod_loc, PlazValor1, PlazValor2, PlazValor3, Acr_ult_li) VALUES (999999, ?, '21888888880018', ?, ?, ?, ?, 19, "
      "1999, 32767, 32767, 32767, 0)",
      filled("Proveedor", 30), filled("Calle", 40), filled("ventas", 50), filled("2900", 30), filled("2901", 15));
  run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazObs, PlazTip) VALUES (999, ?, ?, 'V')", filled("Plazo", 30),
      filled("Observacion", 60));
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1) VALUES ('IMPO', 999999999, ?)", filled("Carpeta", 30));
  run("INSERT INTO SECTOR (Cod_sector, Des_sector) VALUES (999, ?)", filled("Sector", 20));
  run("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (999, ?)", filled("Deposito", 30));
  run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, ?)", filled("EMITE", 10));
  run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (2, ?)", filled("REVISA", 10));
  run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (3, ?)", filled("AUTORIZA", 10));
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
  run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (9, ?)", filled("Kilogramos", 10));
  run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (9, 9, 9)");
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_COD_P, Cod_famili, SFamCod) VALUES (?, ?, ?, 9, 9)",
      Decimal("999999999999999"), filled("Producto", 40), filled("ASIGNADO", 16));
  const Date issued = Date::ymd(2025, 3, 12);
  for (const char* type : {"FCDO", "ORDC"}) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuFchEm, CDocuStatu, "
        "CDocuAfcTi, CDocuAfcNr, CDocuDto1, CDocuDto2, CDocuMerca, CDocuIva, CDocuTotal, CDocuComen, CDocuCom2, "
        "CarpTipo, CarpNro, Cod_sector, Cod_seccio, CDocuDepos, cOrdPerfil, cOrdMModo, cOrdMargen, cDocuNotAf, "
        "CDocuCoUsu, CDocuCoFec, CDocuApUsu, CDocuApFec) VALUES (?, 9999999, 999999, 1, 2, ?, ?, 'REMIXYZ', 9999999, "
        "?, ?, ?, ?, ?, ?, ?, 'IMPO', 999999999, 999, 999, 999, 999, 'O', ?, ?, 3, ?, 2, ?)",
        type, issued, std::string(type) == "ORDC" ? -1 : 0, Decimal("99.99"), Decimal("99.99"),
        Decimal("999999999.99"), Decimal("999999999.99"), Decimal("999999999.99"), filled("Observaciones", 60),
        filled("Segundas", 110), Decimal("999.99"), Date::ymd(2025, 5, 28), DateTime{issued, 23, 59, 0},
        DateTime{issued, 22, 58, 0});
    struct Line { int number; const char* quantity; };
    for (const Line& l : {Line{1, "9999999.999"}, Line{2, "9999999"}}) {
      run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, CPrecio, "
          "CPor_iva, CDocuNetoL, CDocuDescL, CDocuBoniL, cLinMargen, cLinMModo) "
          "VALUES (?, 9999999, 999999, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'O')",
          type, l.number, Decimal("999999999999999"), Decimal(l.quantity), Decimal("99999999.9999"),
          Decimal("99.99"), Decimal("999999999.99"), Decimal("99.99"), Decimal("999.99"), Decimal("999.99"));
      run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
          "VALUES (?, 9999999, 999999, ?, 1, ?)", type, l.number, filled("Texto", 60));
    }
    // Eight due dates, a Wednesday's name the longest.
    for (int i = 0; i < 8; ++i)
      run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
          "CDocuMonto) VALUES (?, 9999999, 999999, ?, ?, 9999999, 'CRE', ?)",
          type, Date::ymd(2026, 12, 23).addDays(7 * i), type, Decimal("999999999.99"));
  }
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi) VALUES ('ORDC', 9999999, 999999, 1, ?, 'ORDC', 9999999, 1, ?)",
      Date::ymd(2026, 12, 23), Decimal("9999999.999"));

  struct Case { const char* type; bool rendered; const char* golden; };
  for (const Case& c : {Case{"FCDO", false, "widest_invoice.txt"}, Case{"ORDC", false, "widest_order.txt"},
                        Case{"ORDC", true, "widest_order_rendering.txt"}}) {
    SCOPED_TRACE(c.golden);
    capture_.reset();
    capture_ = std::make_unique<print::OutputCapture>(folder_.string());
    if (c.rendered) {
      run("UPDATE CDOCUL SET CDocuBoniL = ?", Decimal("99.99"));
      bool cancelled = false;
      PCImpPDF(c.type, 9999999, 999999, 0, 0, 0, (folder_ / "w.pdf").string(), cancelled);
    } else {
      PCImpDoc(c.type, 9999999, 999999, 0, 0, 0, "N", "FIL");
    }
    ASSERT_EQ(capture_->documents().size(), 1u);
    EXPECT_TRUE(print::testing::matchesGoldenPrint(capture_->documents().back(),
                                                   std::string("purchases/output/tests/golden/") + c.golden,
                                                   {nax::testing::kTestStation}));
  }
}

// The demo's delivery note and its invoice, as `confirmar-compra` prints
// them.
class PurchasePrintDemo : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({Date::ymd(2024, 6, 14), 10, 0, 0});
    loadDemo(20, Date::ymd(2024, 6, 14));
    folder_ = fs::temp_directory_path() / ("nax-demo-print-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(static_cast<int>(GetParam())));
  }
  void TearDown() override {
    Clock::reset();
    fs::remove_all(folder_);
    DbTest::TearDown();
  }
  fs::path folder_;
};
NAX_DB_TEST_SUITE(PurchasePrintDemo);

TEST_P(PurchasePrintDemo, DeliveryNoteAndInvoice) {
  struct Case { const char* type; int number; const char* golden; };
  for (const Case& c : {Case{"REMI", 7002, "demo_delivery_note.txt"}, Case{"FC", 3302, "demo_invoice.txt"}}) {
    SCOPED_TRACE(c.type);
    print::OutputCapture capture(folder_.string());
    PCImpDoc(c.type, c.number, 502, -1, 0, 0, "N", "FIL");
    ASSERT_EQ(capture.documents().size(), 1u);
    EXPECT_TRUE(print::testing::matchesGoldenPrint(capture.documents().back(),
                                                   std::string("purchases/output/tests/golden/") + c.golden,
                                                   {nax::testing::kTestStation}));
  }
}

}  // namespace
}  // namespace nax::purchases::output::screens
