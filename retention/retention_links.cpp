/*
 * Holds the single set of links, created empty on first use.
 */
#include "retention/retention_links.h"

namespace nax::retention {

RetentionLinks& retentionLinks() {
  static RetentionLinks links;
  return links;
}

}  // namespace nax::retention
