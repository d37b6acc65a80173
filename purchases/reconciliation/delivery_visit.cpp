/*
 * Books a delivery visit in one transaction. The run's row is inserted or found, then locked, and
 * its counter gives the next line number. Unless an open line is reused, the audit line, the
 * shipment line and the new counter follow. The line number settled there is the one the carried
 * document line and the freight total use, so those steps come last. A run, shipment line or
 * counter that cannot be written rolls back what came before it.
 */
#include "purchases/reconciliation/delivery_visit.h"

#include <cstdio>

#include "catalog/product_lookups.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/dates_files.h"
#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/reconciliation/shipment_lines.h"

namespace nax::purchases::reconciliation {
namespace {

// With this locality code the shipment line takes its locality name from the first remark, cut at
// 30 characters.
constexpr int kLocalityByName = 99999;
constexpr int kDayMs = 24 * 3600 * 1000;

// Matches month and day without a year, so a row for month 12, day 25 applies in every year. Any
// result other than a row found counts as no holiday.
bool holiday(const Date& day) {
  auto& q = db::Default().stmt("PGenPVAut:1", "SELECT PerFMes FROM DIFEPE WHERE PerFMes = ? AND PerFDia = ?");
  return q.exec(day.month(), day.day()) == db::kOk;
}

// Products that never travel: the member-capital, interest and rounding
// products of the sales preferences, a family's interest product and the
// products of families 80, 110 and 111. A product the catalogue lacks
// travels.
bool carried(const Decimal& product) {
  auto& p = db::Default().stmt("PGenPVAut:2", "SELECT Cod_famili FROM PRODUC WHERE Cod_prod = ?");
  if (p.exec(product) != db::kOk) return true;
  const int family = p.num(0);
  if (family == 80 || family == 110 || family == 111) return false;
  auto& pref = db::Default().stmt("PGenPVAut:3",
                                  "SELECT PrefPRCapi, PrefPrInte, PrefPrRedo FROM PREFVE WHERE PrefCod = 0");
  // Without a preferences row these stay 0 and so match no product but number 0.
  Decimal capital = 0, interest = 0, rounding = 0;
  if (pref.exec() == db::kOk) {
    capital = pref.d(0);
    interest = pref.d(1);
    rounding = pref.d(2);
  }
  std::string familyInterest = "N";
  catalog::PProFiVe(product, familyInterest);
  return !(product == capital || product == interest || product == rounding || familyInterest == "S");
}

// Splits milliseconds since midnight: 37805042 becomes "10:30:05:042". The zero padding keeps the
// texts of one day in time order when sorted.
std::string timeText(int ms) {
  char buf[48];  // room for any hour count, not only a day's
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return buf;
}

}  // namespace

// Weekday 1 is Sunday and 7 is Saturday. From Thursday 24 December 2026, with the 25th a holiday,
// the purchase side passes over Friday, Saturday and Sunday and gets Monday the 28th, while the
// sales side gets Saturday the 26th.
Date visitDay(const Date& today, int originSystem) {
  Date day = today;
  for (int i = 0; i < kVisitDaySearchLimit; ++i) {
    // The day moves on before any test, so today itself is never the answer.
    day = day.addDays(1);
    const int weekday = day.dayOfWeek();
    if (weekday == 1) continue;
    if (weekday == 7 && originSystem != kOriginSales) continue;
    if (!holiday(day)) return day;
  }
  return Date();
}

std::string visitRemarks(const std::string& remark1, const std::string& remark2) {
  const std::string a = trimBlanks(remark1), b = trimBlanks(remark2);
  if (!a.empty() && !b.empty()) return a + ". " + b + ".";
  if (!a.empty()) return a + ".";
  if (!b.empty()) return b + ".";
  return "";
}

void paudipv(const Date& runDay, int truck, int hourSlot, int line, const std::string& text) {
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  char head[48];
  std::snprintf(head, sizeof head, "ENVIO %s %3d %3d %4d ", runDay.dmy().c_str(), truck, hourSlot, line);
  // The cut at 80 characters covers head and text together, so a long text loses its end and the
  // run's key stays whole.
  const std::string auditText = common::cutChars(std::string(head) + text, 80);
  const Date day = Clock::now().date;
  const DateTime t = Clock::now();
  // After 86399999, the last millisecond of the day, the tries go on from 0 under the same date.
  int ms = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  auto& ins = db::Default().stmt("paudipv:1",
                                 "INSERT INTO AUDITO (AudiFecha, AudiHora, UsuaCod, LogiWkSt, AudiTexto) "
                                 "VALUES (?, ?, ?, ?, ?)");
  // A time another line took moves on by a millisecond; the day has room
  // for every try.
  for (int tries = 0; tries < kDayMs; ++tries, ms = (ms + 1) % kDayMs)
    if (ins.exec(day, timeText(ms), user, common::stationName(), auditText) != db::kDuplicate) break;
}

void PGenPVAut(int originSystem, const std::string& addressee, const std::string& deliveryCe, std::string& address,
               const std::string& deliveryEn, const std::string& deliveryTe, int& department, int& locality,
               const std::string& zone, const std::string& docType, int docNumber, int account, int& docLine,
               Decimal& product, const Decimal& amount, const std::string& remark1, const std::string& remark2,
               int handlingCode, const std::string& /*handlingValue*/, int& hourSlot) {
  auto& db = db::Default();
  int pilu = 0;
  common::PesPilun(pilu);
  // The origin number doubles as the truck number, so purchases use truck 4; origin 0 shares truck
  // 1 with sales but still skips Saturdays.
  const int truck = originSystem == 0 ? 1 : originSystem;
  if (hourSlot <= 0) hourSlot = 1;
  const Date today = Clock::now().date;

  std::string identity;
  // Other origins, or an account of 0 or below, leave the identity blank, and later no card is
  // read.
  if (originSystem == kOriginSales && account > 0) {
    auto& q = db.stmt("PGenPVAut:4", "SELECT Ruc_deudor FROM DEUDOR WHERE Nro_deudor = ?");
    if (q.exec(account) == db::kOk) identity = trimBlanks(q.s(0));
  }
  identity = common::cutChars(identity, 14);

  // A document without lines leaves the caller's line number and product as they came in.
  if (originSystem == kOriginPurchases) {
    auto& q = db.stmt("PGenPVAut:5",
                      "SELECT CDocuNroLi, Cod_prod FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                      "AND Nro_acreed = ? ORDER BY CDocuNroLi DESC LIMIT 1");
    if (q.exec(docType, docNumber, account) == db::kOk) {
      docLine = q.num(0);
      product = q.d(1);
    }
  }
  const std::string remarks = common::cutChars(visitRemarks(remark1, remark2), 2500);

  // On the site where the flag is 1, today is taken as it is, without the weekend and holiday
  // tests.
  const Date day = pilu == 1 ? today : visitDay(today, originSystem);
  if (day.empty()) {
    messages().exclaim("No hay un día hábil para la visita en el próximo año: no se agendó la visita");
    return;
  }

  // The run: opened when missing, then held under its lock while numbered.
  auto& open = db.stmt("PGenPVAut:6",
                       "INSERT INTO ENVIOS (EnviFecha, CamiCod, HoraCod, EnviStatus, EnviUltLin) VALUES (?, ?, ?, 0, 0)");
  // A duplicate is the normal case of a run that already exists; any other failure ends the
  // booking.
  const int opened = open.exec(day, truck, hourSlot);
  if (opened != db::kOk && opened != db::kDuplicate) {
    db.rollback();
    return;
  }
  auto& run = db.stmt("PGenPVAut:7",
                      "SELECT EnviUltLin FROM ENVIOS WHERE EnviFecha = ? AND CamiCod = ? AND HoraCod = ? FOR UPDATE");
  if (run.exec(day, truck, hourSlot) != db::kOk) {
    db.rollback();
    return;
  }
  const int lastLine = run.num(0);

  const std::string name = common::cutChars(addressee, 50);
  int line = 0;
  // Only origins 0 and 1 can reuse a line, and only in a run that has lines. A name that is blank,
  // or whose first three characters are blank, gets a new line without a search.
  bool newLine = lastLine == 0 || originSystem > 1 || trimBlanks(name).empty() ||
                 trimBlanks(common::cutChars(name, 3)).empty();
  if (!newLine) {
    std::string found = "N";
    PBscoEnvEn(day, truck, hourSlot, name, identity, line, found);
    newLine = found != "S";
  }

  if (newLine) {
    line = lastLine + 1;
    paudipv(day, truck, hourSlot, line, "Creación Automática por " + getprogramname());
    // A blank identity names nobody: no card then.
    if (!identity.empty()) {
      auto& card = db.stmt("PGenPVAut:8", "SELECT FichaDir2, FichDepa2, FichLoca2 FROM FICHA WHERE FichaCod = ?");
      if (card.exec(identity) == db::kOk) {
        // The card fills only what the caller left open, each value on its own: a given address
        // stays even when the department comes from the card.
        if (address.empty()) address = card.s(0);
        if (department <= 0) department = card.num(1);
        if (locality <= 0) locality = card.num(2);
      }
    }
    const std::string deliveryAddress = common::cutChars(address, 50);
    const std::string localityName =
        locality == kLocalityByName ? common::cutChars(trimBlanks(remark1), 30) : std::string();
    // An address beginning with "RET" in any letter case, such as "Retira en local", stores "S".
    const std::string origin = toUpper(common::cutChars(deliveryAddress, 3)) == "RET" ? "S" : "N";
    // A given handling code wins and goes with mode "I". Without one, sales get 8 and "I", other
    // origins 200 and "IV".
    const int handling = handlingCode > 0 ? handlingCode : originSystem == kOriginSales ? 8 : 200;
    const std::string mode = handlingCode > 0 || originSystem == kOriginSales ? "I" : "IV";
    auto& ins = db.stmt(
        "PGenPVAut:9",
        "INSERT INTO ENVILIN (EnviFecha, CamiCod, HoraCod, EnviLin, EnviLStat, TraGarCod, EnviCedSoc, EnviAsoSis, "
        "EnviSocio, EnviOriFec, EnviOriHor, EnviOriCam, EnviOriLin, EnviLModo, EnviFamiNo, EnviEntrDi, EnviEntrEn, "
        "EnviEntrTe, EnviEntrCe, EnviDepa, Cod_loc, Des_LocPOS, ZonaCod, EnviEmbal, EnviOrigen, EnviLObs, EnviNro, "
        "EnviLCaoIm, EnviLFleAg, EnviLPerfi, EnviLCant, EnviLFcRet, EnviAsoFec, EnviAsoCam, EnviAsoHor, EnViAsoLin, "
        "DocuTipAso, DocuNroAso, DocuCtaAso, EnviLFlete, EnviLCPost, PostV_ult_, EnviTipo, EnviFacFle, EnviLRepor, "
        "EnviLEtiqu) VALUES (?, ?, ?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X', ?, ?, 0, 0, "
        "0, 0, 0, ?, ?, 0, 0, 0, '', 0, 0, 0, '', 0, '', '', ?, ?)");
    // A line number another writer took moves on to the next.
    int rc = db::kDuplicate;
    // With the counter at 9999 the loop never runs, rc keeps its starting value of duplicate, and
    // the booking is rolled back below.
    for (; line <= 9999; ++line) {
      // Day, slot, truck and line are passed twice, as the line's key and as its EnviOri columns;
      // the key has truck before slot, the second group slot before truck. The four empty dates at
      // the end fill EnviLFcRet, EnviAsoFec, EnviLRepor and EnviLEtiqu.
      rc = ins.exec(day, truck, hourSlot, line, handling, identity, originSystem, account, day, hourSlot, truck,
                    line, mode, name, deliveryAddress, common::cutChars(deliveryEn, 50),
                    common::cutChars(deliveryTe, 50), common::cutChars(deliveryCe, 20), department, locality,
                    localityName, common::cutChars(zone, 4), origin, db::Text{remarks}, Date(), Date(), Date(),
                    Date());
      if (rc != db::kDuplicate) break;
    }
    auto& up = db.stmt("PGenPVAut:10",
                       "UPDATE ENVIOS SET EnviStatus = 1, EnviUltLin = ? WHERE EnviFecha = ? AND CamiCod = ? "
                       "AND HoraCod = ?");
    // The counter gets the number actually stored, which may be above lastLine + 1, so the next
    // visit numbers on from there.
    if (rc != db::kOk || up.exec(line, day, truck, hourSlot) != db::kOk) {
      db.rollback();
      return;
    }
  }

  if (carried(product)) {
    auto& da = db.stmt("PGenPVAut:11",
                       "INSERT INTO ENVDA (EnviFecha, CamiCod, HoraCod, EnviLin, EnviLAsoTi, EnviLAsoNr, EnviLAsoCu, "
                       "EnviLAsoLi, EnviCodP, EnviLIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int rc = da.exec(day, truck, hourSlot, line, docType, docNumber, account, docLine, product, amount);
    // A duplicate here is accepted, and the freight total is still worked out again.
    if (rc != db::kOk && rc != db::kDuplicate) {
      db.rollback();
      return;
    }
    // The freight total commits the visit with it; one that fails has
    // taken the visit back.
    (void)PImponFlet(day, truck, hourSlot, line);
    return;
  }
  // Reached when the product never travels: the visit is kept, without a carried line or a freight
  // total.
  if (db.commit() != db::kOk) db.rollback();
}

}  // namespace nax::purchases::reconciliation
