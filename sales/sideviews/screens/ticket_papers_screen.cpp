#include "sales/sideviews/screens/ticket_papers_screen.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "common/fixed_text.h"
#include "documents/screens/view_head.h"
#include "kernel/text.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/list_note.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/sideviews/ticket.h"
#include "sales/viewer/screens/document_parts.h"

namespace nax::sales::sideviews::screens {
namespace {

using nax::screens::Picture;
using nax::screens::cellOr;

constexpr const char* kDeniedText = "Eliminación Denegada";

}  // namespace

void WVerKPago(std::string& ticketType, int& ticketNumber) {
  nax::screens::runForm<WVerKPagoForm>(ticketType, ticketNumber);
}

WVerKPagoForm::WVerKPagoForm(std::string& ticketType, int& ticketNumber)
    : Panel("WVerKPago", "Ver Papeles de Ticket"),
      ticketType_(ticketType),
      ticketNumber_(ticketNumber),
      head_(bodyLayout(), this) {
  setHelpTopic(263948);
  resize(1000, 560);
  // The panel works with its buttons and keys; it builds no menu.
  menuBar()->setVisible(false);
  auto* lay = bodyLayout();

  // The station's context: who works where; the date is set at each load.
  nax::screens::FieldLines& head = head_;
  documents::screens::layStationContext(*this, head);

  head.line();
  head.caption("Documentos de Pago del Ticket");
  head.field("kventip", Picture::text(7), 7);
  head.set("kventip", ticketType_);
  head.field("kvennro", Picture::integer(false), 7);
  head.set("kvennro", ticketNumber_);

  auto* filters = new QHBoxLayout;
  lay->addLayout(filters);
  filters->addWidget(nax::screens::caption("Tipo ::", this));
  type_ = new nax::screens::TextField(7, true, this);
  type_->setObjectName(QStringLiteral("Tipo"));
  filters->addWidget(type_);
  filters->addStretch(1);

  grid_ = new nax::screens::OptionGrid(this);
  grid_->setObjectName(QStringLiteral("papers"));
  grid_->addColumn(" Op. ", Picture::text(1, true), 3);
  grid_->addColumn(" Tipo ", Picture::text(7, true), 7);
  grid_->addColumn(" Número ", Picture::text(14), 14);
  grid_->addColumn(" Emisor ", Picture::integer(false), 6);
  grid_->addColumn(" Moneda ", Picture::integer(false), 2);
  grid_->addColumn(" Importe ", Picture::decimal(2, false), 12);
  grid_->addColumn(" Vence ", Picture::date(), 10);
  lay->addWidget(grid_, 1);
  setMainGrid(grid_);
  grid_->onEnter([this](int column) {
    if (column == kOp) enterAction();
  });
  grid_->onDoubleClick([this] { enterAction(); });
  setTabOrder(type_, grid_);
  // A changed filter loads as the cursor leaves the field.
  connect(type_, &QLineEdit::editingFinished, this, [this] {
    if (type_->value() != filter_) load();
  });

  // The application's folder, at the foot.
  auto* folder = nax::screens::valueField(this, "AppDir", Picture::text(100));
  folder->setToolTip(QStringLiteral("Directorio de la Aplicación"));
  folder->setValue(QDir::currentPath().toStdString());
  lay->addWidget(folder);

  button(Button::Confirm)->setVisible(true);
  button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  nax::screens::setButtonTips(*this);
  addButton("Eliminar", "Elimina Información", [this] { eliminar(); });
  addButton("Visualizar", "1=Ver Documento", [this] { visualizar(); });
  // Agregar (F6) and Editar only reload, keeping the row; Imprimir (F3) and
  // Elegir (F4) do nothing. Their buttons stay hidden.
  bindKey(QKeySequence(Qt::Key_F6), [this] { reloadKeepingRow(); });
  bindKey(QKeySequence(Qt::Key_F3), [] {});
  bindKey(QKeySequence(Qt::Key_F4), [] {});
}

void WVerKPagoForm::onStart() {
  load();
  grid_->setFocus();
}

void WVerKPagoForm::onShown() { menuBar()->clear(); }

void WVerKPagoForm::help() {
  const bool onType = grid_->hasFocus() && grid_->currentIndex().column() == kType;
  nax::screens::openHelp(panelId(), onType ? 329149 : helpTopic());
}

void WVerKPagoForm::load() {
  filter_ = type_->value();
  head_.set("Fecha", Clock::today().dmy2());
  grid_->beginLoad();
  loadTicketPapers(ticketType_, ticketNumber_, filter_, [this](const TicketPaper& p) {
    return grid_->addRow({std::string(), p.OpFiTipo, p.kOpFiNro, p.kOpFiEmitN, p.kCod_moned, p.kOpFiImpor,
                          p.kOpFiVencF});
  });
  grid_->endLoad();
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

void WVerKPagoForm::reloadKeepingRow() {
  const int row = grid_->currentRow();
  load();
  if (row >= 0 && row < grid_->rowCount()) grid_->setCurrentRow(row);
}

namespace {

struct PaperKey {
  std::string type;
  std::string number;
  int issuer = 0;
};

PaperKey paperOf(const nax::screens::Grid* g, int row) {
  PaperKey k;
  k.type = std::string(7, ' ');
  if (row < 0) return k;
  k.type = common::fixedWidth(cellOr<std::string>(g->cell(row, WVerKPagoForm::kType), ""), 7);
  k.number = cellOr<std::string>(g->cell(row, WVerKPagoForm::kNumber), "");
  k.issuer = nax::screens::cellInt(g->cell(row, WVerKPagoForm::kIssuer));
  return k;
}

}  // namespace

void WVerKPagoForm::enterAction() {
  const int remembered = grid_->currentRow();
  grid_->walkRows([this](int r) {
    const std::string op = grid_->option(r);
    if (op == "1") {
      PaperKey k = paperOf(grid_, r);
      paydocs::screens::WVerDocu(k.type, k.number, k.issuer);
    } else if (!op.empty()) {
      messages().exclaim(viewer::screens::kUnknownOptionText);
    }
  });
  if (remembered >= 0) grid_->setCurrentRow(remembered);
  load();
}

void WVerKPagoForm::visualizar() {
  PaperKey k = paperOf(grid_, grid_->currentRow());
  paydocs::screens::WVerDocu(k.type, k.number, k.issuer);
  load();
}

void WVerKPagoForm::eliminar() {
  messages().exclaim(kDeniedText);
  load();
}

}  // namespace nax::sales::sideviews::screens
