#include "paydocs/screens/voucher_papers_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "documents/screens/view_head.h"
#include "kernel/text.h"
#include "paydocs/movement_delete.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"

namespace nax::paydocs::screens {
namespace {

using nax::screens::Picture;
using nax::screens::cellOr;

}  // namespace

void PverDoc2015(const std::string& type, std::string& number, int account) {
  int shown = account;
  if (!findVoucherKey(type, number, account, shown)) return;
  std::string t = type, n = number;
  WVerDoc2(t, n, shown);
}

void WVerDoc2(std::string& voucherType, std::string& voucherNumber, int& voucherAccount) {
  nax::screens::runForm<WVerDoc2Form>(voucherType, voucherNumber, voucherAccount);
}

WVerDoc2Form::WVerDoc2Form(std::string& voucherType, std::string& voucherNumber, int& voucherAccount)
    : Panel("WVerDoc2", "Documentos Asociados"),
      voucherType_(voucherType),
      voucherNumber_(voucherNumber),
      voucherAccount_(voucherAccount) {
  setHelpTopic(263896);
  resize(1100, 560);
  // The panel works with its buttons and keys; it has no menu bar.
  menuBar()->setVisible(false);
  auto* lay = bodyLayout();

  // The station's context: who works where, and today.
  nax::screens::FieldLines head(lay, this);
  documents::screens::layStationContext(*this, head);
  head.set("Fecha", Clock::today().dmy2());

  head.line();
  head.caption("Documentos de Pago del Comprobante");
  head.field("OpFiAsocTi", Picture::text(7, true), 7);
  head.set("OpFiAsocTi", voucherType_);
  // The number as passed, leading blanks and all.
  head.field("OpFiAsocNr", Picture::text(14), 14);
  head.set("OpFiAsocNr", voucherNumber_);
  head.field("OpFiAsocEm", Picture::integer(false), 6);
  head.set("OpFiAsocEm", voucherAccount_);

  auto* filters = new QHBoxLayout;
  lay->addLayout(filters);
  filters->addWidget(nax::screens::caption("Fecha de Librado >=", this));
  date_ = new nax::screens::DateField(this);
  date_->setObjectName(QStringLiteral("FLibr"));
  filters->addWidget(date_);
  filters->addWidget(nax::screens::caption("Tipo ::", this));
  type_ = new nax::screens::TextField(7, true, this);
  type_->setObjectName(QStringLiteral("Tipo"));
  filters->addWidget(type_);
  filters->addStretch(1);
  connect(date_, &QLineEdit::editingFinished, this, [this] { filterLeft(); });
  connect(type_, &QLineEdit::editingFinished, this, [this] { filterLeft(); });

  grid_ = new nax::screens::OptionGrid(this);
  grid_->setObjectName(QStringLiteral("movements"));
  grid_->addColumn("Op.", Picture::text(1, true), 3);
  grid_->addColumn("Tipo", Picture::text(7, true), 7);
  grid_->addColumn("Número", Picture::text(14), 14);
  grid_->addColumn("Emisor", Picture::integer(false), 6);
  grid_->addColumn("Moneda", Picture::text(5), 5);
  grid_->addColumn("Importe", Picture::decimal(2, false), 12);
  grid_->addColumn("Librado", Picture::date(), 10);
  grid_->addColumn("Vence", Picture::date(), 10);
  grid_->addColumn("Stat", Picture::integer(false), 2);
  grid_->addColumn("Mov", Picture::integer(false), 3);
  grid_->setColumnHidden(kMovement, true);
  lay->addWidget(grid_, 1);
  setMainGrid(grid_);
  grid_->onEnter([this](int) { enterAction(); });
  grid_->onDoubleClick([this] { enterAction(); });
  setTabOrder(date_, type_);
  setTabOrder(type_, grid_);

  button(Button::Confirm)->setVisible(true);
  nax::screens::setButtonTips(*this);
  addButton("Eliminar", "Elimina Información", [this] { eliminar(); });
  addButton("Visualizar", "1=Ver Documento", [this] { visualizar(); });
  bindKey(QKeySequence(Qt::Key_F6), [this] {
    const int row = grid_->currentRow();
    load();
    grid_->setCurrentRow(row);
  });
}

void WVerDoc2Form::onStart() {
  load();
  grid_->setFocus();
}

VoucherFilter WVerDoc2Form::typedFilter() const {
  VoucherFilter now;
  now.fromDate = date_->value().value_or(Date());
  now.type = type_->value();
  return now;
}

void WVerDoc2Form::filterLeft() {
  const VoucherFilter now = typedFilter();
  if (now.fromDate == filter_.fromDate && now.type == filter_.type) return;
  load();
}

void WVerDoc2Form::load() {
  // Every load takes the filters as they stand, also when Renovar or F5
  // comes while a filter is still being typed.
  filter_ = typedFilter();
  const VoucherKey voucher{voucherType_, voucherNumber_, voucherAccount_};
  grid_->beginLoad();
  loadVoucherMovements(voucher, filter_, [this](const VoucherMovement& m) {
    return grid_->addRow({std::string(), m.paperType, m.paperNumber, m.issuer, m.symbol,
                          m.amount, m.drawn, m.due, m.status,
                          m.movement});
  });
  grid_->endLoad();
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

PaperKey WVerDoc2Form::paperOf(int row) const {
  PaperKey k;
  if (row < 0) return k;
  k.type = common::fixedWidth(cellOr<std::string>(grid_->cell(row, kType), ""), kTypeWidth);
  k.number = cellOr<std::string>(grid_->cell(row, kNumber), "");
  k.issuer = nax::screens::cellInt(grid_->cell(row, kIssuer));
  return k;
}

void WVerDoc2Form::enterAction() {
  const int remembered = grid_->currentRow();
  grid_->walkRows([this](int r) {
    const std::string op = grid_->option(r);
    if (op == "1") {
      PaperKey k = paperOf(r);
      WVerDocu(k.type, k.number, k.issuer);
    } else if (!op.empty()) {
      messages().exclaim(nax::screens::kUnknownOptionText);
    }
  });
  grid_->setCurrentRow(remembered);
  load();
}

void WVerDoc2Form::visualizar() {
  PaperKey k = paperOf(grid_->currentRow());
  WVerDocu(k.type, k.number, k.issuer);
  load();
}

void WVerDoc2Form::eliminar() {
  const int row = grid_->currentRow();
  std::string answer = "Eliminación Denegada";
  if (row >= 0 && cellOr<long long>(grid_->cell(row, kStatus), 0) == kDeletable) {
    PaperKey k = paperOf(row);
    const int movement = nax::screens::cellInt(grid_->cell(row, kMovement));
    const std::string what = std::string(rtrimBlanks(k.type)) + " " + std::string(rtrimBlanks(k.number));
    if (!messages().ask("Documentos Asociados",
                        "¿Elimina el movimiento " + std::to_string(movement) + " de " + what + "?"))
      return;
    int ok = 0;
    PDelMovA(k.type, k.number, k.issuer, movement, ok);
    if (ok == 1) answer = "Eliminación Realizada";
  }
  messages().exclaim(answer);
  load();
}

}  // namespace nax::paydocs::screens
