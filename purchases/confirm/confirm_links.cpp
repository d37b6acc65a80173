/*
 * Keeps the program's single set of links, created empty on first use.
 */
#include "purchases/confirm/confirm_links.h"

namespace nax::purchases::confirm {

ConfirmLinks& confirmLinks() {
  static ConfirmLinks links;
  return links;
}

}  // namespace nax::purchases::confirm
