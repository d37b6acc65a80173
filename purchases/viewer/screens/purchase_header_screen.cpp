/*
 * Shows the header of one purchase document in a read-only form and leads from it to due dates,
 * lines, addenda, a printed copy and the associated document. The constructor lays out named
 * fields; on start, reload reads the status and the header, and display puts the values into the
 * fields by those names. The key lives in the caller's variables, which the form holds by
 * reference, while the header last read and the held status are kept in the form. The actions work
 * from these kept values and do not read the header again.
 */
#include "purchases/viewer/screens/purchase_header_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "documents/screens/view_head.h"
#include "platform/screens/application.h"
#include "platform/screens/panel_notes.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::viewer::screens {
namespace {

using nax::screens::Picture;

const Picture kAmount = Picture::decimal(2, false);
const Picture kWhole = Picture::integer(false);
const Picture kText = Picture::text();

}  // namespace

void WcVerCab(std::string& type, int& number, int& supplier) {
  nax::screens::runForm<WcVerCabForm>(type, number, supplier);
}

// The three references are kept for the life of the form, so the caller's variables must outlive
// it.
WcVerCabForm::WcVerCabForm(std::string& type, int& number, int& supplier)
    : Panel("WcVerCab", "Ver Cabezal Comprobante"), type_(type), number_(number), supplier_(supplier),
      head_(bodyLayout(), this) {
  setHelpTopic(262537);
  resize(1100, 640);
  titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));

  using Item = documents::screens::HeadItem;
  // The field names are the keys that display uses in its set calls; a name changed here must
  // change there too. Lines appear in the order in which they are laid.
  documents::screens::layLines(
      head_,
      {{Item::caption("Comprobante"), Item::field("CDocuTip", Picture::text(7, true), 7),
        Item::field("CDocuNro", kWhole, 7), Item::caption("de Fecha"), Item::field("CDocuFchEm", Picture::date(), 10),
        Item::caption("Moneda"), Item::field("Simbolo_mo", Picture::text(5), 5),
        Item::field("CDocuFcCot", Picture::date(), 10)},
       {Item::caption("Asociado a"), Item::field("CDocuAfcTi", Picture::text(7, true), 7),
        Item::field("CDocuAfcNr", kWhole, 7), Item::caption("de Fecha"), Item::field("CDocuAfcFc", Picture::date(), 10),
        Item::caption("Asiento"), Item::field("C_NCRF_Nro", kWhole, 6), Item::field("CDocuAfFcC", Picture::date(), 10)},
       {Item::caption("Proveedor"), Item::field("Nro_acreed", Picture::integer(true), 7),
        Item::field("Nom_acreed", Picture::text(30, true), 30), Item::caption("R.U.T."),
        Item::field("Ruc_acreed", Picture::text(14), 14)},
       {Item::caption("Sucursal"), Item::field("SucuCod", kWhole, 3), Item::caption("Depósito"),
        Item::field("CDocuDepos", kWhole, 3), Item::caption("Sector"), Item::field("Cod_sector", kWhole, 3),
        Item::caption("Sección"), Item::field("Cod_seccio", kWhole, 3)},
       {Item::caption("Subtotal Líneas"), Item::field("CDocuNeto", kAmount, 12), Item::caption("Neto"),
        Item::field("CDocuMerca", kAmount, 12)},
       {Item::caption("Descuentos"), Item::field("CDocuDto1", kAmount, 5), Item::caption("+"),
        Item::field("CDocuDto2", kAmount, 5), Item::caption("Redondeo"), Item::field("CDocuComet", kAmount, 7)},
       {Item::caption("Impuestos"), Item::field("CDocuCodIv", kWhole, 3), Item::field("CDocuPorIv", kAmount, 5),
        Item::field("CDocuIva", kAmount, 12)}});

  // This line is built by hand because it holds a combo box between its caption and its field. It
  // has to stand between the two layLines calls to appear between the taxes and the total.
  auto* marking = head_.line();
  head_.caption("Marcado");
  marginBasis_ = new QComboBox(this);
  marginBasis_->setObjectName(QStringLiteral("cOrdMModo"));
  // The items go in by array order, since marginBasisItem answers with an index: code "O" gives 1,
  // "Utilidad de la Orden".
  for (const char* item : kMarginBasisTexts) marginBasis_->addItem(nax::screens::qs(item));
  // Disabled and without focus, the combo only displays the stored basis; display is what moves
  // it.
  marginBasis_->setEnabled(false);
  marginBasis_->setFocusPolicy(Qt::NoFocus);
  // Inserting at count - 1 puts the combo before the last item of the layout, which stays at the
  // end. The margin field is added after it.
  marking->insertWidget(marking->count() - 1, marginBasis_);
  head_.field("cOrdMargen", kAmount, 6);

  documents::screens::layLines(
      head_,
      {{Item::caption("Total"), Item::field("CDocuTotal", kAmount, 12), Item::caption("Pendiente"),
        Item::field("CDocuPend", kAmount, 12)},
       {Item::caption("Carpeta"), Item::field("CarpTipo", Picture::text(4, true), 4),
        Item::field("CarpNro", kWhole, 9)},
       {Item::caption("Observaciones"), Item::field("CDocuComen", Picture::text(60), 60)},
       {Item::field("CDocuCom2", Picture::text(110), 110)},
       {Item::caption("Creado"), Item::field("CDocuCrFec", kText, 17), Item::field("CDocuCrUsu", kWhole, 3),
        Item::field("creatorName", Picture::text(10, true), 10), Item::caption("Confirmado"),
        Item::field("CDocuCoFec", kText, 14), Item::field("CDocuCoUsu", kWhole, 3),
        Item::field("confirmerName", Picture::text(10, true), 10), Item::caption("Aprobado"),
        Item::field("CDocuApFec", kText, 14), Item::field("CDocuApUsu", kWhole, 3),
        Item::field("approverName", Picture::text(10, true), 10)},
       {Item::caption("NC del Proveedor"), Item::field("cDocuNCNro", kWhole, 7), Item::caption("Contabilizado"),
        Item::field("CDocuFcCon", Picture::date(), 10), Item::caption("Inversión"),
        Item::field("DREL_Inver", Picture::decimal(0, false), 10)}});

  // Holds the neutral text until a status read succeeds.
  sentence_ = new QLabel(nax::screens::qs(kStatusLineText), this);
  sentence_->setObjectName(QStringLiteral("statusSentence"));
  bodyLayout()->addWidget(sentence_);
  bodyLayout()->addStretch(1);

  nax::screens::setButtonTips(*this);
  // One table feeds both the buttons and the menu, so a caption and its method stay paired in both
  // places.
  struct Action {
    const char* caption;
    const char* tip;
    void (WcVerCabForm::*run)();
  };
  const Action actions[] = {
      {"Ver Vencimientos", "Ver Vencim.", &WcVerCabForm::dueDates},
      {"Ver Líneas", "8=Ver Líneas", &WcVerCabForm::lines},
      {"Adenda", "Adenda", &WcVerCabForm::addenda},
      {"Imprimir Copia", "Imprimir Copia", &WcVerCabForm::printCopy},
      {"Asociado", "Asociado", &WcVerCabForm::associated},
  };
  // The method pointer is copied into the lambda because the table is local to the constructor and
  // gone by the time a button is pressed; this stays valid as long as the form does.
  for (const Action& a : actions) addButton(a.caption, a.tip, [this, run = a.run] { (this->*run)(); });
  // The menu's own order.
  for (int i : {1, 0, 3, 2, 4}) {
    // The numbers are positions in actions, giving Ver Líneas, Ver Vencimientos, Imprimir Copia,
    // Adenda, Asociado. A row inserted or moved in the table changes what they point to.
    const Action& a = actions[i];
    addMenuAction(Menu::Acciones, a.caption, {}, [this, run = a.run] { (this->*run)(); });
  }
  // Qt tells the main Return key from the keypad's Enter, so each needs its own binding.
  bindKey(QKeySequence(Qt::Key_Return), [this] { closeForm(); });
  bindKey(QKeySequence(Qt::Key_Enter), [this] { closeForm(); });
}

void WcVerCabForm::onStart() {
  documents::screens::showCompanyName(*this);
  reload();
}

void WcVerCabForm::reload() {
  // Built anew at each read from the referenced variables, so it follows any change made to them.
  const PurchaseKey key{type_, number_, supplier_};
  // The sentence follows the stored status at every read; the status read
  // does not need the supplier, so a document whose supplier is gone still
  // tells its status.
  int status = 0;
  // When the document is not found, the label keeps the sentence it already had.
  if (readPurchaseStatus(key, status)) sentence_->setText(nax::screens::qs(statusLine(status)));
  header_ = readPurchaseHeader(key);
  // Each read puts the held status back to the one in the header, replacing whatever an earlier
  // copy handed back.
  heldStatus_ = header_.CDocuStatu;
  display();
}

void WcVerCabForm::display() {
  // The three key fields come from the form's own key and not from the header, so they stay filled
  // when nothing was found and the rest shows defaults.
  const PurchaseHeader& h = header_;
  // Taking a Cell lets the same helper accept the texts, numbers, dates and decimals below.
  auto set = [this](const char* name, const nax::screens::Cell& v) { head_.set(name, v); };
  set("CDocuTip", type_);
  set("CDocuNro", number_);
  set("Nro_acreed", supplier_);
  set("CDocuFchEm", h.CDocuFchEm);
  set("Simbolo_mo", h.Simbolo_mo);
  set("CDocuFcCot", h.CDocuFcCot);
  set("CDocuAfcTi", h.CDocuAfcTi);
  set("CDocuAfcNr", h.CDocuAfcNr);
  set("CDocuAfcFc", h.CDocuAfcFc);
  set("C_NCRF_Nro", h.C_NCRF_Nro);
  set("CDocuAfFcC", h.CDocuAfFcC);
  set("Nom_acreed", h.Nom_acreed);
  set("Ruc_acreed", h.Ruc_acreed);
  set("SucuCod", h.SucuCod);
  set("CDocuDepos", h.CDocuDepos);
  set("Cod_sector", h.Cod_sector);
  set("Cod_seccio", h.Cod_seccio);
  set("CDocuNeto", h.CDocuNeto);
  set("CDocuMerca", h.CDocuMerca);
  set("CDocuDto1", h.CDocuDto1);
  set("CDocuDto2", h.CDocuDto2);
  set("CDocuComet", h.CDocuComet);
  set("CDocuCodIv", h.CDocuCodIv);
  set("CDocuPorIv", h.CDocuPorIv);
  set("CDocuIva", h.CDocuIva);
  set("cOrdMargen", h.cOrdMargen);
  set("CDocuTotal", h.CDocuTotal);
  set("CDocuPend", h.CDocuPend);
  set("CarpTipo", h.CarpTipo);
  set("CarpNro", h.CarpNro);
  set("CDocuComen", h.CDocuComen);
  set("CDocuCom2", h.CDocuCom2);
  set("CDocuCrFec", stampText(h.CDocuCrFec, true));
  set("CDocuCrUsu", h.CDocuCrUsu);
  set("creatorName", h.creatorName);
  set("CDocuCoFec", stampText(h.CDocuCoFec, false));
  set("CDocuCoUsu", h.CDocuCoUsu);
  set("confirmerName", h.confirmerName);
  set("CDocuApFec", stampText(h.CDocuApFec, false));
  set("CDocuApUsu", h.CDocuApUsu);
  set("approverName", h.approverName);
  set("cDocuNCNro", h.cDocuNCNro);
  set("CDocuFcCon", h.CDocuFcCon);
  set("DREL_Inver", h.DREL_Inver);
  int item = 0;
  // A blank code selects item 0, which also resets the combo after a read that found nothing; an
  // unknown code leaves the selection alone.
  if (marginBasisItem(h.cOrdMModo, item)) marginBasis_->setCurrentIndex(item);
}

void WcVerCabForm::dueDates() {
  // For example, type "NC" opens the instalments it paid, through WcVerVAf.
  if (dueDatesScreen(type_) == DueDatesScreen::Paid) duedates::screens::WcVerVAf(type_, number_, supplier_);
  else duedates::screens::WcVerVenc(type_, number_, supplier_);
}

void WcVerCabForm::lines() {
  // Passes copies, so that nothing the called screen may write into its arguments reaches the key
  // shared with this form's caller.
  std::string t = type_;
  int n = number_, s = supplier_;
  WcVerLin(t, n, s);
}

void WcVerCabForm::addenda() {
  // WcVerAdenda takes its arguments by non-const reference and its form holds on to them; the
  // copies live until the call returns.
  std::string t = type_;
  int n = number_, s = supplier_;
  WcVerAdenda(t, n, s);
}

void WcVerCabForm::printCopy() {
  // The key and the code are set afresh for each copy; heldStatus_ is the one argument that
  // carries over from call to call.
  std::string t = type_;
  int n = number_, s = supplier_, code = 5;
  // The status the copy hands back is the one the next copy gets; the
  // fields are not read again.
  driver::PcPrint(t, n, s, code, heldStatus_);
}

void WcVerCabForm::associated() {
  // Type and number come from the header as last read. The supplier is this document's own, as the
  // header carries none for the associated document.
  std::string t = header_.CDocuAfcTi;
  int n = header_.CDocuAfcNr, s = supplier_;
  WcVerLin(t, n, s);
}

}  // namespace nax::purchases::viewer::screens
