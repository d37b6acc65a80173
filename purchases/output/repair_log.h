// The day's repair log: one 57-byte line per line of a repair shipment
// (family "EN", CDocuVale "R"), appended to E<yyyymmdd>.log in the repair
// log folder. The folder is the setting "repairs.folder", reached when its
// marker noborrar.txt is there; when it is not, the mapping command of
// "repairs.map_command" (an argument list in which the words {server},
// {share}, {user} and {password} take the settings "repairs.server",
// "repairs.share" (default "dos"), "repairs.user" and "repairs.password",
// kept scrambled) runs once and the marker is tested again.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::output {

// One log line with its CR LF; false when a value does not fit its field
// (a quantity of more than 6 digits or below 0, a number of more than 7).
bool RepairLogLine(const Date& runDate, const Decimal& product, const Decimal& quantity, const std::string& action,
                   int documentNumber, std::string& line);

// The day's log file: E<yyyymmdd>.log in the repair log folder.
std::string repairLogPath(const Date& runDate);

// Appends the shipment's lines to the day's file under an exclusive lock,
// so stations logging at once keep each other's lines. Writes no table.
void PEnviLog(const std::string& type, int number, int supplier);

}  // namespace nax::purchases::output
