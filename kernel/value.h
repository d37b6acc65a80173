// The one value a kernel cell, setting or cursor field holds: a logical, an
// exact number, a text, a date, a date-time or a reference to an object.
// A value never written is the logical false: neither 0 nor an empty text.
// Numbers are always nax::Decimal; nothing here passes through binary
// floating point.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "kernel/text.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax {

// Base of every kernel object that a cell may refer to (an array inside an
// array, a pivot definition's field list).
class Object {
 public:
  virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

class Value {
 public:
  enum class Kind { Logical, Number, Text, Date, DateTime, Object, Null };

  Value() = default;  // false: a cell never written
  Value(bool v) : v_(v) {}                                  // NOLINT
  Value(int v) : v_(Decimal(v)) {}                          // NOLINT
  Value(long v) : v_(Decimal(v)) {}                         // NOLINT
  Value(long long v) : v_(Decimal(v)) {}                    // NOLINT
  Value(unsigned v) : v_(Decimal(static_cast<long long>(v))) {}  // NOLINT
  Value(unsigned long v) : v_(Decimal(static_cast<long long>(v))) {}  // NOLINT
  Value(const Decimal& v) : v_(v) {}                        // NOLINT
  Value(const char* v) : v_(std::string(v ? v : "")) {}     // NOLINT
  Value(std::string v) : v_(std::move(v)) {}                // NOLINT
  Value(std::string_view v) : v_(std::string(v)) {}         // NOLINT
  Value(const nax::Date& v) : v_(v) {}                      // NOLINT
  Value(const nax::DateTime& v) : v_(v) {}                  // NOLINT
  Value(ObjectRef v) : v_(std::move(v)) {}                  // NOLINT
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Value(std::shared_ptr<T> v) : v_(ObjectRef(std::move(v))) {}  // NOLINT
  // The null value, which only conversions and outside data produce.
  static Value null() {
    Value v;
    v.v_ = std::monostate{};
    return v;
  }
  Value(double) = delete;  // amounts are exact: build a Decimal from text
  Value(float) = delete;

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  // The one-letter type code: "L", "N", "C", "D", "T", "O", or "X" for null.
  char type() const;
  bool isLogical() const { return kind() == Kind::Logical; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isText() const { return kind() == Kind::Text; }
  bool isDate() const { return kind() == Kind::Date; }
  bool isDateTime() const { return kind() == Kind::DateTime; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isNull() const { return kind() == Kind::Null; }
  // The logical false, which is also what a never-written cell holds.
  bool isFalse() const { return isLogical() && !std::get<bool>(v_); }
  // The kernel's empty value: 0, a blank text, an empty date, false, no
  // object, null.
  bool empty() const;

  // The value itself; throws std::bad_variant_access for another kind.
  bool logical() const { return std::get<bool>(v_); }
  const Decimal& number() const { return std::get<Decimal>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }
  const nax::Date& date() const { return std::get<nax::Date>(v_); }
  const nax::DateTime& dateTime() const { return std::get<nax::DateTime>(v_); }
  const ObjectRef& object() const { return std::get<ObjectRef>(v_); }
  template <class T>
  std::shared_ptr<T> objectAs() const {
    return isObject() ? std::dynamic_pointer_cast<T>(object()) : nullptr;
  }

  // The default display form: ".T." / ".F.", a number with its own decimals,
  // a date as day/month/year, a date-time with hh:mm:ss, an object "object".
  std::string display() const;

  // Same kind and same value (texts exactly, trailing blanks count).
  friend bool operator==(const Value& a, const Value& b);
  friend std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.display(); }

 private:
  std::variant<bool, Decimal, std::string, nax::Date, nax::DateTime, ObjectRef, std::monostate> v_{false};
};

}  // namespace nax
