// The progress of a long load: an estimate from the pace so far, one
// updating line on a terminal, a line per tenth of the work elsewhere.
#include "apps/nax-admin/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace std::chrono;
using nax::admin::ProgressLine;

TEST(ProgressLine, EstimatesWhatIsLeftFromThePaceSoFar) {
  struct Case { seconds elapsed; int done, total; const char* text; };
  for (const Case& c : {Case{seconds(10), 100, 1000, "faltan 1 min 30 s"}, Case{seconds(3), 1, 2, "faltan 3 s"},
                        Case{seconds(65), 1, 2, "faltan 1 min 05 s"}, Case{seconds(5), 0, 10, ""},
                        Case{seconds(5), 10, 10, ""}})
    EXPECT_EQ(ProgressLine::estimate(c.elapsed, c.done, c.total), c.text) << c.done << " of " << c.total;
}

TEST(ProgressLine, WritesPlainLinesPerTenthWhenNotOnATerminal) {
  std::ostringstream out;
  steady_clock::time_point now{};
  // The clock captures `now` by reference, so each `now +=` below moves the time the line sees
  // without any real waiting.
  ProgressLine line(out, false, [&] { return now; });
  line.step("socios");
  for (int done = 1; done <= 20; ++done) {
    now += seconds(1);
    line.advance("socios", done, 20);
  }
  const std::string text = out.str();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // Two accounts in 2 s is 1 s each, hence 18 s for the other 18.
  EXPECT_NE(text.find("demo socios: 2 de 20 cuentas, faltan 18 s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("demo socios: 20 de 20 cuentas\n"), std::string::npos) << text;
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 11) << text;  // the heading and one per tenth
}

TEST(ProgressLine, UpdatesOneLineInPlaceOnATerminal) {
  std::ostringstream out;
  steady_clock::time_point now{};
  // The clock reads an hour ahead of `now`, yet the expected estimates stay in seconds: only
  // differences between readings may count.
  ProgressLine line(out, true, [&] { return now + hours(1); });
  // Zero done writes nothing; the expected output starts at 1 of 4.
  line.advance("retenciones", 0, 4);
  for (int done = 1; done <= 4; ++done) {
    now += seconds(1);
    line.advance("retenciones", done, 4);
  }
  line.step("comprobantes");
  // Carriage return plus `ESC[K` goes back and erases the line before each rewrite; only the
  // finished count ends in a newline, so the next heading starts on its own line.
  EXPECT_EQ(out.str(),
            "\r\033[Kdemo retenciones: 1 de 4 cuentas, faltan 3 s"
            "\r\033[Kdemo retenciones: 2 de 4 cuentas, faltan 2 s"
            "\r\033[Kdemo retenciones: 3 de 4 cuentas, faltan 1 s"
            "\r\033[Kdemo retenciones: 4 de 4 cuentas\n"
            "demo comprobantes\n");
}

}  // namespace
