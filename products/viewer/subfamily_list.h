// The rules of the subfamily list apart from its screen: the five-letter
// attribute text of a subfamily and the name pattern of its filter.
#pragma once

#include <string>

namespace nax::products::viewer {

// "C", "V", "S", "P", "T" in their places for ComActua, VenActua, StkActua,
// PdxActua and CstActua exactly "S", a blank otherwise: S N S N S gives
// "C S T".
std::string subfamilyAttributes(const std::string& com, const std::string& ven, const std::string& stk,
                                const std::string& pdx, const std::string& cst);

// The LIKE pattern of a name filter: the filter without its trailing blanks,
// filled up with "%" to 30 characters, so it matches the names that begin
// with it; a "%" or "_" typed keeps its wildcard meaning. Leading blanks
// stay; a filter of 30 characters gets no "%".
std::string subfamilyNamePattern(const std::string& filter);

}  // namespace nax::products::viewer
