// The character-printer template interpreter: one sales document printed
// from a site's template (".FMT") and its field dictionary, as bytes of the
// printer's code page (850). The bytes are built whole in memory, once per
// page, and the copies differ only in their names.
#pragma once

#include <string>
#include <string_view>

namespace nax::printing {

// What a run built: the result of the print mode on a complete print (0
// for a missing, empty or headless template, -1 when a failed read was not
// retried) and the bytes of every copy (empty on those failures).
struct TemplateRun {
  int result = 0;
  std::string bytes;
};

// Builds the output of `xinterpr` without sending it anywhere. A template
// name without a folder is looked for in the working folder, whatever its
// letter case.
TemplateRun xinterprBuild(const std::string& tip, int nro, int ctrl, const std::string& fmt,
                          const std::string& emula);

// Code page 850 to UTF-8, for the fixed-pitch listing of the "?" output:
// line ends and form feeds stay, other control codes are dropped.
std::string cp850ToUtf8(std::string_view bytes);

}  // namespace nax::printing
