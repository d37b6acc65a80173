// "Detalles de Línea": the free texts of one purchase line. A new text
// takes the document's next text number under the header's lock; the
// header's two counters go back to the panel.
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/grid.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/invoicepanel/screens/transaction_parts.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using namespace nax::screens;

// Adds, replaces and deletes texts directly, one call per action, and reads the list again
// afterwards. The form stays open between actions, so several texts can be entered in a row.
class TclintxForm : public Transaction {
 public:
  TclintxForm(const InvoiceKey& key, int line, int& lastLine, int& lastText, int limit)
      : Transaction("tclintx", "Detalles de Línea"), key_(key), line_(line), lastLine_(lastLine),
        lastText_(lastText), limit_(limit) {
    FieldRows rows = keyRows(*this, key, line);
    text_ = new TextField(kTextWidth, false, body());
    text_->setObjectName(QStringLiteral("CLinTexto"));
    rows.add("Texto", {text_});
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("texts"));
    grid_->addColumn(" Nro. ", Picture::integer(false), 3);
    grid_->addColumn(" Texto ", Picture::text(kTextWidth), kTextWidth);
    bodyLayout()->addWidget(grid_, 1);
    setMainGrid(grid_);
    button(Button::Confirm)->setToolTip(QStringLiteral("Agregar el Texto"));
    addButton("Modificar", "Reemplazar el Texto de la Fila", [this] { change(); });
    addButton("Eliminar", "Eliminar el Texto de la Fila", [this] { remove(); });
  }

 protected:
  void onStart() override {
    load();
    text_->setFocus();
  }
  void refresh() override { load(); }
  // Confirmar adds the text typed.
  void confirm() override {
    // Nothing typed means nothing to add: the form stays open without a message.
    if (text_->value().empty()) return;
    const std::string refusal = addLineText(key_, line_, text_->value(), limit_, lastLine_, lastText_);
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      // A refusal that does not end the transaction leaves the typed text in the field, ready to
      // be corrected.
      if (closesTransaction(refusal)) closeForm();
      return;
    }
    // Cleared only once stored. Together with the empty test above, this keeps a second Confirmar
    // from adding the same text twice.
    text_->setValue("");
    load();
  }

 private:
  void load() {
    std::vector<Grid::Row> rows;
    for (const LineText& t : readLineTexts(key_, line_)) rows.push_back({t.CLinTNro, t.CLinTexto});
    grid_->setRows(std::move(rows));
  }
  // Gives the text's number from the first column, not its row: a selected row showing number 7
  // gives 7 wherever it stands. Without a selection it gives 0, which change() and remove() take
  // as nothing to do.
  int currentText() const {
    const int r = grid_->currentRow();
    return r < 0 ? 0 : cellInt(grid_->cell(r, 0));
  }
  void change() {
    // The replacement is whatever the text field holds. Selecting a row does not copy its text
    // there, so the new text is typed in full.
    if (const int t = currentText(); t > 0) say(changeLineText(key_, line_, t, text_->value()));
  }
  void remove() {
    if (const int t = currentText(); t > 0) say(deleteLineText(key_, line_, t));
  }
  // Common ending of change() and remove(). closesTransaction() is asked even about an empty
  // refusal and must answer no to it, or a success would close the form. After a refusal that
  // keeps the form open, the list is read again too.
  void say(const std::string& refusal) {
    if (!refusal.empty()) messages().exclaim(refusal);
    if (closesTransaction(refusal)) return closeForm();
    load();
  }

  InvoiceKey key_;
  int line_;
  // This counter and the next are the caller's own variables: what addLineText() leaves in them is
  // what the panel sees when the form closes.
  int& lastLine_;
  int& lastText_;
  int limit_;
  TextField* text_;
  Grid* grid_;
};

}  // namespace

void tclintx(std::string& type, int& number, int& supplier, int& line, int& lastLine, int& lastText, int limit) {
  runForm<TclintxForm>(InvoiceKey{type, number, supplier}, line, lastLine, lastText, limit);
}

}  // namespace nax::purchases::invoicepanel::screens
