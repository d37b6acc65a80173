// What the purchase viewer's panels share: the company's name in the title
// band, read once when a panel opens.
#pragma once

#include "platform/screens/form.h"

namespace nax::purchases::viewer::screens {

// PGetNemp into the title band; blank without the company row.
void showCompany(nax::screens::Form& form);

}  // namespace nax::purchases::viewer::screens
