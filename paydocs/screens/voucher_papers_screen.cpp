/*
 * Lists the payment paper movements tied to one voucher and deletes those whose status allows it.
 * PverDoc2015 first finds the key the movements carry and opens the form only if there is one;
 * WVerDoc2 opens it on a key already known. Each load copies the typed filters into filter_, which
 * filterLeft later compares with the fields to see whether a new load is needed. Deletion is left
 * to PDelMovA, and the list is read again after its answer.
 */
#include "paydocs/screens/voucher_papers_screen.h"

#include <QHBoxLayout>
#include <QLabel>

#include "kernel/text.h"
#include "paydocs/movement_delete.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/list_note.h"

namespace nax::paydocs::screens {
namespace {

using nax::screens::Picture;
using nax::screens::cellOr;

}  // namespace

void PverDoc2015(const std::string& type, std::string& number, int account) {
  // Starts as the caller's account and may be changed by the search, for example to 0 for a
  // return; the form must open on the account found, while the caller's own value stays as it was.
  int shown = account;
  if (!findVoucherKey(type, number, account, shown)) return;
  // Copies, because WVerDoc2 takes non-const references and type is const here.
  std::string t = type, n = number;
  WVerDoc2(t, n, shown);
}

void WVerDoc2(std::string& voucherType, std::string& voucherNumber, int& voucherAccount) {
  nax::screens::runForm<WVerDoc2Form>(voucherType, voucherNumber, voucherAccount);
}

WVerDoc2Form::WVerDoc2Form(std::string& voucherType, std::string& voucherNumber, int& voucherAccount)
    : PaperListForm("WVerDoc2", "Documentos Asociados"),
      voucherType_(voucherType),
      voucherNumber_(voucherNumber),
      voucherAccount_(voucherAccount) {
  setHelpTopic(263896);
  resize(1100, 560);

  // The station's context: who works where, and today.
  addHead("Documentos de Pago del Comprobante");
  // Set after addHead, which lays out the station's context this field belongs to. The voucher
  // fields that follow join the line addHead left open.
  head_.set("Fecha", Clock::today().dmy2());
  head_.field("OpFiAsocTi", Picture::text(7, true), 7);
  head_.set("OpFiAsocTi", voucherType_);
  // The number as passed, leading blanks and all.
  head_.field("OpFiAsocNr", Picture::text(14), 14);
  head_.set("OpFiAsocNr", voucherNumber_);
  head_.field("OpFiAsocEm", Picture::integer(false), 6);
  head_.set("OpFiAsocEm", voucherAccount_);

  auto* filters = new QHBoxLayout;
  bodyLayout()->addLayout(filters);
  filters->addWidget(nax::screens::caption("Fecha de Librado >=", this));
  date_ = new nax::screens::DateField(this);
  date_->setObjectName(QStringLiteral("FLibr"));
  filters->addWidget(date_);
  // Must come before setTabOrder and addGrid, which both use type_; together they give the order
  // date, type, grid.
  addTypeFilter(filters);
  filters->addStretch(1);
  setTabOrder(date_, type_);
  // Qt emits editingFinished on Enter as well as on leaving the field, changed or not, so
  // filterLeft decides whether to load.
  connect(date_, &QLineEdit::editingFinished, this, [this] { filterLeft(); });
  connect(type_, &QLineEdit::editingFinished, this, [this] { filterLeft(); });

  // The first four columns must match PaperColumn, as paperOf reads them by those indexes; the
  // list's own columns follow, in the same order as the cells in load().
  addGrid("movements", {{"Op.", Picture::text(1, true), 3},
                        {"Tipo", Picture::text(7, true), 7},
                        {"Número", Picture::text(14), 14},
                        {"Emisor", Picture::integer(false), 6},
                        {"Moneda", Picture::text(5), 5},
                        {"Importe", Picture::decimal(2, false), 12},
                        {"Librado", Picture::date(), 10},
                        {"Vence", Picture::date(), 10},
                        {"Stat", Picture::integer(false), 2},
                        {"Mov", Picture::integer(false), 3}});
  // The movement number is not shown, but eliminar needs it to name the movement to delete.
  grid_->setColumnHidden(kMovement, true);
  grid_->onEnter([this](int) { enterAction(); });

  bindKey(QKeySequence(Qt::Key_F6), [this] {
    // Loading makes the first row current, so the position is kept and set again. It is a row
    // number, not a paper: if one row above has gone, the cursor lands on the paper that came
    // next.
    const int row = grid_->currentRow();
    load();
    grid_->setCurrentRow(row);
  });
}

VoucherFilter WVerDoc2Form::typedFilter() const {
  VoucherFilter now;
  // An empty date field becomes a default Date, so two empty fields compare as equal in
  // filterLeft.
  now.fromDate = date_->value().value_or(Date());
  now.type = type_->value();
  return now;
}

void WVerDoc2Form::filterLeft() {
  const VoucherFilter now = typedFilter();
  // Tabbing through unchanged filters ends here, so the list is not read again and the cursor and
  // typed options stay.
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
    // The option cell starts empty, so every load drops the options typed before it.
    return grid_->addRow({std::string(), m.paperType, m.paperNumber, m.issuer, m.symbol,
                          m.amount, m.drawn, m.due, m.status,
                          m.movement});
  });
  grid_->endLoad();
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

void WVerDoc2Form::eliminar() {
  const int row = grid_->currentRow();
  // The answer is a refusal unless PDelMovA reports success; no current row, a status other than
  // 77 and a refused deletion all end with this text.
  std::string answer = "Eliminación Denegada";
  // This status dates from the last load; PDelMovA reads the movement again before it deletes.
  if (row >= 0 && cellOr<long long>(grid_->cell(row, kStatus), 0) == kDeletable) {
    PaperKey k = paperOf(row);
    const int movement = nax::screens::cellInt(grid_->cell(row, kMovement));
    // Blanks are trimmed for the question only; the key goes to PDelMovA with its type at full
    // width.
    const std::string what = std::string(rtrimBlanks(k.type)) + " " + std::string(rtrimBlanks(k.number));
    if (!messages().ask("Documentos Asociados",
                        "¿Elimina el movimiento " + std::to_string(movement) + " de " + what + "?"))
      return;
    // PDelMovA commits on the shared connection, so a deletion is final once it returns 1.
    int ok = 0;
    PDelMovA(k.type, k.number, k.issuer, movement, ok);
    if (ok == 1) answer = "Eliminación Realizada";
  }
  messages().exclaim(answer);
  // Read again after a refusal too, since the movement may have changed or gone since the last
  // load; only a declined question leaves the list as it stands.
  load();
}

}  // namespace nax::paydocs::screens
