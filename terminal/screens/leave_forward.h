// Runs an action when a field is left forward: Enter or Tab (and, where
// asked, a click on another control), but not Shift+Tab nor a window or
// box taking the focus away.
#pragma once

#include <functional>

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace nax::terminal::screens {

class LeaveForward : public QObject {
 public:
  LeaveForward(QWidget* field, std::function<void()> action, bool byMouse = false)
      : QObject(field), action_(std::move(action)), byMouse_(byMouse) {
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) {
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      if (r == Qt::TabFocusReason || (byMouse_ && r == Qt::MouseFocusReason)) action_();
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> action_;
  bool byMouse_;
};

}  // namespace nax::terminal::screens
