/*
 * Shows one payment paper and leads from its movements to their vouchers. WVerDocu runs the form
 * on the caller's key; load fills the head and the grid from fresh reads, and each change of row
 * brings the caption out of a hidden column. Visualizar takes the voucher from the current row,
 * lets voucherScreen choose between the sales and the purchase header, and calls the function
 * installed in paydocsLinks. An entry not yet installed leads to a notice.
 */
#include "paydocs/screens/paper_screen.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/fixed_text.h"
#include "documents/screens/view_head.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"

namespace nax::paydocs::screens {
namespace {

using nax::screens::Picture;
using nax::screens::cellOr;

}  // namespace

PaydocsLinks& paydocsLinks() {
  // One set of links for the whole program, made at the first call. Its functions start out empty,
  // which visualizar tests before calling them.
  static PaydocsLinks links;
  return links;
}

void WVerDocu(std::string& paperType, std::string& paperNumber, int& issuer) {
  nax::screens::runForm<WVerDocuForm>(paperType, paperNumber, issuer);
}

// The form keeps references to the three key values, not copies, so they must outlive it; every
// load reads them again.
WVerDocuForm::WVerDocuForm(std::string& paperType, std::string& paperNumber, int& issuer)
    : Panel("WVerDocu", "Ver Documento"),
      paperType_(paperType),
      paperNumber_(paperNumber),
      issuer_(issuer),
      head_(bodyLayout(), this) {
  setHelpTopic(263899);
  resize(1100, 560);
  auto* lay = bodyLayout();

  using Item = documents::screens::HeadItem;
  // The names given here are the ones load() uses to set the values, so a field renamed in one
  // place must be renamed in the other.
  documents::screens::layLines(
      head_, {{Item::caption("Tipo"), Item::field("OpFiTipo", Picture::text(7, true), 7),
               Item::field("OpFiDesc", Picture::text(15, true), 15), Item::caption("Número"),
               Item::field("OpFiNro", Picture::text(14), 14)},
              {Item::caption("Emisor"), Item::field("OpFiEmitNr", Picture::integer(false), 6),
               Item::field("OpFiEmitNo", Picture::text(30), 30), Item::caption("Cuenta"),
               Item::field("OpFiBCta", Picture::text(12, true), 12)},
              {Item::caption("Moneda"), Item::field("Cod_moneda", Picture::integer(false), 2),
               Item::field("Simbolo_mo", Picture::text(5), 5), Item::caption("Importe"),
               Item::field("OpFiImport", Picture::decimal(2, false), 12), Item::caption("Librador"),
               Item::field("OpFiLibrad", Picture::text(30), 30)},
              {Item::caption("Librado"), Item::field("OpFiLibrFe", Picture::date(), 10), Item::caption("Vencimiento"),
               Item::field("OpFiVencFe", Picture::date(), 10), Item::caption("Efectivizado"),
               Item::field("OpFiEfectF", Picture::date(), 10)}});

  grid_ = new nax::screens::Grid(this);
  grid_->setObjectName(QStringLiteral("movements"));
  // The columns must be added in the order of the enum Column, from kMovement (0) to kCaption
  // (10), and load() must list its cells in that order too. A column put in the middle shifts
  // every later index, and visualizar would then read the wrong cells.
  grid_->addColumn("#", Picture::integer(false), 3);
  grid_->addColumn("Fecha", Picture::date(), 10);
  grid_->addColumn("St", Picture::integer(false), 2);
  grid_->addColumn("Desc.Status", Picture::text(15, true), 15);
  grid_->addColumn("Asociado", Picture::text(7, true), 7);
  grid_->addColumn("Número", Picture::text(14), 14);
  grid_->addColumn("Emisor", Picture::integer(false), 6);
  grid_->addColumn("Importe", Picture::decimal(2, false), 12);
  grid_->addColumn("Rubro", Picture::decimal(3, false), 8);
  grid_->addColumn("SisCod", Picture::text(3), 3);
  grid_->addColumn("Texto", Picture::text(50), 50);
  // Hidden, but still read: visualizar takes the system code from kSystem and showCaption the text
  // from kCaption.
  grid_->setColumnHidden(kSystem, true);
  grid_->setColumnHidden(kCaption, true);
  lay->addWidget(grid_, 1);
  setMainGrid(grid_);
  // The callback uses caption_, which is created just below; rows are first added by load(), after
  // the constructor has ended.
  grid_->onCurrentRowChanged([this](int row) { showCaption(row); });

  caption_ = nax::screens::valueField(this, "Texto", Picture::text(50));
  lay->addWidget(caption_);

  nax::screens::setButtonTips(*this);
  addButton("Visualizar", "Visualizar Comprobante", [this] { visualizar(); });
  addMenuAction(Menu::Acciones, "Visualizar", {}, [this] { visualizar(); });
}

void WVerDocuForm::onStart() {
  documents::screens::showCompanyName(*this);
  load();
  grid_->setFocus();
}

void WVerDocuForm::load() {
  // The header is the paper's own row, read afresh at every load: a paper
  // that no longer exists shows empty fields, not those of the last load.
  header_ = loadPaperHeader({paperType_, paperNumber_, issuer_});
  const PaperHeader& h = header_;
  auto set = [this](const char* name, const nax::screens::Cell& v) { head_.set(name, v); };
  set("OpFiTipo", paperType_);
  set("OpFiDesc", h.typeDescription);
  set("OpFiNro", paperNumber_);
  set("OpFiEmitNr", issuer_);
  set("OpFiEmitNo", h.issuerName);
  set("OpFiBCta", h.bankAccount);
  set("Cod_moneda", h.currency);
  set("Simbolo_mo", h.symbol);
  set("OpFiImport", h.amount);
  set("OpFiLibrad", h.drawer);
  set("OpFiLibrFe", h.drawn);
  set("OpFiVencFe", h.due);
  set("OpFiEfectF", h.cashed);

  grid_->beginLoad();
  // The loader hands over one movement at a time, and the result of addRow goes back to it. The
  // cells follow the enum Column.
  loadPaperMovements({paperType_, paperNumber_, issuer_}, [this](const PaperMovement& m) {
    return grid_->addRow({m.movement, m.date, m.status, m.statusText,
                          m.voucherType, m.voucherNumber, m.voucherAccount, m.amount,
                          m.ledgerAccount, m.system, m.caption});
  });
  grid_->endLoad();
  // Called outright, so the caption matches the reloaded rows even if the current row number stays
  // the same, and is emptied when the paper has no movements.
  showCaption(grid_->currentRow());
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

void WVerDocuForm::showCaption(int row) {
  // A negative row means that none is current, and the caption is then blank.
  caption_->setValue(row >= 0 ? grid_->cell(row, kCaption) : nax::screens::Cell(std::string()));
}

void WVerDocuForm::visualizar() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  const std::string system = cellOr<std::string>(grid_->cell(row, kSystem), "");
  // Types travel as the 7-character codes they are.
  const std::string type = common::fixedWidth(cellOr<std::string>(grid_->cell(row, kVoucherType), ""), kTypeWidth);
  const std::string number = cellOr<std::string>(grid_->cell(row, kVoucherNumber), "");
  // The stored text may be in either form; "1234" right-aligned in 14 characters, or in 12 with
  // two blanks after it, gives 1234 both times.
  const long long value = numberValue(number);
  // The links take an int, so a number beyond that range opens nothing; without this test the
  // casts below would change it into another number.
  if (!common::fitsInteger(value)) return;
  // The choice rests on the system code and on the number as stored, not on the value just read
  // from it.
  switch (voucherScreen(system, number)) {
    case VoucherScreen::SalesHeader:
      // Calling an empty std::function throws, so a link that is not installed is answered with
      // the notice instead.
      if (paydocsLinks().WvVerCab)
        paydocsLinks().WvVerCab(type, static_cast<int>(value));
      else
        nax::screens::notAvailable();
      break;
    case VoucherScreen::PurchaseHeader:
      if (paydocsLinks().WcVerCab)
        paydocsLinks().WcVerCab(type, static_cast<int>(value),
                                nax::screens::cellInt(grid_->cell(row, kVoucherAccount)));
      else
        nax::screens::notAvailable();
      break;
    case VoucherScreen::None:
      break;
  }
}

}  // namespace nax::paydocs::screens
