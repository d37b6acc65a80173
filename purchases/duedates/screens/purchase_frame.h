// What both purchase due-date viewers add to the instalment frame of both
// sides (documents/screens/instalment_panels.h): the document key shown in
// the head, the right to change instalments read once at the opening, and
// the Modificar button and menu entry it governs.
#pragma once

#include <functional>
#include <string>

#include "documents/screens/instalment_panels.h"

class QPushButton;

namespace nax::purchases::duedates::screens {

class PurchaseFrame : public documents::screens::InstalmentFrame {
 protected:
  using InstalmentFrame::InstalmentFrame;

  // The Modificar button (disabled without the right) and the menu entry
  // "Modificar", which stays available; both run `modify` once the right is
  // known to be held, and tell the refusal otherwise. F3, F4, F6 and F9 to
  // F12 are taken to do nothing.
  void addModify(const char* toolTip, std::function<void()> modify);
  // The start: the shared layout, the key in the head, the right, the
  // first load and the cursor in the grid.
  void start(const std::string& type, int number, int supplier);
  // Whether the user holds the right; tells the refusal when not.
  bool holdsRight() const;

 private:
  bool right_ = false;
  QPushButton* modifyButton_ = nullptr;
  std::function<void()> modify_;
};

}  // namespace nax::purchases::duedates::screens
