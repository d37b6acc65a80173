// PPutZero: the header, its folder and lines stamped under their locks,
// then the follow-ups and the closing audit line.
#include "sales/confirm/confirmation_step.h"

#include "cfe/model/company_certificate.h"
#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "sales/confirm/confirmation_followups.h"
#include "sales/confirm/sales_records.h"

namespace nax::sales::confirm {
namespace {

struct Header {
  bool found = false;
  std::string DocuTip, CarpTipo, DocuAfcTip;
  int DocuNro = 0, PediNro = 0, DocuStatus = 0, DocuStatDG = 0, DocuForm = 0, SucuCod = 0, CarpNro = 0;
  int DocuCorr = 0, DocuAfcNro = 0, Nro_deudor = 0, DocuMoneda = 0;
  Date DocuFchEmi, PediFch;
  // Read with the header: the account's salesman, the delivery slot of
  // the order, and the associated document's salesman (when it exists).
  int accountSalesman = 0, traGarCod = 0, horaCod = 0;
  bool associatedFound = false;
  int associatedSalesman = 0;
};

// 0 with the header under its lock, or with none found (101); any other
// code is a lock not granted, never an absent document. The lookups the
// new header values take (the account's salesman, the order's delivery
// slot) and the associated document's salesman come in the same read.
int readHeader(const std::string& type, int number, Header& h) {
  auto& q = db::Default().stmt("PPutZero:1",
      "SELECT PediNro, DocuNro, DocuTip, DocuFchEmi, DocuStatus, DocuStatDG, CarpTipo, DocuForm, SucuCod, CarpNro, "
      "DocuCorr, DocuAfcNro, DocuAfcTip, Nro_deudor, PediFch, DocuMoneda, "
      "(SELECT C.Cod_corred FROM DEUDOR C WHERE C.Nro_deudor = DOCUME.Nro_deudor), "
      "(SELECT S.TraGarCod FROM SPED S WHERE S.SucuCod = DOCUME.SucuCod AND S.PediFch = DOCUME.PediFch "
      "AND S.PediNro = DOCUME.PediNro), "
      "(SELECT S.HoraCod FROM SPED S WHERE S.SucuCod = DOCUME.SucuCod AND S.PediFch = DOCUME.PediFch "
      "AND S.PediNro = DOCUME.PediNro), "
      "(SELECT 1 FROM DOCUME A WHERE A.DocuTip = DOCUME.DocuAfcTip AND A.DocuNro = DOCUME.DocuAfcNro), "
      "(SELECT A.DocuCorr FROM DOCUME A WHERE A.DocuTip = DOCUME.DocuAfcTip AND A.DocuNro = DOCUME.DocuAfcNro) "
      "FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  if (const int rc = q.exec(type, number); rc != db::kOk) {
    q.close();
    return rc == db::kNoMoreRows ? db::kOk : rc;
  }
  h.found = true;
  h.PediNro = q.num(0);
  h.DocuNro = q.num(1);
  h.DocuTip = q.s(2);
  h.DocuFchEmi = q.date(3);
  h.DocuStatus = q.num(4);
  h.DocuStatDG = q.num(5);
  h.CarpTipo = q.s(6);
  h.DocuForm = q.num(7);
  h.SucuCod = q.num(8);
  h.CarpNro = q.num(9);
  h.DocuCorr = q.num(10);
  h.DocuAfcNro = q.num(11);
  h.DocuAfcTip = q.s(12);
  h.Nro_deudor = q.num(13);
  h.PediFch = q.date(14);
  h.DocuMoneda = q.num(15);
  h.accountSalesman = q.num(16);
  h.traGarCod = q.num(17);
  h.horaCod = q.num(18);
  h.associatedFound = !q.isNull(19);
  h.associatedSalesman = q.num(20);
  q.close();
  return db::kOk;
}

// The collection order of an invoice's unpaid cash instalments and its
// terminal sale header. Both commit: the confirmation's work so far goes
// with them. Answers 0 or the code that stopped them.
int orderCash(const std::string& type, int number, const Header& h, const std::string& userName,
               const std::string& station, int branch) {
  auto& db = db::Default();
  // "OCOB" and characters 5 and 6 of the invoice type; the seventh is blank.
  std::string chars = common::fixedWidth(type, 7);
  std::string six = common::cutChars(chars, 6);
  std::string orderType = "OCOB" + six.substr(common::cutChars(chars, 4).size());
  int orderNumber = number;
  // The cash, and what an earlier run of this confirmation ordered already:
  // the order commits before the confirmation does, so a run cut after it
  // left the order standing on a document still unconfirmed. That order is
  // not made twice (nor refused as ordered already); its terminal sale
  // header, which a duplicate leaves as it is, is written again.
  auto& q = db.stmt("PPutZero:8",
      "SELECT SUM(CASE WHEN VencPlazCo = 999 THEN DocuMonto - DocuPagado ELSE 0 END), "
      "SUM(CASE WHEN DocuAsoTip = ? AND DocuAsoNro = ? THEN VencOrden ELSE 0 END) "
      "FROM VENCIM WHERE DocuTip = ? AND DocuNro = ?");
  Decimal cash, ordered;
  if (q.exec(orderType, orderNumber, type, number) == db::kOk) cash = q.d(0), ordered = q.d(1);
  q.close();
  if (ordered > Decimal(0)) {
    std::string comment = "CCDO contra " + common::fixedWidth(type, 7) + rightAligned(number, 7);
    return PnaxkVenta(orderType, orderNumber, -1, h.Nro_deudor, 0, "", "", "", " ", station, h.DocuMoneda, comment,
                      " ", 0, ordered, Decimal(0), branch);
  }
  if (cash <= Decimal(0)) return db::kOk;
  Date due = Clock::today();
  std::string vencTipo = "   ";
  Decimal amount = cash;
  int ok = 0;
  std::string note = "Creada por " + common::fixedWidth(userName, 10) + " (FC contra PEDI)";
  if (const int rc = PNewOCOB(orderType, orderNumber, h.Nro_deudor, due, type, number, h.PediFch, vencTipo,
                              h.DocuMoneda, amount, ok, note);
      rc != db::kOk)
    return rc;
  if (ok != 1) return db::kOk;
  std::string comment = "CCDO contra " + common::fixedWidth(type, 7) + rightAligned(number, 7);
  return PnaxkVenta(orderType, orderNumber, -1, h.Nro_deudor, 0, "", "", "", " ", station, h.DocuMoneda, comment, " ",
                    0, amount, Decimal(0), branch);
}

}  // namespace

bool emitsAtConfirmation() {
  int vurak = 0;
  common::PesVurak(vurak);
  if (vurak != 1) return false;
  std::string certificate;
  cfe::model::PGetCertEmp(certificate);
  return !certificate.empty();
}

std::string confirmAuditText(const std::string& type, int number, int account) {
  return "Confirma: " + common::fixedWidth(type, 7) + " " + rightAligned(number, 7) + " " + rightAligned(account, 6);
}

int PPutZero(const std::string& type, int number, int& userCode, int& status) {
  auto& db = db::Default();
  // A lock not granted or a write given up or refused: nothing of the
  // confirmation stays pending, and the document stays as it was.
  auto stop = [&db](int rc) {
    db.rollback();
    return rc;
  };
  // The station's context and the external interface's switch.
  const std::string fam = family(type);
  int switchedOff = 0;
  common::PesApagon(switchedOff);
  int stationUser = 0, branch = 0;
  std::string userName, station, branchName, company;
  common::PUsPuSu(stationUser, userName, station, branch, branchName, company);
  // User 0 is the station's user, as PGetUsua finds it: the same station
  // row has just been read.
  if (userCode == 0) userCode = stationUser;
  messages().status("Confirmando Comprobante " + type + rightAligned(number, 8));

  // The header and its lookups, before any write.
  Header h;
  if (const int rc = readHeader(type, number, h); rc != db::kOk) return stop(rc);
  if (h.found) {
    int carpDepo = 0, carpStat = 0, carpDCuent = 0, carpDNro = 0, carpMone = 0;
    std::string carpDTipo;
    bool folderFound = false;
    auto& f = db.stmt("PPutZero:2",
        "SELECT CarpDepo, CarpStat, CarpDCuent, CarpDNro, CarpDTipo, CarpMone FROM FOLDER "
        "WHERE CarpTipo = ? AND CarpNro = ? FOR UPDATE");
    const int folderRead = f.exec(h.CarpTipo, h.CarpNro);
    if (folderRead != db::kOk && folderRead != db::kNoMoreRows) {
      f.close();
      return stop(folderRead);
    }
    if (folderRead == db::kOk) {
      folderFound = true;
      carpDepo = f.num(0), carpStat = f.num(1), carpDCuent = f.num(2), carpDNro = f.num(3);
      carpDTipo = f.s(4), carpMone = f.num(5);
    }
    f.close();
    const int accountSalesman = h.accountSalesman, traGarCod = h.traGarCod, horaCod = h.horaCod;

    // A held document waits for the external interface.
    if (h.DocuStatus == documents::kSalesHeld && switchedOff == 1) return db::commitPoint(db);

    // The new header values.
    const int newStatDG = h.DocuStatDG < 0 ? 0 : h.DocuStatDG;
    int newForm = h.DocuForm;
    if (newForm <= 0) newForm = typeIs(h.CarpTipo, "CO") ? carpDepo : userCode;
    int newBranch = h.SucuCod;
    if (newBranch == 0 && branch > 0) newBranch = branch;
    int salesman = accountSalesman;
    if (typeIs(h.CarpTipo, "GE")) PGetCorCar(h.CarpTipo, h.CarpNro, salesman);
    const bool associated = h.DocuAfcNro != 0;

    // The lines' logistic date, written below with their sellers.
    const bool dated = fam == "FC" || fam == "NC" || fam == "RE" || fam == "ND";

    // The collection order of an invoice of an order with a delivery slot.
    if (fam == "FC" && typeIs(h.DocuAfcTip, "PEDI") && (horaCod > 0 || traGarCod > 0))
      if (const int rc = orderCash(type, number, h, userName, station, branch); rc != db::kOk) return stop(rc);

    // An order from a quotation: each campaign call of the quotation
    // moved to the order. Each move commits: they come before the folder
    // and header writes, so that a run cut between two of them leaves the
    // order unconfirmed, and a run again moves the calls still left (the
    // ones that point at the quotation) before it confirms.
    if (associated && fam == "PE" && typeIs(h.DocuAfcTip, "PRES")) {
      auto& c = db.stmt("PPutZero:11",
          "SELECT CampCod, FichaCod, CallNro FROM CAMPCALL WHERE CallPediTi = ? AND CallPediNr = ? "
          "ORDER BY CallPediTi, CallPediNr, CampCod, FichaCod, CallNro");
      struct Call {
        std::string campaign, card;
        int number;
      };
      std::vector<Call> calls;
      for (int rc = c.exec(h.DocuAfcTip, h.DocuAfcNro); rc == db::kOk; rc = c.next())
        calls.push_back({c.s(0), c.s(1), c.num(2)});
      c.close();
      for (const auto& call : calls)
        if (const int rc = PFixCall(call.campaign, call.card, call.number, type, number); rc != db::kOk)
          return stop(rc);
    }

    // The folder.
    if (fam == "PE" && typeIs(h.CarpTipo, "CE") && carpDCuent == 0 && carpStat <= 0) {
      carpDCuent = h.Nro_deudor, carpDNro = h.DocuNro, carpDTipo = h.DocuTip;
    }
    if (fam == "FC" && typeIs(h.CarpTipo, "CE")) {
      if (carpMone == 0) carpMone = h.DocuMoneda;
      if (carpDCuent == 0) carpDCuent = h.Nro_deudor;
    }
    if (folderFound) {
      auto& w = db.stmt("PPutZero:6",
          "UPDATE FOLDER SET CarpDCuent = ?, CarpDNro = ?, CarpDTipo = ?, CarpMone = ? "
          "WHERE CarpTipo = ? AND CarpNro = ?");
      if (const int rc = w.exec(carpDCuent, carpDNro, carpDTipo, carpMone, h.CarpTipo, h.CarpNro); rc != db::kOk)
        return stop(rc);
    }

    // Any other family: the associated document's salesman, when the
    // document has one, replaces the one found; without any, the
    // station's user. The header and the line sellers are written once,
    // under the header's lock: no commit comes between the header read
    // (or the follow-ups' commits above) and these writes.
    int corr = salesman;
    if (associated && !h.DocuAfcTip.empty() && fam != "PE" && h.associatedFound) corr = h.associatedSalesman;
    if (corr == 0) corr = stationUser;

    // The header.
    bool sellers = false;
    if (const int rc = documents::confirmSale(type, number, {newStatDG, newForm, newBranch, corr}, sellers);
        rc != db::kOk)
      return stop(rc);
    // The line sellers, of a header still there, and the lines' logistic
    // date: each line written once.
    if (dated) {
      auto& l = db.stmt("PPutZero:5",
          "UPDATE DOCULI SET LogFecha = ?, DLinVend = CASE WHEN ? = 1 AND (DLinVend = 0 OR DLinVend IS NULL) "
          "THEN ? ELSE DLinVend END WHERE DocuTip = ? AND DocuNro = ?");
      if (const int rc = l.exec(h.DocuFchEmi, sellers ? 1 : 0, corr, type, number); rc != db::kOk) return stop(rc);
    } else if (sellers) {
      auto& l = db.stmt("PPutZero:13",
          "UPDATE DOCULI SET DLinVend = ? WHERE DocuTip = ? AND DocuNro = ? AND (DLinVend = 0 OR DLinVend IS NULL)");
      if (const int rc = l.exec(corr, type, number); rc != db::kOk) return stop(rc);
    }
  }

  // The close. The confirmation reaches its commit point before its audit
  // line, which tells only of a confirmation that was stored; `status`
  // becomes 0 only then. In the driver's run both are stored by the run's
  // commit, or neither.
  if (const int rc = db::commitPoint(db); rc != db::kOk) return stop(rc);
  messages().status(" ");
  status = 0;
  common::PAudit(stationUser, confirmAuditText(h.found ? h.DocuTip : "", h.DocuNro, h.Nro_deudor));
  return db::kOk;
}

}  // namespace nax::sales::confirm
