/*
 * Shows the header of one sales document and leads from it to its lines, instalments, associated
 * document, XML, addenda and printed copy. The constructor only builds the fields and buttons;
 * reload reads the document into view_, and display copies view_ into the fields by name. The
 * actions work from type_, number_ and the last view_ read, and those that may change what is
 * stored finish with a reload. Views of other subsystems are reached through viewerLinks, and an
 * empty link gives the "not available" note.
 */
#include "sales/viewer/screens/sales_header_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "cfe/model/screens/cfe_screens.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "printing/screens/printing_screens.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/screens/document_parts.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {

using nax::screens::Picture;

// One set of links for the whole program, created on the first call. It is returned by reference,
// so a link filled in by one caller is seen by the others.
ViewerLinks& viewerLinks() {
  static ViewerLinks links;
  return links;
}

void WvVerCab(std::string& type, int& number) { nax::screens::runForm<WvVerCabForm>(type, number); }

// Lines appear in the order they are created here, because head_ and the widgets added directly
// share the same body layout.
WvVerCabForm::WvVerCabForm(std::string& type, int& number)
    : Panel("WvVerCab", "Ver Cabezal Comprobante"), type_(type), number_(number), head_(bodyLayout(), this) {
  setHelpTopic(264073);
  resize(1150, 560);
  auto* body = bodyLayout();

  QFont bold = font();
  bold.setBold(true);

  head_.line();
  for (auto* f : layDocument(head_)) f->setFont(bold);

  head_.line();
  layAssociated(head_);
  head_.caption("Status");
  head_.field("stat", kWhole, 2)->setStyleSheet(QStringLiteral("QLineEdit { background: #ffff80; }"));

  head_.line();
  layAccount(head_);
  head_.caption("RUT");
  head_.field("Ruc_deudor", Picture::text(20), 20);

  head_.line();
  QFont small = font();
  // Scaled from the form's own font: at 10 points these two fields show at 8.5.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  head_.field("DocuSCli", kWhole, 3)->setFont(small);
  head_.field("SCliNom", Picture::text(30, true), 30)->setFont(small);

  using Item = documents::screens::HeadItem;
  // Two inner lists make two lines. layLines starts them itself, so no head_.line() comes before
  // it, unlike the runs laid by the shared functions.
  documents::screens::layLines(
      head_, {{Item::caption("Corredores"), Item::caption("Actual"), Item::field("Cod_corred", kWhole, 3),
               Item::field("Nom_corred", Picture::text(30, true), 30), Item::caption("Histórico"),
               Item::field("DocuCorr", kWhole, 3), Item::field("DocuCorNombre", Picture::text(30, true), 30)},
              {Item::caption("Depósito"), Item::field("DocuDeposi", kWhole, 3), Item::caption("Sucursal"),
               Item::field("SucuCod", kWhole, 3), Item::caption("Cobrador"), Item::field("DocuForm", kWhole, 8),
               Item::caption("Asiento"), Item::field("DocuNAsie", kWhole, 6),
               Item::field("DocuRango", Picture::text(6), 6)}});

  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  body->addWidget(rule);

  head_.line();
  layNet(head_);

  head_.line();
  layDiscounts(head_);

  documents::screens::layLines(head_, {{Item::caption("Impuestos"), Item::field("DocuCodIva", kWhole, 3),
                                        Item::field("DocuPorIva", kAmount, 5), Item::field("DocuIva", kAmount, 12)}});

  head_.line();
  layTotals(head_);

  documents::screens::layLines(head_, {{Item::caption("Obs"), Item::field("DocuComent", Picture::text(60), 60)}});

  head_.line();
  head_.caption("Carpeta");
  head_.field("CarpTipo", Picture::text(4, true), 4);
  head_.field("CarpNro", kWhole, 9);
  // This caption and the next are kept as members because display shows or hides them along with
  // their fields.
  duaCaption_ = head_.caption("D.U.A.");
  head_.field("DocuDUA", Picture::text(10, true), 10);
  // Only a starting text: display replaces it with the caption that comes with the loaded
  // document.
  brouCaption_ = head_.caption(kBrouCaption);
  brouCaption_->setObjectName(QStringLiteral("brouCaption"));
  head_.field("DocuBROU", Picture::text(10, true), 10);

  // The DGI block: the status, the tax authority's response identifier, the
  // signing time and the sentence that explains the status. The sentence
  // carries the authority's own texts and shows as plain text.
  dgiLine_ = new QWidget(this);
  dgiLine_->setObjectName(QStringLiteral("dgiBlock"));
  auto* dgi = new QVBoxLayout(dgiLine_);
  dgi->setContentsMargins(0, 0, 0, 0);
  auto* l13 = new QHBoxLayout;
  dgi->addLayout(l13);
  // From here on head_ adds its fields to this row inside dgiLine_, so hiding that one widget
  // hides the whole block.
  head_.useLine(l13, dgiLine_);
  head_.caption("Status DGI");
  head_.field("DocuStatDG", kWhole, 3);
  head_.field("DocuIdResp", Picture::decimal(0, false), 10);
  head_.field("DocuFirmaF", Picture::text(8), 8);
  head_.field("DocuFirmaT", Picture::text(25), 25);
  // The authority's sentence may run to 200 characters, more than one line
  // of any screen holds: it wraps inside a framed box of three lines.
  dgiText_ = new QLabel(dgiLine_);
  dgiText_->setObjectName(QStringLiteral("TextoDGI"));
  dgiText_->setTextFormat(Qt::PlainText);
  dgiText_->setWordWrap(true);
  dgiText_->setFrameShape(QFrame::StyledPanel);
  dgiText_->setFrameShadow(QFrame::Sunken);
  dgiText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  dgiText_->setMargin(2);
  // Room for three lines plus 8 pixels: with a line spacing of 16 that is 3 * 16 + 8 = 56. The
  // margin of 2 above and below uses 4 of the 8.
  dgiText_->setMinimumHeight(3 * dgiText_->fontMetrics().lineSpacing() + 8);
  dgi->addWidget(dgiText_);
  body->addWidget(dgiLine_);
  // Takes up the spare height, so the lines stay together at the top when the window grows.
  body->addStretch(1);

  // The buttons, with the actions of the menu.
  button(Button::Confirm)->setVisible(true);
  nax::screens::setButtonTips(*this);
  // One row serves both the button and the menu entry. The two captions are separate because they
  // can differ: the addenda button reads "Ver Adenda" and its menu entry "Adenda".
  struct Action {
    const char* caption;
    const char* menuCaption;
    const char* tip;
    void (WvVerCabForm::*run)();
  };
  const Action actions[] = {
      {"Ver Líneas", "Ver Líneas", "Ver Líneas del Comprobante", &WvVerCabForm::verLineas},
      {"Ver Vencimientos", "Ver Vencimientos", "Ver Vencimientos", &WvVerCabForm::verVencimientos},
      {"Ver Asociado", "Ver Asociado", "Ver Asociado", &WvVerCabForm::verAsociado},
      {"Ver XML", "Ver XML", "Ver XML", &WvVerCabForm::verXml},
      {"Ver Adenda", "Adenda", "Ver Adenda", &WvVerCabForm::adenda},
      {"Imprimir Copia", "Imprimir Copia", "Imprimir Copia", &WvVerCabForm::imprimirCopia},
  };
  // The member pointer is captured by value: `actions` is local to the constructor and is gone by
  // the time a button is pressed.
  for (const Action& a : actions) addButton(a.caption, a.tip, [this, run = a.run] { (this->*run)(); });
  // The menu's own order.
  for (int i : {0, 1, 5, 2, 3, 4}) {
    // The numbers are positions in `actions`, so the copy (5) comes third in the menu, after the
    // instalments. A row added or moved in the array needs this list changed too, or the menu will
    // miss it or change its order.
    const Action& a = actions[i];
    addMenuAction(Menu::Acciones, a.menuCaption, {}, [this, run = a.run] { (this->*run)(); });
  }
}

void WvVerCabForm::onStart() {
  showCompanyName(*this);
  reload();
}

// Replaces view_ as a whole before showing it, so the fields and the actions work from the same
// reading.
void WvVerCabForm::reload() {
  view_ = loadSalesHeader(type_, number_);
  display();
}

// Fills every field from view_ without reading the database. The salesman appears twice:
// Cod_corred, set by showDocumentFigures, is the current one, and DocuCorr is the historical one.
void WvVerCabForm::display() {
  const SalesHeader& r = view_.rec;
  auto set = [this](const char* name, const nax::screens::Cell& v) { head_.set(name, v); };
  showDocumentFigures(head_, r);
  set("DocuTip", type_);
  set("DocuNro", number_);
  set("stat", view_.stat);
  set("Ruc_deudor", r.Ruc_deudor);
  set("DocuSCli", r.DocuSCli);
  set("SCliNom", view_.SCliNom);
  set("Nom_corred", r.Nom_corred);
  set("DocuCorr", r.DocuCorr);
  set("DocuCorNombre", view_.DocuCorNombre);
  set("DocuDeposi", r.DocuDeposi);
  set("SucuCod", r.SucuCod);
  set("DocuForm", r.DocuForm);
  set("DocuNAsie", r.DocuNAsie);
  set("DocuRango", r.DocuRango);
  set("DocuCodIva", r.DocuCodIva);
  set("DocuPorIva", r.DocuPorIva);
  set("CarpTipo", r.CarpTipo);
  set("CarpNro", r.CarpNro);
  set("DocuDUA", r.DocuDUA);
  set("DocuBROU", r.DocuBROU);
  set("DocuStatDG", r.DocuStatDG);
  set("DocuIdResp", r.DocuIdResp);
  set("DocuFirmaF", r.DocuFirmaF.empty() ? std::string() : r.DocuFirmaF.dmy2());
  set("DocuFirmaT", r.DocuFirmaT);
  dgiText_->setText(nax::screens::qs(view_.TextoDGI));

  // Caption and field are switched together, on each display, since a reload may change the answer
  // either way.
  duaCaption_->setVisible(view_.duaShown);
  head_.at("DocuDUA")->setVisible(view_.duaShown);
  brouCaption_->setText(nax::screens::qs(view_.brouCaption));
  brouCaption_->setVisible(view_.brouShown);
  head_.at("DocuBROU")->setVisible(view_.brouShown);
  dgiLine_->setVisible(view_.dgiShown);
}

void WvVerCabForm::verLineas() {
  if (!hasLines(type_)) {
    messages().exclaim(kNoLinesText);
    return;
  }
  // The lines screen gets copies, so whatever it does with its arguments, this form keeps its own
  // document.
  std::string t = type_;
  int n = number_;
  WvVerLin(t, n);
}

void WvVerCabForm::verVencimientos() {
  // Both branches name a link of the same type, and the reference avoids copying it. Types whose
  // instalments count as paid open WVerVAfc, the rest WVerVenc.
  auto& link = instalmentsView(type_) == InstalmentsView::Paid ? viewerLinks().WVerVAfc : viewerLinks().WVerVenc;
  if (!link) return notAvailable();
  link(type_, number_);
}

// The route depends on the document's type and its DGI code. Each route prints through a different
// function, and all of them come back to the reload at the end.
void WvVerCabForm::imprimirCopia() {
  // Starts at 0, which is the code copyRoute receives if the lookup sets nothing.
  int dgi = 0;
  salesTypeDgiCode(type_, dgi);
  switch (copyRoute(type_, dgi)) {
    case CopyRoute::PaymentReceipt:
      printing::screens::RImpVPa(type_, number_, "SCR");
      break;
    case CopyRoute::ConfirmDriver: {
      // The driver may confirm and post the document: only for a user who
      // holds the confirmation right of its type.
      int status = view_.rec.DocuStatus;
      // `status` is a local copy of the stored status. What the driver writes into it is dropped,
      // because the reload below reads the document again. If the right is refused, nothing prints
      // and the reload still runs.
      copyThroughDriver(type_, number_, copyControlCode(type_, view_.rec.CarpTipo), status);
      break;
    }
    case CopyRoute::Ticket:
      printing::screens::PnaxImprTicket(type_, number_);
      break;
    case CopyRoute::ExportCfe:
      printing::screens::RImpCFE2(type_, number_);
      break;
    case CopyRoute::Resguardo:
      printing::screens::RImpCFE4(type_, number_);
      break;
    case CopyRoute::NationalCfe:
      printing::screens::RImpCFE(type_, number_, 1, "SCR");
      break;
  }
  // A print may have confirmed the document: the header shows what is stored.
  reload();
}

// The associated document's type alone decides which view opens. The header is not read again
// afterwards.
void WvVerCabForm::verAsociado() {
  const SalesHeader& r = view_.rec;
  switch (associatedView(r.DocuAfcTip)) {
    case AssociatedView::None:
      messages().exclaim(kNoAssociatedText);
      break;
    case AssociatedView::PaidInstalments:
      // Each link is tested just before its call, since one subsystem may be installed without the
      // other.
      if (viewerLinks().WVerVAfc) viewerLinks().WVerVAfc(r.DocuAfcTip, r.DocuAfcNro); else notAvailable();
      break;
    case AssociatedView::Ticket:
      if (viewerLinks().WkVerTick) viewerLinks().WkVerTick(r.DocuAfcTip, r.DocuAfcNro); else notAvailable();
      break;
    case AssociatedView::Lines: {
      // r is a constant reference into view_, so the lines screen gets copies it can write to
      // without changing the loaded header.
      std::string t = r.DocuAfcTip;
      int n = r.DocuAfcNro;
      WvVerLin(t, n);
      break;
    }
  }
}

void WvVerCabForm::verXml() {
  cfe::model::screens::WVerXML(type_, number_);
  // The header is read again on return, so a change stored while the XML screen was open shows at
  // once.
  reload();
}

void WvVerCabForm::adenda() {
  // Without the addenda view the user gets the note, and the header stays as it was.
  if (!viewerLinks().WVerAdenda) return notAvailable();
  viewerLinks().WVerAdenda(type_, number_);
}

}  // namespace nax::sales::viewer::screens
