// wcseldacr: the supplier's confirmed delivery notes to add to an
// assembly, newest first; Enter or a double click picks one.
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/screens/assembly_screens.h"

namespace nax::purchases::assembly::screens {
namespace {

using namespace nax::screens;

// Lists the notes in a grid and writes the picked row's number straight into the caller's variable
// through a reference. wcseldacr sets that variable to 0 before the form runs, so leaving without
// a pick answers 0. The query runs in refresh, which onStart calls, and pick takes the number from
// the grid rather than from the query's result.
class DeliveryNoteChooserForm : public Panel {
 public:
  DeliveryNoteChooserForm(const std::string& type, int& chosen, Date& from, int& supplier)
      : Panel("wcseldacr", "Remitos del Proveedor"), type_(type), chosen_(chosen), from_(from), supplier_(supplier) {
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("remitos"));
    bodyLayout()->addWidget(grid_);
    grid_->addColumn(" Número ", Picture::mask("9999999"));
    grid_->addColumn(" Fecha ", Picture::date());
    grid_->addColumn(" Total ", Picture::money());
    grid_->onActivated([this](int row) { pick(row); });
    setButtonTips(*this);
  }

 protected:
  void onStart() override { refresh(); }
  void onShown() override { grid_->setFocus(); }
  void refresh() override {
    std::vector<Grid::Row> rows;
    // The cells follow the order of the addColumn calls; the number must stay in column 0, where
    // pick reads it.
    for (const auto& n : confirmedDeliveryNotes(type_, supplier_, from_)) rows.push_back({n.number, n.date, n.total});
    grid_->setRows(std::move(rows));
    showEmptyListNote(grid_->rowCount() == 0);
  }

 private:
  void pick(int row) {
    // A negative row leaves chosen_ untouched and the panel open.
    if (row < 0) return;
    chosen_ = cellInt(grid_->cell(row, 0));
    closeForm(1);
  }

  std::string type_;
  int& chosen_;
  Date& from_;
  int& supplier_;
  Grid* grid_ = nullptr;
};

}  // namespace

void wcseldacr(const std::string& type, int& chosen, Date& from, int& supplier, const std::string&) {
  chosen = 0;
  runForm<DeliveryNoteChooserForm>(type, chosen, from, supplier);
}

}  // namespace nax::purchases::assembly::screens
