// The printouts' demo step: the rows each "Imprimir Copia" of the demo
// documents reads.
#pragma once

#include "platform/db/demo.h"

namespace nax::printing {

void demo(demo::Context& ctx);

// The character-printer template the demo writes into its working folder
// as NAXDEF.FMT.
const char* demoTemplate();

}  // namespace nax::printing
