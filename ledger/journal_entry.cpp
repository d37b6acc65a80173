#include "ledger/journal_entry.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "common/fixed_text.h"
#include "common/sales_preferences.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "ledger/journal_line.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"

namespace nax::ledger {
namespace {

constexpr std::size_t kFooterWidth = 50;

struct Journal {
  int type = 0;
  std::string footerPrefix;
};

// The entry form of a preference row, when the row exists.
void readForm(const char* id, const char* sql, std::string& form) {
  auto& q = db::Default().stmt(id, sql);
  if (q.exec() == db::kOk) form = q.s(0);
  q.close();
}

Journal journalOf(const std::string& systemCode, const std::string& kind, std::string& form) {
  if (systemCode == "VEN") {
    // The sales row as the confirmation reads it: inside its scope, once.
    const common::SalesPreferences p = common::salesPreferences();
    if (p.found) form = p.entryForm;
    return {kJournalSales, "Por las Ventas al "};
  }
  if (systemCode == "COM") {
    if (kind == "M") {
      readForm("PCAsSis:3", "SELECT CPrefAsien FROM PREFCO WHERE CPrefCod = 0", form);
      return {kJournalPurchase, "Por las Compras al "};
    }
    readForm("PCAsSis:4", "SELECT SPrfAsient FROM SPRF WHERE SPrfCod = 0", form);
    return {kJournalPurchase, "Por los Movimientos de Mercaderias al "};
  }
  if (systemCode == "CYF") return {kJournalCash, "Por los Movimientos de Caja al "};
  if (systemCode == "CDV") return {kJournalCostOfSales, "Por los Costos de Ventas al "};
  if (systemCode == "GEN") return {kJournalGeneral, "Por las cuotas sociales al "};
  return {};
}

}  // namespace

int PGenCab(int entryNumber, const Date& date, int journalType, int user, int branch, const std::string& kind) {
  auto& db = db::Default();
  auto& ins = db.stmt(
      "PGenCab:1",
      "INSERT INTO CABAST (Nro_asient, Fecha_asie, Tipo_diari, UltPie, UsuaCod, CSucuCod, Asto_actua, NroAsAn, "
      "AnNroAs, CajaUlti, Tmn_debe, Tmn_haber, Tda_debe, Tda_haber, Cult_numer) "
      "VALUES (?, ?, ?, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0)");
  const int rc = ins.exec(entryNumber, date, journalType, user, branch, common::cutChars(kind, 1));
  if (rc != db::kOk) {
    // Neither a header refused nor one given up stands: nothing is written,
    // and what was pending goes with it. A number taken already wrote
    // nothing and failed alone: what was pending stays for the next number.
    if (rc != db::kDuplicate) db.rollback();
    return rc;
  }
  return db::commitPoint(db);
}

int PCAsSis(const std::string& systemCode, const std::string& kind, const Date& date, int branch,
             int& entryNumber, std::string& entryForm, int user) {
  std::vector<DayEntry> one{{systemCode, kind, entryNumber, entryForm}};
  const int rc = PCAsSis(one, date, branch, user);
  entryNumber = one[0].entryNumber;
  entryForm = one[0].entryForm;
  return rc;
}

int PCAsSis(std::vector<DayEntry>& entries, const Date& date, int branch, int user) {
  auto& db = db::Default();
  if (JournalPosting::open()) throw std::logic_error("PCAsSis inside a journal posting would commit its lines");
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);

  if (user == 0) {
    common::stationUser(user);
    if (user == 0) user = 1;
  }
  struct Asked {
    Journal journal;
    std::string kind;
    bool search = true;
    int found = 0;
  };
  std::vector<Asked> asked;
  for (DayEntry& e : entries) {
    Asked a;
    a.kind = common::cutChars(e.kind, 1);
    a.journal = journalOf(e.systemCode, a.kind, e.entryForm);
    a.search = !(vrk == 1 && a.journal.type == kJournalPurchase && pilu == 0);
    asked.push_back(std::move(a));
  }

  // The day's entries open already, of every journal asked, in one read.
  auto search = [&](const std::vector<std::size_t>& searched) {
    if (searched.empty()) return;
    std::string sql =
        "SELECT Tipo_diari, Asto_actua, MIN(Nro_asient) FROM CABAST WHERE Fecha_asie = ? AND CSucuCod = ? "
        "AND UsuaCod = ? AND Cult_numer <= ? AND NroAsAn <= 0 AND (";
    std::vector<db::Value> values{db::toValue(date), db::toValue(branch), db::toValue(user),
                                  db::toValue(kEntryLineLimit)};
    for (std::size_t k = 0; k < searched.size(); ++k) {
      sql += k ? " OR " : "";
      sql += "(Tipo_diari = ? AND Asto_actua = ?)";
      values.push_back(db::toValue(asked[searched[k]].journal.type));
      values.push_back(db::toValue(asked[searched[k]].kind));
    }
    sql += ") GROUP BY Tipo_diari, Asto_actua";
    const std::string id = searched.size() == 1 ? "PCAsSis:5" : "PCAsSis:5/" + std::to_string(searched.size());
    auto& find = db.stmt(id, sql);
    for (int rc = find.execValues(values); rc == db::kOk; rc = find.next())
      for (std::size_t i : searched)
        if (asked[i].journal.type == find.num(0) && db::charValue(asked[i].kind) == db::charValue(find.s(1)))
          asked[i].found = find.num(2);
    find.close();
  };
  std::vector<std::size_t> searched;
  for (std::size_t i = 0; i < asked.size(); ++i)
    if (asked[i].search) searched.push_back(i);
  search(searched);
  std::vector<std::size_t> toOpen;
  for (std::size_t i = 0; i < asked.size(); ++i)
    if (asked[i].found == 0) toOpen.push_back(i);
  if (toOpen.empty()) {
    // A commit that answers 103 stored nothing of what was pending: the
    // caller's work is gone, and its posting gets no entry.
    const int rc = db::commitPoint(db);
    if (rc == db::kOk)
      for (std::size_t i = 0; i < asked.size(); ++i) entries[i].entryNumber = asked[i].found;
    return rc;
  }

  // The numbers of the entries to open are drawn together and committed at
  // once, which ends the counter's lock before the headers are written. A
  // number that a stored entry holds (the counter fell behind its entries)
  // is passed over for the next one, so no posting ever lands in another
  // day's entry. A lock not granted or a write refused opens no entry more:
  // the numbers of those not opened stay as they came.
  auto& counter = db.stmt("PCAsSis:6", "SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0 FOR UPDATE");
  auto& advance = db.stmt("PCAsSis:7", "UPDATE NUMAST SET Ult_asto = ? WHERE Num_asto = 0");
  auto& foot = db.stmt("PCAsSis:8",
                       "INSERT INTO PIEAST (Nro_asient, Pie_asient, Pie_concep, PNroAsAn) VALUES (?, 1, ?, 0)");
  // The entries found open are handed back with those opened.
  for (std::size_t i = 0; i < asked.size(); ++i)
    if (asked[i].found != 0) entries[i].entryNumber = asked[i].found;
  // Each number is drawn, and the entry written, up to a commit point:
  // inside a held run (a confirmation with its posting) the new entry is
  // the run's, the counter staying locked and the header and footer pending
  // until the run's commit. A station that opens one at the same moment
  // waits on the counter, and then finds the entry this one opened and
  // posts into it.
  int number = 0;
  while (!toOpen.empty()) {
    const int rc = counter.exec();
    if (rc != db::kOk) {
      counter.close();
      // No counter row (101) opens nothing; a lock not granted neither.
      if (rc == db::kNoMoreRows) return db::commitPoint(db);
      db.rollback();
      return rc;
    }
    const int last = counter.num(0);
    counter.close();
    if (number == 0) {
      // Whoever holds the counter opens the day's entries: one another
      // station opened while this one searched or waited is stored by now,
      // and found, so that a day never gets two entries of one journal.
      std::vector<std::size_t> again;
      for (std::size_t i : toOpen)
        if (asked[i].search) again.push_back(i);
      search(again);
      std::vector<std::size_t> still;
      for (std::size_t i : toOpen) {
        if (asked[i].found != 0) entries[i].entryNumber = asked[i].found;
        else still.push_back(i);
      }
      toOpen = std::move(still);
      if (toOpen.empty()) return db::commitPoint(db);
    }
    // Each try takes higher numbers than the last, so the search always
    // ends.
    const int first = std::max(last + 1, number + 1);
    number = first + static_cast<int>(toOpen.size()) - 1;
    int advanced = advance.exec(number);
    if (advanced == db::kOk) advanced = db::commitPoint(db);
    if (advanced != db::kOk) {
      db.rollback();
      return advanced;
    }
    std::vector<std::size_t> passedOver;
    for (std::size_t k = 0; k < toOpen.size(); ++k) {
      const std::size_t i = toOpen[k];
      const int drawn = first + static_cast<int>(k);
      const Journal& journal = asked[i].journal;
      const std::string footer = journal.footerPrefix.empty() ? std::string() : journal.footerPrefix + date.dmy2();
      // The first footer line waits for its header, and the header's commit
      // stores both: an entry never stands without its footer. A footer
      // already there is an entry's: its number is passed over.
      const int footRc = foot.exec(drawn, common::fixedWidth(footer, kFooterWidth));
      const int header = footRc == db::kOk ? PGenCab(drawn, date, journal.type, user, branch, asked[i].kind) : footRc;
      if (header == db::kOk) {
        entries[i].entryNumber = drawn;
        continue;
      }
      if (header != db::kDuplicate) {
        db.rollback();
        return header;
      }
      // The work pending stays (a held run's with it): only this number's
      // footer, when it was written, goes again.
      if (footRc == db::kOk) {
        auto& drop = db.stmt("PCAsSis:9", "DELETE FROM PIEAST WHERE Nro_asient = ? AND Pie_asient = 1");
        if (const int dropped = drop.exec(drawn); dropped != db::kOk) {
          db.rollback();
          return dropped;
        }
      }
      passedOver.push_back(i);
    }
    toOpen = std::move(passedOver);
  }
  return db::kOk;
}

}  // namespace nax::ledger
