// What the instalment panels of the sales and the purchase side share: the
// frame of the lists of instalment rows (the grid, the head and totals
// fields, the status line of the current row), the tooltips and title of
// their layout, and the dialog that moves or splits one instalment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "documents/instalment_change.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"

class QGridLayout;

namespace nax::documents::screens {

using namespace nax::screens;

// The tooltips of the shared buttons and the company name in the title.
void setUpPanel(Form& form);

// The amounts as the panels show them: "999999999.99".
Picture amountPicture();

// The frame of the due-date panels of either side, whatever rows they
// list: the grid with the hidden last column that keeps each row's place
// in the panel's list (a sort by a heading leaves it with its record), the
// head's fields, the totals of the rows shown, and the status line of the
// current row, cleared when the panel closes. Enter, over a row or over an
// empty grid, Confirmar and a double click run enter(), unless the panel
// gives a grid of its own that handles them.
class InstalmentFrame : public Panel {
 protected:
  InstalmentFrame(const char* objectName, const char* title);
  ~InstalmentFrame() override;

  // The document's head above the grid: "Comprobante" with the type's
  // description (`withDescription`), the type and number and the issue
  // date (`withIssueDate`); `party` ("Cliente", "Proveedor") with the
  // account and its name.
  void addHead(bool withIssueDate, const char* party = "Cliente", bool withDescription = false);
  // The grid with these columns, then the hidden one, added to the body;
  // `own` is a grid the panel made (an option grid), which takes Enter and
  // the double click itself.
  void addGrid(const std::vector<Grid::Column>& columns, Grid* own = nullptr);
  // The totals under the grid, the three amounts captioned as given on the
  // line "Totales"; answers the layout, for lines of the panel's own below.
  QGridLayout* addTotals(const char* amount, const char* paid, const char* ordered);
  // The grid and totals of the rows that a paying document wrote or paid,
  // as both sides list them: " VT ", " Fecha ", the type of the row's own
  // document under `typeCaption`, " Nro ", " Monto ", " Pagado " and
  // " Ordenado ".
  void addPaidRows(const char* typeCaption);
  // Shows `rows` (the hidden place follows each), the totals, the message
  // of a list cut at the limit, the status line.
  void showRows(std::vector<Grid::Row> rows, const Decimal& amount, const Decimal& paid, const Decimal& ordered,
                bool limitExceeded);

  // The place in the panel's list of the current grid row; -1 without one.
  int currentPlace() const;
  // Reads the rows and the head again and shows them (F5, Renovar).
  virtual void load() = 0;
  // Enter and Confirmar.
  virtual void enter() = 0;
  void refresh() override { load(); }
  void confirm() override { enter(); }
  // The status line's text for the row at that place.
  virtual std::string statusAt(int place) const = 0;

  Grid* grid_ = nullptr;
  ValueField *description_ = nullptr, *type_ = nullptr, *number_ = nullptr, *issued_ = nullptr,
             *account_ = nullptr, *name_ = nullptr;

 private:
  void showCurrent();

  int place_ = 0;  // the hidden column
  ValueField *totalAmount_ = nullptr, *totalPaid_ = nullptr, *totalOrdered_ = nullptr;
};

// A value the change dialogs show read-only: the value, its picture and
// its width in characters.
struct ShownValue {
  Cell value;
  Picture picture;
  int chars = 0;
};

// The dialog of either side that takes one or two new lines of type, date
// and amount for an instalment, under "Nuevos Vencimientos", tests them
// and hands them to the side's replacement. Each type field shows the
// instalment's type from the start and again whenever it takes the focus.
// Leaving the second amount forward confirms; a failed check keeps the
// dialog open with what was typed; a change handed over closes it
// whatever came of it.
class InstalmentChangeForm : public Dialog {
 public:
  TextField* typeField(int line) const { return types_[line]; }

 protected:
  // `document` on the first line (type, number...), `instalment` on the
  // second (due date, associated document, type), then the amount read;
  // the new amounts hold what `amountLimit` (their column's) allows.
  InstalmentChangeForm(const char* objectName, const char* title, const std::vector<ShownValue>& document,
                       const std::vector<ShownValue>& instalment, const std::string& vencTipo,
                       const FieldLimit& amountLimit);

  // Whether the user may change instalments here; false after telling why.
  virtual bool mayOpen() = 0;
  // The instalment's amount and its document's issue date as they stand.
  virtual void readInstalment(Decimal& amount, Date& issued) = 0;
  // The first check that fails, or "".
  virtual std::string problem(const Decimal& amount, const Date& issued, const NewInstalments& in) = 0;
  // Makes the change: what to tell when it did not go ahead, or "".
  virtual std::string apply(const NewInstalments& in) = 0;

  void onStart() override;
  void refresh() override { read(); }
  void confirm() override;
  // The "Ver" entries have no grid to move here.
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:
  void read();

  std::string vencTipo_;
  Decimal amount_;
  Date issued_;
  ValueField* amountField_ = nullptr;
  TextField* types_[2] = {};
  DateField* dates_[2] = {};
  DecimalField* amounts_[2] = {};
};

}  // namespace nax::documents::screens
