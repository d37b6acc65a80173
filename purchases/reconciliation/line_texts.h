// The free-text lines of a purchase document line (CLTX): a text number is
// unique within the whole document and runs on from the header's last one
// (CLinTUltNr); a text is cut to 60 characters; a line's texts are written
// after the line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace nax::purchases::reconciliation {

inline constexpr int kLineTextWidth = 60;

// Writes one text under the line with the next number after `lastNumber`,
// which moves on to it. The engine's result code.
int insertLineText(const std::string& type, int number, int supplier, int line, int& lastNumber,
                   const std::string& text);

// The texts of one line, in text-number order, trailing blanks removed.
std::vector<std::string> lineTexts(const std::string& type, int number, int supplier, int line);

// The texts of every line of a document, by line.
std::map<int, std::vector<std::string>> documentTexts(const std::string& type, int number, int supplier);

// Stores the header's last line and last text numbers.
int setLastNumbers(const std::string& type, int number, int supplier, int lastLine, int lastText);

}  // namespace nax::purchases::reconciliation
