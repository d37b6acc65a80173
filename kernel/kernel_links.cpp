#include "kernel/kernel_links.h"

namespace nax {

KernelLinks& kernelLinks() {
  static KernelLinks links;
  return links;
}

}  // namespace nax
