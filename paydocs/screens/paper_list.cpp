/*
 * Builds the common frame of the payment paper lists and opens papers from their rows; what is
 * listed and how a row is deleted is left to the derived form. That form's constructor calls
 * addHead, addTypeFilter and addGrid, the last after the type filter because it uses type_. The
 * first load waits for onStart, when the derived object is complete. Both ways of opening a paper
 * build its key with paperOf, call WVerDocu and then load again.
 */
#include "paydocs/screens/paper_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "common/fixed_text.h"
#include "documents/screens/view_head.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/screens/panel_notes.h"

namespace nax::paydocs::screens {

using nax::screens::cellOr;

PaperListForm::PaperListForm(const char* objectName, const char* title)
    : Panel(objectName, title), head_(bodyLayout(), this) {
  // The lists work with their buttons and keys; they have no menu bar.
  menuBar()->setVisible(false);
  button(Button::Confirm)->setVisible(true);
  nax::screens::setButtonTips(*this);
  addButton("Eliminar", "Elimina Información", [this] { eliminar(); });
  addButton("Visualizar", "1=Ver Documento", [this] { visualizar(); });
}

void PaperListForm::addHead(const char* caption) {
  documents::screens::layStationContext(*this, head_);
  head_.line();
  // The line is left open after the caption, so the fields the derived form adds next stand beside
  // it.
  head_.caption(caption);
}

void PaperListForm::addTypeFilter(QHBoxLayout* filters) {
  filters->addWidget(nax::screens::caption("Tipo ::", this));
  type_ = new nax::screens::TextField(7, true, this);
  type_->setObjectName(QStringLiteral("Tipo"));
  filters->addWidget(type_);
}

void PaperListForm::addGrid(const char* objectName, const std::vector<nax::screens::Grid::Column>& columns) {
  grid_ = new nax::screens::OptionGrid(this);
  grid_->setObjectName(QString::fromUtf8(objectName));
  for (const nax::screens::Grid::Column& c : columns) grid_->addColumn(c.caption, c.picture, c.width);
  bodyLayout()->addWidget(grid_, 1);
  setMainGrid(grid_);
  grid_->onDoubleClick([this] { enterAction(); });
  // Needs type_ to exist already, hence the order of addTypeFilter and addGrid.
  setTabOrder(type_, grid_);
}

void PaperListForm::onStart() {
  load();
  grid_->setFocus();
}

// With no row the key is seven blanks, an empty number and issuer 0; visualizar passes it on
// without a test of its own.
PaperKey PaperListForm::paperOf(int row) const {
  PaperKey k;
  k.type = std::string(kTypeWidth, ' ');
  if (row < 0) return k;
  // Padding restores the full 7-character code in case the cell's text comes without its trailing
  // blanks.
  k.type = common::fixedWidth(cellOr<std::string>(grid_->cell(row, kType), ""), kTypeWidth);
  k.number = cellOr<std::string>(grid_->cell(row, kNumber), "");
  k.issuer = nax::screens::cellInt(grid_->cell(row, kIssuer));
  return k;
}

void PaperListForm::enterAction() {
  // Taken before the walk, which may move the cursor while papers open and messages show.
  const int remembered = grid_->currentRow();
  grid_->walkRows([this](int r) {
    const std::string op = grid_->option(r);
    if (op == "1") {
      // A local copy, since WVerDocu takes its key by non-const reference and the grid's cells
      // must not depend on it.
      PaperKey k = paperOf(r);
      WVerDocu(k.type, k.number, k.issuer);
    } else if (!op.empty()) {
      messages().exclaim(nax::screens::kUnknownOptionText);
    }
  });
  if (remembered >= 0) grid_->setCurrentRow(remembered);
  load();
}

void PaperListForm::visualizar() {
  PaperKey k = paperOf(grid_->currentRow());
  WVerDocu(k.type, k.number, k.issuer);
  load();
}

}  // namespace nax::paydocs::screens
