// The instalment type code that every VENCIM row carries: three characters,
// a kind letter and a class letter written in one of two forms of one type,
// the blank form ("B R": kind, blank, class) and the dollar form ("BR$":
// kind, class, "$"). The code is compared as stored; the helpers here are
// the only conversions the readers make: the other form of a type, its
// class letter, and the match against a closing pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nax::terminal {

// Width of VencTipo, VenRVTip, RetDPrior and CiePVTip.
inline constexpr std::size_t kVencTipoWidth = 3;

class VencTipo {
 public:
  enum class Form {
    Blank,    // position 2 blank: "B R", "J P", and three blanks
    Dollar,   // position 2 not blank and position 3 "$": "BR$", "ER$"
    Neither,  // position 2 not blank and no "$" in position 3: "XNP"
  };

  VencTipo() : code_(kVencTipoWidth, ' ') {}
  // The code as stored: cut or padded with blanks to three characters.
  explicit VencTipo(std::string_view code);

  // The three characters, blanks kept.
  const std::string& str() const { return code_; }
  char kind() const { return code_[0]; }
  char position2() const { return code_[1]; }
  // Most readers test this position alone; to them every dollar-form type
  // is of class "$".
  char position3() const { return code_[2]; }

  Form form() const;
  bool blank() const { return code_ == "   "; }
  // Position 3, or position 2 when position 3 is "$".
  char classLetter() const;
  // The same type written in its other form: from "B R" "BR$" and back. A
  // code in neither form has none.
  std::optional<VencTipo> otherForm() const;
  // Equal as stored, or equal to this type's other form: "B R" and "BR$"
  // are one type to the instalment references.
  bool sameType(const VencTipo& other) const;

  friend bool operator==(const VencTipo& a, const VencTipo& b) { return a.code_ == b.code_; }

 private:
  std::string code_;
};

// A closing pattern (CiePVTip) matches a type when each of its three
// positions is "?" or equals the type's character there. No form is
// converted: "??R" matches "B R" and not "BR$".
bool matchesClosingPattern(std::string_view pattern, const VencTipo& type);

}  // namespace nax::terminal
