// "Cuadro de Talles": a quantity for each size and colour of the line's
// master product, beside what the document already holds of it; each
// quantity above 0 becomes a new line of that variant at the line's price
// and VAT code, in the line's depot.
#include "platform/core/session.h"
#include "platform/screens/grid.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/invoicepanel/screens/transaction_parts.h"
#include "purchases/viewer/variant_grid.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using namespace nax::screens;

// Row r of the grid and products_[r] stand for the same variant: onStart() fills both in one pass
// and store() pairs them again by index. Sorting, inserting or dropping rows in only one of them
// would save quantities under the wrong product.
class WcuadroForm : public Panel {
 public:
  // The values are column indexes, so they follow the order of the addColumn() calls and of the
  // cells pushed in onStart().
  enum Column { kWanted, kHeld, kProduct, kDescription, kSize, kColour };

  WcuadroForm(const Decimal& master, const Decimal& price, const InvoiceKey& key, int line, int vatCode,
              int& lastLine)
      : Panel("wcuadro", "Cuadro de Talles"), master_(master), price_(price), key_(key), line_(line),
        vatCode_(vatCode), lastLine_(lastLine) {
    keyRows(*this, key, line);
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("variants"));
    grid_->addColumn(" Cantidad ", Picture::decimal(3, false), 11);
    grid_->addColumn(" En el Comprobante ", Picture::decimal(3, false), 11);
    grid_->addColumn(" Producto ", Picture::integer(false), 15);
    grid_->addColumn(" Descripción ", Picture::text(40, true), 40);
    grid_->addColumn(" Talle ", Picture::text(4), 4);
    grid_->addColumn(" Color ", Picture::text(10), 10);
    // Only the quantity wanted is read back; the codes come from the list.
    grid_->setEditable(true);
    // The same column bounds the bonus quantity in WbonificarForm.
    grid_->setColumnLimit(kWanted, columnLimit("CDOCUL", "CDocuCanti"));
    bodyLayout()->addWidget(grid_, 1);
    setMainGrid(grid_);
    addButton("Grabar", "Grabar las Cantidades", [this] { store(); });
  }

 protected:
  void onStart() override {
    Decimal total = 0;
    std::vector<Grid::Row> rows;
    viewer::loadVariants(master_, {key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed}, total,
                         [&](const viewer::VariantRow& v) {
                           products_.push_back(v.Cod_prod);
                           rows.push_back({Decimal(0), v.cant, v.Cod_prod, v.Des_prod, v.TalleCod, v.ColrAbrv});
                           return true;
                         });
    grid_->setRows(std::move(rows));
    grid_->setFocus();
  }

 private:
  // Passes on each row with its quantity, zeros included. With 3 typed for the first variant and
  // nothing for the second, wanted holds 3 and 0, and choosing the rows that become lines is left
  // to saveVariantLines().
  void store() {
    std::vector<VariantQuantity> wanted;
    for (int r = 0; r < grid_->rowCount() && r < static_cast<int>(products_.size()); ++r)
      wanted.push_back({products_[static_cast<size_t>(r)], cellDecimal(grid_->cell(r, kWanted))});
    // The depot is not handed to the form; it is read from the line the grid was opened on, at the
    // moment of saving.
    LineEntry of;
    readLineEntry(key_, line_, of);
    const std::string refusal = saveVariantLines(key_, wanted, price_, vatCode_, of.Cod_deposi, lastLine_);
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      // A refusal about the quantities leaves the form open with what was typed, so it can be
      // corrected; one that closes the transaction falls through to closeForm().
      if (!closesTransaction(refusal)) return;
    }
    closeForm(1);
  }

  Decimal master_, price_;
  InvoiceKey key_;
  int line_, vatCode_;
  // Refers to the caller's variable, which must outlive the form; saveVariantLines() receives it
  // directly.
  int& lastLine_;
  std::vector<Decimal> products_;
  Grid* grid_;
};

// Asks for one quantity and adds it as a bonus to the line given.
class WbonificarForm : public Transaction {
 public:
  WbonificarForm(const InvoiceKey& key, int line)
      : Transaction("wbonificar", "Cantidades Bonificadas"), key_(key), line_(line) {
    FieldRows rows = keyRows(*this, key, line);
    rows.add("Cantidad Bonificada", {quantity_ = decimalEntry(body(), "quantity", 3, "Cantidad Bonificada")});
    quantity_->setLimit(columnLimit("CDOCUL", "CDocuCanti"));
  }

 protected:
  void onStart() override { quantity_->setFocus(); }
  void confirm() override {
    auto quantity = quantity_->value();
    // An empty entry is tested before it is dereferenced. Empty, 0 and -1 are refused here with
    // the form left open, while 0.001, the smallest step of three decimals, passes.
    if (!quantity || !(*quantity > Decimal(0))) {
      messages().exclaim("La cantidad debe ser mayor que cero");
      return;
    }
    int added = 0;
    const std::string refusal = saveBonusLine(key_, line_, *quantity, added);
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      // A missing line closes the form too, since no other quantity could succeed;
      // closesTransaction() covers only refusals about the document.
      if (!closesTransaction(refusal) && refusal != kNoLineText) return;
    }
    closeForm(1);
  }

 private:
  InvoiceKey key_;
  int line_;
  DecimalField* quantity_;
};

}  // namespace

// The unnamed second Decimal is accepted but not used.
void wcuadro(Decimal& master, Decimal&, Decimal& price, std::string& type, int& number, int& supplier, int& line,
             int& vatCode, int& lastLine) {
  runForm<WcuadroForm>(master, price, InvoiceKey{type, number, supplier}, line, vatCode, lastLine);
}

void wbonificar(std::string& type, int& number, int& supplier, int& line) {
  runForm<WbonificarForm>(InvoiceKey{type, number, supplier}, line);
}

}  // namespace nax::purchases::invoicepanel::screens
