// The shelf-label reports as the shelf labels draw them, offscreen,
// against their golden dumps.
#include "products/form/screens/form_screens.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/print/print_settings.h"
#include "platform/print/testing/golden_print.h"
#include "platform/testing/db_fixture.h"
#include "products/form/shelf_labels.h"

namespace nax::products::form::screens {
namespace {

const Date kDay = Date::ymd(2024, 5, 20);
const Decimal kProduct(1000);

class LabelReports : public nax::testing::DbTest {
 protected:
  void TearDown() override {
    Clock::reset();
    labelLinks() = {};
    DbTest::TearDown();
  }
  // The shelf labels draw through this folder's reports.
  static void installReports() {
    LabelLinks& links = labelLinks();
    links.retiquetagondola = retiquetagondola;
    links.retiquetasuper = retiquetasuper;
    links.retiqprecscr = retiqprecscr;
    links.retiquetamarcado = retiquetamarcado;
  }
};

// The label reports as the shelf labels draw them: a price label of a
// kind "P" product twice, a gondola label and a supermarket label, each
// one document of one page, against their golden dumps.
TEST_P(LabelReports, TheLabelsMatchTheirGoldenFiles) {
  Clock::setFixed(DateTime{kDay, 10, 0, 0});
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET, Cod_famili) VALUES (?, ?, 'P', 2)", kProduct,
      "yerba 1 kg");
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET, Cod_famili) VALUES (2000, ?, 'E', 1)", "LECHE 1 L");
  run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (1, ' ', 1, 0)");
  run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva) VALUES (1, ?, 1, 3)", kProduct);
  run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, ?, ?, ?)", kProduct,
      kDay.addDays(-30), Decimal("229.5"));
  ASSERT_EQ(db().commit(), db::kOk);
  installReports();
  const auto folder = std::filesystem::temp_directory_path() / ("nax_labels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    print::OutputCapture capture(folder.string());
    Decimal quantity = 0;
    PEtiq9_2020("J", "", 0, 0, kProduct, quantity, 2);
    quantity = 1;
    PEtiq9_2020("G", "", 0, 0, kProduct, quantity, 0);
    PEtiq9_2020("J", "", 0, 0, Decimal(2000), quantity, 0);
    const auto& docs = capture.documents();
    ASSERT_EQ(docs.size(), 4u);
    for (const auto& doc : docs) EXPECT_EQ(doc.pages, 1) << doc.name;
    EXPECT_TRUE(print::testing::matchesGoldenPrint(docs[0], "products/form/tests/golden/retiqprecscr.txt"));
    EXPECT_TRUE(print::testing::matchesGoldenPrint(docs[2], "products/form/tests/golden/retiquetagondola.txt"));
    EXPECT_TRUE(print::testing::matchesGoldenPrint(docs[3], "products/form/tests/golden/retiquetasuper.txt"));
    // The PDF written reads back with the price and the alternate code.
    std::string text;
    if (FILE* p = ::popen(("pdftotext -layout '" + docs[0].pdf + "' -").c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p)) text += buf;
      ::pclose(p);
    }
    EXPECT_NE(text.find("$ 229.50"), std::string::npos) << text;
    EXPECT_NE(text.find("2000000000015"), std::string::npos) << text;
  }
  std::filesystem::remove_all(folder);
}

// On a station whose printer is the screen every label is a preview, and
// every mode that stores the product's internal code shows it with
// nothing pending (the tests' guard fails a preview shown with work held).
TEST_P(LabelReports, EveryModeThatWritesPreviewsWithNothingPending) {
  Clock::setFixed(DateTime{kDay, 10, 0, 0});
  installReports();
  const auto folder = std::filesystem::temp_directory_path() / ("nax_previews_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  print::PrintSettings::setPath((folder / "nax-print.conf").string());
  ASSERT_TRUE(print::PrintSettings::store("print.printer", "pantalla"));
  int code = 3000;
  for (const char* mode : {"G", "J", "M"}) {
    SCOPED_TRACE(mode);
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET, Cod_famili) VALUES (?, 'ARROZ', 'P', 2)",
        Decimal(code));
    ASSERT_EQ(db().commit(), db::kOk);
    print::OutputCapture capture(folder.string());
    Decimal quantity = 1;
    PEtiq9_2020(mode, "", 0, 0, Decimal(code), quantity, 1);
    ASSERT_EQ(capture.documents().size(), 1u);
    EXPECT_EQ(capture.documents()[0].output, print::Output::Preview);
    auto& q = db().stmt("test:alt", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ?");
    ASSERT_EQ(q.exec(Decimal(code)), db::kOk);
    EXPECT_EQ(q.s(0), internalAlternateCode(Decimal(code)));
    q.close();
    code += 1000;
  }
  print::PrintSettings::setPath("nax-print.conf");
  std::filesystem::remove_all(folder);
}

NAX_DB_TEST_SUITE(LabelReports);

}  // namespace
}  // namespace nax::products::form::screens
