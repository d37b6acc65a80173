// A printout checked against its golden file: the text dump of a captured
// document (print::textDump), with dates, times and the given words (the
// station's name) masked, compared with <folder>/tests/golden/NAME.txt; and
// its layout: no text runs into another or past the page, measured in the
// fonts it was drawn in (print::layoutFaults).
// Refresh after a meant layout change: NAX_UPDATE_GOLDEN=1 scripts/test -R Name.
#pragma once

#include <string>
#include <vector>

#include "platform/print/document.h"
#include "platform/testing/golden.h"

namespace nax::print::testing {

inline ::testing::AssertionResult layoutHolds(const OutputCapture::Entry& doc) {
  const std::vector<std::string> faults = layoutFaults(doc.texts, doc.page);
  if (faults.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << doc.name << ": texts over each other or off the page:";
  for (const std::string& f : faults) failure << "\n  " << f;
  return failure;
}

inline ::testing::AssertionResult matchesGoldenPrint(const OutputCapture::Entry& doc, const std::string& file,
                                                      const std::vector<std::string>& words = {}) {
  ::testing::AssertionResult dump =
      nax::testing::matchesGolden(nax::testing::maskVarying(textDump(doc.texts), words), file);
  if (!dump) return dump;
  return layoutHolds(doc);
}

}  // namespace nax::print::testing
