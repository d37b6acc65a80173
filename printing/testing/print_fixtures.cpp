/*
 * Gives print tests a small fixed database and the means to read back what a printed PDF shows.
 * SetUp makes a folder of the test's own and fills the master rows; a test then adds sales
 * documents with eTicket, or with document, line and text, which all refer to those rows. The
 * reading half runs command-line tools through runTool and parses their output: text, words with
 * boxes, runs with font sizes, a decoded QR. Frames and QR sizes are measured on a page rasterised
 * to grey pixels, and lengths come back in millimetres.
 */
#include "printing/testing/print_fixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <QProcess>
#include <QXmlStreamReader>

namespace nax::printing::testing {

// When the base set-up skips or fails, folder_ is still empty and no row is inserted; TearDown
// relies on that emptiness to know there is nothing to delete.
void PrintTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped() || HasFailure()) return;
  // The process id and the test name keep tests running in parallel out of each other's folder.
  folder_ = std::filesystem::temp_directory_path() /
            ("naxprt_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears what an earlier run with the same process id may have left, so a test starts with an
  // empty folder.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  world();
}

void PrintTest::TearDown() {
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
  DbTest::TearDown();
}

// The codes used here are hard-wired in the helpers below: debtor 50 in document, products 1001 to
// 1003 in eTicket, family 10 with subfamily 1 in product. Changing one means changing both places.
void PrintTest::world() {
  run("INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (1, 'URUGUAY', 'UY')");
  run("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (10, 'MONTEVIDEO')");
  run("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (100, 'CENTRO')");
  run("INSERT INTO EMPRES (Cod_empres, Des_empres, Dir_empres, Tel_empres, Ruc_empres, EmprResolD, Cod_pais, "
      "Cod_dep, Cod_loc) VALUES (0, 'COOPERATIVA MODELO', 'AV. 18 DE JULIO 1234', '2900 0000', "
      "'210000000012', 'Res. 1234/2024', 1, 10, 100)");
  // Both path columns of the station's row get the test's folder, so SetUp has to set folder_
  // before it calls world.
  run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkstDGIPat, WkStFProPa) VALUES (?, 1, ?, ?)",
      nax::testing::kTestStation, folder_.string(), folder_.string());
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICA')");
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'MINIMA')");
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (3, 'EXENTO')");
  // The rates start well before the 2024-03-03 that document stamps on its rows, so a lookup by
  // that date finds 22, 10 and 0.
  const Date from = Date::ymd(2020, 1, 1);
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (1, ?, 22)", from);
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, 10)", from);
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (3, ?, 0)", from);
  run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_pais, "
      "Cod_dep, Cod_loc) VALUES (50, 'PEREZ JUAN', '', '12345678', 2, 'RIVERA 2020', 1, 10, 100)");
  run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom) VALUES (50, 3, 'SUCURSAL CENTRO')");
  run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDADES')");
  run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (10, 1, 1)");
  // Products differ on purpose: 1001 has an alternate code, while 1002 and 1003 have an empty one,
  // and the SINON row below gives just 1002 a name of debtor 50's own.
  product(1001, "ARROZ 1KG", "ALT-1001");
  product(1002, "ACEITE", "");
  product(1003, "LIBRO", "");
  run("INSERT INTO SINON (DeudNro, Cod_prod, ProdSinon) VALUES (50, 1002, 'ACEITE DE GIRASOL CLIENTE')");
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRE', 'e-Ticket', 101)");
  // The range runs from 1 to 5000 and its dates enclose document's 2024-03-03. A document of a
  // type other than FCCRE, or numbered above 5000, has no range here.
  run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
      "VALUES ('FCCRE', ?, ?, 'A', 1, 5000, 90110002386)", Date::ymd(2024, 1, 1), Date::ymd(2026, 12, 31));
}

void PrintTest::product(int code, const std::string& name, const std::string& alt) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod) VALUES (?, ?, ?, 10, 1)",
      Decimal(code), name, alt);
}

// Net, goods and total are constants: they do not follow dto1, dto2 or the lines added later. A
// test that needs sums that agree must choose its discounts and lines to fit them.
void PrintTest::document(const std::string& tip, int nro, const Decimal& dto1, const Decimal& dto2, int subClient) {
  run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuFchEmi, DocuMoneda, SucuCod, DocuAdenda, "
      "DocuComent, DocuNeto, DocuMerca, DocuDto1, DocuDto2, DocuTotal, DocuIva, DocuCodIva, DocuCotiza, "
      "DocuFirmaF, DocuDigest, DocuSCli, DocuAfcTip, DocuAfcNro) "
      "VALUES (?, ?, 50, ?, 1, 1, 'Gracias por su compra', 'Comentario de prueba', 600, 513, ?, ?, ?, "
      "22, 1, 0, ?, ?, ?, '', 0)",
      tip, nro, Date::ymd(2024, 3, 3), dto1, dto2, Decimal("1220.50"), Date::ymd(2024, 3, 3), kDigest, subClient);
}

// Net and VAT rate are stored as given; nothing derives the net from quantity and price, so the
// caller keeps them consistent. Line discount and bonus are 0.
void PrintTest::line(const std::string& tip, int nro, int lin, int prod, const Decimal& qty, const Decimal& price,
                   const Decimal& net, const Decimal& iva) {
  run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuDescLi, DocuBoniLi, "
      "DocuNetoLi, Por_iva) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?)",
      tip, nro, lin, Decimal(prod), qty, price, net, iva);
}

// Attaches text number t to line lin of the document; the same four key values must match the
// line's own for the text to belong to it.
void PrintTest::text(const std::string& tip, int nro, int lin, int t, const std::string& s) {
  run("INSERT INTO LINT (DocuTip, DocuNro, DocuNroLin, LinTNro, LinTexto) VALUES (?, ?, ?, ?, ?)", tip, nro, lin,
      t, s);
}

// One line per VAT rate: 2 x 50 = 100 at 22, 200 at 10 and 300 at 0. The nets add up to the 600
// that document stores.
void PrintTest::eTicket(const std::string& tip, int nro, const Decimal& dto1, const Decimal& dto2, int subClient) {
  document(tip, nro, dto1, dto2, subClient);
  line(tip, nro, 1, 1001, 2, 50, 100, 22);
  line(tip, nro, 2, 1002, 1, 200, 200, 10);
  line(tip, nro, 3, 1003, 1, 300, 300, 0);
  text(tip, nro, 3, 1, "[OFERTA");
  text(tip, nro, 3, 2, "Texto comun");
}

// Runs the tool without a shell, so arguments need no quoting. Neither the exit code nor the error
// output is looked at: a tool that cannot start yields an empty string, and one still running
// after 60 seconds yields what it wrote so far.
std::string runTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

namespace {

// The letters a font's ligatures stand for: pdftotext gives "fi" in one
// character where the font drew one glyph for it.
std::string unligated(std::string s) {
  // Each ligature is three bytes in UTF-8, hence the length 3 in the replacement. The letters put
  // in contain no ligature, so the search can go on from the same position.
  for (auto [ligature, letters] : {std::pair{"\xEF\xAC\x81", "fi"}, std::pair{"\xEF\xAC\x82", "fl"}})
    for (size_t at = s.find(ligature); at != std::string::npos; at = s.find(ligature, at))
      s.replace(at, 3, letters);
  return s;
}

}  // namespace

// The layout option keeps columns side by side as on the page, padded with spaces; collapsed
// removes that padding when a test compares text.
std::string pdfText(const std::string& pdf) {
  return unligated(
      runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")}));
}

// Strips spaces alone; tabs and line ends stay. With "  ab c " the first other character is at 2
// and the last at 5, so 4 characters remain: "ab c". Text of nothing but spaces gives an empty
// string.
std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A space is dropped when the last character kept is also a space. Line ends are kept, so an
// indented line still begins with one space.
std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

// Leaves page.png in the folder, which must exist; the next call overwrites it. The single-file
// option keeps a page number out of the name, so the path read below is known beforehand.
std::string pageQr(const std::string& pdf, int page, const std::string& folder) {
  const QString base = QString::fromStdString(folder + "/page");
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"),
                                       QString::fromStdString(pdf), base});
  // Order matters: all symbologies are switched off first, then QR alone is switched on, so a
  // barcode on the page cannot add to the result. The tool ends its output with a line break,
  // which is stripped below.
  std::string out = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                         QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"),
                                                         base + QStringLiteral(".png")});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

namespace {

// A binary PGM (P5) as pdftoppm -gray writes it.
struct Gray {
  // A width of 0 marks a picture that could not be read; callers test it before touching pixels.
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  // Rows lie one after another, one byte per pixel. There is no range check, so x and y must be
  // inside the picture.
  bool dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

Gray readPgm(const std::string& file) {
  Gray g;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> g.width >> g.height >> maxValue;
  // Exactly one whitespace byte separates the header from the pixels. Left unread, it would become
  // the first pixel and shift the whole picture by one.
  in.get();
  // A maximum of 255 guarantees one byte per pixel, which the size computed below depends on.
  if (magic != "P5" || g.width <= 0 || g.height <= 0 || maxValue != 255) return {};
  g.pixels.resize(static_cast<size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  // A file shorter than its header promises fails the read and gives the empty picture instead of
  // a half-filled one.
  return in ? g : Gray{};
}

// One page of a PDF (from 1) rasterised at 300 dpi in grey, through the
// file `base`.pgm.
Gray grayPage(const std::string& pdf, int page, const std::string& base) {
  // The 300 here is repeated in the pixel conversions of frameAround and pageQrMeasure; all of
  // them have to change together.
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"),
                                       QString::fromStdString(pdf), QString::fromStdString(base)});
  return readPgm(base + ".pgm");
}

}  // namespace

namespace {

// A point is 1/72 inch: a page 595 points wide comes out at 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72;

// A missing or non-numeric attribute reads as 0.
double attribute(const QXmlStreamReader& r, const char* name) {
  return r.attributes().value(QString::fromLatin1(name)).toDouble();
}

}  // namespace

PdfWords pdfWords(const std::string& pdf) {
  PdfWords out;
  QXmlStreamReader r(QString::fromStdString(
      runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(pdf), QStringLiteral("-")})));
  while (!r.atEnd()) {
    // A false result means an end tag was met, not the end of the document; going on walks through
    // all nesting levels in document order. Malformed XML ends the loop with what was gathered so
    // far.
    if (!r.readNextStartElement()) continue;
    if (r.name() == QStringLiteral("page")) {
      out.pages.push_back({0, 0, attribute(r, "width") * kMmPerPoint, attribute(r, "height") * kMmPerPoint});
    } else if (r.name() == QStringLiteral("word")) {
      PdfWord w;
      // A page's box is pushed before its words arrive, so the number of pages so far is the
      // word's page, counted from 1.
      w.page = static_cast<int>(out.pages.size());
      w.box = {attribute(r, "xMin") * kMmPerPoint, attribute(r, "yMin") * kMmPerPoint,
               attribute(r, "xMax") * kMmPerPoint, attribute(r, "yMax") * kMmPerPoint};
      // Must follow the reading of the box: taking the text moves the reader to the end tag, where
      // the attributes are gone.
      w.text = unligated(r.readElementText().toStdString());
      out.words.push_back(w);
    }
  }
  return out;
}

std::vector<PdfRun> pdfRuns(const std::string& pdf) {
  // Zoom 1 keeps font sizes in points; the tool's default would enlarge them.
  const QString xml = QString::fromStdString(runTool(
      QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-zoom"),
                                    QStringLiteral("1"), QStringLiteral("-stdout"), QString::fromStdString(pdf)}));
  std::vector<PdfRun> out;
  std::map<QString, double> sizes;  // fontspec id -> points
  int page = 0;
  QXmlStreamReader r(xml);
  while (!r.atEnd()) {
    if (!r.readNextStartElement()) continue;
    if (r.name() == QStringLiteral("page")) ++page;
    else if (r.name() == QStringLiteral("fontspec"))
      sizes[r.attributes().value(QStringLiteral("id")).toString()] = attribute(r, "size");
    else if (r.name() == QStringLiteral("text")) {
      // The font id is taken before the text for the same reason as in pdfWords. An id with no
      // fontspec read before it gives size 0.
      const QString font = r.attributes().value(QStringLiteral("font")).toString();
      // The run's text without its bold and italic marks.
      out.push_back({page, unligated(r.readElementText(QXmlStreamReader::IncludeChildElements).toStdString()),
                     sizes[font]});
    }
  }
  return out;
}

// Looks for a ruled rectangle enclosing the inner box: walks outward from its left and right edges
// to the first ink, follows those two lines up and down, then checks that a top and a bottom row
// join them. Anything that breaks this shape gives nothing.
std::optional<MmBox> frameAround(const std::string& pdf, int page, const MmBox& inner, const std::string& folder) {
  const Gray g = grayPage(pdf, page, folder + "/frame");
  if (g.width == 0) return std::nullopt;
  constexpr double kPixelsPerMm = 300 / 25.4;
  auto px = [&](double mm) { return static_cast<int>(mm * kPixelsPerMm); };
  // A frame's line, grey or black, at a pixel or its neighbour.
  auto ink = [&](int x, int y) {
    // The one-pixel tolerance sideways absorbs rounding and smoothing, and the limit of 200,
    // lighter than the 128 of dark, lets grey lines count. Points outside the picture are not ink.
    for (int d = -1; d <= 1; ++d) {
      const int xx = x + d;
      if (xx >= 0 && xx < g.width && y >= 0 && y < g.height && g.pixels[static_cast<size_t>(y) * g.width + xx] < 200)
        return true;
    }
    return false;
  };
  const int x0 = px(inner.left), x1 = px(inner.right), y0 = px(inner.top), y1 = px(inner.bottom);
  const int middle = (y0 + y1) / 2;
  // Starting two pixels out, with ink looking one pixel aside, keeps the content's own edge from
  // being taken for the frame.
  int left = x0 - 2, right = x1 + 2;
  while (left > 0 && !ink(left, middle)) --left;
  while (right < g.width - 1 && !ink(right, middle)) ++right;
  // Reaching the picture's edge means that no line stands on that side.
  if (left <= 0 || right >= g.width - 1) return std::nullopt;
  // Each side's line through the middle row, as far as it runs.
  auto run = [&](int x, int step) {
    int y = middle;
    while (y + step >= 0 && y + step < g.height && ink(x, y + step)) y += step;
    return y;
  };
  // Rows count downward, so the larger top and the smaller bottom bound the stretch both sides
  // share. It must reach beyond the inner box at both ends; a letter met on the way outward
  // usually fails here.
  const int top = std::max(run(left, -1), run(right, -1)), bottom = std::min(run(left, 1), run(right, 1));
  if (top >= y0 || bottom <= y1) return std::nullopt;
  // The top and bottom rows join the two sides.
  for (int y : {top, bottom}) {
    int inked = 0;
    // The row just inside counts too, in case the side line ends a pixel beyond the horizontal
    // one.
    for (int x = left; x <= right; ++x) inked += ink(x, y) || ink(x, y + (y == top ? 1 : -1));
    // Allows small gaps: a frame 1000 pixels wide needs 950 inked columns in each of the two rows.
    if (inked < (right - left + 1) * 95 / 100) return std::nullopt;
  }
  return MmBox{left / kPixelsPerMm, top / kPixelsPerMm, right / kPixelsPerMm, bottom / kPixelsPerMm};
}

// Finds the symbol by its three corner patterns, estimates its square from them, adjusts the edges
// to the actual ink and then measures the white around it. An unreadable page or fewer than three
// patterns gives a default QrMeasure.
QrMeasure pageQrMeasure(const std::string& pdf, int page, const std::string& folder) {
  const Gray g = grayPage(pdf, page, folder + "/measure");
  if (g.width == 0) return {};
  // The three finder patterns: along each row a dark, light, dark, light,
  // dark run in the ratio 1:1:3:1:1, the centres of one pattern on
  // neighbouring rows gathered; a pattern is one whose centre run spans
  // about three modules of rows.
  struct Finder { double x = 0, y = 0, module = 0; int rows = 0; };
  std::vector<Finder> finders;
  for (int y = 0; y < g.height; ++y) {
    std::vector<std::pair<int, int>> runs;  // start, length of alternating runs
    for (int x = 0; x < g.width;) {
      const bool d = g.dark(x, y);
      int e = x;
      while (e < g.width && g.dark(e, y) == d) ++e;
      runs.push_back({x, e - x});
      x = e;
    }
    for (size_t i = 0; i + 4 < runs.size(); ++i) {
      // Runs alternate in colour, so a dark first run settles the colours of the other four.
      if (!g.dark(runs[i].first, y)) continue;
      // The five runs span 1+1+3+1+1 = 7 modules. Runs of 10, 10, 30, 10, 10 pixels give u = 10;
      // the narrow ones may then be 5 to 15 pixels and the middle one 15 to 45.
      const double u = (runs[i].second + runs[i + 1].second + runs[i + 2].second + runs[i + 3].second +
                        runs[i + 4].second) / 7.0;
      auto near = [&](int len, double want) { return std::abs(len - want * u) <= want * u * 0.5; };
      // Modules under 3 pixels are passed over, which drops much of the small print that happens
      // to have the ratio.
      if (u < 3 || !near(runs[i].second, 1) || !near(runs[i + 1].second, 1) || !near(runs[i + 2].second, 3) ||
          !near(runs[i + 3].second, 1) || !near(runs[i + 4].second, 1))
        continue;
      const double cx = runs[i + 2].first + runs[i + 2].second / 2.0;
      // A row joins a pattern when its centre is within two modules sideways and less than four
      // modules below the pattern's first row. k.y stays at that first row; only the count of rows
      // grows.
      auto f = std::find_if(finders.begin(), finders.end(), [&](const Finder& k) {
        return std::abs(k.x - cx) < 2 * u && y - k.y < 4 * u && y >= k.y;
      });
      if (f == finders.end()) finders.push_back({cx, static_cast<double>(y), u, 1});
      else ++f->rows;
    }
  }
  std::vector<Finder> patterns;
  // A true centre is three modules high, about 30 rows at u = 10; 20 are enough here. Half the
  // rows are added to turn the first row into the vertical centre.
  for (const Finder& f : finders)
    if (f.rows >= 2 * f.module) patterns.push_back({f.x, f.y + f.rows / 2.0, f.module, f.rows});
  if (patterns.size() < 3) return {};
  // With more than three candidates, the three seen on the most rows are kept.
  std::sort(patterns.begin(), patterns.end(), [](const Finder& a, const Finder& b) { return a.rows > b.rows; });
  patterns.resize(3);
  double minX = 1e9, maxX = -1, minY = 1e9, maxY = -1, u = 0;
  for (const Finder& f : patterns) {
    minX = std::min(minX, f.x), maxX = std::max(maxX, f.x), minY = std::min(minY, f.y), maxY = std::max(maxY, f.y);
    u += f.module / 3;
  }
  // A corner pattern's centre lies 3.5 modules inside the symbol's edge: a centre at 135 with u =
  // 10 puts the edge at 100.
  int left = static_cast<int>(minX - 3.5 * u), right = static_cast<int>(maxX + 3.5 * u);
  int top = static_cast<int>(minY - 3.5 * u), bottom = static_cast<int>(maxY + 3.5 * u);
  auto inkInColumn = [&](int x, int y0, int y1) {
    for (int y = std::max(y0, 0); y <= std::min(y1, g.height - 1); ++y)
      if (g.dark(x, y)) return true;
    return false;
  };
  auto inkInRow = [&](int y, int x0, int x1) {
    for (int x = std::max(x0, 0); x <= std::min(x1, g.width - 1); ++x)
      if (g.dark(x, y)) return true;
    return false;
  };
  // The square's edges where its ink ends: pulled in past white borders,
  // pushed out while the next row or column still touches it.
  while (left < right && !inkInColumn(left, top, bottom)) ++left;
  while (right > left && !inkInColumn(right, top, bottom)) --right;
  while (top < bottom && !inkInRow(top, left, right)) ++top;
  while (bottom > top && !inkInRow(bottom, left, right)) --bottom;
  // Moving one edge lengthens the rows or columns tested for the others, so passes repeat until
  // none of the four edges moves.
  for (int grown = 1; grown;) {
    grown = 0;
    if (left > 0 && inkInColumn(left - 1, top, bottom)) --left, grown = 1;
    if (right < g.width - 1 && inkInColumn(right + 1, top, bottom)) ++right, grown = 1;
    if (top > 0 && inkInRow(top - 1, left, right)) --top, grown = 1;
    if (bottom < g.height - 1 && inkInRow(bottom + 1, left, right)) ++bottom, grown = 1;
  }
  const double mmPerPixel = 25.4 / 300;
  QrMeasure m;
  // Both edges are part of the symbol, hence the + 1: columns 100 to 389 are 290 pixels, or 24.55
  // mm. The shorter side is reported.
  m.sideMm = std::min(right - left + 1, bottom - top + 1) * mmPerPixel;
  // The white ring: how far out from the square the first ink lies.
  int ring = 0;
  // Tests square outlines ever further out, up to 120 pixels (10.16 mm), stopping at ink or at the
  // page's edge. First ink 25 pixels away leaves ring at 24, a margin of 2.03 mm.
  for (; ring < 120; ++ring) {
    const int l = left - ring - 1, r = right + ring + 1, t = top - ring - 1, b = bottom + ring + 1;
    if (l < 0 || t < 0 || r >= g.width || b >= g.height) break;
    if (inkInColumn(l, t, b) || inkInColumn(r, t, b) || inkInRow(t, l, r) || inkInRow(b, l, r)) break;
  }
  m.marginMm = ring * mmPerPixel;
  return m;
}

}  // namespace nax::printing::testing
