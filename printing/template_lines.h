// The pieces of the character-printer template interpreter that read a
// template: a line's key (`item`) and value (`value`), the control codes of
// a "prncmd" line (`prncmd`), the decoding of a print line's field tokens
// and literal groups (`decod`), and the print-mode table. Bytes are the
// printer's code page (850): the template's own bytes pass unchanged.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace nax::printing {

// Only lines 1 to 99 of a template take part.
inline constexpr int kTemplateLines = 99;

// A template is a few kilobytes; past these bounds it is refused with a
// message, so that a broken or hostile one stops in bounded time and
// memory: the file's size, the width of a line that takes part (the frame
// "T=" among them) and of a dictionary field, and the bytes of a print,
// every copy counted.
inline constexpr size_t kTemplateMaxBytes = 1 << 20;
inline constexpr size_t kTemplateMaxWidth = 1024;
inline constexpr size_t kTemplateMaxOutput = 16 << 20;

// The key of a template line, in lower case: the text before the first "="
// (leading and trailing blanks removed), or the text between the brackets
// of a "[...]" line without "="; empty for a comment ("//"), an empty line
// or any other line without "=".
std::string item(const std::string& line);

// The value of a template line: the text after the first "=", trailing
// blanks removed and the leading ones (the indentation of printed text)
// kept; empty for a line without "=".
std::string value(const std::string& line);

// The control codes of a "prncmd" value: "\" and a decimal number give one
// byte (0 for what is not a number up to 255); blanks separate; any other
// character stands for itself. "\27 E" gives 27 and 69.
std::string prncmd(const std::string& value);

// A dictionary field as decod needs it.
struct TemplateField {
  int largo = 0;
  bool mayHide = false;
};

// What a field's expression gave: nullopt when it failed (asterisks), an
// empty text for a null or empty result (blanks).
using FieldValue = std::optional<std::string>;

struct DecodContext {
  bool blankPaper = true;  // blank fanfold paper: "(" fields and literal groups print
  bool hide = false;       // the document hides the fields marked hideable
  // The dictionary row of a code; nullopt when there is none (the token
  // then vanishes).
  std::function<std::optional<TemplateField>(int code)> field;
  // The value of a code's expression.
  std::function<FieldValue(int code)> evaluate;
};

// A print line's value with its field tokens ("[n...]" on both papers,
// "(n...)" on blank paper only) and literal groups ("(text)", blanks over
// its width on pre-printed paper) resolved.
std::string decod(const std::string& value, const DecodContext& ctx);

// The print mode `_ctrl`: the paper, whether the copies are the VIAS rows
// (else the one copy named by the preferences), whether hideable fields
// always hide, and the result of a complete print.
struct PrintMode {
  bool blankPaper = false;
  bool copiesFromVias = false;
  bool alwaysHide = false;
  int result = 1;  // -1: the number of copies
};
PrintMode printMode(int ctrl);

// Delivery-type documents hide the fields marked hideable.
bool deliveryType(const std::string& docuTip);

}  // namespace nax::printing
