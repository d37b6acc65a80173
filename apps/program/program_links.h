// The one place where the links of the libraries are filled: each library
// that must open a panel or reach a screen of a subsystem built on it
// declares a ...Links struct of slots (docs/platform.md lists them), and a
// program calls this once at start to put the panels and services it has
// behind them.
#pragma once

namespace nax::program {

void installProgramLinks();

}  // namespace nax::program
