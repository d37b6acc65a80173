#include "common/audit.h"

#include <cstdio>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/money/date.h"

namespace nax::common {
namespace {

constexpr long long kDayMs = 24LL * 3600 * 1000;
constexpr int kTextWidth = 80;

long long msOfDay(const DateTime& t) {
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

std::string timeText(long long ms) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", static_cast<int>(ms / 3600000),
                static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace

void PAudit(int userCode, const std::string& text) {
  // The date of the call holds for every try, also past midnight.
  const Date day = Clock::now().date;
  int user = userCode;
  if (user <= 0 || user > 999) {
    user = 0;
    std::string name;
    PGetUsua(user, name);
  }
  const std::string station = stationName();
  const std::string line = cutChars(text, kTextWidth);

  auto& ins = db::Default().stmt("PAudit:1",
                                 "INSERT INTO AUDITO (AudiFecha, AudiHora, UsuaCod, LogiWkSt, AudiTexto) "
                                 "VALUES (?, ?, ?, ?, ?)");
  // Each retry takes the clock again; when the clock has not moved on (a
  // fast station, or a clock held still) the next millisecond is tried, so
  // the loop always reaches a free time of the day.
  long long tried = -1;
  bool stepping = false;
  for (long long tries = 0; tries < kDayMs; ++tries) {
    long long ms = msOfDay(Clock::now());
    if (tried >= 0 && (stepping || ms <= tried)) {
      ms = (tried + 1) % kDayMs;
      stepping = stepping || ms == 0;
    }
    tried = ms;
    if (ins.exec(day, timeText(ms), user, station, line) != db::kDuplicate) break;
  }
  db::commitPoint(db::Default());
}

}  // namespace nax::common
