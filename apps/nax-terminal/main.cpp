// nax-terminal: the self-query terminal. Its start-up, terminal loop and
// shutdown live in the terminal's screens library; the program first
// reads its settings, then installs the links between the panels of the road and the company name
// of the panels' titles.
#include <iostream>
#include <optional>
#include <utility>

#include "apps/program/program_links.h"
#include "apps/program/program_session.h"
#include "terminal/screens/startup.h"

int main(int argc, char** argv) {
  // A settings file the program cannot take as it stands is told before
  // anything opens.
  std::optional<nax::Settings> settings = nax::program::programSettingsRead("nax-terminal", std::cerr);
  if (!settings) return 2;
  nax::program::installProgramLinks();
  nax::program::showCompanyNameInTitles();
  return nax::terminal::screens::UTesm_Main(argc, argv, std::move(*settings));
}
