// Where the template interpreter's bytes go: raw to the character printer,
// byte for byte, or decoded into a fixed-pitch listing for the "?" output.
#include "platform/print/listing.h"
#include "platform/print/raw_printer.h"
#include "printing/screens/printing_screens.h"
#include "printing/template_printer.h"

namespace nax::printing::screens {

int xinterpr(const std::string& tip, int nro, int ctrl, const std::string& fmt, const std::string& emula) {
  const TemplateRun run = xinterprBuild(tip, nro, ctrl, fmt, emula);
  if (run.bytes.empty()) return run.result;
  if (emula.rfind("?", 0) == 0) {
    std::vector<std::string> lines{""};
    for (const char c : cp850ToUtf8(run.bytes)) {
      if (c == '\r') continue;
      if (c == '\n' || c == '\f') lines.emplace_back();
      else lines.back() += c;
    }
    print::printLines("Formato", lines, print::Output::Printer);
    return run.result;
  }
  print::RawPrinter printer("", askPrinterRetry);
  if (!printer.open()) return -1;
  printer.writeBytes(run.bytes);
  return printer.close() ? run.result : -1;
}

}  // namespace nax::printing::screens
