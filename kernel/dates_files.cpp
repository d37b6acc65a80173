// Temporary files live in a folder that only this user can enter; new ones
// are created exclusively, so no other user can plant a file or a link
// under a name this program is about to write.
#include "kernel/dates_files.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sstream>

#include "kernel/basics.h"

#ifndef NAX_VERSION
// Keeps the file compiling when the build defines no version.
#define NAX_VERSION ""
#endif

namespace nax {
namespace {

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// The offset of the local zone from UTC, in minutes, at a local time.
int localOffsetMinutes(const DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.date.year() - 1900;
  tm.tm_mon = t.date.month() - 1;
  tm.tm_mday = t.date.day();
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // A negative value lets mktime decide whether daylight saving applies at that moment.
  tm.tm_isdst = -1;
  tzset();
  // mktime answers -1 on failure; the offset already in t is then kept.
  if (mktime(&tm) == static_cast<std::time_t>(-1)) return t.utcOffsetMinutes;
  // mktime fills tm_gmtoff with seconds east of UTC: -10800 becomes -180 minutes.
  return static_cast<int>(tm.tm_gmtoff / 60);
}

std::string selfExe() {
  char buf[4096];
  // readlink adds no terminating zero, so the text is built from the returned length. Any failure
  // gives the empty text, which callers test for.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  return std::string(buf, static_cast<size_t>(n));
}

Date dateOf(std::time_t t, std::string* hms) {
  std::tm tm{};
  localtime_r(&t, &tm);
  if (hms) *hms = two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec);
  return Date::ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// True when nobody holds a lock on the file (it is not in use).
bool notInUse(const std::string& path) {
  // O_NOFOLLOW refuses a link as the last part of the path and O_NONBLOCK keeps the probe from
  // hanging on a pipe. A file that can't be opened counts as in use, so it is neither reused nor
  // deleted.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // flock is advisory: a process that has the file open but holds no flock on it doesn't make it
  // count as in use.
  bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // closing releases the probe's lock
  return free;
}

// lstat looks at the name itself, so a link to a folder fails the test. The mask 077 demands no
// rights for group or others: 0700 passes, 0750 leaves 050 and fails.
bool ownedPrivateFolder(const std::string& dir) {
  struct stat st{};
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// Guards the folder remembered in getTempDir. It isn't recursive, so code that holds it must not
// call getTempDir, getTempFile or cleanTempFiles.
std::mutex tempMutex;

}  // namespace

std::string Iso_DateString() {
  DateTime t = Clock::now();
  t.utcOffsetMinutes = localOffsetMinutes(t);
  return Iso_DateString(t);
}

std::string Iso_DateString(const DateTime& t) {
  const int off = t.utcOffsetMinutes;
  char buf[40];
  // The sign is printed apart, so hours and minutes must come from the absolute value: -210 gives
  // "-03:30".
  int a = off < 0 ? -off : off;
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.date.year(), t.date.month(),
                t.date.day(), t.hour, t.minute, t.second, off < 0 ? '-' : '+', a / 60, a % 60);
  return buf;
}

std::string xttoc(const DateTime& t) {
  return two(t.date.year() % 100) + two(t.date.month()) + two(t.date.day()) + two(t.hour) + two(t.minute) +
         two(t.second);
}

std::string xdtoc(const Date& fecha, int formato) {
  if (formato == 1) {
    if (fecha.empty()) return std::string(8, ' ');
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", fecha.year(), fecha.month(), fecha.day());
    return b;
  }
  return fecha.dmy();
}

bool xaammdd(const Date& s, const Date& e, int& anios, int& meses, int& dias) {
  // Empty or reversed dates leave the three outputs untouched and still answer true, so callers
  // must set them beforehand.
  if (s.empty() || e.empty() || s > e) return true;
  int ys = s.year(), ms = s.month(), ds = s.day();
  int ye = e.year(), me = e.month(), de = e.day();
  // Days borrowed from the month before the end date's month.
  Date prev = Date::ymd(ye, me, 1).addMonths(-1);
  // The days left in the borrowed month plus those of the end month. From 20 January to 5 March
  // 2021: 28 - 20 + 5 = 13 days, with 1 month. From 31 January to 1 March the first part would be
  // -3 and is held at 0, giving 1 day.
  int borrowed = std::max(0, Date::daysInMonth(prev.year(), prev.month()) - ds) + de;
  if (ms <= me && ds <= de) {
    anios = ye - ys, meses = me - ms, dias = de - ds;
  } else if (ms < me && ds > de) {
    anios = ye - ys, meses = me - ms - 1, dias = borrowed;
  } else if (ms == me && ds > de) {
    // Same month but an earlier day: the year isn't complete, so 20 March 2020 to 10 March 2021 is
    // 0 years, 11 months and 28 - 20 + 10 = 18 days.
    anios = ye - ys - 1, meses = 11, dias = borrowed;
  } else if (ms > me && ds > de) {
    anios = ye - ys - 1, meses = me - ms + 11, dias = borrowed;
  } else {
    // The start month is later but the day has been reached: 10 November 2020 to 15 February 2021
    // gives 2 - 11 + 12 = 3 months and 5 days.
    anios = ye - ys - 1, meses = me - ms + 12, dias = de - ds;
  }
  return true;
}

int xdifanios(const Date& desde, const Date& hasta) {
  // The zeros are the answer for empty or reversed dates, when xaammdd writes nothing.
  int y = 0, m = 0, d = 0;
  xaammdd(desde, hasta, y, m, d);
  return y;
}
// The months left over after whole years, not the total: 1 January 2020 to 1 March 2021 gives 2,
// not 14.
int xdifmeses(const Date& desde, const Date& hasta) {
  int y = 0, m = 0, d = 0;
  xaammdd(desde, hasta, y, m, d);
  return m;
}
int xdifdias(const Date& desde, const Date& hasta) {
  int y = 0, m = 0, d = 0;
  xaammdd(desde, hasta, y, m, d);
  return d;
}

Value xmin(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return a;
  switch (a.kind()) {
    case Value::Kind::Number: return b.number() < a.number() ? b : a;
    case Value::Kind::Text: return b.text() < a.text() ? b : a;
    case Value::Kind::Date: return b.date() < a.date() ? b : a;
    // False ranks below true, so a false b is the smaller or an equal one.
    case Value::Kind::Logical: return !b.logical() ? b : a;
    default: return a;
  }
}

std::string xPadL(const Value& valor, int ancho, char relleno) {
  std::string s = valor.isNumber() ? valor.number().str() : valor.display();
  // Without this a negative width would become a huge count in the cast below and the whole text
  // would come back.
  if (ancho < 0) ancho = 0;
  if (static_cast<int>(s.size()) >= ancho) return s.substr(0, static_cast<size_t>(ancho));
  return std::string(static_cast<size_t>(ancho) - s.size(), relleno) + s;
}

// Weights run from the right, starting at 3, and characters that aren't digits are skipped without
// using up a weight. For 123456789012 the sum is 92, so the digit is 8.
int xEAN13B(const std::string& digitos) {
  int sum = 0, weight = 3;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (*it < '0' || *it > '9') continue;
    sum += (*it - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - sum % 10) % 10;
}

unsigned buf2word(const std::string& buf) {
  if (buf.size() < 2) return 0;
  // The casts keep bytes above 127 from turning negative. Bytes 0x34, 0x12 give 52 + 256 * 18 =
  // 4660. Fewer than two bytes give 0, the same as a real zero.
  return static_cast<unsigned char>(buf[0]) + 256u * static_cast<unsigned char>(buf[1]);
}

unsigned long buf2dword(const std::string& buf) {
  if (buf.size() < 4) return 0;
  unsigned long v = 0;
  for (int k = 3; k >= 0; --k) v = v * 256 + static_cast<unsigned char>(buf[static_cast<size_t>(k)]);
  return v;
}

// Without a start date the given end is dropped too, and both base dates stay empty, which
// periodoEnPeriodo treats as a period open at both ends.
DiasEnPeriodo::DiasEnPeriodo(const Date& desde, const Date& hasta, const Value& sumarFlag) {
  if (!desde.empty()) {
    dfch = desde;
    hfch = hasta;
  }
  sumar = !sumarFlag.empty();
}

bool DiasEnPeriodo::addPeriodo(const Date& desde, const Date& hasta) {
  Date d, h;
  periodoEnPeriodo(dfch, hfch, desde, hasta, d, h);
  // No overlap, or one still open at either end, has no countable length; it adds nothing and
  // isn't reported as an error.
  if (d.empty() || h.empty()) return true;
  // Both ends count: 1 to 3 March is 3 days.
  long long count = h.daysSince(d) + 1;
  if (sumar) {
    dias += count;
    return true;
  }
  // Only the days no stored period covers yet count: walk the clipped
  // period and skip every day inside a stored one.
  long long fresh = 0;
  // With 1 to 10 March stored, adding 5 to 15 March finds 11 to 15 uncovered and counts 5. The
  // cost grows with the days times the stored periods.
  for (Date day = d; !(day > h); day = day.addDays(1)) {
    bool covered = false;
    for (int r = 1; r <= topep && !covered; ++r)
      covered = !(day < periodos.getDate(r, 1)) && !(day > periodos.getDate(r, 2));
    if (!covered) ++fresh;
  }
  // The clipped period is stored whole, overlapping days included, because the walk tests each day
  // against all rows. One that brings no new day isn't stored.
  if (fresh > 0) {
    dias += fresh;
    ++topep;
    xassign(periodos, topep, d, h);
  }
  return true;
}

long long WriteFileFromString(const std::string& ruta, const std::string& texto) {
  std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
  if (!out) return 0;
  out.write(texto.data(), static_cast<std::streamsize>(texto.size()));
  // Closing flushes the buffer, so the stream is tested afterwards to catch a write that fails
  // late. A result of 0 means failure or an empty text.
  out.close();
  return out ? static_cast<long long>(texto.size()) : 0;
}

std::string ReadStringfromFile(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  // A file that can't be opened looks the same to the caller as an empty one.
  if (!in) return "";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int copyfile(const std::string& origen, const std::string& destino) {
  // The source is opened before the destination is truncated, so a missing source leaves the
  // destination as it was.
  std::ifstream in(origen, std::ios::binary);
  if (!in) return 1;
  std::ofstream out(destino, std::ios::binary | std::ios::trunc);
  if (!out) return 1;
  out << in.rdbuf();
  out.close();
  return out && !in.bad() ? 0 : 1;
}

int xrename(const std::string& ruta) {
  size_t slash = ruta.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = ruta.rfind('.');
  // A point inside a folder name doesn't count: "a.b/file" becomes "a.b/.bak", while
  // "docs/report.txt" becomes "docs/report.bak".
  std::string target = dot != std::string::npos && dot >= nameStart ? ruta.substr(0, dot) + ".bak"
                                                                     : ruta.substr(0, nameStart) + ".bak";
  // rename replaces a file that already has the target name.
  std::rename(ruta.c_str(), target.c_str());
  struct stat st{};
  return stat(target.c_str(), &st) == 0 ? 1 : 0;
}

int xadir(const std::string& patron, array& lista) {
  glob_t g{};
  int rc = glob(patron.c_str(), 0, nullptr, &g);
  std::vector<std::string> files;
  if (rc == 0)
    for (size_t i = 0; i < g.gl_pathc; ++i) {
      struct stat st{};
      // stat follows links, so a link to a regular file is listed; folders and devices are left
      // out.
      if (stat(g.gl_pathv[i], &st) == 0 && S_ISREG(st.st_mode)) files.emplace_back(g.gl_pathv[i]);
    }
  globfree(&g);
  // With no match lista keeps what it held, so callers must go by the count.
  if (files.empty()) return 0;
  lista = xarray(static_cast<int>(files.size()), 4);
  int n = 0;
  for (const auto& f : files) {
    struct stat st{};
    stat(f.c_str(), &st);
    std::string hms;
    Date d = dateOf(st.st_mtime, &hms);
    size_t slash = f.rfind('/');
    xassign(lista, ++n, slash == std::string::npos ? f : f.substr(slash + 1), static_cast<long long>(st.st_size), d,
            hms);
  }
  return n;
}

array xdir() {
  array a = xarray(1, 5);
  std::string exe = selfExe();
  struct stat st{};
  // On failure the caller still gets one row, with nothing assigned to it.
  if (exe.empty() || stat(exe.c_str(), &st) != 0) return a;
  std::string hms;
  Date d = dateOf(st.st_mtime, &hms);
  // The first place shows "R" when this process may not write to the file.
  std::string attrs = access(exe.c_str(), W_OK) == 0 ? "....A" : "R...A";
  xassign(a, 1, exe.substr(exe.rfind('/') + 1), static_cast<long long>(st.st_size), d, hms, attrs);
  return a;
}

std::string xGetVersion() { return NAX_VERSION; }

std::string xGetExeDate() {
  std::string exe = selfExe();
  struct stat st{};
  if (exe.empty() || stat(exe.c_str(), &st) != 0) return "";
  std::string hms;
  Date d = dateOf(st.st_mtime, &hms);
  return d.dmy() + " " + hms;
}

std::string getprogramname() {
  std::string exe = selfExe();
  // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
  std::string name = exe.substr(exe.rfind('/') + 1);
  size_t dot = name.rfind('.');
  // Just the last extension goes, and a leading point stays: "Tool.v2.bin" becomes "tool.v2".
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string getTempDir() {
  std::lock_guard<std::mutex> g(tempMutex);
  static std::string chosen, chosenRoot;
  const char* base = std::getenv("TMPDIR");
  std::string root = base && *base ? base : "/tmp";
  // The remembered folder is checked again on each call, since it may have been removed or its
  // mode changed. Remembering it also keeps getTempFile and cleanTempFiles in one folder when the
  // random fallback name is in use.
  if (!chosen.empty() && root == chosenRoot && ownedPrivateFolder(chosen)) return chosen + "/";
  std::string dir = root + "/nax-" + std::to_string(getuid());
  // An existing folder is no error yet; the ownership test below decides whether it can be used.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) dir.clear();
  if (!dir.empty() && !ownedPrivateFolder(dir)) {
    // Someone else's folder, a link, or open to others: use a fresh one.
    std::string tmpl = root + "/nax-" + std::to_string(getuid()) + "-XXXXXX";
    // mkdtemp writes the final name into tmpl itself and creates the folder with mode 0700.
    dir = mkdtemp(tmpl.data()) ? tmpl : "";
  }
  if (dir.empty()) return "";
  chosen = dir;
  chosenRoot = root;
  return chosen + "/";
}

std::string getTempFile(const std::string& extension) {
  // Barring slashes and points keeps the extension from leading the name into another folder.
  for (char c : extension)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return "";
  // Cleaning first frees the numbers of files no longer locked, so the hundred places don't run
  // out.
  cleanTempFiles();
  std::string dir = getTempDir();
  if (dir.empty()) return "";
  std::string prefix = dir + getprogramname() + "-temp-";
  for (int n = 1; n <= 100; ++n) {
    char num[8];
    std::snprintf(num, sizeof num, "%03d", n);
    std::string name = prefix + num + "." + extension;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      // The file comes back unlocked. A caller that needs it beyond the next getTempFile or
      // cleanTempFiles must hold a flock on it, or it will be deleted.
      return name;
    }
    // An existing file is reused if it is unlocked, without being emptied. Other errors simply
    // move on to the next number.
    if (errno == EEXIST && notInUse(name)) return name;
  }
  return "";
}

void cleanTempFiles() {
  std::string dir = getTempDir();
  if (dir.empty()) return;
  std::string prefix = getprogramname() + "-temp-";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  // Names are gathered first and deleted after closedir, because removing entries during readdir
  // may change what the walk returns.
  std::vector<std::string> victims;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.rfind(prefix, 0) == 0) victims.push_back(dir + n);
  }
  closedir(d);
  for (const auto& v : victims)
    if (notInUse(v)) ::unlink(v.c_str());
}

}  // namespace nax
