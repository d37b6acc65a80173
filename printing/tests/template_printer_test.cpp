// The character-printer template interpreter on both engines: whole
// outputs against a stored byte file (frame, copies side by side, the
// payment layout, the order appendix), the print modes, the template's
// bounds and lookup, and the document figures of the templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include <sstream>

#include <QLineEdit>

#include "platform/print/print_settings.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/golden.h"
#include "printing/demo_data.h"
#include "printing/template_data.h"
#include "printing/template_lines.h"
#include "printing/screens/printing_screens.h"
#include "printing/template_printer.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

namespace fs = std::filesystem;

class TemplatePrint : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    forgetFolderTypes();
    run("INSERT INTO PREFVE (PrefCod, prefcantma, prefviauni, prefentreg, prefvencim) VALUES (0, 6, 'ORIGINAL', 'S', 'S')");
    field(1, "str(docume.DocuNro, 7)", 7);
    field(2, "padr(prodSinon(), 20)", 20);
    field(3, "str(doculi.DocuCantid, 7, 2)", 7);
    field(4, "_ctx", 11);
    field(5, "'OCULTO'", 6, "T");
    field(6, "str(_totneto, 10, 2)", 10);
    field(7, "str(_ivas[1, 3], 10, 2)", 10);
    field(8, "1 / 0", 4);
    document("FCCRE", 345);
    run("UPDATE DOCUME SET CarpTipo = 'GEN', CarpNro = 12 WHERE DocuTip = 'FCCRE'");
    line("FCCRE", 345, 1, 1001, Decimal(2), Decimal(100), Decimal(200), Decimal(22));
    line("FCCRE", 345, 2, 1002, Decimal(1), Decimal("50.5"), Decimal("50.50"), Decimal(22));
    line("FCCRE", 345, 3, 1003, Decimal(1), Decimal(10), Decimal(10), Decimal(22));
    run("UPDATE DOCULI SET prprflag = 'B' WHERE DocuNroLin = 3");
    text("FCCRE", 345, 2, 1, "BOTELLA DE 900 CC");
    run("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('GEN', 'CARPETA GENERAL')");
  }
  void field(int code, const std::string& expr, int largo, const std::string& hide = "F") {
    run("INSERT INTO NAXDEF (codigo, code_block, descrip, largo, may_hide) VALUES (?, ?, 'campo', ?, ?)", code,
        db::Text{expr}, largo, hide);
  }
  void via(int n, const std::string& name) {
    run("INSERT INTO VIAS (prefcod, vianro, viadesc) VALUES (0, ?, ?)", n, name);
  }
  std::string templ(const std::string& name, const std::string& body) {
    const fs::path p = folder_ / name;
    std::ofstream(p, std::ios::binary) << body;
    return p.string();
  }
  // The template of the golden output, lines ended CR LF as sites write them.
  std::string itemTemplate(bool doble) {
    std::string t =
        "Plantilla de prueba\r\n"
        "[Cabezal]\r\n"
        "prncmd=\\27 E\r\n"
        "// un comentario\r\n";
    if (doble) t += "[doble]\r\n";
    t += "L=4\r\n"
         "T=  Cant.   Producto              Extra\r\n"
         "1=   (Factura:) [1    ]  ####################\r\n"
         "2=   Moneda:[4         ] (5   ) [8 ] [99  ]fin\r\n"
         "[Lineas de detalle]\r\n"
         "3=[3    ] [2                 ]\r\n"
         "[Pie]\r\n"
         "4=   Neto: [6       ]  Base: [7       ]\r\n"
         "[End]\r\n"
         "5=no se imprime\r\n";
    return t;
  }
  std::string print(const std::string& tip, int nro, int ctrl, const std::string& fmt, int expected) {
    const TemplateRun r = xinterprBuild(tip, nro, ctrl, fmt, "");
    EXPECT_EQ(r.result, expected) << tip << " " << ctrl;
    return r.bytes;
  }
};

// The stored bytes: blank paper with its frame, filler rows and line texts
// (the "B" line prints nothing); three copies side by side on pre-printed
// forms (the third with a blank right name); a payment's layout with its
// paid instalments; a customer order's delivery and payment detail.
TEST_P(TemplatePrint, WholeOutputsMatchTheStoredBytes) {
  std::string all = print("FCCRE", 345, 1, templ("item.fmt", itemTemplate(false)), 1);
  via(1, "ORIGINAL");
  via(2, "DUPLICADO");
  via(3, "TRIPLICADO");
  all += "\r\n=====\r\n" + print("FCCRE", 345, 0, templ("doble.fmt", itemTemplate(true)), 3);

  run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuFchEmi, DocuMoneda, SucuCod, DocuComent, DocuTotal) "
      "VALUES ('PAGOCR', 77, 50, ?, 1, 1, 'Pago de marzo', 300)", Date::ymd(2024, 3, 20));
  for (int i = 1; i <= 3; ++i)
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
        "VencOrden) VALUES ('FCCRE', 345, ?, 'PAGOCR', 77, 'CUO', 100, 100, 100)", Date::ymd(2024, 3 + i, 3));
  const std::string pago =
      "[Cabezal]\r\n"
      "T=  Recibo                                                                 .\r\n"
      "L=8\r\n"
      "[Lineas]\r\n"
      "1=x\r\n"
      "[Pie]\r\n"
      "2=fin [1    ]\r\n"
      "end=\r\n";
  all += "\r\n=====\r\n" + print("PAGOCR", 77, 1, templ("pago.fmt", pago), 1);

  run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuFchEmi, DocuMoneda, SucuCod, DocuTotal) "
      "VALUES ('PEDIDO', 9, 50, ?, 1, 1, 200)", Date::ymd(2024, 3, 4));
  line("PEDIDO", 9, 1, 1001, Decimal(2), Decimal(100), Decimal(200), Decimal(22));
  run("INSERT INTO ENTREG (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, EntrCantRe, "
      "EntrCantFa) VALUES ('PEDIDO', 9, 1, ?, 'REMITO', 5, 2, 1, 0)", Date::ymd(2024, 3, 6));
  run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado) "
      "VALUES ('PEDIDO', 9, ?, 'PEDIDO', 9, 'CUO', 200, 50)", Date::ymd(2024, 4, 4));
  const std::string pedi =
      "[Cabezal]\r\n"
      "T=  Pedido                                    .\r\n"
      "L=1\r\n"
      "[Lineas]\r\n"
      "1=[3    ] [2                 ]\r\n"
      "[Pie]\r\n"
      "[end]\r\n";
  all += "\r\n=====\r\n" + print("PEDIDO", 9, 1, templ("pedi.fmt", pedi), 1);

  const std::string file = nax::testing::sourceDir() + "/printing/tests/golden/xinterpr.bin";
  if (std::getenv("NAX_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << all;
  std::ifstream in(file, std::ios::binary);
  std::stringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(all, stored.str()) << "refresh with NAX_UPDATE_GOLDEN=1 and read the change";
  // Frame bytes, control codes and the form feed are the printer's own.
  EXPECT_NE(all.find("\x1b" "E"), std::string::npos);
  EXPECT_NE(all.find("\xda\xc4\xc4"), std::string::npos);
  EXPECT_NE(all.find('\f'), std::string::npos);
  EXPECT_NE(all.find("Hay m\xa0s Vencimientos"), std::string::npos);
}

// Print mode 0 without copies prints nothing; mode 5 prints one copy and
// answers 0; a missing, empty or headless template answers 0 and prints
// nothing; a hideable field prints blanks on a delivery and in mode 6.
TEST_P(TemplatePrint, PrintModesAndFailuresOfTheTemplate) {
  const std::string fmt = templ("item.fmt", itemTemplate(false));
  EXPECT_EQ(print("FCCRE", 345, 0, fmt, 0), "");
  const std::string five = print("FCCRE", 345, 5, fmt, 0);
  EXPECT_NE(five.find("ORIGINAL"), std::string::npos);
  EXPECT_NE(five.find("OCULTO"), std::string::npos);
  EXPECT_EQ(print("FCCRE", 345, 6, fmt, 1).find("OCULTO"), std::string::npos);
  EXPECT_EQ(print("FCCRE", 345, 1, (folder_ / "nada.fmt").string(), 0), "");
  EXPECT_EQ(print("FCCRE", 345, 1, templ("vacio.fmt", ""), 0), "");
  EXPECT_EQ(print("FCCRE", 345, 1, templ("sin.fmt", "1=hola\r\n"), 0), "");
  // With one copy "doble" prints the page once, not side by side.
  const std::string single = print("FCCRE", 345, 1, templ("doble.fmt", itemTemplate(true)), 1);
  EXPECT_EQ(single.find("ORIGINAL"), single.rfind("ORIGINAL"));
  // A template with no copy placeholder prints once per copy all the same,
  // and says so whole: the text once ended in "\xada", an escape the
  // compiler read as one, so its last letter was lost in invalid UTF-8.
  messages().clear();
  EXPECT_NE(print("FCCRE", 345, 1, templ("simple.fmt", "[cabezal]\r\n1=hola\r\n"), 1).find("hola\r\n\f"),
            std::string::npos);
  EXPECT_TRUE(messages().saw("No se encontró descripción de vía")) << messages().lastStatus();
  // A delivery hides the hideable fields on blank paper too.
  run("UPDATE DOCUME SET DocuTip = 'REMIT'");
  run("UPDATE DOCULI SET DocuTip = 'REMIT'");
  EXPECT_EQ(print("REMIT", 345, 1, fmt, 1).find("OCULTO"), std::string::npos);
}

// Only lines 1 to 99 take part: a template without an end marker stops
// after line 99. A name without a folder is found in the working folder
// whatever its letter case.
TEST_P(TemplatePrint, LineHundredNeverTakesPartAndNamesIgnoreCase) {
  std::string t = "[Cabezal]\r\n";
  for (int i = 2; i <= 98; ++i) t += "// relleno\r\n";
  t += "1=LINEA 99\r\n1=LINEA 100\r\n";
  templ("Largo.FMT", t);
  const fs::path was = fs::current_path();
  fs::current_path(folder_);
  const std::string out = print("FCCRE", 345, 1, "LARGO.fmt", 1);
  fs::current_path(was);
  EXPECT_NE(out.find("LINEA 99"), std::string::npos);
  EXPECT_EQ(out.find("LINEA 100"), std::string::npos);
}

// Hostile templates stop at once with a message and print nothing, within
// bounded memory: a 100 kB frame line with L=9999 once asked for a
// gigabyte, a 300 MB file (sparse here, so small on disk) was read whole,
// and lines of fields that make more than the print's bound stop as it is
// passed. A dictionary field wider than a line prints at the width bound.
TEST_P(TemplatePrint, HostileTemplatesStopWithAMessage) {
  struct Case {
    const char* what;
    std::string told;
  } cases[] = {
      {"wide", "La l\xc3\xadnea 3 del formato pasa de 1024 caracteres"},
      {"huge", "El archivo de formato pasa de 1 MB"},
      {"limit", "El archivo de formato pasa de 1 MB"},
      {"output", "La impresi\xc3\xb3n pasa de 16 MB: revise el formato (T= y L=)"},
  };
  field(9, "1 / 0", 30000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    std::string fmt;
    if (what == "wide") {
      fmt = templ("wide.fmt", "[Cabezal]\r\nL=9999\r\nT=" + std::string(100000, '-') +
                                  "\r\n[Lineas]\r\n3=[3    ]\r\n[Pie]\r\n[End]\r\n");
    } else if (what == "huge" || what == "limit") {
      fmt = templ(what + ".fmt", "[Cabezal]\r\n1=hola\r\n// ");
      fs::resize_file(fmt, what == "huge" ? std::uintmax_t{300} << 20 : kTemplateMaxBytes + 1);
    } else {
      // Sixty lines of 300 fields of the widest width: 18 MB of print.
      std::string body = "[Cabezal]\r\n";
      for (int i = 0; i < 60; ++i) {
        body += "1=";
        for (int k = 0; k < 300; ++k) body += "[9]";
        body += "\r\n";
      }
      fmt = templ("output.fmt", body);
    }
    messages().clear();
    EXPECT_EQ(print("FCCRE", 345, 1, fmt, 0), "");
    EXPECT_TRUE(messages().saw(c.told)) << messages().lastStatus();
    fs::remove(fmt);
  }
  // At the bounds themselves the template prints.
  const std::string edge = templ("edge.fmt", "[Cabezal]\r\n1=" + std::string(kTemplateMaxWidth - 2, 'x') + "\r\n");
  EXPECT_NE(print("FCCRE", 345, 1, edge, 1).find(std::string(kTemplateMaxWidth - 2, 'x')), std::string::npos);
  const std::string out = print("FCCRE", 345, 1, templ("field.fmt", "[Cabezal]\r\n1=<[9]>\r\n"), 1);
  EXPECT_NE(out.find("<" + std::string(kTemplateMaxWidth, '*') + ">"), std::string::npos);
}

class TemplateFigures : public TemplatePrint {};

// 30 instalments: 24 texts, 30 counted and 30 entries in each text; an
// instalment of 0 ends them; a total of 0 gives shares of 0.
TEST_P(TemplateFigures, InstalmentTexts) {
  for (int i = 1; i <= 30; ++i)
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto) "
        "VALUES ('FCCRE', 345, ?, 'FCCRE', 345, 'CUO', ?)", Date::ymd(2024, 3, 3).addDays(i), Decimal("40.69"));
  run("INSERT INTO CORRED (Cod_corred, Nom_corred) VALUES (3, 'GOMEZ')");
  run("UPDATE DOCUME SET DocuCorr = 3");
  TemplateData d("FCCRE", 345, 1, "", "");
  ASSERT_TRUE(d.OpnTbls());
  // The header carries its partners' columns: the salesman's name here.
  EXPECT_EQ(d.evaluate("trim(docume.Nom_corred) + '/' + trim(docume.Nom_deudor)"),
            std::optional<std::string>("GOMEZ/PEREZ JUAN"));
  d.documentFigures();
  EXPECT_EQ(d.num("_vult"), Decimal(30));
  EXPECT_EQ(d.arr("_vencim").size(), 24u);
  EXPECT_EQ(d.arr("_vencim")[23][0].text(), "CUO 27/03/24        40.69");
  const std::string fchs = d.text("_strvenfch");
  EXPECT_EQ(std::count(fchs.begin(), fchs.end(), '-'), 30);
  EXPECT_EQ(d.text("_strvenpor").substr(0, 6), " - 0 -");
  EXPECT_EQ(d.text("_ctx"), std::string(11, ' '));
  EXPECT_EQ(d.num("xctx0"), Decimal(1));
  EXPECT_EQ(d.arr("_ivas")[0][1].number(), Decimal(22));

  run("UPDATE DOCUME SET DocuTotal = 0");
  run("UPDATE VENCIM SET DocuMonto = 0 WHERE DocuFchVto = ?", Date::ymd(2024, 3, 6));
  TemplateData z("FCCRE", 345, 1, "", "");
  ASSERT_TRUE(z.OpnTbls());
  z.documentFigures();
  EXPECT_EQ(z.num("_vult"), Decimal(2));
  EXPECT_EQ(z.text("_strvenpor"), " - 0 - 0");
}

// Merging: lines equal but for their quantity become one row with the sums
// and the first line's number; a surcharge goes to _totrec; bonuses 5 and
// 10 leave _dtopct at -1, one line leaves it at its bonus; a rate in none
// of the VAT rows adds to no base; the foot applies the global discount.
TEST_P(TemplateFigures, LinesMergeAndRunningTotals) {
  line("FCCRE", 345, 4, 1001, Decimal(3), Decimal(100), Decimal(300), Decimal(22));
  run("UPDATE DOCULI SET docubrutol = DocuNetoLi");
  run("UPDATE DOCULI SET DocuBoniLi = 5 WHERE DocuNroLin IN (1, 4)");
  TemplateData d("FCCRE", 345, 1, "", "");
  ASSERT_TRUE(d.OpnTbls());
  d.set("_agrupar", Value(true));
  d.procesarLineas();
  DataSet& l = d.data("doculi");
  ASSERT_EQ(l.rows.size(), 3u);
  EXPECT_EQ(l.num("docunrolin"), Decimal(1));
  EXPECT_EQ(l.num("docucantid"), Decimal(5));
  EXPECT_EQ(l.num("docunetoli"), Decimal(500));
  EXPECT_EQ(l.num("docubrutol"), Decimal(500));
  EXPECT_EQ(d.num("_dtopct"), Decimal(-2));
  d.documentFigures();
  d.lineFigures();
  EXPECT_EQ(d.num("_dtopct"), Decimal(5));
  EXPECT_EQ(d.num("_neto"), Decimal("475.00"));
  EXPECT_EQ(d.num("_totdto"), Decimal(25));
  d.lineVatBase();
  l.at = 1;
  run("UPDATE DOCULI SET DocuBoniLi = -10 WHERE DocuNroLin = 2");
  l.rows[1][static_cast<size_t>(l.column("docubonili"))] = Value(Decimal(-10));
  l.rows[1][static_cast<size_t>(l.column("por_iva"))] = Value(Decimal(7));
  d.lineFigures();
  EXPECT_EQ(d.num("_dtopct"), Decimal(-1));
  EXPECT_EQ(d.num("_reci"), Decimal("5.05"));
  EXPECT_EQ(d.num("_totrec"), Decimal("5.05"));
  EXPECT_EQ(d.num("_totdto"), Decimal(25));
  d.lineVatBase();
  EXPECT_EQ(d.arr("_ivas")[0][2].number(), Decimal(500));
  run("UPDATE DOCUME SET DocuDto1 = 10");
  d.data("docume").rows[0][static_cast<size_t>(d.data("docume").column("docudto1"))] = Value(Decimal(10));
  d.footFigures();
  EXPECT_EQ(d.arr("_ivas")[0][2].number(), Decimal("450.00"));
  EXPECT_EQ(d.arr("_ivas")[0][3].number(), Decimal("99.00"));
  EXPECT_EQ(d.evaluate("str(getTotCant(), 5)"), std::optional<std::string>("    7"));
  // A blank result prints as blanks of the field's length.
  EXPECT_EQ(d.evaluate("docudes('NCCRE')"), std::optional<std::string>(""));
  EXPECT_EQ(d.evaluate("len(docudes('NCCRE'))"), std::optional<std::string>("20"));
  EXPECT_EQ(d.evaluate("trim(locali(100))"), std::optional<std::string>("CENTRO"));
  EXPECT_EQ(d.evaluate("nada.x"), std::nullopt);
}

// An export document's expense lines: past the four rows of _gastos they
// are counted and kept nowhere; they never print as lines.
TEST_P(TemplateFigures, ExpenseLinesPastTheRoomOverflowNothing) {
  run("UPDATE DOCUME SET DocuTip = 'FCEXP', CarpTipo = 'CEX', CarpNro = 4");
  run("UPDATE DOCULI SET DocuTip = 'FCEXP'");
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1) VALUES ('CEX', 4, 'EXPORTACION')");
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo) VALUES (1, 1003)");
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEX', 4, 1)");
  for (int i = 5; i <= 10; ++i) line("FCEXP", 345, i, 1003, Decimal(1), Decimal(5), Decimal(5), Decimal(0));
  TemplateData d("FCEXP", 345, 1, "", "");
  ASSERT_TRUE(d.OpnTbls());
  d.documentFigures();
  ASSERT_TRUE(d.exportFolder());
  EXPECT_TRUE(d.flag("_cexp"));
  int apart = 0;
  DataSet& l = d.data("doculi");
  for (l.at = 0; l.onRow(); ++l.at) apart += d.lineFigures() ? 1 : 0;
  EXPECT_EQ(apart, 7);
  EXPECT_EQ(d.num("_topeg"), Decimal(7));
  EXPECT_EQ(d.arr("_gastos").size(), 4u);
  EXPECT_EQ(d.num("_totcant"), Decimal(3));
  EXPECT_EQ(d.evaluate("trim(_gastos[4, 1])"), std::optional<std::string>("LIBRO"));

  // The folder's own template, found in the working folder whatever its
  // letter case, takes the place of the one asked for; its expense lines
  // print apart.
  run("UPDATE FOLDER SET carpfmt = 'expo'");
  templ("EXPO.FMT", "[Cabezal]\r\n1=PROPIO [1    ]\r\n[Lineas]\r\n2=[2                 ]\r\n[Pie]\r\n[End]\r\n");
  const fs::path was = fs::current_path();
  fs::current_path(folder_);
  const TemplateRun r = xinterprBuild("FCEXP", 345, 1, templ("otro.fmt", "[Cabezal]\r\n1=OTRO\r\n"), "");
  fs::current_path(was);
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.bytes.find("PROPIO     345"), std::string::npos);
  EXPECT_EQ(r.bytes.find("OTRO"), std::string::npos);
  EXPECT_EQ(r.bytes.find("LIBRO"), std::string::npos);
  EXPECT_NE(r.bytes.find("ARROZ"), std::string::npos);
}

// The raw printer that cannot take the job asks WWhatNow with its name: "S"
// tries again (the printer back, the bytes go out and the print mode is
// the result), Esc gives up with -1.
TEST_P(TemplatePrint, ARawPrinterNotReadyAsksWhatNow) {
  const fs::path printerDir = folder_ / "lpt";
  const std::string conf = (folder_ / "nax-print.conf").string();
  std::ofstream(conf) << "print.raw = file:" << (printerDir / "epson").string() << "\n";
  const std::string was = print::PrintSettings::path();
  print::PrintSettings::setPath(conf);
  const std::string fmt = templ("item.fmt", itemTemplate(false));
  std::vector<QString> printers;
  nax::screens::testing::whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Printer Not Ready What Now?"));
    printers.push_back(w->findChild<QLineEdit*>(QStringLiteral("printer"))->text());
    fs::create_directories(printerDir);
    nax::screens::testing::typeText(w, QStringLiteral("s"));
    nax::screens::testing::key(w, Qt::Key_C, Qt::AltModifier);
  });
  EXPECT_EQ(screens::xinterpr("FCCRE", 345, 1, fmt, ""), 1);
  std::ifstream in(printerDir / "epson", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, xinterprBuild("FCCRE", 345, 1, fmt, "").bytes);
  in.close();
  fs::remove_all(printerDir);
  nax::screens::testing::whenModal([&](QWidget* w) {
    printers.push_back(w->findChild<QLineEdit*>(QStringLiteral("printer"))->text());
    nax::screens::testing::key(w, Qt::Key_Escape);
  });
  EXPECT_EQ(screens::xinterpr("FCCRE", 345, 1, fmt, ""), -1);
  print::PrintSettings::setPath(was);
  EXPECT_EQ(printers, (std::vector<QString>{QStringLiteral("EPSON"), QStringLiteral("EPSON")}));
  EXPECT_TRUE(messages().texts("printer").empty()) << "the station's box is not the question";
}

TEST(TemplateCodePage, DecodesTheFrameAndTheAccents) {
  EXPECT_EQ(cp850ToUtf8("\xda\xc4\xbf\xb3\xc0\xd9\xc3\xb4"), "┌─┐│└┘├┤");
  EXPECT_EQ(cp850ToUtf8("L\xa1nea m\xa0s a\xa4o \x1b" "E\r\n\f"), "Línea más año E\r\n\f");
}

class TemplateDemo : public nax::testing::DbTest {};

// The demo's template prints the demo's e-ticket on blank paper with every
// field filled: no field of the dictionary fails.
TEST_P(TemplateDemo, TheDemoTemplatePrintsTheDemoTicket) {
  loadDemo(20, Date::ymd(2026, 12, 1));
  forgetFolderTypes();
  const fs::path file = fs::temp_directory_path() / ("naxdemo_" + std::to_string(::getpid()) + ".fmt");
  std::ofstream(file, std::ios::binary) << demoTemplate();
  const TemplateRun r = xinterprBuild("FCCRTA", 3, 1, file.string(), "");
  fs::remove(file);
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.bytes.find("ORIGINAL"), std::string::npos);
  EXPECT_NE(r.bytes.find("\x1b" "E"), std::string::npos);
  EXPECT_EQ(r.bytes.find("****"), std::string::npos) << cp850ToUtf8(r.bytes);
}

NAX_DB_TEST_SUITE(TemplatePrint);
NAX_DB_TEST_SUITE(TemplateDemo);
NAX_DB_TEST_SUITE(TemplateFigures);

}  // namespace
}  // namespace nax::printing
