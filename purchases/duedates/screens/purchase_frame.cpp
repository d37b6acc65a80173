/*
 * Keeps a caller's change action behind a right read at opening; addModify must run before start,
 * which dereferences the button that addModify creates.
 */
#include "purchases/duedates/screens/purchase_frame.h"

#include <QPushButton>

#include "platform/core/session.h"
#include "purchases/duedates/instalment_replacement.h"

namespace nax::purchases::duedates::screens {

void PurchaseFrame::addModify(const char* toolTip, std::function<void()> modify) {
  modify_ = std::move(modify);
  auto run = [this] {
    // Tested at each run, since the menu entry, unlike the button, is not disabled when the right
    // is missing.
    if (holdsRight()) modify_();
  };
  modifyButton_ = addButton("Modificar", toolTip, run);
  addMenuAction(Menu::Acciones, "Modificar", {}, run);
  for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
    bindKey(QKeySequence(k), [] {});
}

void PurchaseFrame::start(const std::string& type, int number, int supplier) {
  documents::screens::setUpPanel(*this);
  type_->setValue(type);
  number_->setValue(number);
  account_->setValue(supplier);
  // Read once: a right granted or taken away shows at the next opening.
  right_ = instalmentModifyRight();
  modifyButton_->setEnabled(right_);
  load();
  grid_->setFocus();
}

// right_ begins false, so a call made before start has read the right is refused with the message.
bool PurchaseFrame::holdsRight() const {
  if (!right_) messages().exclaim(kNoRightText);
  return right_;
}

}  // namespace nax::purchases::duedates::screens
