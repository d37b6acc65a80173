// The document views' tests: what a view shows in its named fields,
// checked against a table of field names and texts (a field that differs
// is named), and the option letters a user types on a list's rows.
#pragma once

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/screens/option_grid.h"
#include "platform/screens/panel_notes.h"
#include "platform/screens/testing/gui_test.h"

namespace nax::documents::testing {

using FieldTexts = std::vector<std::pair<const char*, std::string>>;

inline void expectFields(QWidget* view, const FieldTexts& want) {
  for (const auto& [name, text] : want) EXPECT_EQ(nax::screens::fieldText(view, name), text) << name;
}

// From the list's first row down, the letter of each row typed on it, the
// list holding the focus.
inline void markRows(QWidget* view, nax::screens::OptionGrid& grid, const std::vector<const char*>& letters) {
  grid.setFocus();
  for (size_t row = 0; row < letters.size(); ++row) {
    grid.setCurrentRow(static_cast<int>(row));
    nax::screens::testing::typeText(view, QString::fromUtf8(letters[row]));
  }
}

}  // namespace nax::documents::testing
