#include "ledger/purchase_entry.h"

#include <map>
#include <optional>

#include "common/audit.h"
#include "common/currency.h"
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
#include "platform/db/held_commits.h"
#include "platform/db/held_run.h"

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

// One document's posting, step by step.
class PurchasePosting {
 public:
  PurchasePosting(const std::string& docType, int docNumber, int supplier)
      : type_(common::cutChars(docType, 7)), number_(docNumber), supplier_(supplier) {}

  // The site flags, the automatic accounts, the product of goods without
  // order, the supplier's account (its auxiliary account in the document's
  // currency) and the station's user.
  void readContext();
  // The header under lock, and the supplier's name and VAT switch: 0, 101
  // when the document does not exist (committed, nothing written), or the
  // code of a lock not granted (rolled back).
  int readDocument();
  // A posted document only says so in the audit trail.
  bool postedAlready();
  // The entry of the day (on the 'VRK' site the document's own) and, on the
  // 'VRK' site, the investment number: both commit, before the posting. 0,
  // 101 when no entry can be opened, or the failure's code.
  int openEntry();
  // The document claimed for the entry, inside the posting: 0, 101 when
  // another station posted it first (said in the audit trail once the
  // posting is dropped), or the failure's code.
  int claim(JournalPosting& posting);
  // The discount factor, the lines' branch, the rate date with its VAT
  // table, the lines' folder and the sides of the document's kind.
  void workOutValues();
  void postLines(JournalPosting& posting);
  void postAmountLine();
  bool lineByLine() const { return lineByLine_; }
  void postSupplier();
  // The VAT of each code and the document's rounding amount; none for a
  // withholding or a kind "NREG".
  void postVatAndRounding();
  // The posting columns.
  void stampPosted(JournalPosting& posting);
  // The investment number handed out, once the posting stands.
  void tellInvestment() const;
  void auditPostedAlready() const { auditPosted(user_, reference_); }
  // A "Redondeo" line of the difference of the national amounts of the
  // document's own lines.
  void balanceEntry();

 private:
  Decimal account(int purpose) const {
    auto it = automatic_.find(purpose);
    return it == automatic_.end() ? Decimal(0) : it->second;
  }
  void post(const Decimal& acct, const Decimal& amount, int currency, const std::string& side, const std::string& text,
            const std::string& voucher, const std::string& fType, int fNumber, int sector, int section,
            int otherCode) {
    // A line that fails fails the posting, which writes nothing after it
    // and stores nothing of it.
    if (PGrLiNew(entry_, acct, amount, rateDate_, currency, side, text, voucher, branch_, fType, fNumber, sector,
                 section, form_, 0, 0, 0, otherCode) != db::kOk)
      return;
    // What the line writer stores as the line's national amount: the
    // amount at the rate date in cents, on the other side when negative.
    Decimal national;
    common::PXchange(amount.abs(), currency, common::kNationalCurrency, rateDate_, "<", national);
    ((side == "D") != (amount.sign() < 0) ? debit_ : credit_) += national.round(2);
  }
  // The account of a product line, and whether it is a tax line (its
  // subfamily has no purchase account, or a purchase VAT account).
  // `sectorRule` is the sector's account for the product's subfamily when
  // it was read with the line (0 when there is none).
  Decimal lineAccount(const Decimal& product, const Decimal& purchase, const std::optional<Decimal>& sectorRule,
                      bool& taxLine);
  // A folder's provisioned expense item that the line's product stands for
  // is reversed, once.
  void reverseProvision(db::Statement& reverse, const Decimal& product, JournalPosting& posting);

  const std::string type_;
  const int number_, supplier_;
  int vrk_ = 0, pilu_ = 0;
  std::map<int, Decimal> automatic_;
  Decimal withoutOrder_ = 0;
  Decimal supplierAccount_ = 0;
  std::string supplierFolder_;
  int user_ = 0;
  Document d_;
  std::string name_;
  int separateVat_ = 0;
  std::string reference_;
  int entry_ = 0;
  std::string form_;
  Decimal factor_;
  std::string kind_;
  int branch_ = 0;
  Date rateDate_;
  common::DecimalGrid vat_;
  std::string folderType_;
  int folderNumber_ = 0;
  std::string goodsSide_, supplierSide_;
  bool lineByLine_ = false;
  int other_ = 0;
  Decimal debit_ = 0, credit_ = 0;  // the national amounts of the lines posted
  Decimal investment_ = 0;
  bool drawnInvestment_ = false;
};

void PurchasePosting::readContext() {
  auto& db = db::Default();
  common::PesVurak(vrk_);
  common::PesPilun(pilu_);

  auto& conaut = db.stmt("PAsiCom2:1", "SELECT ConNroPant, Cod_imputa FROM CONAUT WHERE Con_pre = 0 AND ConNroPant > ?");
  for (int rc = conaut.exec(8); rc == db::kOk; rc = conaut.next())
    automatic_[static_cast<int>(conaut.i(0))] = conaut.d(1);
  conaut.close();

  auto& pref = db.stmt("PAsiCom2:2", "SELECT CPrefPNSol FROM PREFCO WHERE CPrefCod = 0");
  if (pref.exec() == db::kOk) withoutOrder_ = pref.d(0);
  pref.close();

  auto& acc = db.stmt("PAsiCom2:3",
                      "SELECT A.Cod_imputa, R.CarpTip FROM ACREED A LEFT JOIN IMPUTA I ON I.Cod_imputa = A.Cod_imputa "
                      "LEFT JOIN RUBROS R ON R.Cod_rubro = I.Cod_rubro WHERE A.Nro_acreed = ?");
  if (acc.exec(supplier_) == db::kOk) {
    supplierAccount_ = acc.d(0);
    supplierFolder_ = acc.s(1);
  }
  acc.close();
  auto& cur = db.stmt("PAsiCom2:4",
                      "SELECT CDocuMoned FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  int docCurrency = 0;
  if (cur.exec(type_, number_, supplier_) == db::kOk) docCurrency = static_cast<int>(cur.i(0));
  cur.close();
  PAuxRub("AXC", supplier_, docCurrency, supplierAccount_);

  std::string userName;
  common::PGetUsua(user_, userName);
}

int PurchasePosting::readDocument() {
  auto& db = db::Default();
  auto& head = db.stmt("PAsiCom2:5",
                       "SELECT CDocuMoned, C_NCRF_Nro, CDocuFchEm, SucuCod, CDocuDto1, CDocuDto2, CDocuAfcFc, "
                       "CDocuAfFcC, CDocuFcCot, CarpTipo, CarpNro, CDocuMerca, CDocuIva, CDocuTotal, CDocuComet, "
                       "CDocuCodIv, Cod_sector, Cod_seccio, cDocuDeven, DREL_Inver FROM CDOCUM "
                       "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  if (const int rc = head.exec(type_, number_, supplier_); rc != db::kOk) {
    head.close();
    // A lock not granted is no missing document.
    if (rc != db::kNoMoreRows) {
      db.rollback();
      return rc;
    }
    if (const int c = db::commitPoint(db); c != db::kOk) {
      db.rollback();
      return c;
    }
    return db::kNoMoreRows;
  }
  Document& d = d_;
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

  auto& sup = db.stmt("PAsiCom2:6", "SELECT Nom_acreed, PrTrIVA FROM ACREED WHERE Nro_acreed = ?");
  if (sup.exec(supplier_) == db::kOk) {
    name_ = sup.s(0);
    separateVat_ = static_cast<int>(sup.i(1));
  }
  sup.close();
  reference_ = documentReference(type_, number_, supplier_);
  return db::kOk;
}

bool PurchasePosting::postedAlready() {
  if (d_.posted <= 0) return false;
  auditPosted(user_, reference_);
  return true;
}

int PurchasePosting::openEntry() {
  auto& db = db::Default();
  const Date entryDate = vrk_ == 1 ? d_.issued : Clock::today();
  if (const int rc = PCAsSis("COM", "M", entryDate, d_.branch, entry_, form_, 0); rc != db::kOk) return rc;
  if (entry_ == 0) {
    if (const int rc = db::commitPoint(db); rc != db::kOk) {
      db.rollback();
      return rc;
    }
    return db::kNoMoreRows;
  }
  // The counter commits: the number is drawn before the posting, and a
  // posting that does not stand leaves it unused, never given twice.
  investment_ = d_.investment;
  if (vrk_ == 1 && pilu_ == 0) {
    if (const int rc = PObtieneNroInversion(Clock::today().month(), investment_); rc != db::kOk) return rc;
    drawnInvestment_ = true;
  }
  return db::kOk;
}

int PurchasePosting::claim(JournalPosting& posting) {
  // The document is this posting's from here on: a station that claimed it
  // first keeps it, and this one writes nothing. The claim stands or goes
  // with the posting's lines.
  auto& claim = db::Default().stmt("PAsiCom2:7",
                                   "UPDATE CDOCUM SET C_NCRF_Nro = ? WHERE CDocuTip = ? AND CDocuNro = ? "
                                   "AND Nro_acreed = ? AND COALESCE(C_NCRF_Nro, 0) = 0");
  if (const int rc = claim.exec(entry_, type_, number_, supplier_); rc != db::kOk) return posting.fail(rc);
  return claim.affected() == 0 ? db::kNoMoreRows : db::kOk;
}

void PurchasePosting::workOutValues() {
  const Document& d = d_;
  factor_ = Decimal(1) - (d.dto1 + d.dto2) / Decimal(100) + d.dto1 * d.dto2 / Decimal(10000);
  kind_ = type_.substr(0, std::min<std::size_t>(4, type_.size()));
  branch_ = d.branch;
  if (branch_ == 0) common::PGetSucu(branch_);
  if (branch_ == 0) branch_ = 1;
  if (startsWith(type_, "N") && !d.affected.empty())
    rateDate_ = d.affectedRate.empty() ? d.affected : d.affectedRate;
  else
    rateDate_ = d.rateDate.empty() ? d.issued : d.rateDate;
  common::TextGrid texts;
  common::PCargar2(vat_, texts, rateDate_);

  folderType_ = d.folderType;
  folderNumber_ = d.folderNumber;
  if (d.folderType == "ORDT") {
    folderType_.clear();
    folderNumber_ = 0;
    PCarpAso("ORDT", d.folderNumber, folderType_, folderNumber_);
  }

  const bool goodsOnDebit = startsWith(type_, "F") || startsWith(type_, "D") || kind_ == "NREG";
  goodsSide_ = goodsOnDebit ? "D" : "H";
  supplierSide_ = goodsOnDebit ? "H" : "D";
  lineByLine_ = startsWith(type_, "F") || kind_ == "NCRE" || kind_ == "NCDO" || kind_ == "NCDA" || kind_ == "RESG" ||
                kind_ == "NREG";
  other_ = d.accrual == "A" ? kAccruedLine : 0;
}

Decimal PurchasePosting::lineAccount(const Decimal& product, const Decimal& purchase,
                                     const std::optional<Decimal>& sectorRule, bool& taxLine) {
  taxLine = purchase.isZero();
  for (int code = 1; code <= common::kVatListLastCode && !taxLine; ++code)
    taxLine = purchase == vat_(code, kPurchaseVatCol);
  if (kind_ == "RESG" && pilu_ == 0) return account(kWithholding);
  if (startsWith(folderType_, "CI") && !taxLine) return account(kImportFolder);
  Decimal found;
  if (product == withoutOrder_) {
    PGetRubCom(d_.section, 1, found);
    return found.sign() > 0 ? found : purchase;
  }
  if (sectorRule)
    found = *sectorRule;
  else
    PImCGCI(product, d_.sector, found);
  return !found.isZero() ? found : purchase;
}

void PurchasePosting::reverseProvision(db::Statement& reverse, const Decimal& product, JournalPosting& posting) {
  int item = 0;
  PgetGasto(product, item);
  std::string provisioned;
  if (item > 0) PesGtoPr(folderType_, folderNumber_, item, provisioned);
  // The item is taken from provisioned to reversed here, so that one
  // station reverses it once, whatever another station does with it.
  if (provisioned == "S") {
    if (const int rc =
            reverse.exec(Decimal(kProvisionReversed), folderType_, folderNumber_, item, Decimal(kProvisioned), item);
        rc != db::kOk) {
      (void)posting.fail(rc);
      return;
    }
    if (reverse.affected() > 0)
      if (const int rc = PAsiCProv(folderType_, folderNumber_, item, "A", branch_, entry_, form_); rc != db::kOk)
        (void)posting.fail(rc);
  }
}

void PurchasePosting::postLines(JournalPosting& posting) {
  auto& db = db::Default();
  // The sector's rule for each line's subfamily comes with the lines (what
  // PImCGCI would read for each product); a sector outside the column's
  // range has none, and its lines ask PImCGCI as before.
  const bool withRules = common::fitsSmallint(d_.sector);
  auto& lines = withRules
                    ? db.stmt("PAsiCom2:11",
                              "SELECT L.CDocuNroLi, L.Cod_prod, L.CDocuNetoL, L.CDocuIvaLi, P.Des_prod, S.Com_imputa, "
                              "R.SecImputac FROM CDOCUL L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
                              "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                              "LEFT JOIN SECIMP R ON R.Cod_sector = ? AND R.Cod_famili = P.Cod_famili "
                              "AND R.SFamCod = P.SFamCod "
                              "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? ORDER BY L.CDocuNroLi")
                    : db.stmt("PAsiCom2:8",
                              "SELECT L.CDocuNroLi, L.Cod_prod, L.CDocuNetoL, L.CDocuIvaLi, P.Des_prod, S.Com_imputa "
                              "FROM CDOCUL L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
                              "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                              "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? ORDER BY L.CDocuNroLi");
  auto& reverse = db.stmt("PAsiCom2:9",
                          "UPDATE FLDRUB SET CRubPct = ? WHERE CarpTipo = ? AND CarpNro = ? AND CRubCod = ? "
                          "AND CRubPct = ? AND EXISTS (SELECT CRubCod FROM PRRUBR WHERE PRRUBR.CRubCod = ? "
                          "AND PRRUBR.CRubImpu > 0)");
  const int first = withRules ? lines.exec(d_.sector, type_, number_, supplier_) : lines.exec(type_, number_, supplier_);
  for (int rc = first; rc == db::kOk; rc = lines.next()) {
    const int lineNo = static_cast<int>(lines.i(0));
    const Decimal product = lines.d(1);
    const Decimal amount = lines.d(2) * factor_;
    const int lineVat = static_cast<int>(lines.i(3));
    bool taxLine = false;
    std::optional<Decimal> rule;
    if (withRules) rule = !lines.isNull(6) && lines.d(6).sign() > 0 ? lines.d(6) : Decimal(0);
    const Decimal acct = lineAccount(product, lines.d(5), rule, taxLine);
    post(acct, amount, d_.currency, goodsSide_, lines.s(4), reference_ + " " + rightAligned(lineNo, 3),
         taxLine ? std::string() : folderType_, taxLine ? 0 : folderNumber_, taxLine ? 0 : d_.sector,
         taxLine ? 0 : d_.section, other_);
    if (lineVat >= 1 && lineVat <= common::kVatListLastCode) vat_(lineVat, kBaseCol) += amount;
    if (startsWith(folderType_, "CE")) reverseProvision(reverse, product, posting);
  }
  lines.close();
}

void PurchasePosting::postAmountLine() {
  const Document& d = d_;
  // The rounding amount has a line of its own below, so the goods are the
  // total less the VAT and the rounding.
  const Decimal net = d.total - d.vat - d.rounding;
  Decimal acct = startsWith(type_, "D") ? account(kDebitNote) : account(kOtherDocument);
  if (startsWith(folderType_, "CI")) {
    acct = account(kImportFolder);
  } else if (d.folderNumber > 0) {
    Decimal folderAccount;
    PCarpImpu(d.folderType, d.folderNumber, folderAccount);
    if (folderAccount.sign() > 0) acct = folderAccount;
  }
  post(acct, net, d.currency, goodsSide_, name_, reference_, folderType_, folderNumber_, d.sector, d.section, 0);
  if (d.vatCode >= 1 && d.vatCode <= common::kVatListLastCode) vat_(d.vatCode, kBaseCol) = net;
}

void PurchasePosting::postSupplier() {
  const Document& d = d_;
  if (separateVat_ == 0 || account(kSupplierVat).isZero()) {
    post(supplierAccount_, d.total, d.currency, supplierSide_, name_, reference_, supplierFolder_, supplier_, 0, 0,
         0);
  } else {
    post(supplierAccount_, d.merchandise, d.currency, supplierSide_, name_, reference_, supplierFolder_, supplier_,
         0, 0, 0);
    post(account(kSupplierVat), d.vat, d.currency, supplierSide_, name_, reference_, supplierFolder_, supplier_, 0,
         0, 0);
  }
}

void PurchasePosting::postVatAndRounding() {
  if (kind_ == "RESG" || kind_ == "NREG") return;
  const Document& d = d_;
  // A code without a purchase VAT account still posts its VAT, on account
  // 0, where the audit trail shows it; dropping it would unbalance the
  // entry.
  for (int code = 1; code <= common::kVatListLastCode; ++code) {
    const Decimal base = vat_(code, kBaseCol);
    if (base.sign() <= 0) continue;
    const Decimal amount = (base * vat_(code, kPostingRateCol) / Decimal(100)).round(2);
    post(vat_(code, kPurchaseVatCol), amount, d.currency, goodsSide_, name_, reference_, "", 0, 0, 0, 0);
  }
  if (!d.rounding.isZero()) {
    Decimal sectionAccount;
    PGetRubCom(d.section, 1, sectionAccount);
    const std::string side = d.rounding.sign() > 0 ? goodsSide_ : supplierSide_;
    post(sectionAccount.sign() > 0 ? sectionAccount : account(kRounding), d.rounding.abs(), d.currency, side,
         "Redondeo", reference_, folderType_, folderNumber_, d.sector, d.section, 0);
  }
}

void PurchasePosting::stampPosted(JournalPosting& posting) {
  auto& stamp = db::Default().stmt("PAsiCom2:10",
                                   "UPDATE CDOCUM SET C_NCRF_Nro = ?, DREL_Inver = ?, CDocuFcCon = ? "
                                   "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (posting.failure() != db::kOk) return;
  if (const int rc = stamp.exec(entry_, investment_, Clock::today(), type_, number_, supplier_); rc != db::kOk)
    (void)posting.fail(rc);
}

void PurchasePosting::tellInvestment() const {
  if (!drawnInvestment_) return;
  // Told once the entry is stored: inside a run, after its store (a run
  // given back hands out no number).
  const std::string text = "Número de Inversión: " + rightAligned(investment_.toInteger(), 10);
  db::HeldRun::afterStore(db::Default(), [text] { messages().info("Nax Compras", text); });
}

void PurchasePosting::balanceEntry() {
  // Each line's cents, each code's VAT rounded apart and the rates used
  // leave the document's debits and credits a little apart: the document
  // balances its own lines, on every site, so that no entry is left out of
  // balance by a posting and a day's entry shared by several documents
  // never moves one document's difference under another's folder, sector
  // and section (a posting cut short stays as it was left, for the audit).
  const Decimal debit = debit_.round(2), credit = credit_.round(2);
  if (debit != credit)
    post(account(kRounding), (debit - credit).abs(), common::kNationalCurrency, debit > credit ? "H" : "D", "Redondeo",
         "", folderType_, folderNumber_, d_.sector, d_.section, 0);
}

}  // namespace

int PAsiCom2(const std::string& docType, int docNumber, int supplier) {
  PurchasePosting posting(docType, docNumber, supplier);
  posting.readContext();
  if (const int rc = posting.readDocument(); rc != db::kOk) return rc == db::kNoMoreRows ? db::kOk : rc;
  if (posting.postedAlready()) return db::kOk;
  if (const int rc = posting.openEntry(); rc != db::kOk) return rc == db::kNoMoreRows ? db::kOk : rc;
  posting.workOutValues();
  // The claim, the lines, the provisions reversed, the posting columns and
  // the rounding stand together: a posting cut anywhere leaves the document
  // unposted, and a later one posts it whole.
  {
    JournalPosting lines;
    if (const int rc = posting.claim(lines); rc != db::kOk) {
      if (rc != db::kNoMoreRows) return rc;
      db::Default().rollback();
      (void)lines.commit();
      posting.auditPostedAlready();
      return db::kOk;
    }
    if (posting.lineByLine())
      posting.postLines(lines);
    else
      posting.postAmountLine();
    posting.postSupplier();
    posting.postVatAndRounding();
    posting.stampPosted(lines);
    posting.balanceEntry();
    if (const int rc = lines.commit(); rc != db::kOk) return rc;
  }
  posting.tellInvestment();
  return db::kOk;
}

}  // namespace nax::ledger
