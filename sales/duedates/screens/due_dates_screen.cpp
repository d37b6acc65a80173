// "Ver Vencimientos": the instalment rows of one sales document with the
// document's issue date and customer, the totals of the rows shown and the
// value of one instalment. Entitled users move or split an instalment of
// the document's own kind from here.
#include <QGridLayout>
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "common/station_context.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::sales::duedates::screens {
namespace {

constexpr const char* kNoRight = "No tiene permiso para modificar Vencimientos";

class WVerVencForm : public DueDateFrame {
 public:
  WVerVencForm(const std::string& docuTip, int docuNro)
      : DueDateFrame("WVerVenc", "Ver Vencimientos"), docuTip_(docuTip), docuNro_(docuNro) {
    setHelpTopic(264021);
    resize(1000, 480);
    addHead(true);

    addGrid({{"VT", Picture::text(3, true)},
             {"Fecha", Picture::date()},
             {"Tipo", Picture::text(7, true)},
             {"Nro", Picture::integer(false, 7), 7},
             {"Monto", amountPicture(), 11},
             {"Pagado", amountPicture(), 11},
             {"Ordenado", amountPicture(), 11},
             {"Perfil", Picture::integer(false, 3)}});
    QGridLayout* totals = addTotals("Monto", "Pagado", "Ordenado");
    instalment_ = valueField(body(), "", amountPicture(), 12);
    totals->addWidget(new QLabel(QStringLiteral("Cuota"), body()), 2, 0);
    totals->addWidget(instalment_, 2, 1);

    addButton("Visualizar", "visualizar", [this] { visualizar(); });
    modifyButton_ = addButton("Modificar", "Modificar Vencimiento", [this] { modificar(); });
    modifyAction_ = addMenuAction(Menu::Acciones, "Modificar", {}, [this] { modificar(); });
    addMenuAction(Menu::Acciones, "visualizar", {}, [this] { visualizar(); });
    addMenuAction(Menu::Acciones, "debug", QKeySequence(Qt::Key_F12), [this] { debug(); });
    addMenuAction(Menu::Acciones, "resumen", QKeySequence(Qt::Key_F11), [this] { resumen(); });
    // F3, F4, F6, F9 and F10 do nothing here.
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10}) bindKey(QKeySequence(k), [] {});
  }

 protected:
  void onStart() override {
    setUpPanel(*this);
    type_->setValue(docuTip_);
    number_->setValue(docuNro_);
    int user = 0;
    std::string userName(10, ' ');
    common::PGetUsua(user, userName);
    // Read once: a change of rights shows at the next opening.
    right_ = dueDateModifyRight(user);
    modifyButton_->setEnabled(right_);
    modifyAction_->setEnabled(right_);
    load();
    grid_->setFocus();
  }

  void load() override {
    list_ = loadDocumentDueDates(docuTip_, docuNro_);
    // The header takes the document's values from its rows, and keeps them
    // when none is read.
    if (!list_.rows.empty()) {
      const DueDateRow& r = list_.rows.front();
      issued_->setValue(r.issueDate);
      account_->setValue(r.account);
      name_->setValue(r.accountName);
      accountNumber_ = r.account;
    }
    instalment_->setValue(list_.instalmentValue);
    showList([](const DueDateRow& r) -> Grid::Row {
      return {r.key.vencTipo, r.key.docuFchVto, r.key.docuAsoTip, r.key.docuAsoNro, r.amount, r.paid, r.ordered,
              r.profile};
    });
  }

 private:

  std::string rowStatus(const DueDateRow& r) const override { return documentRowStatus(r); }

  // Without a current row the associated type is blank, and the kind rule
  // refuses it.
  std::string currentAsoType() const { return current() ? current()->key.docuAsoTip : std::string(); }

  void modificar() { modify(true); }
  void enter() override { modify(false); }

  // The kind rule first (the Modificar action's own, or Enter's), then the
  // right read at the opening.
  void modify(bool modifyAction) {
    // A blank document type would pass the kind rule over the blank type of
    // a missing row: without a row nothing is modified.
    if (!current() || !mayModifyFromDocument(docuTip_, currentAsoType(), modifyAction)) {
      messages().exclaim(notAllowedText(currentAsoType()));
      return;
    }
    if (!right_) {
      messages().exclaim(kNoRight);
      return;
    }
    InstalmentKey k = current()->key;
    WModiVto(k.docuTip, k.docuNro, k.docuFchVto, k.docuAsoTip, k.docuAsoNro, k.vencTipo);
    // Whatever the dialog did, the rows are read again.
    load();
  }

  void visualizar() {
    std::string type;
    int number = 0;
    if (docuTip_.starts_with("DE")) {
      type = docuTip_;
      number = docuNro_;
    } else if (const DueDateRow* r = current()) {
      type = r->key.docuAsoTip;
      number = r->key.docuAsoNro;
    }
    std::string text = voucherNumberText(number);
    paydocs::screens::PverDoc2015(type, text, accountNumber_);
  }

  void debug() {
    const DueDateRow* r = current();
    InstalmentKey k = r ? r->key : InstalmentKey{docuTip_, docuNro_, {}, "", 0, ""};
    k.docuTip = docuTip_;
    k.docuNro = docuNro_;
    messages().exclaim(instalmentReferenceText(k, r ? r->profile : 0));
  }

  // The summary only reads: the grid stays as it is.
  void resumen() { wvresumen(docuTip_, docuNro_); }

  // The panel's own copies: the summary (F11) takes them as it takes the
  // caller's.
  std::string docuTip_;
  int docuNro_;
  bool right_ = false;
  int accountNumber_ = 0;
  ValueField* instalment_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QAction* modifyAction_ = nullptr;
};

}  // namespace

void WVerVenc(const std::string& docuTip, int docuNro) {
  nax::screens::runForm<WVerVencForm>(docuTip, docuNro);
}

}  // namespace nax::sales::duedates::screens
