// What a program of the back office installs at start: the screens behind
// the kernel's desktop hooks, and the links between panels of subsystems
// whose libraries cannot name each other (a panel opening a panel of a
// subsystem that builds on it).
#pragma once

namespace nax::program {

void installProgramLinks();

}  // namespace nax::program
