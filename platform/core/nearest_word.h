// A misspelt word told with the one it was meant to be: "no hay tal
// comando: cabezla (¿cabezal?)".
#pragma once

#include <string>
#include <vector>

namespace nax {

// The word of `candidates` nearest to `typed`, within two letters typed
// wrong, left out or added (a swap is two); "" when none is that near.
std::string nearestWord(const std::string& typed, const std::vector<std::string>& candidates);

// The refusal of a word that names none of `candidates`: `lead`, the word
// as typed (an empty one as "") and the nearest word when one is that
// near: "no hay tal comando: cabezla (¿cabezal?)".
std::string noSuchWord(const std::string& lead, const std::string& typed, const std::vector<std::string>& candidates);

}  // namespace nax
