// A printout checked against its golden file: the text dump of a captured
// document (print::textDump), with dates, times and the given words (the
// station's name) masked, compared with <folder>/tests/golden/NAME.txt.
// Refresh after a meant layout change: NAX_UPDATE_GOLDEN=1 scripts/test -R Name.
#pragma once

#include <string>
#include <vector>

#include "platform/print/document.h"
#include "platform/testing/golden.h"

namespace nax::print::testing {

inline ::testing::AssertionResult matchesGoldenPrint(const OutputCapture::Entry& doc, const std::string& file,
                                                      const std::vector<std::string>& words = {}) {
  return nax::testing::matchesGolden(nax::testing::maskVarying(textDump(doc.texts), words), file);
}

}  // namespace nax::print::testing
