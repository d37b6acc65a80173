// Timestamps and date differences, fixed-width texts and check digits,
// whole-file reading and writing, file listings, the running program's own
// file, and temporary files in a folder of this user's own.
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"
#include "kernel/value.h"

namespace nax {

// The current local time as "2021-03-15T10:20:30-03:00": 25 characters,
// with the signed offset of the local zone at that moment.
std::string Iso_DateString();
// A moment as the same text, with its own offset: Iso_DateString(
// Clock::fiscalNow()) is Montevideo's time, "...-03:00", in any zone.
std::string Iso_DateString(const DateTime& t);
// "yymmddhhmmss".
std::string xttoc(const DateTime& t);
// formato 1: "yyyymmdd" (8 blanks for the empty date); otherwise dd/mm/yyyy.
std::string xdtoc(const Date& fecha, int formato = 0);
// The difference in whole years, months and days; nothing is written when
// the start is later than the end. Borrowed days count from the month
// before the end date's month.
bool xaammdd(const Date& startdate, const Date& enddate, int& anios, int& meses, int& dias);
int xdifanios(const Date& desde, const Date& hasta);
int xdifmeses(const Date& desde, const Date& hasta);
int xdifdias(const Date& desde, const Date& hasta);
// The smaller of two values of one kind (the first when they are equal or
// of different kinds).
Value xmin(const Value& a, const Value& b);
// The value as text (a number without leading blanks) padded on the left
// with `relleno` to `ancho`; a longer text keeps its first `ancho` characters.
std::string xPadL(const Value& valor, int ancho, char relleno = ' ');
// The EAN-13 check digit of the first 12 digits of a code.
int xEAN13B(const std::string& digitos);
// The first 2 (4) bytes as an unsigned little-endian number.
unsigned buf2word(const std::string& buf);
unsigned long buf2dword(const std::string& buf);

// A counter of the days of a base period covered by added periods. Days
// covered twice count once, unless in plain-sum mode.
class DiasEnPeriodo : public Object {
 public:
  DiasEnPeriodo(const Date& desde, const Date& hasta, const Value& sumarFlag = Value());
  bool addPeriodo(const Date& desde, const Date& hasta);
  long long getDias() const { return dias; }

  Date dfch, hfch;
  bool sumar = false;
  long long dias = 0;
  array periodos{1, 2};
  int topep = 0;
};

// Files. None of these shows a message.
long long WriteFileFromString(const std::string& ruta, const std::string& texto);
std::string ReadStringfromFile(const std::string& ruta);
int copyfile(const std::string& origen, const std::string& destino);
// The file takes the same name with its extension replaced by ".bak" (the
// point is searched in the file's own name; a name without one becomes
// ".bak" in its folder); 1 when a file of the new name exists afterwards.
int xrename(const std::string& ruta);
// The files matching a pattern with wildcards: the count, and one row per
// file (name, size, date, time hh:mm:ss) in a new array.
int xadir(const std::string& patron, array& lista);
// The running program's file: one row of name, size, date, time, attributes.
array xdir();
std::string xGetVersion();
std::string xGetExeDate();
std::string getprogramname();

// This user's own temporary folder (mode 0700, created when missing), with a
// trailing "/".
std::string getTempDir();
// A free temporary file name "<folder><program>-temp-NNN.<ext>", NNN from
// 001 to 100. A new file is created empty and exclusively; the empty text
// when all 100 are taken and in use.
std::string getTempFile(const std::string& extension);
// Deletes this program's temporary files that nobody holds a lock on.
void cleanTempFiles();

}  // namespace nax
