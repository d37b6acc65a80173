// The demo step that draws the printouts' pictures into the demo's
// working folder: the logo of each branch and the ticket logo.
#pragma once

#include "platform/db/demo.h"

namespace nax::printing {

void demoPictures(demo::Context& ctx);

}  // namespace nax::printing
