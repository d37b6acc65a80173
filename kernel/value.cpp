/*
 * Derives a value's type letter, emptiness, display text and equality by switching on its kind.
 * The kind is the index of the alternative stored in the variant, so the order of Kind and that of
 * the variant's types must stay the same. Each branch calls only the accessor of its own kind,
 * which would throw for another.
 */
#include "kernel/value.h"

#include <cstdio>

namespace nax {

char Value::type() const {
  switch (kind()) {
    case Kind::Logical: return 'L';
    case Kind::Number: return 'N';
    case Kind::Text: return 'C';
    case Kind::Date: return 'D';
    case Kind::DateTime: return 'T';
    case Kind::Object: return 'O';
    case Kind::Null: return 'X';
  }
  return 'U';
}

bool Value::empty() const {
  switch (kind()) {
    case Kind::Logical: return !logical();
    case Kind::Number: return number().isZero();
    // Only blanks count as nothing here: a text holding a tab is not empty.
    case Kind::Text: return rtrimBlanks(text()).empty();
    case Kind::Date: return date().empty();
    case Kind::DateTime: return dateTime().date.empty();
    case Kind::Object: return object() == nullptr;
    case Kind::Null: return true;
  }
  return true;
}

std::string Value::display() const {
  switch (kind()) {
    case Kind::Logical: return logical() ? ".T." : ".F.";
    case Kind::Number: return number().str();
    case Kind::Text: return text();
    case Kind::Date: return date().dmy();
    case Kind::DateTime: {
      const auto& t = dateTime();
      if (t.date.empty()) return "  /  /       :  :  ";
      return t.date.dmy() + " " + t.hms();
    }
    case Kind::Object: return "object";
    case Kind::Null: return ".NULL.";
  }
  return "";
}

// Nothing is converted between kinds: the number 0 differs from false, and "" from null. Two
// object values are equal only when they refer to the same object.
bool operator==(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::Logical: return a.logical() == b.logical();
    case Value::Kind::Number: return a.number() == b.number();
    case Value::Kind::Text: return a.text() == b.text();
    case Value::Kind::Date: return a.date() == b.date();
    case Value::Kind::DateTime: return a.dateTime() == b.dateTime();
    case Value::Kind::Object: return a.object() == b.object();
    case Value::Kind::Null: return true;
  }
  return false;
}

}  // namespace nax
