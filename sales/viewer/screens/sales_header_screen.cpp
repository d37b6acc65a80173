#include "sales/viewer/screens/sales_header_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/rights.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/screens/option_grid.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {
namespace {

using nax::screens::Picture;

const Picture kAmount = Picture::decimal(2, false);
const Picture kWhole = Picture::integer(false);

}  // namespace

ViewerLinks& viewerLinks() {
  static ViewerLinks links;
  return links;
}

void WvVerCab(std::string& type, int& number) { nax::screens::runForm<WvVerCabForm>(type, number); }

WvVerCabForm::WvVerCabForm(std::string& type, int& number)
    : Panel("WvVerCab", "Ver Cabezal Comprobante"), type_(type), number_(number) {
  setHelpTopic(264073);
  resize(1150, 560);
  auto* body = bodyLayout();
  auto line = [&] {
    auto* l = new QHBoxLayout;
    body->addLayout(l);
    return l;
  };
  auto label = [&](QLayout* l, const std::string& text) { l->addWidget(caption(text, this)); };

  QFont bold = font();
  bold.setBold(true);

  auto* l1 = line();
  label(l1, "Comprobante");
  add(l1, "DocuTip", Picture::text(7, true), 7)->setFont(bold);
  add(l1, "DocuNro", kWhole, 7)->setFont(bold);
  label(l1, "de Fecha");
  add(l1, "DocuFchEmi", Picture::date(), 10)->setFont(bold);
  label(l1, "Moneda");
  add(l1, "DocuSimbMo", Picture::text(5), 5)->setFont(bold);
  l1->addStretch(1);

  auto* l2 = line();
  label(l2, "Asociado a");
  add(l2, "DocuAfcTip", Picture::text(7, true), 7);
  add(l2, "DocuAfcNro", kWhole, 7);
  label(l2, "de Fecha");
  add(l2, "DocuAfcFch", Picture::date(), 10);
  label(l2, "Status");
  add(l2, "stat", kWhole, 2)->setStyleSheet(QStringLiteral("QLineEdit { background: #ffff80; }"));
  l2->addStretch(1);

  auto* l3 = line();
  label(l3, "Cliente");
  add(l3, "Nro_deudor", Picture::integer(true), 7);
  add(l3, "Nom_deudor", Picture::text(30, true), 30);
  label(l3, "RUT");
  add(l3, "Ruc_deudor", Picture::text(20), 20);
  l3->addStretch(1);

  auto* l4 = line();
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  add(l4, "DocuSCli", kWhole, 3)->setFont(small);
  add(l4, "SCliNom", Picture::text(30, true), 30)->setFont(small);
  l4->addStretch(1);

  auto* l5 = line();
  label(l5, "Corredores");
  label(l5, "Actual");
  add(l5, "Cod_corred", kWhole, 3);
  add(l5, "Nom_corred", Picture::text(30, true), 30);
  label(l5, "Histórico");
  add(l5, "DocuCorr", kWhole, 3);
  add(l5, "DocuCorNombre", Picture::text(30, true), 30);
  l5->addStretch(1);

  auto* l6 = line();
  label(l6, "Depósito");
  add(l6, "DocuDeposi", kWhole, 3);
  label(l6, "Sucursal");
  add(l6, "SucuCod", kWhole, 3);
  label(l6, "Cobrador");
  add(l6, "DocuForm", kWhole, 8);
  label(l6, "Asiento");
  add(l6, "DocuNAsie", kWhole, 6);
  add(l6, "DocuRango", Picture::text(6), 6);
  l6->addStretch(1);

  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  body->addWidget(rule);

  auto* l7 = line();
  label(l7, "Subtotal Líneas");
  add(l7, "DocuNeto", kAmount, 12);
  label(l7, "Neto");
  add(l7, "DocuMerca", kAmount, 12);
  l7->addStretch(1);

  auto* l8 = line();
  label(l8, "Descuentos");
  add(l8, "DocuDto1", kAmount, 5);
  label(l8, "+");
  add(l8, "DocuDto2", kAmount, 5);
  label(l8, "R.F.");
  add(l8, "DocuRecarg", kAmount, 6);
  l8->addStretch(1);

  auto* l9 = line();
  label(l9, "Impuestos");
  add(l9, "DocuCodIva", kWhole, 3);
  add(l9, "DocuPorIva", kAmount, 5);
  add(l9, "DocuIva", kAmount, 12);
  l9->addStretch(1);

  auto* l10 = line();
  label(l10, "Total");
  add(l10, "DocuTotal", kAmount, 12);
  label(l10, "Pendiente");
  add(l10, "DocuPend", kAmount, 12);
  l10->addStretch(1);

  auto* l11 = line();
  label(l11, "Obs");
  add(l11, "DocuComent", Picture::text(60), 60);
  l11->addStretch(1);

  auto* l12 = line();
  label(l12, "Carpeta");
  add(l12, "CarpTipo", Picture::text(4, true), 4);
  add(l12, "CarpNro", kWhole, 9);
  duaCaption_ = caption("D.U.A.", this);
  l12->addWidget(duaCaption_);
  add(l12, "DocuDUA", Picture::text(10, true), 10);
  brouCaption_ = caption(kBrouCaption, this);
  brouCaption_->setObjectName(QStringLiteral("brouCaption"));
  l12->addWidget(brouCaption_);
  add(l12, "DocuBROU", Picture::text(10, true), 10);
  l12->addStretch(1);

  // The DGI block: the status, the tax authority's response identifier, the
  // signing time and the sentence that explains the status. The sentence
  // carries the authority's own texts and shows as plain text.
  dgiLine_ = new QWidget(this);
  dgiLine_->setObjectName(QStringLiteral("dgiBlock"));
  auto* dgi = new QVBoxLayout(dgiLine_);
  dgi->setContentsMargins(0, 0, 0, 0);
  auto* l13 = new QHBoxLayout;
  dgi->addLayout(l13);
  l13->addWidget(caption("Status DGI", dgiLine_));
  add(l13, "DocuStatDG", kWhole, 3);
  add(l13, "DocuIdResp", Picture::decimal(0, false), 10);
  add(l13, "DocuFirmaF", Picture::text(8), 8);
  add(l13, "DocuFirmaT", Picture::text(25), 25);
  l13->addStretch(1);
  auto* texto = new nax::screens::ValueField(Picture::text(200), dgiLine_);
  texto->setObjectName(QStringLiteral("TextoDGI"));
  fields_["TextoDGI"] = texto;
  dgi->addWidget(texto);
  body->addWidget(dgiLine_);
  body->addStretch(1);

  // The buttons, with the actions of the menu.
  button(Button::Confirm)->setVisible(true);
  setButtonTips(*this);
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
  for (const Action& a : actions) addButton(a.caption, a.tip, [this, run = a.run] { (this->*run)(); });
  // The menu's own order.
  for (int i : {0, 1, 5, 2, 3, 4}) {
    const Action& a = actions[i];
    addMenuAction(Menu::Acciones, a.menuCaption, {}, [this, run = a.run] { (this->*run)(); });
  }
}

nax::screens::ValueField* WvVerCabForm::add(QLayout* row, const char* name, const Picture& picture, int chars) {
  auto* f = displayField(name, picture, chars, this);
  row->addWidget(f);
  fields_[name] = f;
  return f;
}

void WvVerCabForm::onStart() {
  showCompanyName(*this);
  reload();
}

void WvVerCabForm::reload() {
  view_ = loadSalesHeader(type_, number_);
  display();
}

void WvVerCabForm::display() {
  const SalesHeader& r = view_.rec;
  auto set = [this](const char* name, nax::screens::Cell v) { fields_.at(name)->setValue(std::move(v)); };
  set("DocuTip", type_);
  set("DocuNro", static_cast<long long>(number_));
  set("DocuFchEmi", r.DocuFchEmi);
  set("DocuSimbMo", r.DocuSimbMo);
  set("DocuAfcTip", r.DocuAfcTip);
  set("DocuAfcNro", static_cast<long long>(r.DocuAfcNro));
  set("DocuAfcFch", r.DocuAfcFch);
  set("stat", static_cast<long long>(view_.stat));
  set("Nro_deudor", static_cast<long long>(r.Nro_deudor));
  set("Nom_deudor", r.Nom_deudor);
  set("Ruc_deudor", r.Ruc_deudor);
  set("DocuSCli", static_cast<long long>(r.DocuSCli));
  set("SCliNom", view_.SCliNom);
  set("Cod_corred", static_cast<long long>(r.Cod_corred));
  set("Nom_corred", r.Nom_corred);
  set("DocuCorr", static_cast<long long>(r.DocuCorr));
  set("DocuCorNombre", view_.DocuCorNombre);
  set("DocuDeposi", static_cast<long long>(r.DocuDeposi));
  set("SucuCod", static_cast<long long>(r.SucuCod));
  set("DocuForm", static_cast<long long>(r.DocuForm));
  set("DocuNAsie", static_cast<long long>(r.DocuNAsie));
  set("DocuRango", r.DocuRango);
  set("DocuNeto", r.DocuNeto);
  set("DocuMerca", r.DocuMerca);
  set("DocuDto1", r.DocuDto1);
  set("DocuDto2", r.DocuDto2);
  set("DocuRecarg", r.DocuRecarg);
  set("DocuCodIva", static_cast<long long>(r.DocuCodIva));
  set("DocuPorIva", r.DocuPorIva);
  set("DocuIva", r.DocuIva);
  set("DocuTotal", r.DocuTotal);
  set("DocuPend", r.DocuPend);
  set("DocuComent", r.DocuComent);
  set("CarpTipo", r.CarpTipo);
  set("CarpNro", static_cast<long long>(r.CarpNro));
  set("DocuDUA", r.DocuDUA);
  set("DocuBROU", r.DocuBROU);
  set("DocuStatDG", static_cast<long long>(r.DocuStatDG));
  set("DocuIdResp", r.DocuIdResp);
  set("DocuFirmaF", r.DocuFirmaF.empty() ? std::string() : r.DocuFirmaF.dmy2());
  set("DocuFirmaT", r.DocuFirmaT);
  set("TextoDGI", view_.TextoDGI);

  duaCaption_->setVisible(view_.duaShown);
  fields_.at("DocuDUA")->setVisible(view_.duaShown);
  brouCaption_->setText(nax::screens::qs(view_.brouCaption));
  brouCaption_->setVisible(view_.brouShown);
  fields_.at("DocuBROU")->setVisible(view_.brouShown);
  dgiLine_->setVisible(view_.dgiShown);
}

void WvVerCabForm::verLineas() {
  if (!hasLines(type_)) {
    messages().exclaim(kNoLinesText);
    return;
  }
  std::string t = type_;
  int n = number_;
  WvVerLin(t, n);
}

void WvVerCabForm::verVencimientos() {
  auto& link = instalmentsView(type_) == InstalmentsView::Paid ? viewerLinks().WVerVAfc : viewerLinks().WVerVenc;
  if (!link) return notAvailable();
  link(type_, number_);
}

void WvVerCabForm::imprimirCopia() {
  ViewerLinks& links = viewerLinks();
  int dgi = 0;
  salesTypeDgiCode(type_, dgi);
  switch (copyRoute(type_, dgi)) {
    case CopyRoute::PaymentReceipt:
      if (links.RImpVPa) links.RImpVPa(type_, number_, "SCR"); else notAvailable();
      break;
    case CopyRoute::ConfirmDriver: {
      if (!links.PVPrint) {
        notAvailable();
        break;
      }
      // The driver may confirm and post the document: only for a user who
      // holds the confirmation right of its type.
      const int code = copyControlCode(type_, view_.rec.CarpTipo);
      int status = view_.rec.DocuStatus;
      if (copyMayConfirm(code, status)) {
        int allowed = -1;
        common::PPerCnf(type_, kSalesConfirmMenu, allowed);
        if (allowed != 1) break;
      }
      links.PVPrint(type_, number_, code, status, "");
      break;
    }
    case CopyRoute::Ticket:
      if (links.PnaxImprTicket) links.PnaxImprTicket(type_, number_); else notAvailable();
      break;
    case CopyRoute::ExportCfe:
      if (links.RImpCFE2) links.RImpCFE2(type_, number_); else notAvailable();
      break;
    case CopyRoute::Resguardo:
      if (links.RImpCFE4) links.RImpCFE4(type_, number_); else notAvailable();
      break;
    case CopyRoute::NationalCfe:
      if (links.RImpCFE) links.RImpCFE(type_, number_, 1, "SCR"); else notAvailable();
      break;
  }
  // A print may have confirmed the document: the header shows what is stored.
  reload();
}

void WvVerCabForm::verAsociado() {
  const SalesHeader& r = view_.rec;
  switch (associatedView(r.DocuAfcTip)) {
    case AssociatedView::None:
      messages().exclaim(kNoAssociatedText);
      break;
    case AssociatedView::PaidInstalments:
      if (viewerLinks().WVerVAfc) viewerLinks().WVerVAfc(r.DocuAfcTip, r.DocuAfcNro); else notAvailable();
      break;
    case AssociatedView::Ticket:
      if (viewerLinks().WkVerTick) viewerLinks().WkVerTick(r.DocuAfcTip, r.DocuAfcNro); else notAvailable();
      break;
    case AssociatedView::Lines: {
      std::string t = r.DocuAfcTip;
      int n = r.DocuAfcNro;
      WvVerLin(t, n);
      break;
    }
  }
}

void WvVerCabForm::verXml() {
  if (!viewerLinks().WVerXML) return notAvailable();
  viewerLinks().WVerXML(type_, number_);
  reload();
}

void WvVerCabForm::adenda() {
  if (!viewerLinks().WVerAdenda) return notAvailable();
  viewerLinks().WVerAdenda(type_, number_);
}

}  // namespace nax::sales::viewer::screens
