// WPideImp, "Se requiere un Importe": one money amount under a caller's
// text, refused when negative or above a positive ceiling. Leaving the
// dialog any other way than by a successful Confirm hands back 0.
#include <functional>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "retention/screens/retention_screens.h"

namespace nax::retention::screens {

using namespace nax::screens;

namespace {

// Selects the whole amount each time the field takes the focus, and
// confirms when Tab leaves it (the toolkit would otherwise just move the
// focus on).
class AmountKeys : public QObject {
 public:
  AmountKeys(QObject* parent, std::function<bool()> confirm) : QObject(parent), confirm_(std::move(confirm)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
        confirm_();
        return true;
      }
    }
    return false;
  }

 private:
  std::function<bool()> confirm_;
};

class WPideImpForm : public Dialog {
 public:
  WPideImpForm(const std::string& description, const Decimal& amount)
      : Dialog("WPideImp", "Se requiere un Importe"), ceiling_(amount) {
    setHelpTopic(263138);
    auto* banner = new QLabel(body());
    banner->setObjectName(QStringLiteral("banner"));
    banner->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    banner->setMinimumHeight(40);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "QLabel#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d91, stop:1 #9cc3f0); }"));
    bodyLayout()->addWidget(banner);
    bodyLayout()->addWidget(new QLabel(QStringLiteral("Ingrese el Importe"), body()));
    auto* text = new QLineEdit(qs(description), body());
    text->setObjectName(QStringLiteral("description"));
    text->setReadOnly(true);
    text->setEnabled(false);
    text->setMaxLength(80);
    bodyLayout()->addWidget(text);

    amount_ = new DecimalField(2, body());
    amount_->setObjectName(QStringLiteral("amount"));
    // Nine integer digits and two decimals; a sign may be typed, and is
    // refused on confirming.
    amount_->setPictureLimits(9, true);
    amount_->setValue(amount);
    amount_->installEventFilter(new AmountKeys(amount_, [this] { return tryConfirm(); }));
    amount_->onValid([this] { return tryConfirm(); });
    bodyLayout()->addWidget(amount_);
    bodyLayout()->addStretch(1);

    QPushButton* ok = button(Button::Confirm);
    ok->setText(QString());
    ok->setToolTip(QStringLiteral("Confirmar"));
    button(Button::Close)->setText(QString());
    button(Button::Help)->setText(QString());
    setButtonTips(*this);
    bindKey(QKeySequence(Qt::ALT | Qt::Key_C), [this] { confirm(); });
    setFixedSize(360, 210);
  }

  bool confirmed() const { return confirmed_; }
  const Decimal& result() const { return result_; }

 protected:
  void onShown() override { amount_->setFocus(); }
  void confirm() override { tryConfirm(); }

 private:
  // Confirm: the sign first, then the ceiling; an amount equal to the
  // ceiling, and 0, are accepted.
  bool tryConfirm() {
    // Tab confirms ahead of the field's own check: a text that is no
    // amount is refused as such, never read as a negative one.
    if (!amount_->accepts()) {
      amount_->setFocus();
      return false;
    }
    const std::optional<Decimal> v = amount_->value();
    if (!v || *v < Decimal(0)) {
      messages().exclaim("El Importe no Puede ser Negativo");
      amount_->setFocus();
      return false;
    }
    if (ceiling_ > Decimal(0) && *v > ceiling_) {
      messages().exclaim("El Importe está Excedido");
      amount_->setFocus();
      return false;
    }
    result_ = *v;
    confirmed_ = true;
    closeForm(1);
    return true;
  }

  Decimal ceiling_;
  Decimal result_;
  bool confirmed_ = false;
  DecimalField* amount_;
};

}  // namespace

bool askAmount(std::string& description, Decimal& amount) {
  WPideImpForm form(description, amount);
  form.run();
  amount = form.confirmed() ? form.result() : Decimal(0);
  return form.confirmed();
}

void WPideImp(std::string& description, Decimal& amount) { askAmount(description, amount); }

}  // namespace nax::retention::screens
