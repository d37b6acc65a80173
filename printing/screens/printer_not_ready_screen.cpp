// WWhatNow, "Printer Not Ready What Now?": tells that a printer is not
// ready and asks whether to retry. "S" in the option (typed in any case)
// and Confirm give 1; any other way out gives 0.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "kernel/text.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "printing/screens/printing_screens.h"

namespace nax::printing::screens {

using namespace nax::screens;

namespace {

// Leaving the option with Tab or Enter confirms.
class OptionKeys : public QObject {
 public:
  // As a child of `parent` the filter is deleted with it, so `confirm` must stay callable as long
  // as that widget lives.
  OptionKeys(QObject* parent, std::function<void()> confirm) : QObject(parent), confirm_(std::move(confirm)) {}
  // True swallows the key: Tab then does not move the focus, nor does Enter go on to the field.
  // Shift+Tab arrives as Key_Backtab, so it still moves back.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k != Qt::Key_Tab && k != Qt::Key_Return && k != Qt::Key_Enter) return false;
    confirm_();
    return true;
  }

 private:
  std::function<void()> confirm_;
};

class WWhatNowForm : public Dialog {
 public:
  explicit WWhatNowForm(const std::string& printer) : Dialog("WWhatNow", "Printer Not Ready What Now?") {
    auto* banner = new QLabel(body());
    banner->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    banner->setAlignment(Qt::AlignCenter);
    bodyLayout()->addWidget(banner);
    bodyLayout()->addWidget(new QLabel(QStringLiteral("La Impresora"), body()));
    // Cut to 10 after the conversion to QString, so that the limit counts characters and cannot
    // split a UTF-8 sequence.
    auto* name = new QLineEdit(QString::fromStdString(toUpper(printer)).left(10), body());
    name->setObjectName(QStringLiteral("printer"));
    name->setReadOnly(true);
    name->setMaxLength(10);
    bodyLayout()->addWidget(name);
    bodyLayout()->addWidget(new QLabel(QStringLiteral("no está Lista"), body()));
    bodyLayout()->addWidget(new QLabel(QStringLiteral("'S' para Reintentar ->"), body()));
    option_ = new QLineEdit(body());
    option_->setObjectName(QStringLiteral("option"));
    option_->setMaxLength(1);
    // textEdited fires for the person's typing but not for setText, so putting the capital back
    // does not call this handler again. The field thus holds "S" for a typed "s", which is what
    // confirm() compares with.
    QObject::connect(option_, &QLineEdit::textEdited, option_, [this](const QString& t) {
      if (t != t.toUpper()) option_->setText(t.toUpper());
    });
    option_->installEventFilter(new OptionKeys(option_, [this] { confirm(); }));
    bodyLayout()->addWidget(option_);
    // Picture buttons: without their texts' mnemonics Alt+C is the panel's
    // own key.
    for (Button b : {Button::Confirm, Button::Close, Button::Help}) button(b)->setText(QString());
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
    button(Button::Close)->setToolTip(QStringLiteral("Cancelar Impresión"));
    button(Button::Help)->setToolTip(QStringLiteral("Ayuda sobre este Dialogo"));
    bindKey(QKeySequence(Qt::ALT | Qt::Key_C), [this] { confirm(); });
  }

  int result() const { return result_; }

 protected:
  void onShown() override { option_->setFocus(); }
  // Closes whatever the option holds: an empty field or another letter gives 0 as well. The answer
  // travels in result_, not in the 1 given to closeForm, and result_ starts at 0 so that closing
  // without confirming means no retry.
  void confirm() override {
    result_ = option_->text() == QStringLiteral("S") ? 1 : 0;
    closeForm(1);
  }

 private:
  QLineEdit* option_;
  int result_ = 0;
};

}  // namespace

// `result` is overwritten on every way out, so the caller's earlier value does not matter; it is
// read while the form still exists.
void WWhatNow(const std::string& printer, int& result) {
  WWhatNowForm form(printer);
  form.run();
  result = form.result();
}

// Has the form of the question xinterpr hands to print::RawPrinter, turning the dialog's 1 or 0
// into a bool.
bool askPrinterRetry(const std::string& printer) {
  int result = 0;
  WWhatNow(printer, result);
  return result == 1;
}

}  // namespace nax::printing::screens
