// The fields a form edits on a stored row, for a save that writes only what
// its person changed: each field by its caption on the screen, whether two
// copies of the row hold one value in it, and that value taken from one
// copy into the other. Three copies of the row meet at the save: as typed,
// as read when the fields were loaded, and as stored now (read again under
// the row's lock in the save's transaction). A field the person left as
// read takes what is stored; a field the person changed that another
// station changed too since the read (to something else) refuses the save,
// named: "El campo Alternativo fue modificado por otro puesto".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace nax::products::form {

template <class R>
struct EditedField {
  const char* caption;
  std::function<bool(const R&, const R&)> same;
  std::function<void(R& to, const R& from)> take;
};

namespace detail {
inline bool sameValue(const std::string& a, const std::string& b) { return db::charValue(a) == db::charValue(b); }
template <class T>
bool sameValue(const T& a, const T& b) {
  return a == b;
}
}  // namespace detail

// A field held by one or more members that change together (a family with
// its subfamily); texts compare without their trailing blanks, as stored.
template <class R, class... T>
EditedField<R> editedField(const char* caption, T R::*... members) {
  return {caption, [=](const R& a, const R& b) { return (detail::sameValue(a.*members, b.*members) && ...); },
          [=](R& to, const R& from) { ((to.*members = from.*members), ...); }};
}

// `typed` with every field its person left as `read` showing `stored`.
template <class R>
R mergedEdit(const R& typed, const R& read, const R& stored, const std::vector<EditedField<R>>& fields) {
  R out = typed;
  for (const EditedField<R>& f : fields)
    if (f.same(typed, read)) f.take(out, stored);
  return out;
}

// One line for each field the person changed that another station changed
// too, to another value, since `read`; "" when there is none.
template <class R>
std::string changedByAnother(const R& typed, const R& read, const R& stored,
                             const std::vector<EditedField<R>>& fields) {
  std::string told;
  for (const EditedField<R>& f : fields)
    if (!f.same(typed, read) && !f.same(stored, read) && !f.same(stored, typed))
      told += (told.empty() ? "" : "\n") + std::string("El campo ") + f.caption + " fue modificado por otro puesto";
  return told;
}

// A save's check against `stored`, the row read again under its lock:
// `typed` takes what is stored in every field its person left as `read`,
// and changedByAnother's lines are answered. When there are any, `read`
// becomes `stored`: the person is told of it, and the next save writes
// what they typed over it.
template <class R>
std::string mergeStored(R& typed, R& read, const R& stored, const std::vector<EditedField<R>>& fields) {
  std::string told = changedByAnother(typed, read, stored, fields);
  typed = mergedEdit(typed, read, stored, fields);
  if (!told.empty()) read = stored;
  return told;
}

}  // namespace nax::products::form
