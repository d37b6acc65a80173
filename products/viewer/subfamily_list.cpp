/*
 * Builds a subfamily's attribute text in one pass over its five flags.
 */
#include "products/viewer/subfamily_list.h"

#include "common/fixed_text.h"
#include "kernel/text.h"

namespace nax::products::viewer {

std::string subfamilyAttributes(const std::string& com, const std::string& ven, const std::string& stk,
                                const std::string& pdx, const std::string& cst) {
  std::string out;
  // Flags and letters are paired by index, so both must keep the same order.
  const std::string* flags[] = {&com, &ven, &stk, &pdx, &cst};
  const char letters[] = "CVSPT";
  for (int i = 0; i < 5; ++i) out += *flags[i] == "S" ? letters[i] : ' ';
  return out;
}

}  // namespace nax::products::viewer
