// The program-wide values of the fiscal-document library and their end of
// run: every value whose name begins with an underscore (the certificate
// session, the kernel's export settings) is released once, when the
// program closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nax::cfe::model {

// Registers how to release a program-wide value; a second registration
// under the same name replaces the first.
void registerProgramValue(const std::string& name, std::function<void()> release);
// The names registered and not yet released, in registration order.
std::vector<std::string> programValues();

// The end-of-run clean-up: releases every registered value whose name
// begins with "_" and the kernel's export settings; answers 0.
int xBye();

}  // namespace nax::cfe::model
