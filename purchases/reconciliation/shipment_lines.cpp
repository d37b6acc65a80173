/*
 * Finds an addressee's open line in a delivery run and recomputes a line from the document lines
 * it carries. Date, truck and hour slot identify the run in both functions, and the line number
 * completes the key. The search only reads, while the recomputation locks the line, sums, writes
 * and commits in one transaction. That commit also closes whatever the caller had pending on the
 * default connection.
 */
#include "purchases/reconciliation/shipment_lines.h"

#include "common/fixed_text.h"
#include "common/small_lookups.h"
#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/decimal.h"

namespace nax::purchases::reconciliation {

void PBscoEnvEn(const Date& runDay, int truck, int hourSlot, const std::string& addressee,
                const std::string& identity, int& line, std::string& found) {
  // Set before the search, so that no match answers "N" without touching the line number.
  found = "N";
  auto& q = db::Default().stmt("PBscoEnvEn:1",
                               "SELECT EnviLin FROM ENVILIN WHERE EnviFecha = ? AND CamiCod = ? AND HoraCod = ? "
                               "AND EnviFamiNo = ? AND EnviCedSoc = ? AND EnviLStat <= 0 "
                               "ORDER BY EnviFecha, CamiCod, HoraCod, EnviFamiNo, EnviCedSoc, EnviLin");
  // Both texts are cut before comparing: the identity 12345678901234567 is searched as
  // 12345678901234.
  for (int rc = q.exec(runDay, truck, hourSlot, common::cutChars(addressee, 50), common::cutChars(identity, 14));
       rc == db::kOk; rc = q.next()) {
    line = q.num(0);
    found = "S";
    if (messages().cancelRequested()) break;
  }
}

int PImponFlet(const Date& runDay, int truck, int hourSlot, int line) {
  auto& db = db::Default();
  auto stop = [&](int rc) {
    db.rollback();
    return rc;
  };
  auto& row = db.stmt("PImponFlet:1",
                      "SELECT EnviAsoSis, EnviSocio, EnviEmbal, EnviLCaoIm, EnviCedSoc FROM ENVILIN "
                      "WHERE EnviFecha = ? AND CamiCod = ? AND HoraCod = ? AND EnviLin = ? FOR UPDATE");
  const int rowRc = row.exec(runDay, truck, hourSlot, line);
  // A lock not granted is no missing line.
  if (rowRc != db::kOk && rowRc != db::kNoMoreRows) {
    row.close();
    return stop(rowRc);
  }
  if (rowRc == db::kOk) {
    const int origin = row.num(0);
    int account = row.num(1);
    const std::string packed = row.s(2);
    Decimal amount = row.d(3);
    std::string identity = row.s(4);

    Decimal total = 0;
    int carriedAccount = 0;
    bool cancelled = false;
    auto& carried = db.stmt("PImponFlet:2",
                            "SELECT EnviLIF, EnviLAsoCu FROM ENVDA WHERE EnviFecha = ? AND CamiCod = ? "
                            "AND HoraCod = ? AND EnviLin = ? AND EnviLIF > 0 "
                            "ORDER BY EnviFecha, CamiCod, HoraCod, EnviLin, EnviLAsoTi, EnviLAsoNr, EnviLAsoCu, "
                            "EnviLAsoLi");
    for (int rc = carried.exec(runDay, truck, hourSlot, line); rc == db::kOk; rc = carried.next()) {
      total += carried.d(0);
      // The last matching record wins. Records without a positive amount never get here, so their
      // account is not considered.
      if (account <= 0 && origin == 1 && carried.num(1) > 0) carriedAccount = carried.num(1);
      if (messages().cancelRequested()) {
        cancelled = true;
        break;
      }
    }
    // A cancelled sum skips the write but still reaches the commit, which releases the row lock
    // with the line unchanged.
    if (!cancelled) {
      // A line that carries nothing gets 0 here, unless it is packed.
      if (packed != "S") amount = total;
      if (account <= 0 && carriedAccount > 0) account = carriedAccount;
      // Must follow the account step: a line that has just taken over account 345 gets that
      // account's tax number in the same pass.
      if (account > 0 && trimBlanks(identity).empty() && origin != 4) {
        std::string taxNumber(14, ' ');
        common::PTraCedSoc(account, taxNumber);
        identity = common::cutChars(taxNumber, 14);
      }
      auto& up = db.stmt("PImponFlet:3",
                         "UPDATE ENVILIN SET EnviSocio = ?, EnviLCaoIm = ?, EnviCedSoc = ? "
                         "WHERE EnviFecha = ? AND CamiCod = ? AND HoraCod = ? AND EnviLin = ?");
      if (const int rc = up.exec(account, amount, identity, runDay, truck, hourSlot, line); rc != db::kOk)
        return stop(rc);
    }
  }
  if (const int rc = db.commit(); rc != db::kOk) return stop(rc);
  return db::kOk;
}

}  // namespace nax::purchases::reconciliation
