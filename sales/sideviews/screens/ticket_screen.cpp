/*
 * Shows a terminal sale's lines in a grid under a short header, and opens the sale's payment
 * papers from there. One read feeds both parts: load adds a grid row for each line and picks the
 * client, time, session and remarks from the same lines. The ticket's key comes from the caller by
 * reference and is shown even when no line is found.
 */
#include "sales/sideviews/screens/ticket_screen.h"

#include <QPushButton>

#include "kernel/number_format.h"
#include "platform/screens/application.h"
#include "platform/screens/list_note.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/sideviews/ticket.h"
#include "sales/viewer/screens/document_parts.h"

namespace nax::sales::sideviews::screens {
namespace {

using nax::screens::Picture;

}  // namespace

void WkVerTick(std::string& ticketType, int& ticketNumber) {
  nax::screens::runForm<WkVerTickForm>(ticketType, ticketNumber);
}

WkVerTickForm::WkVerTickForm(std::string& ticketType, int& ticketNumber)
    : Panel("WkVerTick", "Ver Ticket desde Nax"),
      ticketType_(ticketType),
      ticketNumber_(ticketNumber),
      head_(bodyLayout(), this) {
  setHelpTopic(262917);
  resize(1000, 560);

  head_.line();
  head_.caption("Comprobante");
  head_.field("kventip", Picture::text(7), 7);
  head_.field("kvennro", Picture::integer(false), 7);
  head_.caption("Cliente");
  head_.field("Nom_deudor", Picture::text(30, true), 30);
  head_.line();
  head_.caption("TimeStamp");
  head_.field("kvenTimeSt", Picture::text(14), 14);
  head_.caption("Sesión");
  head_.field("ksescod", Picture::text(12), 12);
  head_.line();
  head_.caption("Observaciones");
  head_.field("kvenobs", Picture::text(60), 60);

  grid_ = new nax::screens::Grid(this);
  grid_->setObjectName(QStringLiteral("lines"));
  // The columns stand in the order in which load lists a row's cells, so a column added or moved
  // here needs the same change there. The product's width of 17 is the length of its picture,
  // "999999999 999 999".
  grid_->addColumn(" Producto ", Picture::text(17), 17);
  grid_->addColumn(" Descripción ", Picture::text(40, true), 40);
  grid_->addColumn(" Cantidad ", Picture::decimal(4, false), 10);
  grid_->addColumn(" Mon ", Picture::integer(false), 4);
  grid_->addColumn(" Precio ", Picture::decimal(2, false), 12);
  grid_->addColumn(" Neto ", Picture::decimal(2, false), 12);
  grid_->addColumn(" % IVA ", Picture::decimal(2, false), 5);
  grid_->addColumn(" Perfil ", Picture::integer(false), 5);
  bodyLayout()->addWidget(grid_, 1);
  setMainGrid(grid_);

  nax::screens::setButtonTips(*this);
  button(Button::Help)->setToolTip(QStringLiteral("Ayuda sobre este diálogo"));
  addButton("VerDocu", "VerDocu", [this] { verDocu(); });
  addMenuAction(Menu::Acciones, "VerDocu", {}, [this] { verDocu(); });
}

void WkVerTickForm::onStart() {
  viewer::screens::showCompanyName(*this);
  load();
  grid_->setFocus();
}

void WkVerTickForm::load() {
  head_.set("kventip", ticketType_);
  head_.set("kvennro", ticketNumber_);
  // The header values come with the lines: a ticket without lines shows
  // only its key.
  std::string name, stamp, session, obs;
  grid_->beginLoad();
  loadTicketLines(ticketType_, ticketNumber_, [&](const TicketLine& l) {
    // Each line overwrites the header values, so those of the last line read are the ones shown.
    name = l.Nom_deudor;
    // Only the first five characters of the time are kept, which leaves out the seconds; an empty
    // date leaves the whole stamp blank.
    stamp = l.kvenTimeSt.date.empty() ? std::string() : l.kvenTimeSt.date.dmy2() + " " + l.kvenTimeSt.hms().substr(0, 5);
    session = l.ksescod;
    obs = l.kvenobs;
    return grid_->addRow({formatPicture(l.Cod_prod, "999999999 999 999"), l.Des_prod, l.kvencantid, l.klinmoneda, l.kvenprecio, l.net, l.kPor_iva,
                          l.kvenplazo});
  });
  grid_->endLoad();
  // These are set after the read even when empty, so a reload that finds no lines clears the
  // values of the one before.
  head_.set("Nom_deudor", name);
  head_.set("kvenTimeSt", stamp);
  head_.set("ksescod", session);
  head_.set("kvenobs", obs);
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

// The screen's own topic is the default; only the product and description columns have their own,
// and only while the grid has the focus.
void WkVerTickForm::help() {
  int topic = helpTopic();
  if (grid_->hasFocus()) {
    const int column = grid_->currentIndex().column();
    if (column == kProduct) topic = 328013;
    if (column == kDescription) topic = 328027;
  }
  nax::screens::openHelp(panelId(), topic);
}

void WkVerTickForm::verDocu() {
  // The papers of the ticket shown, also when it has no lines to carry
  // its key.
  const int row = grid_->currentRow();
  // The papers screen takes its key by non-const reference, so it gets copies and this screen's
  // key, which is the caller's, cannot change through it.
  std::string t = ticketType_;
  int n = ticketNumber_;
  WVerKPago(t, n);
  // The row noted before the papers opened is made current again; a negative one means there was
  // none to return to.
  if (row >= 0) grid_->setCurrentRow(row);
}

}  // namespace nax::sales::sideviews::screens
