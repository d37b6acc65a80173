// The heads of the document views of every side: the company's name in the
// title band, and the line of the station's context that the papers views
// and the purchase line chooser open with.
#pragma once

#include <initializer_list>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"

namespace nax::documents::screens {

// The company's name (PGetNemp, trailing blanks off) in the form's title
// band; without a company row the band stays blank.
void showCompanyName(nax::screens::Form& form);

// The station's context on a line of its own: the company (PUsPuSu's, into
// the form's title band), "Usuario", "Puesto", "Sucursal" (its first 15
// characters) and "Fecha", each with its tooltip. A station without its row
// keeps codes 0, whose names are looked up all the same. "Fecha" is left to
// the view, which sets it at each load.
void layStationContext(nax::screens::Form& form, nax::screens::FieldLines& head);

// One caption or display field of a head line, as the table of a view's
// head lines gives them.
struct HeadItem {
  const char* captionText = nullptr;  // a caption; null for a field
  const char* name = nullptr;         // the field, kept under this name
  nax::screens::Picture picture;
  int chars = 0;

  static HeadItem caption(const char* text) { return {.captionText = text}; }
  static HeadItem field(const char* name, const nax::screens::Picture& picture, int chars) {
    return {.name = name, .picture = picture, .chars = chars};
  }
};

// The captions and fields of `items` left to right on the head's current
// line; layLines puts each line of a table under the last one first.
void layItems(nax::screens::FieldLines& head, std::initializer_list<HeadItem> items);
void layLines(nax::screens::FieldLines& head, std::initializer_list<std::initializer_list<HeadItem>> lines);

}  // namespace nax::documents::screens
