// The document views' tests: what a view shows in its named fields,
// checked against a table of field names and texts; a field that differs
// is named.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/screens/panel_notes.h"

namespace nax::documents::testing {

using FieldTexts = std::vector<std::pair<const char*, std::string>>;

inline void expectFields(QWidget* view, const FieldTexts& want) {
  for (const auto& [name, text] : want) EXPECT_EQ(nax::screens::fieldText(view, name), text) << name;
}

}  // namespace nax::documents::testing
