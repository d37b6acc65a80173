/*
 * Codes are held at a fixed three characters, and form() decides how otherForm() rebuilds one for
 * sameType() to compare.
 */
#include "terminal/venc_tipo.h"

namespace nax::terminal {

VencTipo::VencTipo(std::string_view code) : code_(code.substr(0, kVencTipoWidth)) {
  // Longer input is already cut, so this only pads; the accessors index all three positions
  // unchecked.
  code_.resize(kVencTipoWidth, ' ');
}

VencTipo::Form VencTipo::form() const {
  if (position2() == ' ') return Form::Blank;
  if (position3() == '$') return Form::Dollar;
  return Form::Neither;
}

char VencTipo::classLetter() const { return position3() == '$' ? position2() : position3(); }

std::optional<VencTipo> VencTipo::otherForm() const {
  switch (form()) {
    case Form::Blank:
      return VencTipo(std::string{kind(), position3(), '$'});
    case Form::Dollar:
      return VencTipo(std::string{kind(), ' ', position2()});
    case Form::Neither:
      break;
  }
  return std::nullopt;
}

bool VencTipo::sameType(const VencTipo& other) const {
  if (*this == other) return true;
  auto o = otherForm();
  return o && *o == other;
}

bool matchesClosingPattern(std::string_view pattern, const VencTipo& type) {
  VencTipo p(pattern);
  for (std::size_t i = 0; i < kVencTipoWidth; ++i)
    if (p.str()[i] != '?' && p.str()[i] != type.str()[i]) return false;
  return true;
}

}  // namespace nax::terminal
