// WVerCBarra and WVerPLU: the read-only lists of a product's barcodes and
// lot codes (LOTES) and of its codes on the scales (BLZPRD), on one frame:
// the company name, the product code, one grid of at most 10000 rows.
#include <QLabel>
#include <utility>
#include <vector>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "products/viewer/screens/panel_start.h"
#include "products/viewer/screens/viewer_screens.h"

namespace nax::products::viewer::screens {
namespace {

using nax::screens::Grid;
using nax::screens::Picture;

// Describes one list completely, so that a single form serves both screens. It is a different type
// from the CodeList of product_sheet.h, which pairs codes with texts.
struct CodeList {
  const char* panel;
  const char* title;
  int helpTopic;
  const char* statementId;
  const char* sql;  // one parameter, the product; the grid's columns from column 1 on
  // One entry for each visible column, in the order of the SELECT after Cod_prod; the picture
  // formats the column and also decides how its value is read.
  std::vector<std::pair<const char*, Picture>> columns;
};

// The constructor builds an empty grid from the list's columns, and onStart fills it through
// refresh, so the first fill and any later one run the same code.
class CodeListForm : public nax::screens::Panel {
 public:
  CodeListForm(const CodeList& list, const Decimal& product)
      : Panel(list.panel, list.title), list_(list), product_(product), head_(bodyLayout(), this) {
    setHelpTopic(list.helpTopic);
    resize(480, 420);
    head_.line();
    head_.field("Cod_prod", Picture::mask("999999999 999 999"), 17)->setValue(product);
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("grid"));
    for (const auto& [caption, picture] : list.columns) grid_->addColumn(caption, picture);
    bodyLayout()->addWidget(grid_, 1);
  }

 protected:
  void onStart() override {
    startViewerPanel(*this);
    refresh();
    grid_->setFocus();
  }
  void refresh() override {
    auto& q = db::Default().stmt(list_.statementId, list_.sql);
    // Cleared before the query runs, so a failed read leaves an empty grid and not the rows of the
    // previous one.
    grid_->clear();
    if (q.exec(product_) == db::kOk) {
      grid_->load(q, [this](db::Statement& st) {
        Grid::Row row;
        for (size_t c = 0; c < list_.columns.size(); ++c) {
          // Column 0 is the product's own code, selected but not shown: with scaleList, entry 0
          // reads column 1 (BalaCod) and entry 1 reads column 2 (BalaProd).
          const int col = static_cast<int>(c) + 1;
          // The barcode list's text picture takes the string branch, which keeps any leading zeros
          // of a code.
          if (list_.columns[c].second.numeric())
            row.emplace_back(st.i(col));
          else
            row.emplace_back(st.s(col));
        }
        return row;
      });
    }
    q.close();
    // Called after the load and with either answer, so it is also told when there are rows.
    nax::screens::showEmptyListNote(grid_->rowCount() == 0);
  }

 private:
  // A reference, so the list must outlive the form; barcodeList and scaleList return function
  // statics, which do.
  const CodeList& list_;
  // A copy, so refresh keeps asking for the same product whatever becomes of the caller's
  // variable.
  Decimal product_;
  nax::screens::FieldLines head_;
  Grid* grid_ = nullptr;
};

const CodeList& barcodeList() {
  static const CodeList l{"WVerCBarra",
                          "Ver Codigos de Barra del Producto",
                          263875,
                          "WVerCBarra:1",
                          "SELECT Cod_prod, LoteCod FROM LOTES WHERE Cod_prod = ? ORDER BY Cod_prod",
                          {{" Codigo ", Picture::text(15)}}};
  return l;
}

const CodeList& scaleList() {
  static const CodeList l{"WVerPLU",
                          "Ver PLU (Códigos de las Balanzas)",
                          263988,
                          "WVerPLU:1",
                          "SELECT Cod_prod, BalaCod, BalaProd FROM BLZPRD WHERE Cod_prod = ? ORDER BY Cod_prod",
                          {{" Código de Balanza ", Picture::integer(false, 4)}, {" PLU ", Picture::integer(false, 8)}}};
  return l;
}

}  // namespace

void WVerCBarra(Decimal& product) { nax::screens::runForm<CodeListForm>(barcodeList(), product); }

void WVerPLU(Decimal& product) { nax::screens::runForm<CodeListForm>(scaleList(), product); }

}  // namespace nax::products::viewer::screens
