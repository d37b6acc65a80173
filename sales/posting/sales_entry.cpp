#include "sales/posting/sales_entry.h"

#include <array>
#include <map>

#include "common/account_currency.h"
#include "common/audit.h"
#include "common/currency.h"
#include "common/fixed_text.h"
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
#include "sales/confirm/sales_records.h"
#include "sales/posting/posting_text.h"

namespace nax::sales::posting {

// The sales documents' records and conventions.
using confirm::DocumeRow;
using confirm::discountFactor;
using confirm::readDocume;
using confirm::typeIs;

namespace {

// Automatic-account purposes of the sales entry.
constexpr int kSurcharge = 7, kDiscount = 8, kRounding = 11, kInvoiceFolder = 50, kReserve = 70,
              kWithholding = 75;
// Columns of the VAT rate list: the sales VAT account and the posting rate.
constexpr int kSalesVatCol = 4, kPostingRateCol = 10;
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

void commitAndEnd() { db::Default().commit(); }

}  // namespace

void PAsiVen2(const std::string& docType, int docNumber) {
  auto& db = db::Default();
  const std::string type = common::cutChars(docType, 7);

  std::string criterion = "    ";
  common::PGetCrit(criterion);
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);
  std::map<int, Decimal> automatic;
  auto& conaut = db.stmt("PAsiVen2:1", "SELECT ConNroPant, Cod_imputa FROM CONAUT WHERE Con_pre = 0 AND ConNroPant > ?");
  for (int rc = conaut.exec(6); rc == db::kOk; rc = conaut.next()) {
    const int purpose = conaut.num(0);
    if (purpose == kSurcharge || purpose == kDiscount || purpose == kRounding || purpose == kInvoiceFolder ||
        purpose == kReserve || purpose == kWithholding)
      automatic[purpose] = conaut.d(1);
  }
  conaut.close();
  // A purpose without its account posts to account 0, where the line
  // writer's audit line shows it, and the entry still balances.
  auto account = [&](int purpose) {
    auto it = automatic.find(purpose);
    return it == automatic.end() ? Decimal(0) : it->second;
  };
  std::string separateDiscounts, costOfSales;
  auto& pref = db.stmt("PAsiVen2:2", "SELECT PrefSepDes, PrefCstVta FROM PREFVE WHERE PrefCod = 0");
  if (pref.exec() == db::kOk) {
    separateDiscounts = pref.s(0);
    costOfSales = pref.s(1);
  }
  pref.close();

  DocumeRow d;
  if (!readDocume(type, docNumber, d)) return commitAndEnd();
  if (d.DocuStatus < 0) return commitAndEnd();

  int collector = 0;
  if (typeIs(d.CarpTipo, "CO")) {
    auto& f = db.stmt("PAsiVen2:4", "SELECT CarpDepo FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
    if (f.exec(d.CarpTipo, d.CarpNro) == db::kOk) collector = f.num(0);
    f.close();
  }

  Decimal customerAccount;
  std::string groupFolder, customerName;
  int priceList = 0;
  auto& cust = db.stmt("PAsiVen2:5",
                       "SELECT D.Cod_imputa, R.CarpTip, D.Cod_lista, D.Nom_deudor FROM DEUDOR D "
                       "LEFT JOIN IMPUTA I ON I.Cod_imputa = D.Cod_imputa LEFT JOIN RUBROS R ON R.Cod_rubro = I.Cod_rubro "
                       "WHERE D.Nro_deudor = ?");
  if (cust.exec(d.Nro_deudor) == db::kOk) {
    customerAccount = cust.d(0);
    groupFolder = cust.s(1);
    priceList = cust.num(2);
    customerName = cust.s(3);
  }
  cust.close();
  ledger::PAuxRub("DXV", d.Nro_deudor, d.DocuMoneda, customerAccount);
  const std::string customerFolderType = groupFolder;
  const int customerFolderNumber = groupFolder == "CLIE" ? d.Nro_deudor : 0;

  const std::string reference = ledger::documentReference(type, docNumber, d.Nro_deudor);
  auto posted = [&] {
    int user = 0;
    std::string name;
    common::PGetUsua(user, name);
    common::PAudit(user, "(V)Asiento Existente: " + reference);
  };
  auto& mark = db.stmt("PAsiVen2:6", "SELECT DocuNAsie, DocuDUA FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  if (mark.exec(type, docNumber) != db::kOk) {
    mark.close();
    return commitAndEnd();
  }
  const long long already = mark.i(0);
  std::string dua = mark.s(1);
  mark.close();
  if (already != 0) {
    if (already > 0) posted();
    return commitAndEnd();
  }

  int entry = 0;
  std::string form;
  ledger::PCAsSis("VEN", "V", d.DocuFchEmi, d.SucuCod, entry, form, 0);
  if (entry == 0) return commitAndEnd();
  // The document is this posting's from here on: the station that claims it
  // first posts it, and one that comes second writes the audit line only.
  auto& claim = db.stmt("PAsiVen2:7",
                        "UPDATE DOCUME SET DocuNAsie = ? WHERE DocuTip = ? AND DocuNro = ? AND COALESCE(DocuNAsie, 0) = 0");
  claim.exec(entry, type, docNumber);
  if (claim.affected() == 0) {
    db.commit();
    posted();
    return;
  }
  db.commit();

  int branch = d.SucuCod;
  if (branch == 0) common::PGetSucu(branch);
  if (branch == 0) branch = 1;
  const Decimal headerFactor = discountFactor(d.DocuDto1, d.DocuDto2);
  const Date rateDate = confirm::rateDate(type, d.DocuFchEmi, d.DocuAfcFch);
  common::DecimalGrid vatList;
  common::TextGrid texts;
  common::PCargar2(vatList, texts, rateDate);
  // Bases of codes 1 to 20; a code outside them reaches no VAT line.
  std::array<Decimal, common::kVatListLastCode + 1> bases{};
  auto addBase = [&](int code, const Decimal& amount) {
    if (code >= 1 && code <= common::kVatListLastCode) bases[code] += amount;
  };
  Decimal counter;

  std::string folderType = d.CarpTipo;
  int folderNumber = d.CarpNro;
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

  const bool withholding = typeIs(type, "ERESG") || typeIs(type, "ERDEV");
  const Sides side = sidesOf(type, vrk == 1);
  const bool productPath = typeIs(type, "F") || (typeIs(type, "NC") && !typeIs(type, "NCRF")) ||
                           (vrk == 1 && withholding);
  auto post = [&](int toEntry, const Decimal& acct, const Decimal& amount, const std::string& lineSide,
                  const std::string& text, const std::string& fType, int fNumber, int sector, int section,
                  const std::string& lineForm, const Decimal& knownMn = 0, const Decimal& knownUs = 0,
                  int knownCurrency = 0) {
    ledger::PGrLiNew(toEntry, acct, amount, rateDate, d.DocuMoneda, lineSide, common::cutChars(text, 30), reference,
                     branch, fType, fNumber, sector, section, lineForm, knownMn, knownUs, knownUs, knownCurrency);
  };

  if (productPath) {
    const bool costs = costOfSales == "S" && !typeIs(folderType, "CE");
    int costEntry = 0;
    if (costs) {
      std::string costForm = form;
      ledger::PCAsSis("CDV", "X", d.DocuFchEmi, d.SucuCod, costEntry, costForm, 0);
    }
    auto& numbers = db.stmt("PAsiVen2:8", "SELECT DocuNroLin FROM DOCULI WHERE DocuTip = ? AND DocuNro = ?");
    auto& line = db.stmt("PAsiVen2:9",
                         "SELECT Cod_prod, DLinList, Por_iva, DLinPlazo, DocuBoniLi, DocuDescLi, Precio, DocuCantid, "
                         "DocuNetoLi, LogCosMN, LogCosMO, LogCosUS, Precio2 FROM DOCULI WHERE DocuTip = ? AND DocuNro = ? "
                         "AND DocuNroLin = ? FOR UPDATE");
    auto& prod = db.stmt("PAsiVen2:10",
                         "SELECT P.Des_prod, S.SFamTipo, S.Com_imputa, S.Cst_Imputa FROM PRODUC P "
                         "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
    auto& keep = db.stmt("PAsiVen2:11",
                         "UPDATE DOCULI SET Precio2 = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin = ?");
    Decimal salesAccount;
    for (int rc = numbers.exec(type, docNumber); rc == db::kOk; rc = numbers.next()) {
      const int lineNo = numbers.num(0);
      if (line.exec(type, docNumber, lineNo) != db::kOk) {
        line.close();
        continue;
      }
      const Decimal product = line.d(0);
      const int listed = line.num(1);
      const Decimal lineVat = line.d(2);
      const int plan = line.num(3);
      const Decimal bonus = line.d(4), discount = line.d(5), price = line.d(6), quantity = line.d(7),
                    net = line.d(8), costMn = line.d(9), costMo = line.d(10), costUs = line.d(11);
      Decimal price2 = line.d(12);
      line.close();

      std::string description, subType;
      Decimal stockAccount, costAccount;
      bool productFound = false;
      if (prod.exec(product) == db::kOk) {
        productFound = true;
        description = prod.s(0);
        subType = prod.s(1);
        stockAccount = prod.d(2);
        costAccount = prod.d(3);
      }
      prod.close();

      int list = listed == 0 ? priceList : listed;
      int vatCode = listed == 0 ? 0 : ledger::kVatOfTheList;
      if (folderType == "CUCO") {
        list = 1;
        vatCode = ledger::kVatOfTheList;
      }
      ledger::PGetIVLI(list, product, vatCode, d.DocuMoneda, entry, salesAccount, rateDate, lineVat);
      if (vrk == 1) {
        if (withholding) salesAccount = account(kWithholding);
        if (salesAccount.sign() <= 0) ledger::Pgetvenimp(product, salesAccount);
        if (plan == kSameDayPlan && pilu != 1) {
          const Decimal next = salesAccount + Decimal(1);
          if (accountExists(next)) salesAccount = next;
        }
        if (pilu != 1 && folderType == "GECT" && typeIs(type, "ERESG")) {
          Decimal sub;
          if (productFound) ledger::Pgetvenimp(product, sub);
          customerAccount = sub;
        }
      }

      Decimal lineFactor = 1, amount;
      if (separateDiscounts == "S") {
        lineFactor = discountFactor(discount, bonus);
        amount = quantity * price;
      } else {
        amount = net * headerFactor;
      }
      post(entry, salesAccount, amount, side.sales, description, folderType, folderNumber, d.Cod_sector, d.Cod_seccio, form);
      counter += amount;

      if (costs && subType != "CT" && subType != "OF") {
        Decimal mn, mo, us;
        if (criterion == "FIFO") {
          costing::PGetFifK(product, rateDate, quantity, mn, mo, us);
          if (mn.sign() > 0 && price2.sign() <= 0) price2 = mn;
        } else if (costMn.sign() > 0) {
          mn = costMn;
          mo = costMo;
          us = costUs;
        } else {
          costing::PGetCosZ(product, criterion, 0, rateDate, mn, mo, us, "N", Date());
        }
        const Decimal totalMn = mn * quantity, totalUs = us * quantity;
        post(costEntry, stockAccount, 0, side.stock, description, folderType, folderNumber, d.Cod_sector, d.Cod_seccio, form,
             totalMn, totalUs, common::kDollar);
        post(costEntry, costAccount, 0, side.cost, description, folderType, folderNumber, d.Cod_sector, d.Cod_seccio, form,
             totalMn, totalUs, common::kDollar);
      }
      if (vatCode > 0) addBase(vatCode, net);

      if (separateDiscounts == "S") {
        const Decimal off = amount * (Decimal(1) - headerFactor * lineFactor);
        if (off.sign() < 0) {
          post(entry, account(kSurcharge), off.abs(), side.sales, description, folderType, folderNumber, d.Cod_sector,
               d.Cod_seccio, form);
          counter += off.abs();
        } else if (off.sign() > 0) {
          post(entry, account(kDiscount), off, opposite(side.sales), description, folderType, folderNumber, d.Cod_sector,
               d.Cod_seccio, form);
          counter -= off;
        }
      }
      keep.exec(price2, type, docNumber, lineNo);
    }
    numbers.close();
    for (int code = 1; code <= common::kVatListLastCode; ++code) bases[code] *= headerFactor;
  } else {
    const Decimal net = d.DocuTotal - d.DocuIva;
    const bool invoiceFolder = folderType == "IFIV";
    Decimal netAccount = typeIs(type, "D") ? account(invoiceFolder ? kInvoiceFolder : kSurcharge)
                                               : account(invoiceFolder ? kInvoiceFolder : kDiscount);
    if (!invoiceFolder && !folderType.empty() && folderNumber > 0) {
      Decimal folderAccount;
      ledger::PCarpImpu(folderType, folderNumber, folderAccount);
      if (folderAccount.sign() > 0) netAccount = folderAccount;
    }
    if (typeIs(dua, "RESERVA")) {
      netAccount = account(kReserve);
      dua = padLeft(netAccount.round(3).str(3), 8);
    }
    post(entry, netAccount, net, side.net, customerName, folderType, folderNumber, d.Cod_sector, d.Cod_seccio, form);
    counter += net;
    if (d.DocuCodIva >= 1 && d.DocuCodIva <= 15) bases[d.DocuCodIva] = net;
  }

  post(entry, customerAccount, d.DocuTotal, side.customer, customerName, customerFolderType, customerFolderNumber, 0, 0,
       form);

  if (!withholding) {
    for (int code = 1; code <= common::kVatListLastCode; ++code) {
      const Decimal vatAccount = vatList(code, kSalesVatCol);
      if (bases[code].sign() <= 0 || vatAccount.isZero()) continue;
      const Decimal amount = (bases[code] * vatList(code, kPostingRateCol) / Decimal(100)).round(2);
      post(entry, vatAccount, amount, side.vat, customerName, "", 0, 0, 0, form);
      counter += amount;
    }
  }

  const Decimal posted2 = counter.round(2), total2 = d.DocuTotal.round(2);
  if (posted2 != total2 && account(kRounding).sign() > 0) {
    const bool debitKind = typeIs(type, "F") || typeIs(type, "D");
    const bool over = posted2 > total2;
    const std::string roundSide = debitKind ? (over ? "D" : "H") : (over ? "H" : "D");
    post(entry, account(kRounding), (posted2 - total2).abs(), roundSide, "Redondeo", folderType, folderNumber, d.Cod_sector,
         d.Cod_seccio, "R");
  }

  auto& stamp = db.stmt("PAsiVen2:13", "UPDATE DOCUME SET DocuNAsie = ?, DocuDUA = ? WHERE DocuTip = ? AND DocuNro = ?");
  stamp.exec(entry, dua, type, docNumber);
  db.commit();
}

}  // namespace nax::sales::posting
