// Golden files: the expected text of a printout's dump or of a written XML,
// kept beside the test that makes it (<folder>/tests/golden/NAME.txt) and
// compared whole, so a change anywhere in the layout shows.
//
//   EXPECT_TRUE(matchesGolden(xml, "cfe/model/tests/golden/envelope_efact.txt"));
//
// A printout is compared through print::testing::matchesGoldenPrint
// (platform/print/testing/golden_print.h), which masks its text dump first:
//
//   EXPECT_TRUE(print::testing::matchesGoldenPrint(capture_->documents().back(),
//                                                  "retention/tests/golden/rretprev.txt", {kTestStation}));
//
// When a layout change is meant, the files are written again from what the
// code now makes: NAX_UPDATE_GOLDEN=1 scripts/test -R Name (the check then
// passes and says it wrote the file); git diff shows what changed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nax::testing {

// What differs from one run to the next, masked in place with a token of
// the same width: dates "dd/mm/yyyy" and "dd/mm/yy" as "DD/MM/YYYY" and
// "DD/MM/YY", ISO dates as "YYYY-MM-DD", times "hh:mm:ss" and "hh:mm" as
// "HH:MM:SS" and "HH:MM", and every occurrence of each of `words` (the
// station's name) as "<station>".
std::string maskVarying(std::string text, const std::vector<std::string>& words = {});

// Whether `actual` is the text of the golden file `file`, a path from the
// source tree's root. On a difference the message gives the first line
// that differs, both sides, and the command that refreshes the file. With
// NAX_UPDATE_GOLDEN=1 in the environment the file is written instead.
::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& file);

// The source tree's root: NAX_SOURCE_DIR when the environment names it,
// else the tree the tests were built from.
std::string sourceDir();

}  // namespace nax::testing
