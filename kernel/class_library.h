// The small container classes of the kernel's class library: a growable
// stack and a keyed list. Both grow and shrink by a step of 10 places.
#pragma once

#include <vector>

#include "kernel/value.h"

namespace nax {

class stack : public Object {
 public:
  static constexpr int paso = 10;

  stack() { Init(); }
  void Init();   // empty, capacity 10
  void empty();  // empty, capacity back to one step
  bool isempty() const { return tope_ == 0; }
  void push(Value v);
  // Takes the top value off; callers test isempty() first. Afterwards the
  // capacity shrinks by one step when more than one step is free.
  Value pop();

  int tope() const { return tope_; }
  int capacidad() const { return capacidad_; }

 private:
  std::vector<Value> vector_;
  int tope_ = 0;
  int capacidad_ = paso;
};

bool xpush(stack& s, Value v);
Value xpop(stack& s);
bool xIsEmpty(const stack& s);

// Pairs of a key and an item; the same key may be added twice.
class collection : public Object {
 public:
  static constexpr int paso = 10;

  collection() { Init(); }
  void Init();
  void empty() { Init(); }
  void add(Value clave, Value dato);
  // The position (from 1) of the first pair whose key equals clave, texts
  // compared by prefix (a stored key that begins with clave matches); 0.
  int find(const Value& clave) const;
  // The item at a position from 1; false outside.
  Value item(int indice) const;

  int tope() const { return tope_; }
  int capacidad() const { return capacidad_; }

 private:
  std::vector<std::pair<Value, Value>> vector_;
  int tope_ = 0;
  int capacidad_ = paso;
};

}  // namespace nax
