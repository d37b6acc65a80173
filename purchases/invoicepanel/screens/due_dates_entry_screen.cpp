// "Vencimientos de la Factura": the due dates an unconfirmed invoice is
// confirmed with, its own or one of the total, editable; refused until
// they add up to the total, then written in one transaction and handed to
// the confirm-and-print driver with the control code. Esc confirms
// nothing.
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/grid.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/invoicepanel/invoice_due_dates.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/invoicepanel/screens/transaction_parts.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using namespace nax::screens;

// Holds the invoice by reference and keeps the proposed plan for as long as it is open. The rows
// in the grid are the working copy: nothing is written until confirm() passes them to
// storeDueDates.
class TvrkcvenciForm : public Transaction {
 public:
  TvrkcvenciForm(InvoiceKey& key, int& controlCode)
      : Transaction("tvrkcvenci", "Vencimientos de la Factura"), key_(key), controlCode_(controlCode) {
    FieldRows rows = keyRows(*this, key, 0);
    // Written as the due dates below are, without thousands separators.
    total_ = valueField(body(), "CDocuTotal", Picture::decimal(2, false), 12);
    sum_ = valueField(body(), "sum", Picture::decimal(2, false), 12);
    rows.add("Total", {total_});
    rows.add("Suma de Vencimientos", {sum_});
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("dueDates"));
    grid_->addColumn(" Vencimiento ", Picture::date(), 10);
    grid_->addColumn(" Importe ", Picture::decimal(2, false), 12);
    grid_->setEditable(true);
    grid_->setColumnLimit(1, columnLimit("CVENCI", "CDocuMonto"));
    bodyLayout()->addWidget(grid_, 1);
    setMainGrid(grid_);
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar la Factura"));
    addButton("Agregar", "Agregar un Vencimiento", [this] { addRow(); });
    addButton("Eliminar", "Eliminar el Vencimiento", [this] { removeRow(); });
  }

 protected:
  void onStart() override {
    // Without a plan there is no total to check against, so the form says so and closes before it
    // fills a field.
    if (!proposeDueDates(key_, plan_)) {
      messages().exclaim(kNoDocumentText);
      closeForm();
      return;
    }
    total_->setValue(plan_.total);
    std::vector<Grid::Row> rows;
    for (const DueDate& d : plan_.rows) rows.push_back({d.CDocuFchVt, d.CDocuMonto});
    grid_->setRows(std::move(rows));
    showSum();
    grid_->setFocus();
  }
  void confirm() override {
    std::vector<DueDate> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
      const Cell& date = grid_->cell(r, 0);
      const Date* d = std::get_if<Date>(&date);
      // A cell that holds no date goes on as an empty Date instead of being dropped, so
      // storeDueDates judges the same rows the user sees.
      rows.push_back({d ? *d : Date(), cellDecimal(grid_->cell(r, 1))});
    }
    // Typing in a cell does not call showSum(), so the sum is brought up to date here, before a
    // refusal can be shown beside it.
    showSum();
    const std::string refusal = storeDueDates(key_, rows);
    // An empty string means stored. A refusal that closesTransaction() accepts ends the form;
    // after another one the rows stay as typed for correction.
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      if (closesTransaction(refusal)) closeForm();
      return;
    }
    int status = -1, code = controlCode_;
    // Must stay after the store: the driver is started for an invoice whose due dates have already
    // been accepted.
    driver::PcPrint(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed, code, status);
    closeForm(1);
  }

 private:
  void showSum() { sum_->setValue(grid_->total(1)); }
  void addRow() {
    std::vector<Grid::Row> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) rows.push_back(grid_->row(r));
    // The new row falls one month after the last one. With no rows, or no date in the last row,
    // its date is left empty for the user to type.
    const Date last = rows.empty() ? Date() : std::get_if<Date>(&rows.back()[0]) ? std::get<Date>(rows.back()[0]) : Date();
    // The amount is what is still lacking: with a total of 1000.00 and rows of 400.00 and 350.00
    // it is 250.00. It turns negative when the rows already exceed the total. The grid is summed
    // before setRows, so the new row does not count itself.
    rows.push_back({last.empty() ? last : last.addMonths(1), plan_.total - grid_->total(1)});
    grid_->setRows(std::move(rows));
    grid_->setCurrentRow(grid_->rowCount() - 1);
    showSum();
  }
  void removeRow() {
    // With no current row there is nothing to remove and the sum is merely shown again.
    if (grid_->currentRow() >= 0) grid_->removeRow(grid_->currentRow());
    showSum();
  }

  // Refers to the local key in tvrkcvenci(), which outlives the form because runForm is called
  // from there.
  InvoiceKey& key_;
  int& controlCode_;
  // Filled once in onStart(); addRow() later takes the total from it, not from the field on
  // screen.
  DueDatePlan plan_;
  ValueField *total_, *sum_;
  Grid* grid_;
};

}  // namespace

void tvrkcvenci(std::string& type, int& number, int& supplier, int& controlCode) {
  InvoiceKey key{type, number, supplier};
  runForm<TvrkcvenciForm>(key, controlCode);
}

}  // namespace nax::purchases::invoicepanel::screens
