#include "paydocs/screens/paper_screen.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "common/fixed_text.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "sales/viewer/screens/option_grid.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::paydocs::screens {
namespace {

using nax::screens::Picture;
using sales::viewer::screens::caption;
using sales::viewer::screens::displayField;
using nax::screens::cellOr;

}  // namespace

PaydocsLinks& paydocsLinks() {
  static PaydocsLinks links;
  return links;
}

void WVerDocu(std::string& paperType, std::string& paperNumber, int& issuer) {
  nax::screens::runForm<WVerDocuForm>(paperType, paperNumber, issuer);
}

WVerDocuForm::WVerDocuForm(std::string& paperType, std::string& paperNumber, int& issuer)
    : Panel("WVerDocu", "Ver Documento"), paperType_(paperType), paperNumber_(paperNumber), issuer_(issuer) {
  setHelpTopic(263899);
  resize(1100, 560);
  auto* lay = bodyLayout();
  auto line = [&] {
    auto* l = new QHBoxLayout;
    lay->addLayout(l);
    return l;
  };
  auto label = [&](QLayout* l, const std::string& text) { l->addWidget(caption(text, this)); };

  auto* l1 = line();
  label(l1, "Tipo");
  add(l1, "OpFiTipo", Picture::text(7, true), 7);
  add(l1, "OpFiDesc", Picture::text(15, true), 15);
  label(l1, "Número");
  add(l1, "OpFiNro", Picture::text(14), 14);
  l1->addStretch(1);

  auto* l2 = line();
  label(l2, "Emisor");
  add(l2, "OpFiEmitNr", Picture::integer(false), 6);
  add(l2, "OpFiEmitNo", Picture::text(30), 30);
  label(l2, "Cuenta");
  add(l2, "OpFiBCta", Picture::text(12, true), 12);
  l2->addStretch(1);

  auto* l3 = line();
  label(l3, "Moneda");
  add(l3, "Cod_moneda", Picture::integer(false), 2);
  add(l3, "Simbolo_mo", Picture::text(5), 5);
  label(l3, "Importe");
  add(l3, "OpFiImport", Picture::decimal(2, false), 12);
  label(l3, "Librador");
  add(l3, "OpFiLibrad", Picture::text(30), 30);
  l3->addStretch(1);

  auto* l4 = line();
  label(l4, "Librado");
  add(l4, "OpFiLibrFe", Picture::date(), 10);
  label(l4, "Vencimiento");
  add(l4, "OpFiVencFe", Picture::date(), 10);
  label(l4, "Efectivizado");
  add(l4, "OpFiEfectF", Picture::date(), 10);
  l4->addStretch(1);

  grid_ = new nax::screens::Grid(this);
  grid_->setObjectName(QStringLiteral("movements"));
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
  grid_->setColumnHidden(kSystem, true);
  grid_->setColumnHidden(kCaption, true);
  lay->addWidget(grid_, 1);
  setMainGrid(grid_);
  grid_->onCurrentRowChanged([this](int row) { showCaption(row); });

  caption_ = new nax::screens::ValueField(Picture::text(50), this);
  caption_->setObjectName(QStringLiteral("Texto"));
  lay->addWidget(caption_);

  sales::viewer::screens::setButtonTips(*this);
  addButton("Visualizar", "Visualizar Comprobante", [this] { visualizar(); });
  addMenuAction(Menu::Acciones, "Visualizar", {}, [this] { visualizar(); });
}

nax::screens::ValueField* WVerDocuForm::add(QLayout* row, const char* name, const Picture& picture, int chars) {
  auto* f = displayField(name, picture, chars, this);
  row->addWidget(f);
  fields_[name] = f;
  return f;
}

void WVerDocuForm::onStart() {
  sales::viewer::screens::showCompanyName(*this);
  load();
  grid_->setFocus();
}

void WVerDocuForm::load() {
  // The header is the paper's own row, read afresh at every load: a paper
  // that no longer exists shows empty fields, not those of the last load.
  header_ = loadPaperHeader({paperType_, paperNumber_, issuer_});
  const PaperHeader& h = header_;
  auto set = [this](const char* name, nax::screens::Cell v) { fields_.at(name)->setValue(std::move(v)); };
  set("OpFiTipo", paperType_);
  set("OpFiDesc", h.typeDescription);
  set("OpFiNro", paperNumber_);
  set("OpFiEmitNr", static_cast<long long>(issuer_));
  set("OpFiEmitNo", h.issuerName);
  set("OpFiBCta", h.bankAccount);
  set("Cod_moneda", static_cast<long long>(h.currency));
  set("Simbolo_mo", h.symbol);
  set("OpFiImport", h.amount);
  set("OpFiLibrad", h.drawer);
  set("OpFiLibrFe", h.drawn);
  set("OpFiVencFe", h.due);
  set("OpFiEfectF", h.cashed);

  grid_->beginLoad();
  loadPaperMovements({paperType_, paperNumber_, issuer_}, [this](const PaperMovement& m) {
    return grid_->addRow({static_cast<long long>(m.movement), m.date, static_cast<long long>(m.status), m.statusText,
                          m.voucherType, m.voucherNumber, static_cast<long long>(m.voucherAccount), m.amount,
                          m.ledgerAccount, m.system, m.caption});
  });
  grid_->endLoad();
  showCaption(grid_->currentRow());
  sales::viewer::screens::showListStatus(grid_->rowCount() == 0);
}

void WVerDocuForm::showCaption(int row) {
  caption_->setValue(row >= 0 ? grid_->cell(row, kCaption) : nax::screens::Cell(std::string()));
}

void WVerDocuForm::visualizar() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  const std::string system = cellOr<std::string>(grid_->cell(row, kSystem), "");
  // Types travel as the 7-character codes they are.
  const std::string type = common::fixedWidth(cellOr<std::string>(grid_->cell(row, kVoucherType), ""), kTypeWidth);
  const std::string number = cellOr<std::string>(grid_->cell(row, kVoucherNumber), "");
  const long long value = numberValue(number);
  if (!common::fitsInteger(value)) return;
  switch (voucherScreen(system, number)) {
    case VoucherScreen::SalesHeader: {
      std::string t = type;
      int n = static_cast<int>(value);
      sales::viewer::screens::WvVerCab(t, n);
      break;
    }
    case VoucherScreen::PurchaseHeader:
      if (paydocsLinks().WcVerCab)
        paydocsLinks().WcVerCab(type, static_cast<int>(value),
                                static_cast<int>(cellOr<long long>(grid_->cell(row, kVoucherAccount), 0)));
      else
        sales::viewer::screens::notAvailable();
      break;
    case VoucherScreen::None:
      break;
  }
}

}  // namespace nax::paydocs::screens
