// The demo step that draws the printouts' pictures into the demo's
// working folder: the logo of each branch and the ticket logo.
#pragma once

#include <QImage>

#include "platform/db/demo.h"

namespace nax::printing {

void demoPictures(demo::Context& ctx);

// The pictures themselves, as the step writes them.
QImage demoBranchLogo();
QImage demoTicketLogo();

}  // namespace nax::printing
