/*
 * Turns the rows in list_ into grid rows and maps the current grid row back to its record by
 * place, so list_ must stay as it was when shown.
 */
#include "sales/duedates/screens/panel_parts.h"

#include <cstdio>

#include "retention/instalment_reference.h"

namespace nax::sales::duedates::screens {

void DueDateFrame::showList(const std::function<Grid::Row(const DueDateRow&)>& cells) {
  std::vector<Grid::Row> rows;
  rows.reserve(list_.rows.size());
  for (const DueDateRow& r : list_.rows) rows.push_back(cells(r));
  showRows(std::move(rows), list_.totalAmount, list_.totalPaid, list_.totalOrdered, list_.limitExceeded);
}

// The pointer goes into list_, so copy what is needed before a reload replaces the list.
const DueDateRow* DueDateFrame::current() const {
  int p = currentPlace();
  return p < 0 ? nullptr : &list_.rows.at(static_cast<size_t>(p));
}

std::string instalmentReferenceText(const InstalmentKey& key, int profile) {
  std::string reference;
  retention::PVCuota(key.docuTip, key.docuNro, key.docuAsoTip, key.docuAsoNro, profile, key.vencTipo, key.docuFchVto,
                     reference);
  int number = 0;
  retention::PNrodeCuota(key.docuTip, key.docuNro, key.docuFchVto, key.vencTipo, number);
  // Room for any 32-bit int: "%3d" pads 2 to "  2" but never cuts a longer number.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", number);
  return reference + buf;
}

}  // namespace nax::sales::duedates::screens
