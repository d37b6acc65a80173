/*
 * Shows one sales document's addenda with its header data and latest known status, and prints a
 * copy of it. The constructor lays the fields out under names, and load reads the document into
 * view_ and fills those fields by the same names. The copy works from what the last load left in
 * view_ and status_, and from the site set in onStart, so both must have run before it. The form
 * refers to the caller's type and number and does not own them.
 */
#include "sales/sideviews/screens/addenda_screen.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cfe/model/fiscal_lookups.h"
#include "common/site_flags.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "printing/screens/printing_screens.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/screens/document_parts.h"

namespace nax::sales::sideviews::screens {

using nax::screens::Picture;
using viewer::screens::kWhole;

void WVerAdenda(std::string& type, int& number) { nax::screens::runForm<WVerAdendaForm>(type, number); }

// The type and number are held by reference, so the caller's variables must outlive the form. The
// header is built on the panel's body layout, which the base class has to provide first.
WVerAdendaForm::WVerAdendaForm(std::string& type, int& number)
    : Panel("WVerAdenda", "Ver Adenda"), type_(type), number_(number), head_(bodyLayout(), this) {
  setHelpTopic(263859);
  resize(900, 560);
  auto* body = bodyLayout();

  head_.line();
  viewer::screens::layDocument(head_);
  head_.line();
  viewer::screens::layAssociated(head_);
  head_.caption("Status");
  head_.field("stat", kWhole, 2);
  head_.line();
  viewer::screens::layAccount(head_);
  head_.caption("RUT");
  head_.field("Ruc_deudor", Picture::text(20), 20);
  using Item = documents::screens::HeadItem;
  documents::screens::layLines(
      head_, {{Item::caption("SubCliente"), Item::field("DocuSCli", kWhole, 3),
               Item::field("SCliNom", Picture::text(30, true), 30)},
              {Item::caption("Carpeta"), Item::field("CarpTipo", Picture::text(4, true), 4),
               Item::field("CarpNro", kWhole, 9)},
              {Item::caption("Observaciones"), Item::field("DocuComent", Picture::text(60), 60)},
              {Item::caption("Datos de Entrega"), Item::field("DocuEntrDi", Picture::text(80), 80)}});

  body->addWidget(nax::screens::caption("Adenda", this));
  // The one field that takes the cursor: its text scrolls and selects, and
  // is never changed.
  adenda_ = new QPlainTextEdit(this);
  adenda_->setObjectName(QStringLiteral("DocuAdenda"));
  adenda_->setReadOnly(true);
  adenda_->setFont(nax::screens::fixedPitchFont());
  // The stretch of 1 gives the addenda text the spare height when the window grows.
  body->addWidget(adenda_, 1);

  // The impact row is a widget of its own so that load can hide its caption and both fields in one
  // call.
  impactLine_ = new QWidget(this);
  impactLine_->setObjectName(QStringLiteral("impactLine"));
  auto* impact = new QHBoxLayout(impactLine_);
  impact->setContentsMargins(0, 0, 0, 0);
  // From here on the header's captions and fields go into the impact row, so fields meant for the
  // lines above must be laid before this call.
  head_.useLine(impact, impactLine_);
  head_.caption("Impacto");
  head_.field("vMemoTS", Picture::text(17), 17);
  head_.field("Impacto", Picture::text(66), 66);
  body->addWidget(impactLine_);

  button(Button::Confirm)->setVisible(true);
  button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  nax::screens::setButtonTips(*this);
  addButton("Imprimir Copia", "Imprimir Copia", [this] { imprimirCopia(); });
  addMenuAction(Menu::Acciones, "Imprimir Copia", {}, [this] { imprimirCopia(); });
}

void WVerAdendaForm::onStart() {
  viewer::screens::showCompanyName(*this);
  // The site is settled once, when the screen starts; refreshing reads the document again but
  // leaves it alone, and each copy passes it to the dispatch.
  common::PesVurak(site_);
  load();
}

void WVerAdendaForm::load() {
  // The sub-client name from the previous read goes into the new one; on the first load it is
  // still empty. The old view is replaced only once the call has returned.
  view_ = loadAddenda(type_, number_, view_.SCliNom);
  const AddendaView& v = view_;
  // The copy needs the document's own status, while the "stat" field shows shownStatus, which is
  // kept apart. A reload overwrites whatever the confirm driver last handed back here.
  status_ = v.DocuStatus;
  auto set = [this](const char* name, const nax::screens::Cell& c) { head_.set(name, c); };
  set("DocuTip", type_);
  set("DocuNro", number_);
  set("DocuFchEmi", v.DocuFchEmi);
  set("DocuSimbMo", v.Simbolo_mo);
  set("DocuAfcTip", v.DocuAfcTip);
  set("DocuAfcNro", v.DocuAfcNro);
  set("DocuAfcFch", v.DocuAfcFch);
  set("stat", v.shownStatus);
  set("Nro_deudor", v.Nro_deudor);
  set("Nom_deudor", v.Nom_deudor);
  set("Ruc_deudor", v.Ruc_deudor);
  set("DocuSCli", v.DocuSCli);
  set("SCliNom", v.SCliNom);
  set("CarpTipo", v.CarpTipo);
  set("CarpNro", v.CarpNro);
  set("DocuComent", v.DocuComent);
  set("DocuEntrDi", v.DocuEntrDi);
  adenda_->setPlainText(QString::fromStdString(v.DocuAdenda));
  set("vMemoTS", v.impact.empty() ? std::string() : v.vMemoTS.date.dmy2() + " " + v.vMemoTS.hms());
  set("Impacto", v.impact);
  // Once hidden, the impact row stays hidden while the screen is open.
  if (v.impact.empty()) impactHidden_ = true;
  // The flag is set when a read finds no note and is not cleared by a later one. If a refresh then
  // brings a note, its time and text are still put in the fields, but the row stays out of sight.
  impactLine_->setVisible(!impactHidden_);
}

void WVerAdendaForm::imprimirCopia() {
  int dgi = 0;
  // The fiscal kind is looked up on each copy and must come before the dispatch, which chooses the
  // layout from it together with the type, the associated document, the folder type and the site.
  cfe::model::PgetE2(type_, dgi);
  const CopyDispatch d = copyDispatch(type_, dgi, view_.DocuAfcTip, view_.CarpTipo, site_);
  switch (d.target) {
    case CopyTarget::PaymentReceipt:
      printing::screens::RImpVPa(type_, number_, "SCR");
      break;
    case CopyTarget::ConfirmDriver:
      // The driver may confirm the document: only for a user who holds the
      // confirmation right of its type. The status it hands back is what
      // the next copy passes.
      viewer::screens::copyThroughDriver(type_, number_, d.controlCode, status_);
      break;
    // The braces give mode a scope of its own; without them the later cases would jump past its
    // initialisation, which C++ does not allow.
    case CopyTarget::TicketPrinter: {
      std::string mode;
      printing::screens::PkImprTicket(type_, number_, mode, "", "");
      break;
    }
    case CopyTarget::TicketPreview:
      printing::screens::PkImpr(type_, number_);
      break;
    case CopyTarget::ExportCfe:
      printing::screens::RImpCFE2(type_, number_);
      break;
    case CopyTarget::Resguardo:
      printing::screens::RImpCFE4(type_, number_);
      break;
    case CopyTarget::NationalCfe:
      printing::screens::RImpCFE(type_, number_, 1, "SCR");
      break;
  }
}

}  // namespace nax::sales::sideviews::screens
