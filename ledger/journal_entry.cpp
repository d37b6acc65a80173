#include "ledger/journal_entry.h"

#include <algorithm>

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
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
  auto& ins = db::Default().stmt(
      "PGenCab:1",
      "INSERT INTO CABAST (Nro_asient, Fecha_asie, Tipo_diari, UltPie, UsuaCod, CSucuCod, Asto_actua, NroAsAn, "
      "AnNroAs, CajaUlti, Tmn_debe, Tmn_haber, Tda_debe, Tda_haber, Cult_numer) "
      "VALUES (?, ?, ?, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0)");
  const int rc = ins.exec(entryNumber, date, journalType, user, branch, common::cutChars(kind, 1));
  db::Default().commit();
  return rc == db::kDuplicate ? db::kDuplicate : db::kOk;
}

void PCAsSis(const std::string& systemCode, const std::string& kind, const Date& date, int branch,
             int& entryNumber, std::string& entryForm, int user) {
  auto& db = db::Default();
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
    if (find.exec(journal.type, date, branch, user, entryKind, kEntryLineLimit) == db::kOk)
      entryNumber = find.num(0);
    find.close();
  }
  if (entryNumber != 0) {
    db.commit();
    return;
  }

  // Each number drawn is committed at once, which ends the counter's lock
  // before the header is written. A number that a stored entry holds (the
  // counter fell behind its entries) is passed over for the next one, so
  // no posting ever lands in another day's entry.
  auto& counter = db.stmt("PCAsSis:6", "SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0 FOR UPDATE");
  auto& advance = db.stmt("PCAsSis:7", "UPDATE NUMAST SET Ult_asto = ? WHERE Num_asto = 0");
  int number = 0;
  for (;;) {
    if (counter.exec() != db::kOk) {
      counter.close();
      db.commit();
      return;
    }
    // Each try takes a higher number than the last, also when the counter
    // could not be advanced, so the search always ends.
    number = std::max(counter.num(0) + 1, number + 1);
    counter.close();
    advance.exec(number);
    db.commit();
    if (PGenCab(number, date, journal.type, user, branch, entryKind) == db::kOk) break;
  }

  const std::string footer =
      journal.footerPrefix.empty() ? std::string() : journal.footerPrefix + date.dmy2();
  auto& foot = db.stmt("PCAsSis:8",
                       "INSERT INTO PIEAST (Nro_asient, Pie_asient, Pie_concep, PNroAsAn) VALUES (?, 1, ?, 0)");
  foot.exec(number, common::fixedWidth(footer, kFooterWidth));
  db.commit();
  entryNumber = number;
}

}  // namespace nax::ledger
