// What the two due-date panels share: the grid of instalment rows, the
// header and totals fields, the tooltips of the shared layout, the status
// line of the current row, and the entries into other subsystems' screens.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QGridLayout;

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "sales/duedates/due_dates.h"

namespace nax::duedates::screens {

using namespace nax::screens;

// The tooltips of the shared buttons and the company name in the title.
void setUpPanel(Form& form);

// The amounts as the panels show them: "999999999.99".
Picture amountPicture();

// The frame of both panels: the grid of a list's instalment rows, with the
// hidden last column that keeps each row's place in the list read (a sort
// by a heading leaves it with its record), the totals of the rows shown,
// and the status line of the current row, cleared when the panel closes.
// Enter, over a row or over an empty grid, Confirmar and a double click run
// enter().
class DueDateFrame : public Panel {
 protected:
  DueDateFrame(const char* objectName, const char* title);
  ~DueDateFrame() override;

  // The document's head above the grid: "Comprobante" with the type and
  // number (and the issue date, `withIssueDate`), "Cliente" with the
  // account and its name.
  void addHead(bool withIssueDate);
  // The grid with these columns, then the hidden one, added to the body.
  void addGrid(const std::vector<Grid::Column>& columns);
  // The totals under the grid, the three amounts captioned as given on the
  // line "Totales"; answers the layout, for lines of the panel's own below.
  QGridLayout* addTotals(const char* amount, const char* paid, const char* ordered);
  // Shows list_: a grid row of `cells` for each of its rows (the hidden
  // place follows), the totals, the message of a list cut at the limit,
  // the status line.
  void showList(const std::function<Grid::Row(const DueDateRow&)>& cells);

  // The row of list_ that the current grid row shows; none without one.
  const DueDateRow* current() const;
  // Reads list_ and the head again and shows them (F5, Renovar).
  virtual void load() = 0;
  // Enter and Confirmar.
  virtual void enter() = 0;
  void refresh() override { load(); }
  void confirm() override { enter(); }
  // The status line's text for a row.
  virtual std::string rowStatus(const DueDateRow& row) const = 0;

  DueDateList list_;
  Grid* grid_ = nullptr;
  ValueField *type_ = nullptr, *number_ = nullptr, *issued_ = nullptr, *account_ = nullptr, *name_ = nullptr;

 private:
  void showCurrent();

  int place_ = 0;  // the hidden column
  ValueField *totalAmount_ = nullptr, *totalPaid_ = nullptr, *totalOrdered_ = nullptr;
};

// The payment documents tied to a voucher (type, number right-aligned in 14
// characters, account).
void openPaymentDocuments(const std::string& voucherType, std::string& voucherNumber, int account);

// The reference of an instalment ("2/6") followed by its number
// right-aligned in three places ("2/6  2"), for the debug action.
std::string instalmentReferenceText(const InstalmentKey& key, int profile);

}  // namespace nax::duedates::screens
