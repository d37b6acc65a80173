// Raw output for roll-paper and character printers: Latin-1 bytes as they
// are, and the retry question when the printer cannot be reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/session.h"
#include "platform/print/raw_printer.h"
#include "platform/testing/headless_session.h"

namespace nax::print {
namespace {

namespace fs = std::filesystem;

TEST(RawPrinter, WritesLatin1BytesWithLineEnds) {
  nax::testing::HeadlessSession st;
  fs::path file = fs::temp_directory_path() / ("naxraw_" + std::to_string(::getpid()) + ".prn");
  RawPrinter prn("file:" + file.string());
  ASSERT_TRUE(prn.open());
  prn.line("Ñandú 1,234.50");
  prn.writeBytes("\x1b" "d\x03");  // control codes go out unchanged
  prn.write("€");
  ASSERT_TRUE(prn.close());
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("\xD1" "and\xFA" " 1,234.50\r\n\x1b" "d\x03?"));
  fs::remove(file);
  EXPECT_TRUE(st.messages.entries().empty());
}

// A printer that cannot be opened asks retry or abort; abort gives up.
TEST(RawPrinter, UnreachablePrinterAsksToRetry) {
  nax::testing::HeadlessSession st;
  const char* targets[] = {"/no/such/folder/lp0", "lp:-oraw", "lp:cola con blancos", ""};
  for (const char* t : targets) {
    st.messages.clear();
    RawPrinter prn(t);
    EXPECT_FALSE(prn.open()) << t;
    EXPECT_EQ(st.messages.texts("printer"), std::vector<std::string>{"La impresora no está lista"}) << t;
  }
}

// A printer with a question of its own asks it with the printer's name and
// tries again as long as the answer is yes.
TEST(RawPrinter, ItsOwnQuestionGetsThePrinterNameAndRetries) {
  nax::testing::HeadlessSession st;
  const fs::path folder = fs::temp_directory_path() / ("naxraw_dir_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  std::vector<std::string> asked;
  RawPrinter prn("file:" + (folder / "lp1").string(), [&](const std::string& printer) {
    asked.push_back(printer);
    if (asked.size() == 2) fs::create_directories(folder);  // the printer is back
    return true;
  });
  EXPECT_EQ(prn.name(), "lp1");
  ASSERT_TRUE(prn.open());
  EXPECT_EQ(asked, (std::vector<std::string>{"lp1", "lp1"}));
  prn.line("X");
  EXPECT_TRUE(prn.close());
  EXPECT_TRUE(st.messages.entries().empty()) << "the station's box is not asked";
  fs::remove_all(folder);
  EXPECT_EQ(RawPrinter("lp:EPSON").name(), "EPSON");
  RawPrinter refused("lp:-oraw", [&](const std::string&) { return false; });
  EXPECT_FALSE(refused.open());
}

}  // namespace
}  // namespace nax::print
