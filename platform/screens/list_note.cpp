/*
 * Sets or withdraws the empty-list note through the session's message object, and does nothing
 * while there is no session or it has none.
 */
#include "platform/screens/list_note.h"

#include <string>

#include "platform/core/session.h"
#include "platform/screens/qt_messages.h"

namespace nax::screens {

void showEmptyListNote(bool empty) {
  if (!hasSession() || !session().messages) return;
  Messages& m = messages();
  if (empty) {
    m.status(kEmptyListText);
    return;
  }
  std::string current;
  if (auto* q = dynamic_cast<QtMessages*>(&m))
    current = q->currentStatus();
  else if (auto* h = dynamic_cast<HeadlessMessages*>(&m))
    current = h->lastStatus();
  // Another Messages type leaves `current` empty, so nothing is cleared.
  if (current == kEmptyListText) m.status("");
}

}  // namespace nax::screens
