// The frame of a two-level data-entry form, apart from any widget: the
// controls in tab order, the cursor, the sweep mark, the mode, the unsaved
// marks and the end of a transaction. The screen binds its widgets and keys
// to it; everything it decides can be run and checked without a window.
//
// The sweep: moving the cursor forward validates, in tab order, every
// control after the sweep mark and before the target, also those that never
// take the cursor (a key field whose validation is the read of its row, a
// hidden field whose validation is the save). The first refusal stops the
// move with the cursor on the refusing control, or on the nearest control
// before it that can take the cursor; with none there, the form must close.
// The transaction end commits first and only then runs the after-transaction
// step, with the mode of the write; leaving the lower level for the upper
// one always runs it. A commit that stores nothing (its refusal told) ends
// the transaction without that step.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nax::products::form {

enum class FrameMode { Insert, Update, Delete };
// "Insertar", "Modificar", "Eliminar": the status line's first panel.
std::string modeText(FrameMode mode);

struct FrameControl {
  std::string name;
  int level = 0;  // 0 the upper level, 1 the lower level
  // Whether the cursor may land on the control now; none: never.
  std::function<bool()> takesCursor;
  // Passes, or refuses after showing its own message; none: passes.
  std::function<bool()> validate;
};

enum class MoveResult { Moved, Refused, Close };

// The banner's station fields both forms carry after their key, in tab
// order, by the names the screens give their widgets: the user's code and
// name, the station, the branch's code and name, the company, the date.
inline constexpr const char* kStationFields[] = {
    "usuarioCodigo", "usuario", "puesto", "sucursalCodigo", "sucursal", "empresa", "fecha"};

// Appends the station fields to the upper level, in their tab order; none
// takes the cursor or validates.
void addStationControls(std::vector<FrameControl>& controls);

class FormFrame {
 public:
  explicit FormFrame(std::vector<FrameControl> controls);

  // The commit of the form's writes and the step after it; either may be
  // empty. A commit answers whether it stored them.
  std::function<bool()> commit;
  std::function<void(FrameMode)> afterTransaction;
  // Run when the lower level is left (its row state is cleared).
  std::function<void()> leaveLower;
  // Run at every change of mode, before the step that changed it goes on:
  // the screen shows the mode at once, so " Eliminar" stands on the status
  // line while the delete's question is read.
  std::function<void(FrameMode)> modeChanged;

  int size() const { return static_cast<int>(controls_.size()); }
  int index(const std::string& name) const;  // -1 when there is none
  const FrameControl& control(int i) const { return controls_[static_cast<size_t>(i)]; }
  bool takesCursor(int i) const;

  int cursor() const { return cursor_; }
  int level() const { return cursor_ < 0 ? 0 : control(cursor_).level; }
  int sweepMark() const { return mark_; }
  // The next validation sweep starts at the control `name`.
  void setSweepMarkBefore(const std::string& name);

  FrameMode mode() const { return mode_; }
  void setMode(FrameMode m);

  // Sends the cursor to `target`, sweeping as above. Moving back sets the
  // mark before the target, so that it is validated again going forward.
  MoveResult moveTo(int target);
  // The next / previous control that takes the cursor (Tab, Shift+Tab).
  MoveResult moveNext();
  MoveResult movePrevious();
  // The first control of the upper level that takes the cursor.
  int firstInput() const;

  // Typing that changes a control's value; a successful write saves all.
  void markChanged(const std::string& name);
  bool unsaved(const std::string& name) const;
  bool anyUnsaved() const;
  void markAllSaved();

  // A write that is pending until the transaction end, with its mode; a
  // failed save lowers it again.
  void noteWrite(FrameMode writeMode);
  void dropWrite() { pendingWrite_ = false; }
  bool pendingWrite() const { return pendingWrite_; }
  // Commit, then the after-transaction step with the write's mode (the
  // mode goes back to it unless it is delete). Nothing when nothing waits;
  // only the commit, and no step, when the commit stored nothing.
  void transactionEnd();

 private:
  int nearestCursorAtOrBefore(int i) const;

  std::vector<FrameControl> controls_;
  std::vector<bool> unsaved_;
  int cursor_ = -1;
  int mark_ = -1;
  FrameMode mode_ = FrameMode::Update;
  bool pendingWrite_ = false;
  FrameMode writeMode_ = FrameMode::Update;
};

}  // namespace nax::products::form
