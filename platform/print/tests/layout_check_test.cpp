// The layout check of printouts: the ink of each text measured in its own
// font (blanks at either end are no ink), texts that run into each other on
// a page, and texts past the page's edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/print/document.h"

namespace nax::print {
namespace {

const Font kCourier8{"Courier New", 8, false};
const Font kCourier8Bold{"Courier New", 8, true};

std::vector<std::string> faults(const Document& d) { return layoutFaults(d.texts(), d.pageSetup()); }

// The purchase delivery note as it printed: an amount in Courier 8 running
// into the caption after it, and a column heading into the next.
TEST(LayoutCheck, TextsThatRunIntoTheNextAreFound) {
  Document d("Remito");
  d.text({116.4, 69.3, 0, 4}, "$       152.00", kCourier8);
  d.text({133.3, 69.3, 0, 4}, "TOTAL", kCourier8Bold);
  d.text({119.1, 82.8, 0, 4}, "Medida", kCourier8Bold);
  d.text({128.3, 82.8, 0, 4}, "Cantidad", kCourier8Bold);
  const auto found = faults(d);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].rfind("page 1: \"$       152.00\" (ink 116.4-140.1", 0), 0u) << found[0];
  EXPECT_NE(found[0].find("runs into \"TOTAL\""), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("\"Medida\""), std::string::npos);
  EXPECT_NE(found[1].find("runs into \"Cantidad\""), std::string::npos);
}

// What a legitimate layout does: blanks inside a box before the next text,
// a right-aligned amount ending before its neighbour, rows one line apart,
// the same places on another page, a wrapped text within its box.
TEST(LayoutCheck, LegitimateLayoutsPass) {
  Document d("Listado");
  d.text({10, 10, 0, 4}, "Medida      ", kCourier8Bold);       // trailing blanks are no ink
  d.text({21, 10, 0, 4}, "      Cantidad", kCourier8Bold);     // nor leading ones
  d.text({40, 10, 30, 4}, "1,234.50", kCourier8, Align::Right);  // ink ends at 70
  d.text({70.5, 10, 0, 4}, "TOTAL", kCourier8Bold);
  d.text({10, 10 + d.lineHeight(kCourier8), 0, 4}, "Medida", kCourier8Bold);  // the next row
  d.text({40, 20, 20, 20}, "una observación larga que se parte en varias líneas", kCourier8, Align::Left, true);
  d.text({61, 20, 0, 4}, "al lado", kCourier8);
  d.text({10, 30, 0, 4}, "   ", kCourier8);  // blanks only: nothing drawn
  d.text({10, 30, 0, 4}, "X", kCourier8);
  d.startPage();
  d.text({116.4, 69.3, 0, 4}, "$       152.00", kCourier8);
  d.text({10, 280, 190, 4}, "Fin del Reporte", kCourier8, Align::Center);
  EXPECT_EQ(faults(d), std::vector<std::string>{});
  // Another text in the same place on the same page is found.
  d.text({135, 69.3, 0, 4}, "TOTAL", kCourier8Bold);
  EXPECT_EQ(faults(d).size(), 1u);
}

// Rows closer than a line: each text's lines stand one line spacing apart,
// so a second line reaches the row below.
TEST(LayoutCheck, LinesOfATextReachTheRowBelow) {
  Document d("Filas");
  d.text({10, 10, 0, 4}, "Dirección\nCiudad", kCourier8);
  d.text({10, 10 + d.lineHeight(kCourier8) * 1.5, 0, 4}, "Teléfono", kCourier8);
  ASSERT_EQ(faults(d).size(), 1u);
  EXPECT_NE(faults(d)[0].find("runs into \"Teléfono\""), std::string::npos);
}

// Past the right or bottom edge, or before the left one; a roll has no
// bottom.
TEST(LayoutCheck, TextsOffThePageAreFound) {
  Document a4("Hoja");
  a4.text({195, 10, 0, 4}, "1,234,567.89", kCourier8);
  a4.text({10, 295, 0, 4}, "Pie", kCourier8);
  a4.text({0, 40, 10, 4}, "Importe Total", kCourier8, Align::Right);  // runs left of the page
  a4.text({10, 100, 0, 4}, "dentro", kCourier8);
  const auto found = faults(a4);
  ASSERT_EQ(found.size(), 3u);
  for (const auto& f : found) EXPECT_NE(f.find("leaves the page"), std::string::npos) << f;
  Document roll("Ticket", PageSetup::rollOf(80));
  roll.text({5, 900, 0, 4}, "Gracias por su compra", kCourier8);
  EXPECT_TRUE(faults(roll).empty());
  roll.text({60, 10, 0, 4}, "1,234,567.89", kCourier8);
  EXPECT_EQ(faults(roll).size(), 1u);
}

// "MS Sans Serif" is drawn in a face of Arial's widths: the caption laid
// out for it ends before the field beside it, where the system's default
// sans would run into it.
TEST(LayoutCheck, MsSansSerifHasArialsWidths) {
  Document d("CFE");
  const Font caption{"MS Sans Serif", 8, false}, arial{"Arial", 8, false};
  EXPECT_DOUBLE_EQ(d.textWidth("Código de Seguridad", caption), d.textWidth("Código de Seguridad", arial));
  d.text({8.2, 194.2, 25.9, 3.2}, "Código de Seguridad", caption);
  d.text({36.2, 193.9, 10.8, 3.7}, "Xk9fQ2", {"Arial", 9, false});
  EXPECT_TRUE(faults(d).empty()) << faults(d)[0];
}

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every golden printout dump of the sources is compared by a test through
// matchesGoldenPrint, which checks its layout as well: none is compared
// some other way and escapes the check.
TEST(LayoutCheck, EveryGoldenPrintoutGoesThroughTheCheck) {
  namespace fs = std::filesystem;
  const fs::path root = NAX_SOURCE_DIR;
  const std::regex dumpLine(R"(\d+  -?\d+\.\d  -?\d+\.\d  -?\d+\.\d  [LCR]  .*)");
  std::set<std::string> dumps, checked;
  std::vector<std::string> tests;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (it->is_directory()) {
      if (name.starts_with(".") || name.starts_with("build") || fs::exists(p / "CMakeCache.txt"))
        it.disable_recursion_pending();
      continue;
    }
    const std::string relative = fs::relative(p, root).generic_string();
    if (p.extension() == ".txt" && p.parent_path().filename() == "golden" &&
        p.parent_path().parent_path().filename() == "tests") {
      std::istringstream lines(fileText(p));
      std::string first;
      if (std::getline(lines, first) && std::regex_match(first, dumpLine)) dumps.insert(relative);
    } else if (name.ends_with("_test.cpp")) {
      const std::string text = fileText(p);
      if (text.find("matchesGoldenPrint(") != std::string::npos) tests.push_back(text);
    }
  }
  ASSERT_FALSE(dumps.empty()) << "the sources keep golden printouts";
  for (const std::string& dump : dumps)
    for (const std::string& text : tests)
      if (text.find(fs::path(dump).filename().string()) != std::string::npos &&
          text.find(fs::path(dump).parent_path().parent_path().parent_path().generic_string() + "/tests/golden/") !=
              std::string::npos)
        checked.insert(dump);
  std::vector<std::string> unchecked;
  for (const std::string& dump : dumps)
    if (!checked.count(dump)) unchecked.push_back(dump);
  EXPECT_EQ(unchecked, std::vector<std::string>{});
}

}  // namespace
}  // namespace nax::print
