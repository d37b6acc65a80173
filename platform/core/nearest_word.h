// A misspelt word told with the one it was meant to be: "no hay tal
// comando: cabezla (¿cabezal?)".
#pragma once

#include <string>
#include <vector>

namespace nax {

// The word of `candidates` nearest to `typed`, within two letters typed
// wrong, left out or added (a swap is two); "" when none is that near.
std::string nearestWord(const std::string& typed, const std::vector<std::string>& candidates);

}  // namespace nax
