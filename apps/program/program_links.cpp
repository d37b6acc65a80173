#include "apps/program/program_links.h"

#include <string>

#include "kernel/screens/kernel_screens.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/due_date_screens.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::program {

void installProgramLinks() {
  installKernelScreens();
  retention::screens::installRetentionScreens();

  // The sales header opens the due dates of its document.
  auto& links = sales_viewer::viewerLinks();
  links.WVerVenc = [](const std::string& type, int number) {
    std::string t = type;
    duedates::WVerVenc(t, number);
  };
  links.WVerVAfc = [](const std::string& type, int number) {
    std::string t = type;
    duedates::WVerVAfc(t, number);
  };
}

}  // namespace nax::program
