// A grid whose column 0 holds an option letter per row, as the document
// views take them: a character typed on a row becomes that row's option at
// once, in capitals (blank, Delete and Backspace clear it); the letters stay
// with their rows until the next load. Enter and a double click reach their
// handlers with the column the cursor stands in.
#pragma once

#include <functional>
#include <string>

#include "platform/screens/grid.h"

namespace nax::screens {

class OptionGrid : public Grid {
 public:
  explicit OptionGrid(QWidget* parent = nullptr);

  std::string option(int row) const;
  void setOption(int row, const std::string& letter);

  void onEnter(std::function<void(int column)> handler) { enter_ = std::move(handler); }
  void onDoubleClick(std::function<void()> handler) { doubleClick_ = std::move(handler); }

  // Runs `act` on every row from the first to the last, each becoming the
  // current row in turn.
  void walkRows(const std::function<void(int row)>& act);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::function<void(int)> enter_;
  std::function<void()> doubleClick_;
};

}  // namespace nax::screens
