// The commands of nax-backoffice: each opens one panel of the member road on
// the program's connection, and the panels lead on from there as they do
// from the terminal.
//
//   retencion CUENTA [DD/MM/AAAA]   review of the member's retention for that run date
//                                   (without a date, the coming run)
//   vencimientos TIPO NUMERO [--afectados]
//   papeles TIPO NUMERO CUENTA
//   cabezal TIPO NUMERO
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"

namespace nax::program {

struct BackofficeCommand {
  std::string command;    // "retencion", "vencimientos", "papeles" or "cabezal"
  std::string type;       // the document type as typed
  int number = 0;         // the document number
  int account = 0;
  Date date;              // retencion: the run date; empty for the coming run
  bool affected = false;  // vencimientos --afectados
};

// Reads the words that follow the program's name. False when they are not a
// command; `error` then holds what to say beyond the usage, if anything.
bool parseBackofficeCommand(const std::vector<std::string>& words, BackofficeCommand& command, std::string& error);

// The usage text of the program.
const char* backofficeUsage();

// Opens the command's panel and returns when it is closed: the program's
// exit status (1 for a retention review of an account that does not exist).
int runBackofficeCommand(const BackofficeCommand& command);

}  // namespace nax::program
