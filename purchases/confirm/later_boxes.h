// The boxes a step of the confirmation has for the person, kept until the
// rows it locked are released. A modal box waits for the person to read
// it; shown while the document, its lines or the orders' rows are held,
// every other station's confirmation that touches them would wait its
// short time and give its work up. The driver shows them once its status
// write has been committed, or its refusal rolled back.
#pragma once

#include <string>
#include <vector>

#include "platform/core/session.h"

namespace nax::purchases::confirm {

class LaterBoxes {
 public:
  // An exclamation box under the active window's title.
  void exclaim(std::string text) { boxes_.push_back({Kind::Exclaim, "", std::move(text)}); }
  // An error box under a title of its own.
  void error(std::string title, std::string text) { boxes_.push_back({Kind::Error, std::move(title), std::move(text)}); }
  bool empty() const { return boxes_.empty(); }
  // Shows them in the order they came, and forgets them.
  void show() {
    auto& m = nax::messages();
    for (const Box& b : boxes_) {
      if (b.kind == Kind::Error)
        m.error(b.title, b.text);
      else
        m.exclaim(b.text);
    }
    boxes_.clear();
  }

 private:
  enum class Kind { Exclaim, Error };
  struct Box {
    Kind kind;
    std::string title, text;
  };
  std::vector<Box> boxes_;
};

}  // namespace nax::purchases::confirm
