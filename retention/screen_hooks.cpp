/*
 * Keeps one set of hooks for the program; setting replaces the whole set, not single hooks.
 */
#include "retention/screen_hooks.h"

namespace nax::retention {
namespace {
ScreenHooks& installed() {
  static ScreenHooks hooks;
  return hooks;
}
}  // namespace

void setScreenHooks(ScreenHooks hooks) { installed() = std::move(hooks); }
const ScreenHooks& screenHooks() { return installed(); }

}  // namespace nax::retention
