#include "ledger/purchase_entry.h"

#include <map>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "common/vat_rates.h"
#include "ledger/expense_provision.h"
#include "ledger/folder_accounts.h"
#include "ledger/investment_number.h"
#include "ledger/journal_entry.h"
#include "ledger/journal_line.h"
#include "ledger/purchase_accounts.h"
#include "ledger/voucher_reference.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::ledger {
namespace {

// Automatic-account purposes of the purchase entry.
constexpr int kDebitNote = 9, kOtherDocument = 10, kRounding = 11, kImportFolder = 30, kSupplierVat = 31,
              kWithholding = 45;
// Columns of the VAT rate list: the accumulated base, the purchase VAT
// account and the posting rate.
constexpr int kBaseCol = 2, kPurchaseVatCol = 5, kPostingRateCol = 10;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Document {
  int currency = 0;
  long long posted = 0;
  Date issued;
  int branch = 0;
  Decimal dto1, dto2;
  Date affected, affectedRate, rateDate;
  std::string folderType;
  int folderNumber = 0;
  Decimal merchandise, vat, total, rounding;
  int vatCode = 0;
  int sector = 0, section = 0;
  std::string accrual;
  Decimal investment;
};

void auditPosted(int user, const std::string& reference) {
  common::PAudit(user, "(M)Asiento Existente: " + reference);
}

}  // namespace

void PAsiCom2(const std::string& docType, int docNumber, int supplier) {
  auto& db = db::Default();
  const std::string type = common::cutChars(docType, 7);
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);

  std::map<int, Decimal> automatic;
  auto& conaut = db.stmt("PAsiCom2:1", "SELECT ConNroPant, Cod_imputa FROM CONAUT WHERE Con_pre = 0 AND ConNroPant > ?");
  for (int rc = conaut.exec(8); rc == db::kOk; rc = conaut.next())
    automatic[static_cast<int>(conaut.i(0))] = conaut.d(1);
  conaut.close();
  auto account = [&](int purpose) {
    auto it = automatic.find(purpose);
    return it == automatic.end() ? Decimal(0) : it->second;
  };

  Decimal withoutOrder = 0;
  auto& pref = db.stmt("PAsiCom2:2", "SELECT CPrefPNSol FROM PREFCO WHERE CPrefCod = 0");
  if (pref.exec() == db::kOk) withoutOrder = pref.d(0);
  pref.close();

  Decimal supplierAccount = 0;
  std::string supplierFolder;
  auto& acc = db.stmt("PAsiCom2:3",
                      "SELECT A.Cod_imputa, R.CarpTip FROM ACREED A LEFT JOIN IMPUTA I ON I.Cod_imputa = A.Cod_imputa "
                      "LEFT JOIN RUBROS R ON R.Cod_rubro = I.Cod_rubro WHERE A.Nro_acreed = ?");
  if (acc.exec(supplier) == db::kOk) {
    supplierAccount = acc.d(0);
    supplierFolder = acc.s(1);
  }
  acc.close();
  auto& cur = db.stmt("PAsiCom2:4",
                      "SELECT CDocuMoned FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  int docCurrency = 0;
  if (cur.exec(type, docNumber, supplier) == db::kOk) docCurrency = static_cast<int>(cur.i(0));
  cur.close();
  PAuxRub("AXC", supplier, docCurrency, supplierAccount);

  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);

  auto& head = db.stmt("PAsiCom2:5",
                       "SELECT CDocuMoned, C_NCRF_Nro, CDocuFchEm, SucuCod, CDocuDto1, CDocuDto2, CDocuAfcFc, "
                       "CDocuAfFcC, CDocuFcCot, CarpTipo, CarpNro, CDocuMerca, CDocuIva, CDocuTotal, CDocuComet, "
                       "CDocuCodIv, Cod_sector, Cod_seccio, cDocuDeven, DREL_Inver FROM CDOCUM "
                       "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  if (head.exec(type, docNumber, supplier) != db::kOk) {
    head.close();
    db.commit();
    return;
  }
  Document d;
  d.currency = static_cast<int>(head.i(0));
  d.posted = head.i(1);
  d.issued = head.date(2);
  d.branch = static_cast<int>(head.i(3));
  d.dto1 = head.d(4);
  d.dto2 = head.d(5);
  d.affected = head.date(6);
  d.affectedRate = head.date(7);
  d.rateDate = head.date(8);
  d.folderType = head.s(9);
  d.folderNumber = static_cast<int>(head.i(10));
  d.merchandise = head.d(11);
  d.vat = head.d(12);
  d.total = head.d(13);
  d.rounding = head.d(14);
  d.vatCode = static_cast<int>(head.i(15));
  d.sector = static_cast<int>(head.i(16));
  d.section = static_cast<int>(head.i(17));
  d.accrual = head.s(18);
  d.investment = head.d(19);
  head.close();

  std::string name;
  int separateVat = 0;
  auto& sup = db.stmt("PAsiCom2:6", "SELECT Nom_acreed, PrTrIVA FROM ACREED WHERE Nro_acreed = ?");
  if (sup.exec(supplier) == db::kOk) {
    name = sup.s(0);
    separateVat = static_cast<int>(sup.i(1));
  }
  sup.close();

  const std::string reference = documentReference(type, docNumber, supplier);
  if (d.posted > 0) {
    auditPosted(user, reference);
    db.commit();
    return;
  }

  const Date entryDate = vrk == 1 ? d.issued : Clock::today();
  int entry = 0;
  std::string form;
  PCAsSis("COM", "M", entryDate, d.branch, entry, form, 0);
  if (entry == 0) {
    db.commit();
    return;
  }
  // The document is this posting's from here on: a station that claimed it
  // first keeps it, and this one writes nothing.
  auto& claim = db.stmt("PAsiCom2:7",
                        "UPDATE CDOCUM SET C_NCRF_Nro = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                        "AND COALESCE(C_NCRF_Nro, 0) = 0");
  claim.exec(entry, type, docNumber, supplier);
  if (claim.affected() == 0) {
    db.commit();
    auditPosted(user, reference);
    return;
  }
  db.commit();

  const Decimal factor = Decimal(1) - (d.dto1 + d.dto2) / Decimal(100) + d.dto1 * d.dto2 / Decimal(10000);
  const std::string kind = type.substr(0, std::min<std::size_t>(4, type.size()));
  int branch = d.branch;
  if (branch == 0) common::PGetSucu(branch);
  if (branch == 0) branch = 1;
  Date rateDate;
  if (startsWith(type, "N") && !d.affected.empty())
    rateDate = d.affectedRate.empty() ? d.affected : d.affectedRate;
  else
    rateDate = d.rateDate.empty() ? d.issued : d.rateDate;
  common::DecimalGrid vat;
  common::TextGrid texts;
  common::PCargar2(vat, texts, rateDate);

  std::string folderType = d.folderType;
  int folderNumber = d.folderNumber;
  if (d.folderType == "ORDT") {
    folderType.clear();
    folderNumber = 0;
    PCarpAso("ORDT", d.folderNumber, folderType, folderNumber);
  }

  const bool goodsOnDebit = startsWith(type, "F") || startsWith(type, "D") || kind == "NREG";
  const std::string goodsSide = goodsOnDebit ? "D" : "H";
  const std::string supplierSide = goodsOnDebit ? "H" : "D";
  const bool lineByLine = startsWith(type, "F") || kind == "NCRE" || kind == "NCDO" || kind == "NCDA" ||
                          kind == "RESG" || kind == "NREG";
  const int other = d.accrual == "A" ? kAccruedLine : 0;

  auto post = [&](const Decimal& acct, const Decimal& amount, int currency, const std::string& side,
                  const std::string& text, const std::string& voucher, const std::string& fType, int fNumber,
                  int sector, int section, int otherCode) {
    PGrLiNew(entry, acct, amount, rateDate, currency, side, text, voucher, branch, fType, fNumber, sector, section,
             form, 0, 0, 0, otherCode);
  };

  if (lineByLine) {
    auto& lines = db.stmt("PAsiCom2:8",
                          "SELECT L.CDocuNroLi, L.Cod_prod, L.CDocuNetoL, L.CDocuIvaLi, P.Des_prod, S.Com_imputa "
                          "FROM CDOCUL L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
                          "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                          "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? ORDER BY L.CDocuNroLi");
    auto& reverse = db.stmt("PAsiCom2:9",
                            "UPDATE FLDRUB SET CRubPct = ? WHERE CarpTipo = ? AND CarpNro = ? AND CRubCod = ? "
                            "AND CRubPct = ? AND EXISTS (SELECT CRubCod FROM PRRUBR WHERE PRRUBR.CRubCod = ? "
                            "AND PRRUBR.CRubImpu > 0)");
    for (int rc = lines.exec(type, docNumber, supplier); rc == db::kOk; rc = lines.next()) {
      const int lineNo = static_cast<int>(lines.i(0));
      const Decimal product = lines.d(1);
      const Decimal amount = lines.d(2) * factor;
      const int lineVat = static_cast<int>(lines.i(3));
      const std::string description = lines.s(4);
      const Decimal purchase = lines.d(5);

      bool taxLine = purchase.isZero();
      for (int code = 1; code <= common::kVatListLastCode && !taxLine; ++code)
        taxLine = purchase == vat(code, kPurchaseVatCol);
      Decimal lineAccount;
      if (kind == "RESG" && pilu == 0) {
        lineAccount = account(kWithholding);
      } else if (!startsWith(folderType, "CI") || taxLine) {
        Decimal found;
        if (product == withoutOrder) {
          PGetRubCom(d.section, 1, found);
          lineAccount = found.sign() > 0 ? found : purchase;
        } else {
          PImCGCI(product, d.sector, found);
          lineAccount = !found.isZero() ? found : purchase;
        }
      } else {
        lineAccount = account(kImportFolder);
      }
      post(lineAccount, amount, d.currency, goodsSide, description, reference + " " + rightAligned(lineNo, 3),
           taxLine ? std::string() : folderType, taxLine ? 0 : folderNumber, taxLine ? 0 : d.sector,
           taxLine ? 0 : d.section, other);
      if (lineVat >= 1 && lineVat <= common::kVatListLastCode) vat(lineVat, kBaseCol) += amount;

      if (startsWith(folderType, "CE")) {
        int item = 0;
        PgetGasto(product, item);
        std::string provisioned;
        if (item > 0) PesGtoPr(folderType, folderNumber, item, provisioned);
        // The item is taken from provisioned to reversed here, so that one
        // station reverses it once, whatever another station does with it.
        if (provisioned == "S") {
          reverse.exec(Decimal(kProvisionReversed), folderType, folderNumber, item, Decimal(kProvisioned), item);
          if (reverse.affected() > 0) PAsiCProv(folderType, folderNumber, item, "A", branch, entry, form);
        }
      }
    }
    lines.close();
  } else {
    // The rounding amount has a line of its own below, so the goods are the
    // total less the VAT and the rounding.
    const Decimal net = d.total - d.vat - d.rounding;
    Decimal lineAccount = startsWith(type, "D") ? account(kDebitNote) : account(kOtherDocument);
    if (startsWith(folderType, "CI")) {
      lineAccount = account(kImportFolder);
    } else if (d.folderNumber > 0) {
      Decimal folderAccount;
      PCarpImpu(d.folderType, d.folderNumber, folderAccount);
      if (folderAccount.sign() > 0) lineAccount = folderAccount;
    }
    post(lineAccount, net, d.currency, goodsSide, name, reference, folderType, folderNumber, d.sector, d.section, 0);
    if (d.vatCode >= 1 && d.vatCode <= common::kVatListLastCode) vat(d.vatCode, kBaseCol) = net;
  }

  if (separateVat == 0 || account(kSupplierVat).isZero()) {
    post(supplierAccount, d.total, d.currency, supplierSide, name, reference, supplierFolder, supplier, 0, 0, 0);
  } else {
    post(supplierAccount, d.merchandise, d.currency, supplierSide, name, reference, supplierFolder, supplier, 0, 0, 0);
    post(account(kSupplierVat), d.vat, d.currency, supplierSide, name, reference, supplierFolder, supplier, 0, 0, 0);
  }

  if (kind != "RESG" && kind != "NREG") {
    // A code without a purchase VAT account still posts its VAT, on account
    // 0, where the audit trail shows it; dropping it would unbalance the
    // entry.
    for (int code = 1; code <= common::kVatListLastCode; ++code) {
      const Decimal base = vat(code, kBaseCol);
      if (base.sign() <= 0) continue;
      const Decimal amount = (base * vat(code, kPostingRateCol) / Decimal(100)).round(2);
      post(vat(code, kPurchaseVatCol), amount, d.currency, goodsSide, name, reference, "", 0, 0, 0, 0);
    }
    if (!d.rounding.isZero()) {
      Decimal sectionAccount;
      PGetRubCom(d.section, 1, sectionAccount);
      const std::string side = d.rounding.sign() > 0 ? goodsSide : supplierSide;
      post(sectionAccount.sign() > 0 ? sectionAccount : account(kRounding), d.rounding.abs(), d.currency, side,
           "Redondeo", reference, folderType, folderNumber, d.sector, d.section, 0);
    }
  }

  Decimal investment = d.investment;
  if (vrk == 1 && pilu == 0) {
    PObtieneNroInversion(Clock::today().month(), investment);
    messages().info("Nax Compras", "Número de Inversión: " + rightAligned(investment.toInteger(), 10));
  }
  auto& stamp = db.stmt("PAsiCom2:10",
                        "UPDATE CDOCUM SET C_NCRF_Nro = ?, DREL_Inver = ?, CDocuFcCon = ? "
                        "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  stamp.exec(entry, investment, Clock::today(), type, docNumber, supplier);
  db.commit();

  // The entry's national amounts are balanced on every site: per-line and
  // per-code rounding and the rates used leave cents apart. On a shared
  // day's entry this balances everything the entry holds.
  auto& sums = db.stmt("PAsiCom2:11", "SELECT Debe_haber, SUM(Imp_mn) FROM LINAST WHERE Nro_asient = ? GROUP BY Debe_haber");
  Decimal debit = 0, credit = 0;
  for (int rc = sums.exec(entry); rc == db::kOk; rc = sums.next()) (sums.s(0) == "D" ? debit : credit) += sums.d(1);
  sums.close();
  debit = debit.round(2);
  credit = credit.round(2);
  if (debit != credit)
    post(account(kRounding), (debit - credit).abs(), 1, debit > credit ? "H" : "D", "Redondeo", "", folderType,
         folderNumber, d.sector, d.section, 0);
  db.commit();
}

}  // namespace nax::ledger
