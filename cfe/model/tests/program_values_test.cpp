#include <gtest/gtest.h>

#include "cfe/model/program_values.h"
#include "kernel/export_cursor.h"

namespace nax::cfe::model {
namespace {

// The end of run releases the underscore values and leaves the others.
TEST(ProgramValues, ByeReleasesOnlyTheUnderscoreValues) {
  int certificate = 0, other = 0;
  registerProgramValue("_certsession", [&] { ++certificate; });
  registerProgramValue("cache", [&] { ++other; });
  xbegin("", "");
  xnewatt("CUENTA", "N", 8, 0);
  xend();
  ASSERT_NE(exportSettings(), nullptr);

  EXPECT_EQ(xBye(), 0);
  EXPECT_EQ(certificate, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(exportSettings(), nullptr);
  EXPECT_EQ(programValues(), std::vector<std::string>{"cache"});

  EXPECT_EQ(xBye(), 0);  // a released value is not released twice
  EXPECT_EQ(certificate, 1);
}

}  // namespace
}  // namespace nax::cfe::model
