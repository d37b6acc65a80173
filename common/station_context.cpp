/*
 * Finds the station's name and uses it as the key of the LOGIN row, from which the user and the
 * branch follow. PGetUsua and PUsPuSu join the names onto that row in one read and fall back to
 * separate lookups by the caller's codes when it gives no row. Texts from the database pass
 * through fixedWidth. Except for stationUser, which resets its result and reports a failed read,
 * the lookups into the caller's variables leave them alone when nothing is found.
 */
#include "common/station_context.h"

#include <unistd.h>

#include <climits>

#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::common {
namespace {

std::string computerName() {
  // One byte more than the longest name, and the last byte is kept out of the call: gethostname
  // may leave a cut name without its terminator, and the zero fill then supplies it.
  char buf[HOST_NAME_MAX + 1] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "";
  return buf;
}

constexpr int kUserNameWidth = 10;
constexpr int kBranchNameWidth = 25;
constexpr int kCompanyNameWidth = 40;

// The user's name by code; false when USUARI has no such row.
bool userName(const char* id, int code, std::string& name) {
  // A code the key column cannot hold matches no user, so it is answered without a query.
  if (!fitsSmallint(code)) return false;
  auto& q = db::Default().stmt(id, "SELECT UsuaNom FROM USUARI WHERE UsuaCod = ?");
  if (q.exec(code) != db::kOk) return false;
  name = fixedWidth(q.s(0), kUserNameWidth);
  q.close();
  return true;
}

// Like userName, writes the name only when the row is found, so the caller's text survives
// otherwise.
bool branchName(const char* id, int code, std::string& name) {
  if (!fitsSmallint(code)) return false;
  auto& q = db::Default().stmt(id, "SELECT SucuNom FROM SUCU WHERE SucuCod = ?");
  if (q.exec(code) != db::kOk) return false;
  name = fixedWidth(q.s(0), kBranchNameWidth);
  q.close();
  return true;
}

}  // namespace

// The name is read only to be dropped. A failed read also answers false, so false does not prove
// that the user is missing.
bool userExists(int userCode) {
  std::string name;
  return userName("userExists:1", userCode, name);
}

std::string stationName() {
  std::string name;
  // Settings are asked only when a session exists; without one the computer's name serves.
  if (hasSession())
    if (auto s = settings().find("station"); s && !s->empty()) name = *s;
  if (name.empty()) name = computerName();
  // "warehouse-01" becomes "warehouse-" and "caja1" gets five blanks. Stations need names that
  // differ within the first 10 characters to have LOGIN rows of their own.
  return fixedWidth(name, kStationWidth);
}

void PGetNemp(std::string& companyName) {
  auto& q = db::Default().stmt("PGetNemp:1",
                               "SELECT Cod_empres, Des_empres FROM EMPRES WHERE Cod_empres = 0");
  if (q.exec() == db::kOk) companyName = fixedWidth(q.s(1), kCompanyNameWidth);
  q.close();
}

void PGetUsua(int& userCode, std::string& userName_) {
  // The station row and its user's name in one read; the user's own read is
  // needed only when the station has no row.
  auto& q = db::Default().stmt("PGetUsua:1",
                               "SELECT L.WkstUsua, U.UsuaCod, U.UsuaNom FROM LOGIN L "
                               "LEFT JOIN USUARI U ON U.UsuaCod = L.WkstUsua WHERE L.LogiWkSt = ?");
  if (q.exec(stationName()) == db::kOk) {
    userCode = q.num(0);
    // The join leaves column 1 null when USUARI lacks the user. The code is then already the
    // station's while the name is still the caller's.
    if (!q.isNull(1)) userName_ = fixedWidth(q.s(2), kUserNameWidth);
    q.close();
    return;
  }
  userName("PGetUsua:2", userCode, userName_);
}

bool stationUser(int& user) {
  user = 0;
  auto& q = db::Default().stmt("stationUser:1", "SELECT LogiWkSt, WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  const int rc = q.exec(stationName());
  if (rc == db::kOk) user = q.num(1);
  q.close();
  // No row is a successful read with user 0; only a database error answers false, which lets the
  // rights checks refuse instead of taking it for nobody logged on.
  return rc == db::kOk || rc == db::kNoMoreRows;
}

void PGetSucu(int& branchCode) {
  auto& q = db::Default().stmt("PGetSucu:1", "SELECT LogiWkSt, SucuCod FROM LOGIN WHERE LogiWkSt = ?");
  if (q.exec(stationName()) == db::kOk) branchCode = q.num(1);
  q.close();
}

void PUsPuSu(int& userCode, std::string& userName_, std::string& station, int& branchCode,
             std::string& branchName_, std::string& companyName) {
  station = stationName();
  // The company comes with the station row: null only when there is no
  // company row.
  auto& q = db::Default().stmt("PUsPuSu:1",
                               "SELECT L.WkstUsua, L.SucuCod, U.UsuaCod, U.UsuaNom, S.SucuCod, S.SucuNom, "
                               "(SELECT COALESCE(E.Des_empres, '') FROM EMPRES E ORDER BY E.Cod_empres LIMIT 1) "
                               "FROM LOGIN L LEFT JOIN USUARI U ON U.UsuaCod = L.WkstUsua "
                               "LEFT JOIN SUCU S ON S.SucuCod = L.SucuCod WHERE L.LogiWkSt = ?");
  if (q.exec(station) == db::kOk) {
    userCode = q.num(0);
    branchCode = q.num(1);
    // The tests look at the joined key, not the name, so a user or branch whose name is null still
    // counts as found.
    if (!q.isNull(2)) userName_ = fixedWidth(q.s(3), kUserNameWidth);
    if (!q.isNull(4)) branchName_ = fixedWidth(q.s(5), kBranchNameWidth);
    if (!q.isNull(6)) companyName = fixedWidth(q.s(6), kCompanyNameWidth);
    q.close();
    return;
  }
  // Without a station row the company is lost along with it, so all three names need their own
  // reads, user and branch by the codes passed in.
  userName("PUsPuSu:2", userCode, userName_);
  branchName("PUsPuSu:3", branchCode, branchName_);
  auto& e = db::Default().stmt("PUsPuSu:4",
                               "SELECT Des_empres, Cod_empres FROM EMPRES ORDER BY Cod_empres LIMIT 1");
  if (e.exec() == db::kOk) companyName = fixedWidth(e.s(0), kCompanyNameWidth);
  e.close();
}

}  // namespace nax::common
