// Creator and confirmer stamps of purchase and stock documents.
#include "purchases/confirm/document_stamps.h"

#include "common/station_context.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/money/date.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace {

// Answers 0 when the station has no LOGIN row or the read fails. The stamp is then still written,
// with user 0 and the current time.
int stationUser() {
  auto& q = db::Default().stmt("PGrbCrCo:1", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  return q.exec(common::stationName()) == db::kOk ? q.num(0) : 0;
}

}  // namespace

// Both circuits work alike: the four stamp columns are read under the row's lock, the pair the
// moment names is changed in memory, and all four are written back. The lock keeps that write from
// putting old values over another station's stamp.
int PGrbCrCo(const std::string& type, int number, int supplier, const std::string& circuit,
             const std::string& moment) {
  auto& conn = db::Default();
  const int user = stationUser();
  const bool creation = typeIs(moment, "I");
  const bool confirmation = typeIs(moment, "C");
  // A stamp that is not stored takes the caller's pending work with it: the
  // commit it makes would have stored that work under a stamp it lacks.
  auto stop = [&](int rc) {
    conn.rollback();
    return rc;
  };
  if (typeIs(circuit, "C")) {
    auto& q = conn.stmt("PGrbCrCo:2",
                        "SELECT CDocuCrUsu, CDocuCrFec, CDocuCoUsu, CDocuCoFec FROM CDOCUM "
                        "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
    const int rc = q.exec(type, number, supplier);
    // A missing document is no failure here: nothing is stamped, and the run goes on to the commit
    // point, so the caller's pending work is still stored.
    if (rc != db::kOk && rc != db::kNoMoreRows) return stop(rc);
    if (rc == db::kOk) {
      int crUser = q.num(0), coUser = q.num(2);
      DateTime crAt = q.timestamp(1), coAt = q.timestamp(3);
      // A creator of 0 counts as none, so a creation stamped while the station's user was unknown
      // can be filled in by a later call.
      if (creation && crUser <= 0) {
        crUser = user;
        crAt = Clock::now();
      }
      // No test of coUser: with user 1 stored, a confirmation by 667 leaves 667 and the new time.
      if (confirmation) {
        coUser = user;
        coAt = Clock::now();
      }
      auto& u = conn.stmt("PGrbCrCo:3",
                          "UPDATE CDOCUM SET CDocuCrUsu = ?, CDocuCrFec = ?, CDocuCoUsu = ?, CDocuCoFec = ? "
                          "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
      if (const int w = u.exec(crUser, crAt, coUser, coAt, type, number, supplier); w != db::kOk) return stop(w);
    }
  } else if (typeIs(circuit, "T")) {
    auto& q = conn.stmt("PGrbCrCo:4",
                        "SELECT RasiCrUsua, RasiCrFech, RasiCoUsua, RasiCoFech FROM TRASIE "
                        "WHERE RasiTip = ? AND RasiNro = ? FOR UPDATE");
    const int rc = q.exec(type, number);
    if (rc != db::kOk && rc != db::kNoMoreRows) return stop(rc);
    if (rc == db::kOk) {
      int crUser = q.num(0), coUser = q.num(2);
      DateTime crAt = q.timestamp(1), coAt = q.timestamp(3);
      // Here a confirmer above 0 is kept: with 1 stored, a confirmation by 667 writes the same
      // values back.
      if (creation && crUser <= 0) {
        crUser = user;
        crAt = Clock::now();
      } else if (confirmation && coUser <= 0) {
        coUser = user;
        coAt = Clock::now();
      }
      auto& u = conn.stmt("PGrbCrCo:5",
                          "UPDATE TRASIE SET RasiCrUsua = ?, RasiCrFech = ?, RasiCoUsua = ?, RasiCoFech = ? "
                          "WHERE RasiTip = ? AND RasiNro = ?");
      if (const int w = u.exec(crUser, crAt, coUser, coAt, type, number); w != db::kOk) return stop(w);
    }
  }
  // Also reached with a circuit that is neither "C" nor "T", which stamps nothing.
  if (const int rc = db::commitPoint(conn); rc != db::kOk) return stop(rc);
  return db::kOk;
}

}  // namespace nax::purchases::confirm
