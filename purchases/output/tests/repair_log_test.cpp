// The repair log: one 57-byte line per shipment line, appended to the day's
// file, only for repair shipments, the folder reached through its marker.
#include "purchases/output/repair_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/db_fixture.h"
#include "purchases/output/tests/two_stations.h"

namespace nax::purchases::output {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so every CRLF reaches the comparison unchanged. A file that cannot be opened
// yields an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RepairLogLines, FieldsOfFixedWidth) {
  struct Case { const char* product; const char* qty; std::string action; int number; const char* line; };
  // The last day of the year is chosen on purpose: each expected line starts with 20250101, the
  // day after the run date, so the step must carry over month and year.
  const Date runDate = Date::ymd(2024, 12, 31);
  // The product is divided by 1000 and cut, so 1234567890123 gives 1234567890, 1000 gives 1 and
  // 999 gives 0. The quantity loses its decimals without rounding: 2.75 gives 000002. The action
  // is cut or padded to 20 characters, and an accented letter counts as a single byte. With
  // separators and CRLF that makes 8+1+10+1+6+1+20+1+7+2 = 57 bytes.
  for (const Case& c : {
           Case{"1234567890123", "2.75", "Cambiar pantalla", 1234,
                "20250101;1234567890;000002;Cambiar pantalla    ;0001234\r\n"},
           Case{"1000", "0.5", std::string(60, 'z'), 7, "20250101;0000000001;000000;zzzzzzzzzzzzzzzzzzzz;0000007\r\n"},
           Case{"999", "3", "", 1, "20250101;0000000000;000003;                    ;0000001\r\n"},
           Case{"5", "1", "Revisión 11", 1, "20250101;0000000000;000001;Revisi\xf3n 11         ;0000001\r\n"},
       }) {
    SCOPED_TRACE(c.product);
    std::string line;
    ASSERT_TRUE(RepairLogLine(runDate, Decimal(c.product), Decimal(c.qty), c.action, c.number, line));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 57u);
  }
  std::string line;
  // Values that do not fit their field are refused, not cut: seven digits for a quantity of six, a
  // negative quantity, and eight digits for a document number of seven.
  EXPECT_FALSE(RepairLogLine(runDate, Decimal(1000), Decimal(1234567), "", 1, line));
  EXPECT_FALSE(RepairLogLine(runDate, Decimal(1000), Decimal(-1), "", 1, line));
  EXPECT_FALSE(RepairLogLine(runDate, Decimal(1000), Decimal(1), "", 12345678, line));
}

class RepairLog : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Process id and engine go into the name, so runs side by side and the two engines do not
    // touch each other's files.
    folder_ = fs::temp_directory_path() / ("nax-remitos-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(static_cast<int>(GetParam())));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "remitos");
    // The setting points at the inner folder; the mapping script and its argument record stay one
    // level up, outside the log folder.
    session().settings.set("repairs.folder", (folder_ / "remitos").string());
    // The day's file takes its name from this fixed date, which day() repeats as E20241231.log;
    // change both together.
    Clock::setFixed({Date::ymd(2024, 12, 31), 18, 0, 0, 0});
    shipment("ENVI", 1234, "R");
  }
  void TearDown() override {
    Clock::reset();
    fs::remove_all(folder_);
    DbTest::TearDown();
  }
  void shipment(const std::string& type, int number, const std::string& vale) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuVale) VALUES (?, ?, 5, ?)", type, number, vale);
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti) VALUES (?, ?, 5, 1, ?, ?)",
        type, number, Decimal("1234567890123"), Decimal("2.75"));
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti) VALUES (?, ?, 5, 2, ?, ?)",
        type, number, Decimal(1000), Decimal("0.5"));
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti) VALUES (?, ?, 5, 3, ?, ?)",
        type, number, Decimal(999), Decimal(1));
    // Text 2 goes in before text 1, so the expected "Cambiar pant" shows that the lowest text
    // number wins, not the first row inserted.
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, 5, 1, 2, ?)",
        type, number, "segunda");
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, 5, 1, 1, ?)",
        type, number, "Cambiar pant");
    // The line's only text has number 3, so the log cannot rely on a text numbered 1; its 60
    // characters come out as 20.
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, 5, 3, 3, ?)",
        type, number, std::string(60, 'k'));
  }
  void marker() { std::ofstream(folder_ / "remitos" / "noborrar.txt") << "x"; }
  fs::path day() { return folder_ / "remitos" / "E20241231.log"; }
  fs::path folder_;
};
NAX_DB_TEST_SUITE(RepairLog);

// What shipment() must produce for document 1234, in line order. A line without text still gets
// its record, with a blank action.
const std::string kLines = "20250101;1234567890;000002;Cambiar pant        ;0001234\r\n"
                           "20250101;0000000001;000000;                    ;0001234\r\n"
                           "20250101;0000000000;000001;kkkkkkkkkkkkkkkkkkkk;0001234\r\n";

// Earlier bytes stay at the front; the lines follow with nothing between;
// a present marker runs no mapping command.
TEST_P(RepairLog, AppendsTheShipmentToTheDaysFile) {
  marker();
  session().settings.set("repairs.map_command", (folder_ / "no-such-program").string());
  { std::ofstream(day(), std::ios::binary) << "antes\r\n"; }
  PEnviLog("ENVI", 1234, 5);
  EXPECT_EQ(slurp(day()), "antes\r\n" + kLines);
  EXPECT_TRUE(messages().entries().empty());
}

// Only a repair shipment writes; an unreachable folder says so after the
// mapping command, which gets its four values as arguments of their own.
TEST_P(RepairLog, OnlyRepairShipmentsAndAReachableFolder) {
  // Three cases that must write nothing: the right type with another CDocuVale, the right
  // CDocuVale with another type, and number 79, which is not stored. The marker is present, so the
  // missing file cannot be blamed on the folder.
  shipment("ENVI", 77, "S");
  shipment("REMI", 78, "R");
  marker();
  PEnviLog("ENVI", 77, 5);
  PEnviLog("REMI", 78, 5);
  PEnviLog("ENVI", 79, 5);
  EXPECT_FALSE(fs::exists(day()));
  fs::remove(folder_ / "remitos" / "noborrar.txt");
  // The mapping command records its arguments, and makes the marker.
  const fs::path script = folder_ / "map.sh";
  {
    std::ofstream s(script);
    // Printing each argument on its own line shows where one ends and the next begins.
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << (folder_ / "args.txt").string() << "\n"
      << "touch " << (folder_ / "remitos" / "noborrar.txt").string() << "\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  session().settings.set("repairs.map_command", script.string() + " m: {server} {share} {password} {user}");
  // The spaces and the semicolon would split this value if a shell read the command; it has to
  // arrive as one argument.
  session().settings.set("repairs.server", "10.0.0.5; rm -rf /");
  session().settings.set("repairs.user", "remitos");
  PEnviLog("ENVI", 1234, 5);
  // Share and password are not set by this test: the share arrives as "dos", and the empty
  // password still keeps its place as an empty argument.
  EXPECT_EQ(slurp(folder_ / "args.txt"), "m:\n10.0.0.5; rm -rf /\ndos\n\nremitos\n");
  EXPECT_EQ(slurp(day()), kLines);
  // No marker and a command that does not make it: the message, nothing written.
  fs::remove(folder_ / "remitos" / "noborrar.txt");
  // This command succeeds without creating the marker, so it is the marker that decides, not the
  // exit status.
  session().settings.set("repairs.map_command", "/bin/true");
  PEnviLog("ENVI", 1234, 5);
  EXPECT_TRUE(messages().saw(
      "No se Pudo Acceder a la Carpeta M:\\REMITOS, Imposible Grabar Log de Reparaciones"));
  EXPECT_EQ(slurp(day()), kLines);
}

// Two processes appending to the day's file at once keep every line whole.
TEST_P(RepairLog, TwoProcessesKeepEveryLine) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "the file is shared the same on both engines";
  marker();
  // The other processes read over connections of their own and would not see uncommitted rows.
  db().commit();
  const std::string folder = (folder_ / "remitos").string();
  // Each station sets the folder in its own session, then writes the shipment 30 times; two
  // stations make 60 blocks of three lines.
  testing::atOnce([&](const std::string& n) {
    auto s = openStation(n);
    s->session.settings.set("repairs.folder", folder);
    return s;
  }, 30, [](int, int) { PEnviLog("ENVI", 1234, 5); });
  const std::string all = slurp(day());
  ASSERT_EQ(all.size(), 60 * kLines.size());
  // Stepping by a whole block of 171 bytes also demands that the three lines of one call stay
  // together, with no line of the other process between them.
  for (size_t at = 0; at < all.size(); at += kLines.size()) EXPECT_EQ(all.substr(at, kLines.size()), kLines);
}

}  // namespace
}  // namespace nax::purchases::output
