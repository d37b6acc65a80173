#include "sales/posting/sales_entry.h"

#include <array>
#include <map>
#include <utility>

#include "common/account_currency.h"
#include "common/audit.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/sales_preferences.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "common/vat_rates.h"
#include "costing/movement_costs.h"
#include "costing/unit_cost.h"
#include "ledger/folder_accounts.h"
#include "ledger/journal_entry.h"
#include "ledger/journal_line.h"
#include "ledger/sales_line_account.h"
#include "ledger/voucher_reference.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "sales/confirm/sales_records.h"
#include "sales/posting/posting_text.h"

namespace nax::sales::posting {

// The sales documents' records and conventions.
using documents::DocumeRow;
using confirm::discountFactor;
using documents::readDocume;
using confirm::typeIs;

namespace {

// Automatic-account purposes of the sales entry.
constexpr int kSurcharge = 7, kDiscount = 8, kRounding = 11, kInvoiceFolder = 50, kReserve = 70,
              kWithholding = 75;
// Columns of the VAT rate list: the sales VAT account and the posting rate.
constexpr int kSalesRateCol = 1, kSalesVatCol = 4, kPostingRateCol = 10;
constexpr int kSameDayPlan = 999;

struct Sides {
  std::string sales, stock, cost, net, customer, vat;
};

Sides sidesOf(const std::string& type, bool vrk) {
  const bool withholding = typeIs(type, "ERESG") || typeIs(type, "ERDEV");
  if (typeIs(type, "F")) return {"H", "H", "D", "", "D", "H"};
  if (typeIs(type, "NC") && !typeIs(type, "NCRF")) return {"D", "D", "H", "", "H", "D"};
  if (withholding && vrk) return {"D", "D", "H", "", "H", ""};
  if (typeIs(type, "D")) return {"", "", "", "H", "D", "H"};
  return {"", "", "", "D", "H", "D"};
}

std::string opposite(const std::string& side) { return side == "D" ? "H" : "D"; }

bool accountExists(const Decimal& account) {
  auto& q = db::Default().stmt("PAsiVen2:12", "SELECT Cod_imputa FROM IMPUTA WHERE Cod_imputa = ?");
  const bool found = q.exec(account) == db::kOk;
  q.close();
  return found;
}

// An early end with nothing of the posting's own written: whatever the
// caller had pending is committed, as on every end of the posting.
int commitAndEnd() { return db::commitPoint(db::Default()); }

// Step 1: the costing criterion, the site flags, the automatic accounts and
// the sales preferences.
struct Settings {
  std::string criterion = "    ";
  int vrk = 0, pilu = 0;
  std::map<int, Decimal> automatic;
  std::string separateDiscounts, costOfSales;

  // A purpose without its account posts to account 0, where the line
  // writer's audit line shows it, and the entry still balances.
  Decimal account(int purpose) const {
    auto it = automatic.find(purpose);
    return it == automatic.end() ? Decimal(0) : it->second;
  }
};

void readSettings(Settings& s) {
  auto& db = db::Default();
  common::PGetCrit(s.criterion);
  common::PesVurak(s.vrk);
  common::PesPilun(s.pilu);
  // The sales preferences as the confirmation read them (once inside its
  // scope), and the automatic accounts of the entry's purposes in one read.
  const common::SalesPreferences prefs = common::salesPreferences();
  s.separateDiscounts = prefs.separateDiscounts;
  s.costOfSales = prefs.costOfSales;
  static constexpr int kPurposes[] = {kSurcharge, kDiscount, kRounding, kInvoiceFolder, kReserve, kWithholding};
  std::string sql = "SELECT ";
  std::vector<db::Value> purposes;
  for (int purpose : kPurposes) {
    if (!purposes.empty()) sql += ", ";
    sql += "(SELECT Cod_imputa FROM CONAUT WHERE Con_pre = 0 AND ConNroPant = ?)";
    purposes.push_back(db::toValue(purpose));
  }
  auto& read = db.stmt("PAsiVen2:1", sql);
  if (read.execValues(purposes) == db::kOk) {
    for (std::size_t i = 0; i < std::size(kPurposes); ++i)
      if (!read.isNull(static_cast<int>(i))) s.automatic[kPurposes[i]] = read.d(static_cast<int>(i));
  }
  read.close();
}

// Step 3: the customer's account, its group's folder type and the customer
// folder of the customer line.
struct Customer {
  Decimal account;
  std::string folderType, name;
  int folderNumber = 0, priceList = 0;
};

void readCustomer(const DocumeRow& d, Customer& c) {
  std::string groupFolder;
  // With the customer, in the same read, the account of the document's
  // currency that the customer's own ledger row ("DXV") names, as PAuxRub
  // reads it: a positive one replaces the customer's.
  auto& cust = db::Default().stmt("PAsiVen2:5",
      "SELECT D.Cod_imputa, R.CarpTip, D.Cod_lista, D.Nom_deudor, "
      "(SELECT A.AuxRImputa FROM AUXRUB A WHERE A.AuxRTipo = 'DXV' AND A.AuxRNro = D.Nro_deudor "
      "AND A.Cod_moneda = ? AND 1 = ?) FROM DEUDOR D "
      "LEFT JOIN IMPUTA I ON I.Cod_imputa = D.Cod_imputa LEFT JOIN RUBROS R ON R.Cod_rubro = I.Cod_rubro "
      "WHERE D.Nro_deudor = ?");
  const bool currencyFits = common::fitsSmallint(d.DocuMoneda);
  const int found = cust.exec(currencyFits ? d.DocuMoneda : 0, currencyFits ? 1 : 0, d.Nro_deudor);
  if (found == db::kOk) {
    c.account = cust.d(0);
    groupFolder = cust.s(1);
    c.priceList = cust.num(2);
    c.name = cust.s(3);
    if (!cust.isNull(4) && cust.d(4).sign() > 0) c.account = cust.d(4);
  }
  cust.close();
  // No customer row: the ledger row alone may still name the account.
  if (found != db::kOk) ledger::PAuxRub("DXV", d.Nro_deudor, d.DocuMoneda, c.account);
  c.folderType = groupFolder;
  c.folderNumber = groupFolder == "CLIE" ? d.Nro_deudor : 0;
}

// Step 7: the folder the lines carry; a collector's account replaces the
// customer's.
void documentFolder(const DocumeRow& d, int collector, std::string& folderType, int& folderNumber,
                    Decimal& customerAccount) {
  folderType = d.CarpTipo;
  folderNumber = d.CarpNro;
  if (d.CarpTipo == "ORDT") {
    folderType.clear();
    folderNumber = 0;
    ledger::PCarpAso(d.CarpTipo, d.CarpNro, folderType, folderNumber);
  } else if (typeIs(d.CarpTipo, "GE") || d.CarpTipo == "PACK") {
    folderNumber = 0;
  } else if (typeIs(d.CarpTipo, "CO")) {
    Decimal collectorAccount;
    ledger::PAuxRub(common::cutChars(d.CarpTipo.substr(1), 3), collector, d.DocuMoneda, collectorAccount);
    if (collectorAccount.sign() > 0) customerAccount = collectorAccount;
    folderType.clear();
    folderNumber = 0;
  }
}

// The lines of one document, written inside the posting that the caller
// opened (steps 9 to 13). Each returns 0, or the code that stopped it.
class SalesLines {
 public:
  SalesLines(const std::string& type, int number, const DocumeRow& d, const Settings& s, Customer& c)
      : type_(type), number_(number), d_(d), s_(s), c_(c) {}
  void useCfeVat(const cfe::emission::CfeVat& vat) { cfeVat_ = vat; }
  void useEntries(int entry, int costEntry, const std::string& form) {
    entry_ = entry;
    costEntry_ = costEntry;
    form_ = form;
  }

  void prepare(int collector) {
    branch_ = d_.SucuCod;
    if (branch_ == 0) common::PGetSucu(branch_);
    if (branch_ == 0) branch_ = 1;
    headerFactor_ = discountFactor(d_.DocuDto1, d_.DocuDto2);
    rateDate_ = confirm::rateDate(type_, d_.DocuFchEmi, d_.DocuAfcFch);
    reference_ = ledger::documentReference(type_, number_, d_.Nro_deudor);
    common::TextGrid texts;
    common::PCargar2(vatList_, texts, rateDate_);
    documentFolder(d_, collector, folderType_, folderNumber_, c_.account);
    withholding_ = typeIs(type_, "ERESG") || typeIs(type_, "ERDEV");
    side_ = sidesOf(type_, s_.vrk == 1);
  }

  bool productPath() const {
    return typeIs(type_, "F") || (typeIs(type_, "NC") && !typeIs(type_, "NCRF")) || (s_.vrk == 1 && withholding_);
  }
  bool costs() const { return s_.costOfSales == "S" && !typeIs(folderType_, "CE"); }

  NAX_EXAMINED int productLines();
  // A DUA "RESERVA" names the reserve account that the net amount goes
  // to, and becomes that account.
  void reserveDua(std::string& dua) {
    reserve_ = typeIs(dua, "RESERVA");
    if (reserve_) dua = padLeft(s_.account(kReserve).round(3).str(3), 8);
  }
  NAX_EXAMINED int documentLine();
  NAX_EXAMINED int customerLine() {
    return post(entry_, c_.account, d_.DocuTotal, side_.customer, c_.name, c_.folderType, c_.folderNumber, 0, 0, form_);
  }
  NAX_EXAMINED int vatLines();
  NAX_EXAMINED int roundingLine();

 private:
  // One line through the writer. A line of no entry (101) is recorded by
  // the writer, as every line of a posting without entry is.
  int post(int toEntry, const Decimal& acct, const Decimal& amount, const std::string& lineSide, const std::string& text,
           const std::string& fType, int fNumber, int sector, int section, const std::string& lineForm,
           const Decimal& knownMn = 0, const Decimal& knownUs = 0, int knownCurrency = 0) {
    const int rc = ledger::PGrLiNew(toEntry, acct, amount, rateDate_, d_.DocuMoneda, lineSide, common::cutChars(text, 30),
                                    reference_, branch_, fType, fNumber, sector, section, lineForm, knownMn, knownUs,
                                    knownUs, knownCurrency);
    return rc == db::kNoMoreRows ? db::kOk : rc;
  }
  // A line against the customer's: the writer keeps it in cents, and so
  // does the counter side, so that the rounding line leaves debits equal
  // to credits whatever the discount made of the line's cents.
  // A document in another currency is converted line by line, each line's
  // pesos rounded to the cent by the writer: the counter side keeps those
  // pesos too, so that the rounding line balances the pesos as well.
  int counterLine(const Decimal& acct, const Decimal& amount, const std::string& lineSide, const std::string& text,
                  const std::string& fType, int fNumber, int sector, int section, int sign) {
    const Decimal cents = amount.round(2);
    counter_ += sign > 0 ? cents : -cents;
    if (foreign()) {
      const Decimal pesos = national(cents.abs());
      counterMn_ += (sign > 0) == (cents.sign() >= 0) ? pesos : -pesos;
    }
    return post(entry_, acct, cents, lineSide, text, fType, fNumber, sector, section, form_);
  }
  bool foreign() const { return d_.DocuMoneda != common::kNationalCurrency; }
  // The pesos of a document amount as the line writer stores them.
  Decimal national(const Decimal& amount) const {
    Decimal out;
    common::PXchange(amount, d_.DocuMoneda, common::kNationalCurrency, rateDate_, "<", out);
    return out.round(2);
  }
  // The code whose base a line's net joins: the one the price list gives
  // while its rate is the line's own, else the first code of the line's
  // rate; a list whose code is at another rate than the line charged would
  // post VAT the document never charged. A rate no code has (a
  // non-billable line) keeps the list's code.
  int lineVatCode(int listed, const Decimal& lineRate) const {
    if (listed < 1 || listed > common::kVatListLastCode || vatList_(listed, kSalesRateCol) == lineRate) return listed;
    for (int code = 1; code <= common::kVatListLastCode; ++code)
      if (vatList_(code, kSalesRateCol) == lineRate) return code;
    return listed;
  }
  void addBase(int code, const Decimal& amount) {
    if (code >= 1 && code <= common::kVatListLastCode) bases_[code] += amount;
  }
  // A product line as read with its product.
  struct ProductLine {
    int number = 0, listed = 0, plan = 0;
    Decimal product, vat, bonus, discount, price, quantity, net, costMn, costMo, costUs, price2;
    bool productFound = false;
    std::string description, subType;
    Decimal stockAccount, costAccount;
  };
  NAX_EXAMINED int productLine(const ProductLine& line, Decimal& salesAccount);

  const std::string& type_;
  const int number_;
  const DocumeRow& d_;
  const Settings& s_;
  Customer& c_;
  int entry_ = 0, costEntry_ = 0;
  std::string form_;

  int branch_ = 0;
  Decimal headerFactor_;
  Date rateDate_;
  std::string reference_;
  common::DecimalGrid vatList_;
  // Bases of codes 1 to 20; a code outside them reaches no VAT line.
  std::array<Decimal, common::kVatListLastCode + 1> bases_{};
  Decimal counter_, counterMn_;
  std::string folderType_;
  int folderNumber_ = 0;
  bool withholding_ = false, reserve_ = false;
  Sides side_;
  cfe::emission::CfeVat cfeVat_;
};

// Step 9: the product lines, under their lock, in the order of their
// numbers; with each, in the same read, its product's description and
// subfamily accounts (read, not locked).
int SalesLines::productLines() {
  auto& read = db::Default().stmt("PAsiVen2:9",
      "SELECT DocuNroLin, Cod_prod, DLinList, Por_iva, DLinPlazo, DocuBoniLi, DocuDescLi, Precio, DocuCantid, "
      "DocuNetoLi, LogCosMN, LogCosMO, LogCosUS, Precio2, "
      "(SELECT 1 FROM PRODUC P WHERE P.Cod_prod = DOCULI.Cod_prod), "
      "(SELECT P.Des_prod FROM PRODUC P WHERE P.Cod_prod = DOCULI.Cod_prod), "
      "(SELECT S.SFamTipo FROM PRODUC P JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "WHERE P.Cod_prod = DOCULI.Cod_prod), "
      "(SELECT S.Com_imputa FROM PRODUC P JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "WHERE P.Cod_prod = DOCULI.Cod_prod), "
      "(SELECT S.Cst_Imputa FROM PRODUC P JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "WHERE P.Cod_prod = DOCULI.Cod_prod) "
      "FROM DOCULI WHERE DocuTip = ? AND DocuNro = ? ORDER BY DocuNroLin FOR UPDATE");
  std::vector<ProductLine> rows;
  int rc = read.exec(type_, number_);
  for (; rc == db::kOk; rc = read.next()) {
    ProductLine l;
    l.number = read.num(0);
    l.product = read.d(1);
    l.listed = read.num(2);
    l.vat = read.d(3);
    l.plan = read.num(4);
    l.bonus = read.d(5);
    l.discount = read.d(6);
    l.price = read.d(7);
    l.quantity = read.d(8);
    l.net = read.d(9);
    l.costMn = read.d(10);
    l.costMo = read.d(11);
    l.costUs = read.d(12);
    l.price2 = read.d(13);
    l.productFound = !read.isNull(14);
    l.description = read.s(15);
    l.subType = read.s(16);
    l.stockAccount = read.d(17);
    l.costAccount = read.d(18);
    rows.push_back(std::move(l));
  }
  read.close();
  // A lock not granted is no document without lines.
  if (rc != db::kNoMoreRows) return rc;
  // The lines' account and cost reads, once for all the document's
  // products: nothing here writes a product, its subfamily, a list or a
  // movement.
  std::vector<Decimal> products;
  for (const ProductLine& l : rows) products.push_back(l.product);
  ledger::SalesAccountReads accountReads(products);
  costing::ProductCostReads costReads(products, rateDate_);
  // Not reset between lines: each line's account starts from the last one's.
  Decimal salesAccount;
  for (const ProductLine& l : rows)
    if (const int lineRc = productLine(l, salesAccount); lineRc != db::kOk) return lineRc;
  for (int code = 1; code <= common::kVatListLastCode; ++code) bases_[code] *= headerFactor_;
  return db::kOk;
}

int SalesLines::productLine(const ProductLine& l, Decimal& salesAccount) {
  auto& db = db::Default();
  const Decimal& product = l.product;
  const int listed = l.listed;
  const Decimal& lineVat = l.vat;
  const int plan = l.plan;
  const Decimal &bonus = l.bonus, &discount = l.discount, &price = l.price, &quantity = l.quantity, &net = l.net,
                &costMn = l.costMn, &costMo = l.costMo, &costUs = l.costUs;
  Decimal price2 = l.price2;
  const std::string &description = l.description, &subType = l.subType;
  const Decimal &stockAccount = l.stockAccount, &costAccount = l.costAccount;
  const bool productFound = l.productFound;

  int list = listed == 0 ? c_.priceList : listed;
  int vatCode = listed == 0 ? 0 : ledger::kVatOfTheList;
  if (folderType_ == "CUCO") {
    list = 1;
    vatCode = ledger::kVatOfTheList;
  }
  ledger::PGetIVLI(list, product, vatCode, d_.DocuMoneda, entry_, salesAccount, rateDate_, lineVat);
  if (s_.vrk == 1) {
    if (withholding_) salesAccount = s_.account(kWithholding);
    if (salesAccount.sign() <= 0) ledger::Pgetvenimp(product, salesAccount);
    if (plan == kSameDayPlan && s_.pilu != 1) {
      const Decimal next = salesAccount + Decimal(1);
      if (accountExists(next)) salesAccount = next;
    }
    if (s_.pilu != 1 && folderType_ == "GECT" && typeIs(type_, "ERESG")) {
      Decimal sub;
      if (productFound) ledger::Pgetvenimp(product, sub);
      c_.account = sub;
    }
  }

  Decimal lineFactor = 1, amount;
  if (s_.separateDiscounts == "S") {
    lineFactor = discountFactor(discount, bonus);
    amount = quantity * price;
  } else {
    amount = net * headerFactor_;
  }
  if (const int rc = counterLine(salesAccount, amount, side_.sales, description, folderType_, folderNumber_,
                                 d_.Cod_sector, d_.Cod_seccio, +1);
      rc != db::kOk)
    return rc;

  if (costs() && subType != "CT" && subType != "OF") {
    Decimal mn, mo, us;
    if (s_.criterion == "FIFO") {
      costing::PGetFifK(product, rateDate_, quantity, mn, mo, us);
      if (mn.sign() > 0 && price2.sign() <= 0) price2 = mn;
    } else if (costMn.sign() > 0) {
      mn = costMn;
      mo = costMo;
      us = costUs;
    } else {
      costing::PGetCosZ(product, s_.criterion, 0, rateDate_, mn, mo, us, "N", Date());
    }
    const Decimal totalMn = mn * quantity, totalUs = us * quantity;
    if (const int rc = post(costEntry_, stockAccount, 0, side_.stock, description, folderType_, folderNumber_,
                            d_.Cod_sector, d_.Cod_seccio, form_, totalMn, totalUs, common::kDollar);
        rc != db::kOk)
      return rc;
    if (const int rc = post(costEntry_, costAccount, 0, side_.cost, description, folderType_, folderNumber_,
                            d_.Cod_sector, d_.Cod_seccio, form_, totalMn, totalUs, common::kDollar);
        rc != db::kOk)
      return rc;
  }
  if (vatCode > 0) addBase(lineVatCode(vatCode, lineVat), net);

  if (s_.separateDiscounts == "S") {
    const Decimal off = amount * (Decimal(1) - headerFactor_ * lineFactor);
    int rc = db::kOk;
    if (off.sign() < 0)
      rc = counterLine(s_.account(kSurcharge), off.abs(), side_.sales, description, folderType_, folderNumber_,
                       d_.Cod_sector, d_.Cod_seccio, +1);
    else if (off.sign() > 0)
      rc = counterLine(s_.account(kDiscount), off, opposite(side_.sales), description, folderType_, folderNumber_,
                       d_.Cod_sector, d_.Cod_seccio, -1);
    if (rc != db::kOk) return rc;
  }
  // The line's cost price is written back only when the posting found it.
  if (price2 == l.price2) return db::kOk;
  auto& keep = db.stmt("PAsiVen2:11", "UPDATE DOCULI SET Precio2 = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin = ?");
  return keep.exec(price2, type_, number_, l.number);
}

// Step 10: the net amount of a document-path document.
int SalesLines::documentLine() {
  const Decimal net = d_.DocuTotal - d_.DocuIva;
  const bool invoiceFolder = folderType_ == "IFIV";
  Decimal netAccount = typeIs(type_, "D") ? s_.account(invoiceFolder ? kInvoiceFolder : kSurcharge)
                                          : s_.account(invoiceFolder ? kInvoiceFolder : kDiscount);
  if (!invoiceFolder && !folderType_.empty() && folderNumber_ > 0) {
    Decimal folderAccount;
    ledger::PCarpImpu(folderType_, folderNumber_, folderAccount);
    if (folderAccount.sign() > 0) netAccount = folderAccount;
  }
  if (reserve_) netAccount = s_.account(kReserve);
  if (d_.DocuCodIva >= 1 && d_.DocuCodIva <= 15) bases_[d_.DocuCodIva] = net;
  return counterLine(netAccount, net, side_.net, c_.name, folderType_, folderNumber_, d_.Cod_sector, d_.Cod_seccio, +1);
}

// Step 12: VAT per code, in ascending order. A document whose CFE states
// its VAT posts that VAT: the format fixes it per rate from the CFE's nets
// (A-C121, A-C122), which the lines' bases can miss by a cent.
int SalesLines::vatLines() {
  if (withholding_) return db::kOk;
  std::array<Decimal, common::kVatListLastCode + 1> amounts{};
  std::array<bool, common::kVatListLastCode + 1> posts{};
  for (int code = 1; code <= common::kVatListLastCode; ++code) {
    posts[code] = bases_[code].sign() > 0 && !vatList_(code, kSalesVatCol).isZero();
    if (posts[code]) amounts[code] = (bases_[code] * vatList_(code, kPostingRateCol) / Decimal(100)).round(2);
  }
  if (cfeVat_.stated) {
    for (const auto& [rate, vat] : {std::pair{cfeVat_.minimumRate, cfeVat_.minimum},
                                    std::pair{cfeVat_.basicRate, cfeVat_.basic}}) {
      if (rate.sign() <= 0) continue;
      int first = 0;
      Decimal posted;
      for (int code = 1; code <= common::kVatListLastCode; ++code) {
        if (!posts[code] || vatList_(code, kPostingRateCol) != rate) continue;
        if (first == 0) first = code;
        posted += amounts[code];
      }
      if (first > 0) amounts[first] += vat - posted;
    }
  }
  for (int code = 1; code <= common::kVatListLastCode; ++code) {
    if (!posts[code]) continue;
    if (const int rc = counterLine(vatList_(code, kSalesVatCol), amounts[code], side_.vat, c_.name, "", 0, 0, 0, +1);
        rc != db::kOk)
      return rc;
  }
  return db::kOk;
}

// Step 13: the difference between the counter side and the total. A
// document in another currency may leave its pesos apart although its own
// amounts balance (each line's pesos are rounded on their own): what the
// difference's own pesos leave of that goes in pesos alone on a second
// rounding line, on the side that balances them (merged with the first
// when they share a side).
int SalesLines::roundingLine() {
  if (s_.account(kRounding).sign() <= 0) return db::kOk;
  const Decimal posted = counter_.round(2), total = d_.DocuTotal.round(2);
  const bool debitKind = typeIs(type_, "F") || typeIs(type_, "D");
  // The side that balances a counter side above the total when `over`.
  auto sideOf = [debitKind](bool over) { return debitKind ? (over ? "D" : "H") : (over ? "H" : "D"); };
  Decimal pesosLeft;
  if (foreign()) {
    pesosLeft = counterMn_ - national(d_.DocuTotal);
    const Decimal difference = national((posted - total).abs());
    pesosLeft -= posted > total ? difference : -difference;
  }
  if (posted != total)
    if (const int rc = post(entry_, s_.account(kRounding), (posted - total).abs(), sideOf(posted > total), "Redondeo",
                            folderType_, folderNumber_, d_.Cod_sector, d_.Cod_seccio, "R");
        rc != db::kOk)
      return rc;
  if (pesosLeft.isZero()) return db::kOk;
  return post(entry_, s_.account(kRounding), 0, sideOf(pesosLeft.sign() > 0), "Redondeo", folderType_, folderNumber_,
              d_.Cod_sector, d_.Cod_seccio, "R", pesosLeft.abs(), 0, common::kDollar);
}

}  // namespace

int PAsiVen2(const std::string& docType, int docNumber) {
  return PAsiVen2(docType, docNumber, cfe::emission::CfeVat{});
}

int PAsiVen2(const std::string& docType, int docNumber, const cfe::emission::CfeVat& cfeVat) {
  auto& db = db::Default();
  const std::string type = common::cutChars(docType, 7);

  Settings settings;
  readSettings(settings);

  // Step 2: a document not confirmed is not posted.
  DocumeRow d;
  if (!readDocume(type, docNumber, d)) return commitAndEnd();
  if (d.DocuStatus < 0) return commitAndEnd();
  int collector = 0;
  if (typeIs(d.CarpTipo, "CO")) {
    auto& f = db.stmt("PAsiVen2:4", "SELECT CarpDepo FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
    if (f.exec(d.CarpTipo, d.CarpNro) == db::kOk) collector = f.num(0);
    f.close();
  }
  Customer customer;
  readCustomer(d, customer);

  // Step 4: posted already.
  const std::string reference = ledger::documentReference(type, docNumber, d.Nro_deudor);
  auto posted = [&] {
    int user = 0;
    std::string name;
    common::PGetUsua(user, name);
    common::PAudit(user, "(V)Asiento Existente: " + reference);
    return db::kOk;
  };
  // The document's mark as read with it; one posted meanwhile is found by
  // the claim below.
  const long long already = d.DocuNAsie;
  std::string dua = d.DocuDUA;
  if (already != 0) {
    if (already > 0) return posted();
    return commitAndEnd();
  }

  // Steps 6 and 7 read only: the lines' values and folder are known
  // before anything opens.
  SalesLines lines(type, docNumber, d, settings, customer);
  lines.prepare(collector);
  // The CFE's VAT follows from the document alone: an electronic document
  // posts it whether its CFE is signed already, or will be signed later.
  lines.useCfeVat(cfeVat.stated ? cfeVat : cfe::emission::postedCfeVat(type, docNumber));

  // Step 5, and 9.1: the day's entries, opened (and committed) before the
  // posting, which they would otherwise commit half-done.
  // With cost of sales both are asked at once; the cost lines take the
  // sales entry's form.
  std::vector<ledger::DayEntry> day{{"VEN", "V", 0, ""}};
  if (lines.productPath() && lines.costs()) day.push_back({"CDV", "X", 0, ""});
  if (const int rc = ledger::PCAsSis(day, d.DocuFchEmi, d.SucuCod, 0); rc != db::kOk) return rc;
  const int entry = day[0].entryNumber, costEntry = day.size() > 1 ? day[1].entryNumber : 0;
  const std::string form = day[0].entryForm;
  if (entry == 0) return commitAndEnd();
  lines.useEntries(entry, costEntry, form);

  // The document's mark and its lines stand together: a posting cut
  // anywhere leaves the document unposted with none of its lines, and a
  // later run posts it whole. The claim takes the document's row first, so
  // a second station posting it waits, and then finds it posted.
  {
    ledger::JournalPosting posting;
    // Step 14 with the claim: the reserve account a document-path
    // document's DUA takes is known before its lines.
    if (!lines.productPath()) lines.reserveDua(dua);
    auto& claim = db.stmt("PAsiVen2:7",
        "UPDATE DOCUME SET DocuNAsie = ?, DocuDUA = ? WHERE DocuTip = ? AND DocuNro = ? "
        "AND COALESCE(DocuNAsie, 0) = 0");
    if (const int rc = claim.exec(entry, dua, type, docNumber); rc != db::kOk) return posting.fail(rc);
    if (claim.affected() > 0) {
      int rc = lines.productPath() ? lines.productLines() : lines.documentLine();
      if (rc == db::kOk) rc = lines.customerLine();
      if (rc == db::kOk) rc = lines.vatLines();
      if (rc == db::kOk) rc = lines.roundingLine();
      if (rc != db::kOk) return posting.fail(rc);
      return posting.commit();
    }
  }
  return posted();
}

}  // namespace nax::sales::posting
