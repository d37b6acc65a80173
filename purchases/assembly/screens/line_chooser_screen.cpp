// WArmaFCRE: a thin panel over the chooser's rows. The grid holds the rows
// with their load place in a hidden column, so a sorted grid still hands
// each row back to the list row it came from.

#include <QHeaderView>
#include <QLabel>

#include "common/small_lookups.h"
#include "documents/screens/view_head.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/line_chooser.h"
#include "purchases/assembly/screens/assembly_screens.h"

namespace nax::purchases::assembly::screens {
namespace {

using namespace nax::screens;

// The values are grid column positions, so they must follow the order of the addColumn calls and
// of the cells given to addRow; move a column in all three places together.
enum Column { kProduct, kDescription, kPending, kQuantity, kPrice, kLoadPlace };

// Works directly on the caller's variables through references. list_ holds the rows of the notes
// loaded so far, shown_ is the copy the grid displays, and quantities go from grid to shown_ to
// list_ only when the invoice is generated.
class LineChooserForm : public Panel {
 public:
  LineChooserForm(std::string& type, int& number, int& supplier, array& list, int& rows, std::string& processed)
      : Panel("WArmaFCRE", "Arma FCRE desde REMI"),
        type_(type), number_(number), supplier_(supplier), list_(list), rows_(rows), processed_(processed),
        head_(bodyLayout(), body()) {
    setHelpTopic(262197);
    documents::screens::layStationContext(*this, head_);
    titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));
    head_.line();
    head_.caption("Arma Factura desde Remito");
    head_.field("CDocuTip", Picture::text(7, true), 7);
    head_.field("CDocuNro", Picture::mask("9999999"), 7);
    head_.caption("Proveedor");
    head_.field("Nom_acreed", Picture::text(30, true), 30);
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("lineas"));
    bodyLayout()->addWidget(grid_);
    grid_->addColumn(" Producto ", Picture::mask("999999999 999 999"));
    grid_->addColumn(" Descripción ", Picture::text(40, true));
    grid_->addColumn(" Remitida ", Picture::decimal(3, false));
    grid_->addColumn(" Facturar ", Picture::decimal(3, false));
    grid_->addColumn(" Precio ", Picture::decimal(4, false));
    grid_->addColumn("", Picture::integer());
    // Hidden but needed: takeTyped and applyPending read it to find the row in shown_ that a grid
    // row came from.
    grid_->setColumnHidden(kLoadPlace, true);
    grid_->setSortAcrossColumns(true);
    grid_->setEditable(true);
    // Only "Facturar" takes input: 7 digits and 3 decimals, no sign, and
    // never more than the invoice line's quantity holds.
    for (int c : {kProduct, kDescription, kPending, kPrice, kLoadPlace}) grid_->setColumnReadOnly(c);
    grid_->setColumnLimit(kQuantity, columnLimit("CDOCUL", "CDocuCanti", false).upTo(7));
    // Activating a row only moves on in the grid; the invoice is generated by its button.
    grid_->onActivated([this](int) { grid_->next(); });
    auto* folder = caption("", body());
    folder->setObjectName(QStringLiteral("directorio"));
    folder->setToolTip(QStringLiteral("Directorio de la Aplicación"));
    // Bound to an application-folder value this screen never fills: it
    // stays blank (it once showed the working folder's absolute path, a
    // text that told the person nothing about the invoice).
    bodyLayout()->addWidget(folder);
    addButton("Cargar otro Remito", "Cargar otro Remito ->F6", [this] { addNote(); });
    addButton("Aplicar", "Aplicar Cantidad a Pedida", [this] { applyPending(); });
    addButton("Generar", "Generar la Factura", [this] { generate(); });
    bindKey(Qt::Key_F6, [this] { addNote(); });
    setButtonTips(*this, TipSpelling::Accented);
  }

 protected:
  // The answer is "N" from the start, so leaving with Esc needs no code of its own; only generate
  // turns it into "S".
  void onStart() override {
    processed_ = "N";
    head_.set("CDocuTip", type_);
    head_.set("CDocuNro", number_);
    refresh();
  }
  // Rebuilds the grid from list_. Quantities typed since the last load are lost, because they
  // reach list_ only in generate.
  void refresh() override {
    grid_->clear();
    head_.set("Fecha", Clock::today().dmy2());
    auto& q = db::Default().stmt("W00532", "SELECT Nro_acreed, Nom_acreed FROM ACREED WHERE Nro_acreed = ? "
                                           "ORDER BY Nro_acreed");
    bool limited = false;
    // Emptied before the lookup, so an unknown supplier leaves no earlier rows behind for handBack
    // to return.
    shown_.clear();
    if (q.exec(supplier_) == db::kOk) {
      head_.set("Nom_acreed", q.s(1));
      shown_ = chooserRows(list_, rows_, limited);
      grid_->beginLoad();
      // The load place is the row's index in shown_, so shown_ must keep its order and size until
      // the next refresh.
      long long place = 0;
      for (const auto& r : shown_)
        grid_->addRow({r.product, r.description, r.pending, r.quantity, r.price, place++});
      // The grid does not keep this extra row: its count stays at kChooserRowLimit, and takeTyped
      // never meets a row without a load place.
      if (limited) grid_->addRow({});  // the grid's own limit message, once
      grid_->endLoad();
    }
    grid_->first();
    showEmptyListNote(grid_->rowCount() == 0);
  }
  void onShown() override { grid_->setFocus(); }

 private:
  // The typed quantities, back into the rows in load order.
  void takeTyped() {
    // Sorting moves grid rows but not shown_. With ZAPATOS, ARROZ, MANTECA loaded and sorted by
    // description, ARROZ is grid row 0 but carries place 1, so its 2.5 goes to shown_[1].
    for (int r = 0; r < grid_->rowCount(); ++r)
      shown_.at(static_cast<size_t>(cellInt(grid_->cell(r, kLoadPlace)))).quantity =
          cellDecimal(grid_->cell(r, kQuantity));
  }
  void addNote() {
    Date from = chooserFromDate(Clock::today());
    int chosen = 0;
    wcseldacr("REMI", chosen, from, supplier_, "");
    // No note was picked; returning before the refresh keeps what was typed.
    if (chosen == 0) return;
    // Appends the note's lines to list_ and raises rows_; a note already listed is refused and
    // adds nothing.
    parmafcre2("REMI", chosen, supplier_, list_, rows_);
    refresh();
  }
  void applyPending() {
    const int at = grid_->currentRow();
    // The loop below tests shown_, not the grid. Without this step a typed 2.5 would still count
    // as 0 and be overwritten with the pending quantity.
    takeTyped();
    for (int r = 0; r < grid_->rowCount(); ++r) {
      const auto& row = shown_.at(static_cast<size_t>(cellInt(grid_->cell(r, kLoadPlace))));
      // Pending 4 with quantity 0 becomes 4, a typed 2.5 stays, and pending 0 stays 0. Only the
      // grid changes here; generate reads it again.
      if (row.quantity.isZero() && row.pending > Decimal(0)) grid_->setCell(r, kQuantity, row.pending);
    }
    grid_->setCurrentRow(at);
  }
  void generate() {
    if (grid_->rowCount() > 0) takeTyped();
    // With an unknown supplier shown_ is empty, so rows_ comes back as 0 although the answer is
    // still "S".
    handBack(shown_, list_, rows_);
    processed_ = "S";
    closeForm(1);
  }

  std::string& type_;
  int& number_;
  int& supplier_;
  array& list_;
  int& rows_;
  std::string& processed_;
  FieldLines head_;
  Grid* grid_ = nullptr;
  // In load order, whatever the grid's sort.
  std::vector<ChooserRow> shown_;
};

}  // namespace

// The result comes back in the arguments: processed tells whether the invoice was asked for, list
// and rows carry the quantities.
void WArmaFCRE(std::string& type, int& number, int& supplier, array& list, int& rows, std::string& processed) {
  runForm<LineChooserForm>(type, number, supplier, list, rows, processed);
}

}  // namespace nax::purchases::assembly::screens
