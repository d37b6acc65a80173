/*
 * Most helpers here turn one kernel value into another and leave nothing behind; the exception is
 * the settings map, which setLocals and getLocals reach under localsMutex. loadLocals feeds a file
 * line by line through setLocals, so file entries and direct calls get the same key check and
 * upper-casing. encripta fixes the length and hands the text to xencripta, while the period
 * counters pass through to DiasEnPeriodo, which itself calls back into periodoEnPeriodo to clip
 * dates.
 */
#include "kernel/basics.h"
#include "kernel/kernel_links.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

#include "kernel/dates_files.h"
#include "kernel/number_format.h"
#include "kernel/process.h"
#include "kernel/text.h"
#include "platform/core/session.h"

namespace nax {
namespace {

// The settings variables, "naxini" + key; names ignore case.
std::mutex localsMutex;
// Built on first use. This function takes no lock itself, so a caller must already hold
// localsMutex for as long as it uses the reference.
std::map<std::string, Value>& locals() {
  static std::map<std::string, Value> m;
  return m;
}

bool validKey(const std::string& k) {
  if (k.empty()) return false;
  // The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 can
  // be.
  for (char c : k)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// The scrambler's fixed pair: codes 32..127 map onto each other.
constexpr int kScrambleThreshold = 79;
// Tied to the threshold: 32 + 48 - 1 = 79, so 32..79 move up to 80..127 and those move back down.
// Changing one constant alone breaks the round trip.
constexpr int kScrambleDistance = 48;

}  // namespace

void nop(const Value&) {}

Decimal xround(const Decimal& numero) { return numero.round(4); }
Decimal xtrunc(const Decimal& numero) { return numero.trunc(2); }
std::string xtype(const Value& v) { return std::string(1, v.type()); }
bool xisNull(const Value& v) { return v.isNull(); }

std::string strx(const Decimal& numero, int width, int decimals) {
  std::string s = trimBlanks(formatField(numero, width, decimals));
  // Zeros are stripped just when a separator is present; otherwise "100" would shrink to "1".
  if (decimals != 0 && s.find_first_of(".,") != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && (s.back() == '.' || s.back() == ',')) s.pop_back();
  }
  return s;
}

std::string truncx(const std::string& texto, int length) {
  std::string t = trimBlanks(texto);
  if (length < 0) length = 0;
  if (static_cast<int>(t.size()) <= length) return t;
  // The dots count toward the length: with length 8, a text of 10 characters keeps 5 and adds 3
  // dots.
  if (length > 5) return t.substr(0, static_cast<size_t>(length - 3)) + "...";
  return t.substr(0, static_cast<size_t>(length));
}

std::string dtosx(const Date& fecha) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%4d-%02d-%02d", fecha.year(), fecha.month(), fecha.day());
  return buf;
}

std::string ttocx(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return t.date.dmy() + " " + buf;
}

int applyWordWrap(const std::string& texto, int width, std::vector<std::string>& lineas) {
  // A width of 0 would cut empty lines forever; from 1 upward each pass takes at least one
  // character off rest.
  if (width <= 0) return 0;
  std::string rest = trimBlanks(texto);
  int n = 0;
  while (!rest.empty()) {
    std::string line = rest.substr(0, static_cast<size_t>(width));
    // "the quick fox" at width 7 first cuts "the qui"; the next character is "c", so the line
    // backs up to the blank and becomes "the", then "quick", then "fox". A cut that lands just
    // before a blank keeps its full width.
    bool wordGoesOn = rest.size() > line.size() && rest[line.size()] != ' ';
    size_t blank = line.rfind(' ');
    if (wordGoesOn && blank != std::string::npos) {
      rest = rest.substr(blank + 1);
      line = line.substr(0, blank);
    } else {
      rest = rest.substr(line.size());  // a hard cut inside a word, or a whole line
    }
    rest = trimBlanks(rest);
    ++n;
    if (static_cast<int>(lineas.size()) < n) lineas.resize(static_cast<size_t>(n));
    lineas[static_cast<size_t>(n - 1)] = line;
  }
  return n;
}

void semanasPeriodo(const Date& desde, const Date& hasta, int primerDia, array& semanas, int& n) {
  semanas = xarray(10, 2);
  n = 0;
  if (desde.empty() || hasta.empty() || desde > hasta) return;
  for (Date start = desde; !(start > hasta);) {
    // The place of start in its week, 1 to 7; adding 14 keeps the remainder from going negative.
    // With primerDia 2, a Wednesday (4) gives (4 - 2 + 14) % 7 + 1 = 3, so the week ends 4 days
    // later, on Sunday.
    int pos = (start.dayOfWeek() - primerDia + 14) % 7 + 1;
    Date end = start.addDays(7 - pos);
    if (end > hasta) end = hasta;
    // Clipping to hasta comes first; a month end chosen here lies before that end, so the week
    // still stays inside the period.
    if (end.month() != start.month() || end.year() != start.year()) end = start.monthEnd();
    ++n;
    xassign(semanas, n, start, end);
    start = end.addDays(1);
  }
}

void periodoEnPeriodo(const Date& desde1, const Date& hasta1, const Date& desde2, const Date& hasta2,
                      Date& desde, Date& hasta) {
  Date start = desde1 > desde2 ? desde1 : desde2;  // the empty date is the earliest
  // The earlier end wins and an open end yields to the other: a period to 20 March against an open
  // one ends on 20 March.
  Date end = (!hasta1.empty() && hasta1 < hasta2) || hasta2.empty() ? hasta1 : hasta2;
  // An empty end counts as earlier than every date here.
  bool overlap = end.empty() ? start.empty() : !(start > end);
  if (overlap) {
    desde = start;
    hasta = end;
  } else {
    desde = Date();
    hasta = Date();
  }
}

std::shared_ptr<DiasEnPeriodo> diasEnPeriodo(const Date& desde, const Date& hasta, const Value& sumar) {
  return std::make_shared<DiasEnPeriodo>(desde, hasta, sumar);
}
bool agregarPeriodo(DiasEnPeriodo& contador, const Date& desde, const Date& hasta) {
  return contador.addPeriodo(desde, hasta);
}
long long diasPeriodo(const DiasEnPeriodo& contador) { return contador.getDias(); }

bool setLocals(const std::string& clave, const Value& valor) {
  // getLocals normalizes its key the same way; both must change together or stored settings can't
  // be found.
  std::string k = toUpper(trimSpace(clave));
  if (!validKey(k)) return false;
  std::lock_guard<std::mutex> g(localsMutex);
  locals()[k] = valor.isText() ? Value(toUpper(valor.text())) : valor;
  return true;
}

bool loadLocals(const std::string& archivo) {
  std::ifstream in(archivo);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first "=" splits the line, so "a=b=c" sets A to "B=C".
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string key = trimSpace(line.substr(0, eq));
    std::string value = trimSpace(line.substr(eq + 1));
    if (!key.empty()) setLocals(key, Value(value));  // an unusable key is skipped
  }
  // True means that the file could be opened, even if no line held a usable setting.
  return true;
}

Value getLocals(const std::string& clave) {
  std::lock_guard<std::mutex> g(localsMutex);
  auto it = locals().find(toUpper(trimSpace(clave)));
  // The result is copied while the lock is still held, so a later setLocals can't change it.
  return it == locals().end() ? Value("") : it->second;
}

bool isdbf() { return true; }
int prepareSQL(const std::string&) { return -1; }
int execSQL(const std::string&) { return -1; }
void beginWork(const Value&) {}

std::string xencripta(const std::string& texto) {
  std::string out = texto;
  for (char& c : out) {
    int code = static_cast<unsigned char>(c);
    // "A" (65) becomes 113, "q", and 113 is above 79, so a second call returns it to 65.
    code = code > kScrambleThreshold ? code - kScrambleDistance : code + kScrambleDistance;
    c = static_cast<char>(code & 0xFF);
  }
  return out;
}

std::string encripta(const std::string& texto) {
  std::string t = texto.substr(0, std::min<size_t>(texto.size(), 10));
  // Padding comes before scrambling, so the blanks are scrambled too: each 32 becomes 80, "P".
  t.resize(10, ' ');
  return xencripta(t);
}

int msgnw(const std::string& texto) {
  if (hasSession() && session().messages) messages().status(texto);
  return 0;
}

bool lpr(const std::string& texto) {
  // When the hook is set its answer is final; a failure there doesn't fall back to lp.
  if (const auto& print = kernelLinks().printRaw) return print(texto);
  return runProgram({"lp", "-s", "-o", "raw"}, true, texto).exitCode == 0;
}

}  // namespace nax
