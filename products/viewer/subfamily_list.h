// The rules of the subfamily list apart from its screen: the five-letter
// attribute text of a subfamily and the name pattern of its filter.
#pragma once

#include <cstddef>
#include <string>

namespace nax::products::viewer {

// "C", "V", "S", "P", "T" in their places for ComActua, VenActua, StkActua,
// PdxActua and CstActua exactly "S", a blank otherwise: S N S N S gives
// "C S T".
std::string subfamilyAttributes(const std::string& com, const std::string& ven, const std::string& stk,
                                const std::string& pdx, const std::string& cst);

// The width of the list's name filter (its pattern: common::nameFilterPattern).
inline constexpr std::size_t kSubfamilyNameWidth = 30;

}  // namespace nax::products::viewer
