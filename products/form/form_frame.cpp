/*
 * Moves a cursor over an ordered list of controls, deciding which validations run on the way and
 * when a waiting write is committed. moveNext and movePrevious only choose a target; moveTo first
 * ends the transaction where the levels call for it, then validates from the mark up to the
 * target. noteWrite merely records that a write waits, and transactionEnd later commits it through
 * the callback. A cursor or mark of -1 stands before the first control.
 */
#include "products/form/form_frame.h"

#include <algorithm>

namespace nax::products::form {

std::string modeText(FrameMode mode) {
  switch (mode) {
    case FrameMode::Insert: return "Insertar";
    case FrameMode::Delete: return "Eliminar";
    case FrameMode::Update: break;
  }
  return "Modificar";
}

void addStationControls(std::vector<FrameControl>& controls) {
  for (const char* name : kStationFields)
    controls.push_back({name, 0, [] { return false; }, nullptr});
}

// The marks are sized from controls_, not from the parameter, which has been moved from by then.
// This relies on controls_ being declared before unsaved_ in the class.
FormFrame::FormFrame(std::vector<FrameControl> controls)
    : controls_(std::move(controls)), unsaved_(controls_.size(), false) {}

int FormFrame::index(const std::string& name) const {
  for (int i = 0; i < size(); ++i)
    if (control(i).name == name) return i;
  return -1;
}

bool FormFrame::takesCursor(int i) const {
  if (i < 0 || i >= size()) return false;
  const auto& c = control(i);
  return c.takesCursor && c.takesCursor();
}

// The mode is stored before the callback runs, so a callback that asks mode() gets the new one.
// Setting the same mode again calls nothing.
void FormFrame::setMode(FrameMode m) {
  const bool changed = m != mode_;
  mode_ = m;
  if (changed && modeChanged) modeChanged(m);
}

// The mark goes one before the named control because a sweep starts at mark_ + 1; an unknown name
// leaves it alone.
void FormFrame::setSweepMarkBefore(const std::string& name) {
  const int i = index(name);
  if (i >= 0) mark_ = i - 1;
}

int FormFrame::nearestCursorAtOrBefore(int i) const {
  for (; i >= 0; --i)
    if (takesCursor(i)) return i;
  return -1;
}

int FormFrame::firstInput() const {
  for (int i = 0; i < size(); ++i)
    if (control(i).level == 0 && takesCursor(i)) return i;
  return -1;
}

MoveResult FormFrame::moveTo(int target) {
  if (target < 0 || target >= size()) return MoveResult::Refused;
  // Back from the lower level to the upper one: the lower level is left,
  // the transaction ends, and the upper level is entered afresh, so the
  // sweep starts again at its first control.
  if (cursor_ >= 0 && control(cursor_).level == 1 && control(target).level == 0) {
    if (leaveLower) leaveLower();
    transactionEnd();
    mark_ = -1;
  } else if (control(target).level == 0 && pendingWrite_) {
    transactionEnd();
  }
  // With the mark at 5, a move back to 3 sets it to 2 and validates nothing; going on to 5 then
  // validates 3 and 4 again.
  if (target <= mark_) mark_ = target - 1;
  for (int i = mark_ + 1; i < target; ++i) {
    const auto& c = control(i);
    if (c.validate && !c.validate()) {
      // The search starts at the refusing control itself. If 4 refuses and only 2 takes the
      // cursor, the cursor goes to 2 and the mark to 1, so 2, 3 and 4 are validated again on the
      // next way forward.
      const int back = nearestCursorAtOrBefore(i);
      if (back < 0) return MoveResult::Close;
      cursor_ = back;
      mark_ = back - 1;
      return MoveResult::Refused;
    }
    mark_ = i;
  }
  cursor_ = target;
  return MoveResult::Moved;
}

MoveResult FormFrame::moveNext() {
  for (int i = cursor_ + 1; i < size(); ++i)
    if (takesCursor(i)) return moveTo(i);
  return MoveResult::Refused;
}

MoveResult FormFrame::movePrevious() {
  for (int i = cursor_ - 1; i >= 0; --i)
    if (takesCursor(i)) return moveTo(i);
  return MoveResult::Refused;
}

void FormFrame::markChanged(const std::string& name) {
  const int i = index(name);
  if (i >= 0) unsaved_[static_cast<size_t>(i)] = true;
}

bool FormFrame::unsaved(const std::string& name) const {
  const int i = index(name);
  return i >= 0 && unsaved_[static_cast<size_t>(i)];
}

bool FormFrame::anyUnsaved() const { return std::find(unsaved_.begin(), unsaved_.end(), true) != unsaved_.end(); }

void FormFrame::markAllSaved() { std::fill(unsaved_.begin(), unsaved_.end(), false); }

void FormFrame::noteWrite(FrameMode writeMode) {
  pendingWrite_ = true;
  writeMode_ = writeMode;
}

void FormFrame::transactionEnd() {
  if (!pendingWrite_) return;
  if (commit && !commit()) {
    pendingWrite_ = false;
    return;
  }
  if (mode_ != FrameMode::Delete) setMode(writeMode_);
  // Lowered before the after-step, so that a move or a transactionEnd made from inside it does not
  // commit a second time.
  pendingWrite_ = false;
  if (afterTransaction) afterTransaction(writeMode_);
}

}  // namespace nax::products::form
