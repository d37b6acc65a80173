// The two line counters of a purchase document header: the last line
// number (CDocuUltLi) and the last line-text number (CLinTUltNr). Whoever
// numbers a new line or text takes the next one under the header's lock,
// so the counters must never fall below what the document holds.
#pragma once

#include <string>

namespace nax::purchases::confirm {

// Recomputes and stores both counters from the document's lines and texts,
// under the header's row lock, and commits. lastLine becomes the highest
// line number (kept as passed when the document has no lines); lastText
// the highest text number of the whole document (kept as passed when it
// has none). Without a header nothing is written and both stay as passed.
// result is 0 once done; a lock not granted or a write refused rolls back
// what is pending and leaves it as passed.
void PcFixUlt(const std::string& type, int number, int supplier, int& lastLine, int& lastText, int& result);

}  // namespace nax::purchases::confirm
