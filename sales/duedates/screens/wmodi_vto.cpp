// "Modificar Vencimiento": one or two new lines of type, date and amount
// for an instalment, tested against the instalment and its document and
// handed to the rewrite. Each type field shows the instalment's type from
// the start and again whenever it takes the focus.
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "common/rights.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "sales/duedates/instalment_rewrite.h"
#include "sales/duedates/screens/due_date_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::duedates {
namespace screens {
namespace {

constexpr const char* kBadDate = "Fecha Inválida";
constexpr const char* kBadAmount = "Importe Inválido";

// Puts the instalment's type into a type field each time it takes the
// focus, by keyboard or by mouse.
class TypeOnFocus : public QObject {
 public:
  TypeOnFocus(QObject* parent, TextField* field, const std::string& type)
      : QObject(parent), field_(field), type_(type) {
    field->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == field_ && e->type() == QEvent::FocusIn) {
      field_->setValue(type_);
      field_->selectAll();
    }
    return false;
  }

 private:
  TextField* field_;
  std::string type_;
};

class WModiVtoForm : public Dialog {
 public:
  explicit WModiVtoForm(const InstalmentKey& key) : Dialog("WModiVto", "Modificar Vencimiento"), key_(key) {
    setHelpTopic(262985);
    auto* g = new QGridLayout;
    bodyLayout()->addLayout(g);
    auto* docType = valueField(body(), "", Picture::text(7, true), 7);
    auto* docNro = valueField(body(), "", Picture::integer(false), 7);
    docType->setValue(key.docuTip);
    docNro->setValue(key.docuNro);
    g->addWidget(docType, 0, 0);
    g->addWidget(docNro, 0, 1);
    auto* due = valueField(body(), "", Picture::date(), 10);
    auto* asoType = valueField(body(), "", Picture::text(7, true), 7);
    auto* asoNro = valueField(body(), "", Picture::integer(false), 7);
    auto* type = valueField(body(), "", Picture::text(3, true), 3);
    amountField_ = valueField(body(), "", amountPicture(), 12);
    due->setValue(key.docuFchVto);
    asoType->setValue(key.docuAsoTip);
    asoNro->setValue(key.docuAsoNro);
    type->setValue(key.vencTipo);
    g->addWidget(due, 1, 0);
    g->addWidget(asoType, 1, 1);
    g->addWidget(asoNro, 1, 2);
    g->addWidget(type, 1, 3);
    g->addWidget(amountField_, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Nuevos Vencimientos"), body()), 2, 0, 1, 3);
    for (int line = 0; line < 2; ++line) {
      types_[line] = new TextField(3, true, body());
      dates_[line] = new DateField(body());
      dates_[line]->setMinimumWidth(dates_[line]->fontMetrics().horizontalAdvance(QStringLiteral("99/99/99999")) + 16);
      amounts_[line] = new DecimalField(2, body());
      types_[line]->setObjectName(line ? QStringLiteral("Vtip2") : QStringLiteral("Vtip"));
      dates_[line]->setObjectName(line ? QStringLiteral("Fch2") : QStringLiteral("Fch"));
      amounts_[line]->setObjectName(line ? QStringLiteral("Monto2") : QStringLiteral("Monto"));
      amounts_[line]->setValue(Decimal(0));
      g->addWidget(types_[line], 3 + line, 0);
      g->addWidget(dates_[line], 3 + line, 1);
      g->addWidget(amounts_[line], 3 + line, 2);
      new TypeOnFocus(this, types_[line], key.vencTipo);
    }
    setTabOrder(types_[0], dates_[0]);
    setTabOrder(dates_[0], amounts_[0]);
    setTabOrder(amounts_[0], types_[1]);
    setTabOrder(types_[1], dates_[1]);
    setTabOrder(dates_[1], amounts_[1]);
    // Leaving the last field forward confirms; a failed test keeps the
    // cursor there.
    amounts_[1]->onValid([this] {
      confirm();
      return false;
    });
  }

  TextField* typeField(int line) const { return types_[line]; }

 protected:
  void onStart() override {
    setUpPanel(*this);
    int right = 0;
    common::PTienePermiso(kModifyMenu, kModifyOption, right);
    if (right != 1) {
      messages().exclaim(kNoRightText);
      closeForm();
      return;
    }
    read();
    // Both lines start with the instalment's type, so a line entered
    // without visiting its type field never goes out blank.
    types_[0]->setValue(key_.vencTipo);
    types_[1]->setValue(key_.vencTipo);
    types_[0]->setFocus();
  }

  void refresh() override { read(); }

  void confirm() override {
    if (isClosing()) return;
    NewInstalments in;
    std::optional<Date> d1 = dates_[0]->value(), d2 = dates_[1]->value();
    if (!d1 || !d2) {
      messages().exclaim(kBadDate);
      return;
    }
    std::optional<Decimal> m1 = amounts_[0]->value(), m2 = amounts_[1]->value();
    if (!m1 || !m2) {
      messages().exclaim(kBadAmount);
      return;
    }
    in.type1 = us(qs(types_[0]->value()).toUpper());
    in.type2 = us(qs(types_[1]->value()).toUpper());
    in.date1 = *d1;
    in.date2 = *d2;
    in.amount1 = *m1;
    in.amount2 = *m2;
    if (std::string problem = checkNewInstalments(key_, amount_, issued_, in); !problem.empty()) {
      messages().exclaim(problem);
      return;
    }
    ModiVtoResult result = ModiVtoResult::Failed;
    PModiVto(key_, in, result);
    // A rewrite that wrote nothing says why; the panel reads the rows again
    // either way.
    if (result != ModiVtoResult::Done) messages().exclaim(modiVtoText(result));
    closeForm(1);
  }

  // The "Ver" entries have no grid to move here.
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:
  void read() {
    readInstalment(key_, amount_, issued_);
    amountField_->setValue(amount_);
  }

  InstalmentKey key_;
  Decimal amount_;
  Date issued_;
  ValueField* amountField_ = nullptr;
  TextField* types_[2] = {};
  DateField* dates_[2] = {};
  DecimalField* amounts_[2] = {};
};

}  // namespace
}  // namespace screens

void WModiVto(const std::string& docuTip, int docuNro, const Date& docuFchVto, const std::string& docuAsoTip,
              int docuAsoNro, const std::string& vencTipo) {
  nax::screens::runForm<screens::WModiVtoForm>(
      InstalmentKey{docuTip, docuNro, docuFchVto, docuAsoTip, docuAsoNro, vencTipo});
}

}  // namespace nax::duedates
