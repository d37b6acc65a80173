// What the screens of the two-level forms on the form frame share (the
// short product form, the family transaction): the banner's station fields,
// the mode on the status line, the menu bar built again after each
// activation, the opening through the form's first move, the
// navigation and confirm keys handed to the form, the focus on the widget
// under the form's cursor, and the close box, which closes at either level.
// Each screen binds its own fields and says how it redraws and what it hands
// back when it closes.
#pragma once

#include <QBoxLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

#include <map>
#include <string>
#include <utility>

#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/main_window.h"
#include "products/form/form_frame.h"

namespace nax::products::form::screens {

template <class FormLogic>
class FrameScreen : public nax::screens::Transaction {
 protected:
  template <class... A>
  FrameScreen(const std::string& objectName, const std::string& title, A&&... formArgs)
      : Transaction(objectName, title), form_(std::forward<A>(formArgs)...) {
    // A mode set inside a step (the delete's, before its question) shows
    // before the step goes on, not at the redraw after it.
    form_.onModeChange([this](FrameMode m) { showMode(modeLabel(m)); });
  }
  ~FrameScreen() override { form_.onModeChange(nullptr); }

  // How the mode panel writes a mode: "Insertar", "Modificar", "Eliminar".
  virtual std::string modeLabel(FrameMode m) const { return modeText(m); }

  // The user, station, branch and date fields of the banner, the user's and
  // the branch's codes hidden, under the names the forms give them.
  void addStationFields(QHBoxLayout* banner, const char* dateTip = nullptr) {
    using nax::screens::caption;
    using nax::screens::Picture;
    using nax::screens::valueField;
    userCode_ = valueField(body(), "usuarioCodigo", Picture::text(3), 3);
    userCode_->setVisible(false);
    banner->addWidget(caption("Usuario", body()));
    banner->addWidget(userName_ = valueField(body(), "usuario", Picture::text(10), 10));
    userName_->setToolTip(QStringLiteral("Nombre de Usuario para Nax"));
    banner->addWidget(caption("Puesto", body()));
    banner->addWidget(station_ = valueField(body(), "puesto", Picture::text(10), 10));
    station_->setToolTip(QStringLiteral("Nombre de la Estación de Trabajo"));
    branchCode_ = valueField(body(), "sucursalCodigo", Picture::text(3), 3);
    branchCode_->setVisible(false);
    banner->addWidget(caption("Sucursal", body()));
    banner->addWidget(branchName_ = valueField(body(), "sucursal", Picture::text(15), 15));
    branchName_->setToolTip(QStringLiteral("Sucursal Activa"));
    banner->addWidget(caption("Fecha", body()));
    banner->addWidget(date_ = valueField(body(), "fecha", Picture::text(8), 8));
    if (dateTip) date_->setToolTip(QString::fromUtf8(dateTip));
    banner->addStretch(1);
  }
  // The mode goes to the status line's mode panel, now and at every
  // activation of the screen.
  void showMode(const std::string& text) {
    mode_ = text;
    if (auto* main = nax::screens::MainWindow::instance()) main->setMode(mode_);
  }

  // Every activation, the first included and each return from a list the
  // screen opened: the status line shows the screen's mode with its message
  // cleared, and the menu bar is cleared and built again 50 ms later.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && !isClosing()) {
      showMode(mode_);
      messages().status("");
      QMenuBar* bar = menuBar();
      bar->clear();
      QTimer::singleShot(kMenuDelayMs, this, [this, bar] {
        for (Menu m : {Menu::Acciones, Menu::Ver, Menu::Ayuda}) bar->addMenu(menu(m));
      });
    }
    return Transaction::event(e);
  }
  void hideEvent(QHideEvent* e) override {
    if (auto* main = nax::screens::MainWindow::instance()) main->setMode("");
    Transaction::hideEvent(e);
  }

  // START has run: the station's context goes to the banner, then the
  // form's first move, which may close the form before it is seen.
  template <class Context>
  void openWith(const Context& c) {
    setCompanyName(c.company);
    userCode_->setValue(std::to_string(c.userCode));
    userName_->setValue(c.userName);
    station_->setValue(c.station);
    branchCode_->setValue(std::to_string(c.branchCode));
    branchName_->setValue(c.branchName);
    drawing_ = true;
    const MoveResult r = form_.open();
    drawing_ = false;
    if (r == MoveResult::Close) {
      closeNow();
      return;
    }
    redraw();
  }
  void onShown() override { placeCursor(); }

  void confirm() override {
    if (cursorFieldTakesItsText()) act(form_.confirm());
  }
  void first() override {
    if (cursorFieldTakesItsText()) act(form_.first());
  }
  void previous() override {
    if (cursorFieldTakesItsText()) act(form_.previous());
  }
  void next() override {
    if (cursorFieldTakesItsText()) act(form_.next());
  }
  void last() override {
    if (cursorFieldTakesItsText()) act(form_.last());
  }

  // Whether the cursor may leave the field under it for `to` (nullptr: for
  // a step of the form): an amount the field cannot take ("1e5", a third
  // decimal) is refused where it was typed and the cursor stays, before a
  // sweep or a step reads the form's values, which still hold the last
  // amount the field could read ("1" of "1e5"). The cursor goes back
  // before the box shows, so the box's close returns it there.
  bool cursorFieldTakesItsText(QObject* to = nullptr) {
    if (form_.cursor() < 0) return true;
    auto it = widgets_.find(form_.frame().control(form_.cursor()).name);
    if (it == widgets_.end() || it->second == to) return true;
    auto* amount = dynamic_cast<nax::screens::DecimalField*>(it->second);
    if (!amount || amount->isReadOnly() || amount->refusal().empty()) return true;
    drawing_ = true;
    amount->setFocus();
    drawing_ = false;
    amount->accepts();
    return false;
  }

  // The close box closes at either level, as Salir does.
  void closeEvent(QCloseEvent* e) override {
    if (!isClosing()) forceClose_ = true;
    Transaction::closeEvent(e);
  }

  // After every step: the cursor where the form says, or the form closes.
  void act(MoveResult r) {
    if (r == MoveResult::Close) {
      closeNow();
      return;
    }
    redraw();
    placeCursor();
  }
  // A control of the form's tab order: its focus events go through the
  // screen's filter, which sends the form's cursor there.
  void watch(QWidget* w, const char* control) {
    controls_[w] = control;
    widgets_[control] = w;
    w->installEventFilter(this);
  }
  // Entering a line selects what it holds, also by the mouse.
  static void selectOnEntry(QObject* watched) {
    if (auto* line = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, line, [line] {
        if (line->hasFocus()) line->selectAll();
      });
  }

  // The focus to the widget of the control under the form's cursor.
  void placeCursor() {
    if (form_.cursor() < 0) return;
    auto it = widgets_.find(form_.frame().control(form_.cursor()).name);
    if (it == widgets_.end() || it->second->hasFocus()) return;
    drawing_ = true;
    it->second->setFocus();
    drawing_ = false;
  }

  virtual void closeNow() = 0;
  virtual void redraw() = 0;

  FormLogic form_;
  std::map<QObject*, std::string> controls_;  // widget -> the form's control name
  std::map<std::string, QWidget*> widgets_;
  bool drawing_ = false;     // the screen sets its widgets: no focus event is the person's
  bool forceClose_ = false;  // Salir or the close box: close at either level
  nax::screens::ValueField *userCode_ = nullptr, *userName_ = nullptr, *station_ = nullptr, *branchCode_ = nullptr,
                           *branchName_ = nullptr, *date_ = nullptr;
  std::string mode_;  // what the mode panel shows while the screen is in front

 public:
  static constexpr int kMenuDelayMs = 50;
};

}  // namespace nax::products::form::screens
