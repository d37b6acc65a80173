// "Ver Vencim. Afectados": the instalment rows that a payment-side document
// wrote, under its own key and under the documents it paid, with the totals
// of the rows shown. Rows of the document's own kind may be moved or split
// by an entitled user.
#include <QGridLayout>
#include <QLabel>

#include "common/station_context.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::sales::duedates::screens {
namespace {

constexpr const char* kNoRight = "No tiene Permiso para Modificar Vencimientos ";

class WVerVAfcForm : public DueDateFrame {
 public:
  WVerVAfcForm(std::string& docuTip, int& docuNro)
      : DueDateFrame("WVerVAfc", "Ver Vencim. Afectados"), docuTip_(docuTip), docuNro_(docuNro) {
    setHelpTopic(264019);
    resize(820, 460);
    addHead(false);
    addPaidRows(" Tipo  ");

    addButton("Visualizar", "visualizar", [this] { visualizar(); });
    addMenuAction(Menu::Acciones, "visualizar", {}, [this] { visualizar(); });
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
      bindKey(QKeySequence(k), [] {});
  }

 protected:
  void onStart() override {
    setUpPanel(*this);
    type_->setValue(docuTip_);
    number_->setValue(docuNro_);
    std::string userName(10, ' ');
    common::PGetUsua(user_, userName);
    load();
    grid_->setFocus();
  }

  void load() override {
    list_ = loadAffectedDueDates(docuTip_, docuNro_);
    // The customer is the one of the panel's own document; a document
    // without its header shows the account of the rows instead.
    if (!documentAccount(docuTip_, docuNro_, accountNumber_, accountName_) && !list_.rows.empty()) {
      accountNumber_ = list_.rows.back().account;
      accountName_ = list_.rows.back().accountName;
    }
    account_->setValue(accountNumber_);
    name_->setValue(accountName_);
    showList([](const DueDateRow& r) -> Grid::Row {
      return {r.key.vencTipo, r.key.docuFchVto, r.key.docuTip, r.key.docuNro, r.amount, r.paid, r.ordered};
    });
  }

 private:

  std::string rowStatus(const DueDateRow& r) const override { return affectedRowStatus(r); }

  void enter() override {
    const DueDateRow* r = current();
    // Only the rows of a document of the panel's own kind.
    if (!r || !sameKind(r->key.docuTip, docuTip_)) {
      messages().exclaim(notAllowedText(docuTip_));
      return;
    }
    // Read afresh each time, and granted only by an explicit row.
    if (!dueDateModifyRight(user_)) {
      messages().exclaim(kNoRight);
      return;
    }
    InstalmentKey k = r->key;
    WModiVto(k.docuTip, k.docuNro, k.docuFchVto, k.docuAsoTip, k.docuAsoNro, k.vencTipo);
    load();
  }

  void visualizar() {
    std::string text = voucherNumberText(docuNro_);
    paydocs::screens::PverDoc2015(docuTip_, text, accountNumber_);
  }

  std::string& docuTip_;
  int& docuNro_;
  int user_ = 0;
  int accountNumber_ = 0;
  std::string accountName_;
};

}  // namespace

void WVerVAfc(std::string& docuTip, int& docuNro) { nax::screens::runForm<WVerVAfcForm>(docuTip, docuNro); }

}  // namespace nax::sales::duedates::screens
