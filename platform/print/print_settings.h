// The printer settings of the station: key=value lines of "nax-print.conf"
// in the working folder (NAX_PRINT_* environment variables win, as for
// nax.conf):
//
//   print.printer=HP_LaserJet    the printer documents go to ("" = the system's default;
//                                "pantalla" = the preview, for a station without a printer)
//   print.raw=/dev/usb/lp0       where raw text goes: a device path, "lp:QUEUE"
//                                (the spooler, unchanged bytes) or "file:PATH"
//   print.folder=listados        where documents printed to a file are written (".")
//
// Choosing a printer in the printer dialog writes print.printer back.
#pragma once

#include <string>

#include "platform/core/settings.h"

namespace nax::print {

class PrintSettings {
 public:
  // The station's settings, read from the file each time. The programs
  // check the file as they start (check); a line spoilt since is told on
  // the error output and the lines before it are used.
  static PrintSettings load();
  // Reads the file and the environment's print settings and throws
  // SettingsRefused, naming the file and line (or the variable), for
  // anything that cannot be taken.
  static void check();
  // The file read and written; "nax-print.conf" unless a test moves it.
  static void setPath(const std::string& path);
  static std::string path();

  std::string printer() const { return values_.get("print.printer"); }
  // "print.printer = pantalla": a station without a printer of its own
  // shows on the screen, in the preview, what goes to the printer.
  bool printerIsScreen() const;
  std::string raw() const { return values_.get("print.raw"); }
  std::string folder() const { return values_.get("print.folder", "."); }
  std::string get(const std::string& key, const std::string& fallback = "") const {
    return values_.get(key, fallback);
  }

  // Writes one key into the file, keeping its other lines.
  static bool store(const std::string& key, const std::string& value);

 private:
  Settings values_;
};

}  // namespace nax::print
