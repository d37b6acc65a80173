/*
 * Checks a shipment, makes the log folder reachable, builds the lines in memory and appends them
 * together to the day's file. PEnviLog drives this: RepairLogLine formats a line, repairLogPath
 * names the file and appendLocked writes it. Writing starts only when every line has fitted. The
 * run date is read once for both the lines and the file name, so a run across midnight stays
 * consistent.
 */
#include "purchases/output/repair_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "common/fixed_text.h"
#include "kernel/basics.h"
#include "kernel/process.h"
#include "kernel/text.h"
#include "kernel/text_codec.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::purchases::output {

namespace {

constexpr int kLockTries = 50;  // 50 x 100 ms

std::string ymdDigits(const Date& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.year(), d.month(), d.day());
  return b;
}

std::string zeroPadded(const std::string& digits, size_t width) {
  return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

std::string folderSetting() {
  std::string f = trimSpace(settings().get("repairs.folder"));
  // An empty setting stays empty instead of becoming "/", so PEnviLog can still tell that no
  // folder is set.
  if (!f.empty() && f.back() != '/') f += '/';
  return f;
}

// The mapping command's words, the four values put in whole words only.
std::vector<std::string> mappingCommand() {
  const Settings& s = settings();
  std::vector<std::string> argv;
  for (const std::string& w : splitCommandLine(s.get("repairs.map_command"))) {
    if (w == "{server}") argv.push_back(trimSpace(s.get("repairs.server")));
    else if (w == "{share}") argv.push_back(trimSpace(s.get("repairs.share", "dos")));
    else if (w == "{user}") argv.push_back(trimSpace(s.get("repairs.user")));
    else if (w == "{password}") argv.push_back(xencripta(s.get("repairs.password")));
    else argv.push_back(w);
  }
  return argv;
}

// Appends the text in one write under an exclusive lock; false when the
// file cannot be opened or the lock is not had in time.
bool appendLocked(const std::string& path, const std::string& text) {
  // O_APPEND puts each write at the file's current end, which another station may have moved
  // during the wait for the lock.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0664);
  if (fd < 0) return false;
  bool locked = false;
  for (int i = 0; i < kLockTries && !locked; ++i) {
    // Non-blocking, so a lock that is never released costs about five seconds instead of hanging
    // the station.
    locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  bool ok = false;
  if (locked) {
    size_t at = 0;
    ok = true;
    while (at < text.size()) {
      ssize_t n = ::write(fd, text.data() + at, text.size() - at);
      if (n <= 0) {
        ok = false;
        break;
      }
      at += static_cast<size_t>(n);
    }
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool RepairLogLine(const Date& runDate, const Decimal& product, const Decimal& quantity, const std::string& action,
                   int documentNumber, std::string& line) {
  // The code as a whole number in 15 places, its places 3 to 12.
  std::string code = product.trunc(0).str(0);
  // Padding fixes the places: 12345678 gets seven blanks in front, places 3 to 12 then end in
  // 12345, the last three digits drop out, and the field reads 0000012345.
  if (code.size() < 15) code = std::string(15 - code.size(), ' ') + code;
  std::string productField = trimSpace(code.substr(2, 10));
  productField = zeroPadded(productField, 10);
  // Refused before the width test, where a minus sign would pass as one more digit.
  if (quantity.sign() < 0 || documentNumber < 0) return false;
  std::string qty = quantity.trunc(0).str(0);
  std::string doc = std::to_string(documentNumber);
  if (qty.size() > 6 || doc.size() > 7 || productField.size() != 10) return false;
  // Latin-1 has one byte per character, so an accented letter, two bytes in UTF-8, does not widen
  // the field.
  std::string act = utf8ToLatin1(common::fixedWidth(common::cutChars(action, 20), 20));
  // The line carries the day after the run, the file name the run date itself: a run on 31
  // December logs lines dated 1 January.
  line = ymdDigits(runDate.addDays(1)) + ";" + productField + ";" + zeroPadded(qty, 6) + ";" + act + ";" +
         zeroPadded(doc, 7) + "\r\n";
  // Fields of 8, 10, 6, 20 and 7 bytes, four semicolons and CR LF make 57.
  return line.size() == 57;
}

std::string repairLogPath(const Date& runDate) { return folderSetting() + "E" + ymdDigits(runDate) + ".log"; }

void PEnviLog(const std::string& type, int number, int supplier) {
  const Date runDate = Clock::today();
  auto& db = db::Default();
  auto& h = db.stmt("PEnviLog:1",
                    "SELECT CDocuVale FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (h.exec(type, number, supplier) != db::kOk) return;
  if (type.substr(0, 2) != "EN" || h.s(0) != "R") return;

  const std::string folder = folderSetting();
  const std::string marker = folder + "noborrar.txt";
  if (folder.empty() || !exists(marker)) {
    std::vector<std::string> argv = mappingCommand();
    if (!argv.empty()) runProgram(argv, true);
    // The marker alone decides whether the mapping worked; the program's own result is not looked
    // at.
    if (folder.empty() || !exists(marker)) {
      messages().exclaim("No se Pudo Acceder a la Carpeta M:\\REMITOS, Imposible Grabar Log de Reparaciones");
      return;
    }
  }

  std::string text;
  auto& lines = db.stmt("PEnviLog:2",
                        "SELECT CDocuNroLi, Cod_prod, CDocuCanti FROM CDOCUL "
                        "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? ORDER BY CDocuNroLi");
  auto& texts = db.stmt("PEnviLog:3",
                        "SELECT CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                        "AND CDocuNroLi = ? ORDER BY CLinTNro LIMIT 1");
  for (int rc = lines.exec(type, number, supplier); rc == db::kOk; rc = lines.next()) {
    // Declared inside the loop, so a line without a text logs twenty blanks and not the previous
    // line's action.
    std::string action;
    if (texts.exec(type, number, supplier, lines.num(0)) == db::kOk) action = texts.text(0);
    std::string line;
    if (!RepairLogLine(runDate, lines.d(1), lines.d(2), action, number, line)) {
      messages().exclaim("Línea " + std::to_string(lines.num(0)) +
                         " del Remito no cabe en el Log de Reparaciones: no se grabó nada");
      return;
    }
    text += line;
  }
  // A shipment without lines stops here, because appendLocked would create the file even for an
  // empty text.
  if (text.empty()) return;
  const std::string path = repairLogPath(runDate);
  if (!appendLocked(path, text))
    messages().exclaim("No se Pudo Grabar el Log de Reparaciones " + path);
}

}  // namespace nax::purchases::output
