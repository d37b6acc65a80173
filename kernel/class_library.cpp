/*
 * Both containers keep Values in a vector, with tope_ counting the used places and capacidad_
 * moving in steps of paso. The stack keeps its vector at exactly capacidad_ cells and writes by
 * index, so the two must change together. The collection appends instead, so its vector holds
 * tope_ pairs and capacidad_ is just a reported figure.
 */
#include "kernel/class_library.h"

namespace nax {

void stack::Init() {
  vector_.assign(paso, Value());
  tope_ = 0;
  capacidad_ = paso;
}

void stack::empty() { Init(); }

void stack::push(Value v) {
  if (tope_ == capacidad_) {
    capacidad_ += paso;
    vector_.resize(static_cast<size_t>(capacidad_));
  }
  vector_[static_cast<size_t>(tope_++)] = std::move(v);
}

Value stack::pop() {
  if (tope_ == 0) return Value();
  Value v = std::move(vector_[static_cast<size_t>(--tope_)]);
  vector_[static_cast<size_t>(tope_)] = Value();
  // Popping the 11th value leaves 10 used of 20, so the capacity returns to 10; it never drops
  // below one step.
  if (capacidad_ > paso && capacidad_ - tope_ >= paso) {
    capacidad_ -= paso;
    vector_.resize(static_cast<size_t>(capacidad_));
  }
  return v;
}

bool xpush(stack& s, Value v) {
  s.push(std::move(v));
  return true;
}
Value xpop(stack& s) { return s.pop(); }
bool xIsEmpty(const stack& s) { return s.isempty(); }

void collection::Init() {
  vector_.clear();
  vector_.reserve(paso);
  tope_ = 0;
  capacidad_ = paso;
}

void collection::add(Value clave, Value dato) {
  if (tope_ == capacidad_) capacidad_ += paso;
  vector_.emplace_back(std::move(clave), std::move(dato));
  ++tope_;
}

int collection::find(const Value& clave) const {
  for (int i = 0; i < tope_; ++i) {
    const Value& k = vector_[static_cast<size_t>(i)].first;
    if (k.isText() && clave.isText()) {
      // The stored key may be longer, not shorter: "CODE10" answers a search for "CODE", but "CO"
      // doesn't.
      if (k.text().compare(0, clave.text().size(), clave.text()) == 0) return i + 1;
    } else if (k == clave) {
      return i + 1;
    }
  }
  return 0;
}

Value collection::item(int indice) const {
  if (indice < 1 || indice > tope_) return Value();
  return vector_[static_cast<size_t>(indice - 1)].second;
}

}  // namespace nax
