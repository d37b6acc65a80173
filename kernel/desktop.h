// Reaching outside the program on the desktop: importing a tab-delimited
// sheet into the export cursor, RTF to PDF, opening a file with its
// application, running a command, yes/no questions, the regional separators,
// the open-file dialog and full file names. Programs always start from an
// argument list; no text reaches a shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax {

// Fills the export cursor from a tab-delimited sheet (headings in row 1,
// kinds taken from row 2, rows up to the first empty one). False only when
// the sheet cannot be opened for reading; a missing file does nothing.
bool fromexcel(const std::string& ruta);
// The value converted to a kind: C text, N number, D date, T date-time,
// L logical; null for another letter.
Value xcast(const Value& v, const std::string& tipo);
// The PDF made from an RTF file, in this user's temporary folder, or "".
std::string xrtf2pdf(const std::string& ruta);
// True when the path ends in ".rtf" and the file exists; a bare name gets
// the current folder put in front (written back).
bool ChkParms(std::string& ruta);
// Opens the file with the desktop's application for it: 1, or 0 when the
// file does not exist.
int xShellOpen(const std::string& ruta);
// Runs a command line (split into words, no shell) and waits for it; the
// program's exit code, -1 when it could not be started.
int xrun(const std::string& comando);
int xrun(const std::vector<std::string>& argumentos);
// Names the output of the document the calling report is drawing: name
// ("dummy" when empty) and format code (0 the print engine's own, 1 "RTF").
bool outputfile(const std::string& nombre = "", const std::string& formato = "");
struct ReportOutput {
  std::string name = "dummy";
  int format = 0;
};
const ReportOutput& currentReportOutput();
// Yes/No question titled "Confirmación de usuario", No as the default: 6 or
// 7. askYNC adds Cancel: 2.
int askYN(const std::string& mensaje);
int askYNC(const std::string& mensaje);
// The default locale's monetary decimal and thousands separators; "," and
// "." when the locale gives none.
bool regionalSettings(std::string& decimal, std::string& miles);
// 1 when the export cursor is open (the number it is held under), else 0.
int xSelect();
// The name trimmed and upper-cased with "." and the extension, unless it
// already ends with them.
std::string xgetFullName(const std::string& nombre, const std::string& extension);

// The fields of a FOLDER row as one record.
struct sdtParm {
  static constexpr const char* typeId = "PARM";
  std::string carptipo;
  long long carpnro = 0;
  std::string carpdes1, carpdes2;
  long long carpstat = 0, carpdnro = 0;
  std::string carpubi;
  Date carpfch1, carpfch2, carpfch3, carpfch4;
};

// Opens a file with its application, through KernelLinks::openWithDesktop
// or else "xdg-open".
bool openWithDesktop(const std::string& ruta);

// The open-file dialog "Seleccionar archivo"; filtros as pairs
// "description:EXT" separated by ";"; "" on cancel.
std::string xgetFile(const std::string& filtros = "");
// The default list of types of xgetFile.
extern const char* const kDefaultFileTypes;

}  // namespace nax
