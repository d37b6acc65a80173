#include "sales/sideviews/screens/ticket_papers_screen.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/list_note.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/sideviews/ticket.h"

namespace nax::sales::sideviews::screens {
namespace {

using nax::screens::Picture;

constexpr const char* kDeniedText = "Eliminación Denegada";

}  // namespace

void WVerKPago(std::string& ticketType, int& ticketNumber) {
  nax::screens::runForm<WVerKPagoForm>(ticketType, ticketNumber);
}

WVerKPagoForm::WVerKPagoForm(std::string& ticketType, int& ticketNumber)
    : PaperListForm("WVerKPago", "Ver Papeles de Ticket"), ticketType_(ticketType), ticketNumber_(ticketNumber) {
  setHelpTopic(263948);
  resize(1000, 560);

  // The station's context: who works where; the date is set at each load.
  addHead("Documentos de Pago del Ticket");
  head_.field("kventip", Picture::text(7), 7);
  head_.set("kventip", ticketType_);
  head_.field("kvennro", Picture::integer(false), 7);
  head_.set("kvennro", ticketNumber_);

  auto* filters = new QHBoxLayout;
  bodyLayout()->addLayout(filters);
  addTypeFilter(filters);
  filters->addStretch(1);

  addGrid("papers", {{" Op. ", Picture::text(1, true), 3},
                     {" Tipo ", Picture::text(7, true), 7},
                     {" Número ", Picture::text(14), 14},
                     {" Emisor ", Picture::integer(false), 6},
                     {" Moneda ", Picture::integer(false), 2},
                     {" Importe ", Picture::decimal(2, false), 12},
                     {" Vence ", Picture::date(), 10}});
  grid_->onEnter([this](int column) {
    if (column == kOp) enterAction();
  });
  // A changed filter loads as the cursor leaves the field.
  connect(type_, &QLineEdit::editingFinished, this, [this] {
    if (type_->value() != filter_) load();
  });

  // The application's folder, at the foot: bound to a value this screen
  // never fills, so it stays blank (the working folder's absolute path
  // told the person nothing about the ticket, and showed where the
  // installation lives).
  auto* folder = nax::screens::valueField(this, "AppDir", Picture::text(100));
  folder->setToolTip(QStringLiteral("Directorio de la Aplicación"));
  bodyLayout()->addWidget(folder);

  button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  // Agregar (F6) and Editar only reload, keeping the row; Imprimir (F3) and
  // Elegir (F4) do nothing. Their buttons stay hidden.
  bindKey(QKeySequence(Qt::Key_F6), [this] { reloadKeepingRow(); });
  bindKey(QKeySequence(Qt::Key_F3), [] {});
  bindKey(QKeySequence(Qt::Key_F4), [] {});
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

void WVerKPagoForm::eliminar() {
  messages().exclaim(kDeniedText);
  load();
}

}  // namespace nax::sales::sideviews::screens
