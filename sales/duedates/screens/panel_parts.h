// What the sales due-date panels add to the instalment panels of both sides
// (documents/screens/instalment_panels.h): the frame over a list of VENCIM
// rows, and the reference of an instalment for the debug action.
#pragma once

#include <functional>
#include <string>

#include "documents/screens/instalment_panels.h"
#include "sales/duedates/due_dates.h"

namespace nax::sales::duedates::screens {

using namespace nax::screens;
using documents::screens::amountPicture;
using documents::screens::InstalmentChangeForm;
using documents::screens::InstalmentFrame;
using documents::screens::setUpPanel;
using documents::screens::ShownValue;

// The frame of the sales panels, over a list of VENCIM rows.
class DueDateFrame : public InstalmentFrame {
 protected:
  using InstalmentFrame::InstalmentFrame;

  // Shows list_: a grid row of `cells` for each of its rows, and its totals.
  void showList(const std::function<Grid::Row(const DueDateRow&)>& cells);
  // The row of list_ that the current grid row shows; none without one.
  const DueDateRow* current() const;
  // The status line's text for a row.
  virtual std::string rowStatus(const DueDateRow& row) const = 0;
  std::string statusAt(int place) const override { return rowStatus(list_.rows.at(static_cast<size_t>(place))); }

  DueDateList list_;
};

// The reference of an instalment ("2/6") followed by its number
// right-aligned in three places ("2/6  2"), for the debug action.
std::string instalmentReferenceText(const InstalmentKey& key, int profile);

}  // namespace nax::sales::duedates::screens
