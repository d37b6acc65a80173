#include "ledger/journal_entry.h"

#include <algorithm>
#include <stdexcept>

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "ledger/journal_line.h"
#include "platform/db/connection.h"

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
    readForm("PCAsSis:2", "SELECT PrefAsient FROM PREFVE WHERE PrefCod = 0", form);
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
    // Neither a header refused nor one given up stands: nothing is written.
    db.rollback();
    return rc;
  }
  return db.commit();
}

int PCAsSis(const std::string& systemCode, const std::string& kind, const Date& date, int branch,
             int& entryNumber, std::string& entryForm, int user) {
  auto& db = db::Default();
  if (JournalPosting::open()) throw std::logic_error("PCAsSis inside a journal posting would commit its lines");
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);

  if (user == 0) {
    auto& login = db.stmt("PCAsSis:1", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
    if (login.exec(common::stationName()) == db::kOk) user = login.num(0);
    login.close();
    if (user == 0) user = 1;
  }
  const std::string entryKind = common::cutChars(kind, 1);
  const Journal journal = journalOf(systemCode, entryKind, entryForm);

  if (vrk == 1 && journal.type == kJournalPurchase && pilu == 0) {
    entryNumber = 0;
  } else {
    auto& find = db.stmt("PCAsSis:5",
                         "SELECT Nro_asient FROM CABAST WHERE Tipo_diari = ? AND Fecha_asie = ? AND CSucuCod = ? "
                         "AND UsuaCod = ? AND Asto_actua = ? AND Cult_numer <= ? AND NroAsAn <= 0 "
                         "ORDER BY Nro_asient LIMIT 1");
    int found = 0;
    if (find.exec(journal.type, date, branch, user, entryKind, kEntryLineLimit) == db::kOk) found = find.num(0);
    find.close();
    if (found != 0) {
      // A commit that answers 103 stored nothing of what was pending: the
      // caller's work is gone, and its posting gets no entry.
      const int rc = db.commit();
      if (rc == db::kOk) entryNumber = found;
      return rc;
    }
  }

  // Each number drawn is committed at once, which ends the counter's lock
  // before the header is written. A number that a stored entry holds (the
  // counter fell behind its entries) is passed over for the next one, so
  // no posting ever lands in another day's entry. A lock not granted or a
  // write refused opens no entry: the number stays as it came.
  auto& counter = db.stmt("PCAsSis:6", "SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0 FOR UPDATE");
  auto& advance = db.stmt("PCAsSis:7", "UPDATE NUMAST SET Ult_asto = ? WHERE Num_asto = 0");
  auto& foot = db.stmt("PCAsSis:8",
                       "INSERT INTO PIEAST (Nro_asient, Pie_asient, Pie_concep, PNroAsAn) VALUES (?, 1, ?, 0)");
  const std::string footer =
      journal.footerPrefix.empty() ? std::string() : journal.footerPrefix + date.dmy2();
  int number = 0;
  for (;;) {
    const int rc = counter.exec();
    if (rc != db::kOk) {
      counter.close();
      // No counter row (101) opens nothing; a lock not granted neither.
      if (rc == db::kNoMoreRows) return db.commit();
      db.rollback();
      return rc;
    }
    // Each try takes a higher number than the last, so the search always
    // ends.
    number = std::max(counter.num(0) + 1, number + 1);
    counter.close();
    int advanced = advance.exec(number);
    if (advanced == db::kOk) advanced = db.commit();
    if (advanced != db::kOk) {
      db.rollback();
      return advanced;
    }
    // The first footer line waits for its header, and the header's commit
    // stores both: an entry never stands without its footer. A footer
    // already there is an entry's: its number is passed over.
    const int footRc = foot.exec(number, common::fixedWidth(footer, kFooterWidth));
    const int header = footRc == db::kOk ? PGenCab(number, date, journal.type, user, branch, entryKind) : footRc;
    if (header == db::kOk) break;
    db.rollback();
    if (header != db::kDuplicate) return header;
  }
  entryNumber = number;
  return db::kOk;
}

}  // namespace nax::ledger
