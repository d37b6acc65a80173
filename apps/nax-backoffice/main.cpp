// nax-backoffice: opens a panel of the member road on the database that the
// settings name (nax.conf or NAX_DB), as the station they name. The panels
// lead on as they do from the terminal: a member's retention review to the
// due dates of a document, the due dates to its payment papers, a paper to
// the sales header, the header to its lines and the report of a line. The
// commands are those of apps/program/backoffice.h.
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "apps/program/program_session.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  nax::program::BackofficeCommand command;
  // A command line that is not a command is told before anything connects:
  // the word that is wrong, then the usage of that command.
  if (!nax::program::readBackofficeCommand(words, command, std::cerr)) return 2;
  // So is a settings file the program cannot take as it stands.
  std::optional<nax::Settings> settings = nax::program::programSettingsRead("nax-backoffice", std::cerr);
  if (!settings) return 2;

  nax::program::ProgramSession program(argc, argv, "Nax Ventas", std::move(*settings));
  if (!program.connect()) return 1;
  nax::program::installProgramLinks();
  return nax::program::runBackofficeInMainWindow(command);
}
