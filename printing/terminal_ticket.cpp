// The terminal ticket's reads and sums. The lines come from PkArrays; R, F
// and K rows are rounding, financing surcharge and credit to capital and
// print only in the totals. A sale billed with a signed CFE prints the
// CFE's items and amounts instead.
#include "printing/terminal_ticket.h"

#include <algorithm>
#include <filesystem>

#include "cfe/model/cfe_files.h"
#include "cfe/model/fiscal_lookups.h"
#include "common/vat_rates.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "printing/print_lookups.h"
#include "printing/signed_cfe.h"
#include "printing/ticket_arrays.h"

namespace nax::printing {
namespace {

// Collects what a sale's ticket or its preview shows, mostly as text already formatted.
// `readTicketHeader` resets the ticket and reads the CAE, sale, currency, VAT rates, issuer and
// buyer; both readers call it first and stop if it found no sale. `readTerminalTicket` sums the
// rows of `PkArrays`, lets a signed CFE replace lines and amounts, and derives the remaining
// totals from the result. `readTicketPreview` instead reads the sale's rows from the database and
// computes the amounts itself. A cancellation shortens what is listed, and the ticket records it.
const Decimal kHundred(100);

std::string amount(const Decimal& v) { return formatPicture(v, "999999999.99"); }

// The footer's texts of the digest and the CAE as read.
void footerTexts(TerminalTicket& t) {
  t.securityCode = CfeSecurityCode(t.digest);
  const CaeLine cae = caeLine(t.cae);
  t.caeNro = cae.caeNro;
  t.caeSeries = t.cae.series;
  t.range = std::to_string(t.cae.first) + " - " + std::to_string(t.cae.last);
  t.expiry = cae.expiry;
}

// A line's second row: its quantity, unit and unit price.
std::string lineDetail(const Decimal& quantity, const std::string& unit, const Decimal& unitPrice) {
  return formatField(quantity, 8, 3) + " " + unit.substr(0, 4) + "  x " + formatField(unitPrice, 10, 2);
}

// The printed lines of a signed CFE: each item but the non-billable ones,
// at its final price, its quantity and unit price below when it is not 1.
void cfeLines(const SignedCfe& cfe, TerminalTicket& t, PrintCancel& cancel) {
  for (const CfeItem& it : cfe.items) {
    if (it.nonBillable()) continue;
    // A cancelled ticket still gets its first line; the test counts the lines already stored.
    if (cancel.cancelled() && !t.lines.empty()) break;
    TicketLine l;
    // A code that is not a number is shown as 0, while an empty one leaves the column empty.
    if (!it.code.empty()) l.code = formatPicture(Decimal::parse(it.code).value_or(Decimal(0)), "999999999 999 999");
    l.description = it.name.substr(0, 30);
    l.amount = amount(it.signedAmount());
    if (!(it.quantity == Decimal(1))) {
      l.twoRows = true;
      l.detail = lineDetail(it.quantity, it.unit, it.price);
    }
    t.lines.push_back(l);
  }
}

}  // namespace

// Gives 0 for an empty text, for anything but digits and for more than 30 of them, so that the
// caller can compare the result without a separate check.
Decimal cedulaValue(const std::string& kvenCedula) {
  const std::string t = trimBlanks(kvenCedula);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 30) return Decimal(0);
  return Decimal(t);
}

bool sharedAccount(int account) { return (account >= 400000 && account <= 500000) || account == 100001; }

void readTicketHeader(const std::string& kventip, int kvennro, TerminalTicket& t, PrintCancel& cancel) {
  // Clears whatever an earlier read left, so that a failed query below leaves its fields empty
  // rather than stale.
  t = TerminalTicket{};
  cfe::model::CaeData& cae = t.cae;
  cfe::model::PkgetCAE(kventip, kvennro, cae);
  PGetVDes(kventip, t.typeDescription);
  t.series = cae.series;
  t.number = formatPicture(Decimal(kvennro), "9999999");

  DateTime saleTime;
  int currency = 0;
  auto& sale = db::Default().stmt("PkImprTicket:1",
      "SELECT K.kvenTimeSt, S.UsuaCod, U.UsuaNom, K.kvenmoneda, K.kvenRollSe FROM KVENTA K "
      "LEFT JOIN KSESION S ON S.ksescod = K.ksescod LEFT JOIN USUARI U ON U.UsuaCod = S.UsuaCod "
      "WHERE K.kventip = ? AND K.kvennro = ?");
  if (sale.exec(kventip, kvennro) == db::kOk) {
    t.saleFound = true;
    saleTime = sale.timestamp(0);
    t.cashierCode = formatPicture(Decimal(sale.num(1)), "999");
    t.cashierName = sale.s(2);
    currency = sale.num(3);
    t.saleMode = sale.s(4) == "CR" ? "CREDITO" : "CONTADO";
    cancel.check();
  }
  // Without a sale, `saleTime` and `currency` keep their defaults and the reads below still run;
  // the callers test `saleFound` before going on.
  t.saleDate = saleTime.date;
  t.date = t.saleDate.dmy();
  auto& cur = db::Default().stmt("PkImprTicket:2", "SELECT MonEquDGI, Simbolo_mo FROM MONEDA WHERE Cod_moneda = ?");
  if (cur.exec(currency) == db::kOk) {
    t.currencyDgi = cur.s(0);
    t.symbol = cur.s(1);
    cancel.check();
  }
  common::DecimalGrid vat(3, 2);
  // Zeros first, so a rate that is not loaded counts as 0. The sale's date must be known by now,
  // since the rates are requested for it.
  vat.fill(Decimal(0));
  common::PCargar(vat, t.saleDate);
  t.basicRate = vat(common::kVatBasicRow, 2);
  t.minimumRate = vat(common::kVatMinimumRow, 2);
  auto& emp = db::Default().stmt("PkImprTicket:3",
      "SELECT E.Des_empres, E.Dir_empres, E.Ruc_empres, L.Des_loc, D.Des_dep, E.Tel_empres, E.EmprResolD "
      "FROM EMPRES E LEFT JOIN DEPART D ON D.Cod_dep = E.Cod_dep LEFT JOIN LOCALI L ON L.Cod_loc = E.Cod_loc "
      "WHERE E.Cod_empres = 0");
  if (emp.exec() == db::kOk) {
    t.issuerName = trimBlanks(emp.s(0));
    t.issuerAddress = emp.s(1);
    t.issuerRut = emp.s(2);
    t.issuerPlace = trimBlanks(emp.s(3)) + ", " + trimBlanks(emp.s(4));
    t.issuerPhone = emp.s(5);
    t.resolution = emp.s(6);
    cancel.check();
  }

  if (t.saleFound) {
    auto& buyer = db::Default().stmt("PkImprTicket:4",
        "SELECT K.kvenCedula, K.Nro_deudor, C.Nom_deudor, C.Ruc_deudor, C.DeudChDNro, K.kvenobs, K.kvenRznSoc, "
        "K.kvenDir, K.ksescod, K.kvenTimeSt, K.kvenafctip, K.kvenafcnro, K.KvenDigest FROM KVENTA K "
        "LEFT JOIN DEUDOR C ON C.Nro_deudor = K.Nro_deudor WHERE K.kventip = ? AND K.kvennro = ?");
    if (buyer.exec(kventip, kvennro) == db::kOk) {
      t.cedula = buyer.s(0);
      // True from nine significant digits on: 99999999 is still not a RUT, 100000000 is.
      t.rutBuyer = cedulaValue(t.cedula) > Decimal(99999999);
      t.accountNumber = buyer.num(1);
      t.account = formatPicture(Decimal(t.accountNumber), "999,999");
      t.holderName = buyer.s(2);
      t.holderId = buyer.s(3);
      t.checkDigit = std::to_string(buyer.num(4) % 10);
      t.comment = buyer.s(5);
      t.buyerName = buyer.s(6);
      t.buyerAddress = buyer.s(7);
      t.session = buyer.s(8);
      const DateTime when = buyer.timestamp(9);
      t.saleTime = when.date.dmy() + " " + when.hms();
      t.transaction = buyer.s(10) + " " + formatPicture(Decimal(buyer.num(11)), "9999999");
      t.digest = buyer.s(12);
      cancel.check();
    }
  }
  footerTexts(t);
}

// Works in three stages whose order matters: sums from the sale's rows, replacement by the signed
// CFE's amounts, then the totals derived from whichever amounts remain.
void readTerminalTicket(const std::string& kventip, int kvennro, const std::string& seriesText,
                        const std::string& numberText, TerminalTicket& t, PrintCancel& cancel) {
  readTicketHeader(kventip, kvennro, t, cancel);
  // Without its sale there is nothing to print: the caller refuses it.
  if (!t.saleFound) return;
  if (sharedAccount(t.accountNumber)) t.account = formatPicture(Decimal(0), "999,999");
  t.seriesText = seriesText;
  t.numberText = numberText;
  const Decimal basic = t.basicRate, minimum = t.minimumRate;
  TicketTotals& s = t.totals;
  // The CFE the sale was billed with: the sales document under its key.
  std::string docuXml;
  auto& billed = db::Default().stmt("PkImprTicket:5", "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (billed.exec(kventip, kvennro) == db::kOk) docuXml = billed.text(0);
  billed.close();
  const SignedCfe cfe = readSignedCfe(docuXml);
  array lines = xarray(20, 18), plans = xarray(10, 6);
  int lineCount = 0, planCount = 0;
  PkArrays(kventip, kvennro, lines, lineCount, plans, planCount);
  for (int i = 1; i <= lineCount; ++i) {
    const std::string flag = lines.getText(i, 15);
    const Decimal n = lines.getDecimal(i, 16), p = lines.getDecimal(i, 9), q = lines.getDecimal(i, 3);
    // `n` is the amount before VAT and `p` the percentage: 100 at 22 gives 122. The sum is taken
    // before the flag is looked at, so R, F and K rows count in the amount to pay.
    const Decimal lineAmount = n * (Decimal(1) + p / kHundred);
    s.payable += lineAmount;
    s.discounts += lines.getDecimal(i, 5) - n;
    if (flag == "R") s.rounding += n;
    else if (flag == "F") {
      s.surcharges += n;
      // A surcharge adds VAT at the basic rate here, whatever rate its own row carries; the
      // `continue` below keeps it from being added twice.
      s.basicVat += n * basic / kHundred;
    } else if (flag == "K") s.capital += n;
    if (flag == "R" || flag == "F" || flag == "K") continue;
    if (flag == "V") {
      s.cash += lineAmount;
      s.down += lines.getDecimal(i, 12);
    }
    if (p == basic) s.basicVat += n * basic / kHundred;
    else if (p == minimum) s.minimumVat += n * minimum / kHundred;
    // Skips only the printed line. The sums above have already been made, so they cover all the
    // rows even after a cancellation or when the CFE supplies the lines.
    if (cfe.present || (cancel.cancelled() && !t.lines.empty())) continue;
    TicketLine l;
    l.code = formatPicture(lines.getDecimal(i, 2), "999999999 999 999");
    l.description = lines.getText(i, 1).substr(0, 30);
    l.amount = amount(lineAmount);
    if (!(q == Decimal(1))) {
      // A quantity of 0 prints a unit price of 0 rather than failing.
      const Decimal unitPrice = q.isZero() ? Decimal(0) : lineAmount / q;
      l.twoRows = true;
      l.detail = lineDetail(q, lines.getText(i, 4), unitPrice);
    }
    t.lines.push_back(l);
  }
  for (int i = 1; i <= planCount; ++i) {
    if (cancel.cancelled() && i > 1) break;
    const int plan = static_cast<int>(plans.getInt(i, 1));
    // Column 4 gives the amount for what is paid today and column 6 for the other plans.
    t.plans.push_back({formatPicture(Decimal(plan), "999"), formatPicture(plans.getDecimal(i, 3), "99"),
                       amount(plans.getDecimal(i, plan == kPaidToday ? 4 : 6))});
  }
  Date qrDate = t.saleDate;
  if (cfe.present) {
    cfeLines(cfe, t, cancel);
    // The rounding of the rows is dropped and summed again from the non-billable items, the ones
    // `cfeLines` leaves out of the listing.
    s.rounding = Decimal(0);
    bool billedApart = false;
    for (const CfeItem& it : cfe.items)
      if (it.nonBillable()) {
        s.rounding += it.signedAmount();
        billedApart = true;
      }
    // Without an amount to pay in the CFE the sum of the rows stays, but VAT missing from it
    // counts as 0. Discounts, surcharges and cash are still those of the rows.
    s.payable = signedCfeAmount(docuXml, "MntPagar").value_or(s.payable);
    s.basicVat = signedCfeAmount(docuXml, "MntIVATasaBasica").value_or(Decimal(0));
    s.minimumVat = signedCfeAmount(docuXml, "MntIVATasaMin").value_or(Decimal(0));
    if (cfe.type > 0) t.cae.cfeType = cfe.type;
    // The CAE is replaced as a whole, number, range and expiry together, so that the footer does
    // not mix two of them.
    if (cfe.caeNumber > Decimal(0)) {
      t.cae.caeNro = cfe.caeNumber;
      t.cae.first = cfe.caeFirst;
      t.cae.last = cfe.caeLast;
      t.cae.expiry = cfe.caeExpiry;
    }
    t.digest = cfe.digest;
    qrDate = cfe.signedOn;
    footerTexts(t);
    // The format prints one total only where the CFE's total is its amount
    // to pay; otherwise both, the rounding between them, as the A4 copy.
    s.cfeTotal = separateCfeTotal(docuXml, s.payable, billedApart);
  }
  // Follows from the amounts settled above. With 122 to pay, 22 of VAT and no discounts or
  // surcharges, the net is 100, the law's share 2 and the subtotal 98.
  s.net = s.payable - s.basicVat - s.minimumVat;
  s.law = s.net * Decimal("0.02");
  s.subtotal = s.net - s.law + s.discounts - s.surcharges;
  // The surcharge is held without VAT, so it is added here: 10 at a basic rate of 22 gives 12.20.
  // `credit` uses this result and has to come after it.
  s.financing = s.surcharges * (Decimal(1) + basic / kHundred);
  s.credit = s.cash + s.financing + s.capital;
  s.qrAmount = cfe.present ? CfeQrAmount(t.cae.cfeType, docuXml, s.payable) : s.payable - s.down.abs();

  t.verify = CfeVerifyText(t.cae.cfeType);
  t.cancelled = cancel.cancelled();
  // Of the fiscal footer, only what the sale has: a CAE its range lookup
  // found (or its CFE names), and a QR and security code where a digest
  // stands for a CFE of a type; never zeros in their place.
  if (!(t.cae.caeNro > Decimal(0))) {
    t.caeNro.clear();
    t.range.clear();
  }
  // Comes after the CAE number may have been cleared, since an expiry is not printed without its
  // CAE.
  if (t.caeNro.empty() || t.cae.expiry.empty()) t.expiry.clear();
  if (trimBlanks(t.digest).empty() || t.cae.cfeType <= 0) {
    t.securityCode.clear();
    // Returning here leaves the QR text, image and modules unset.
    return;
  }
  CfeQrFields q{t.issuerRut, t.cae.cfeType, t.cae.series, kvennro, s.qrAmount.round(2), qrDate, t.digest};
  t.qrText = CfeQrText(q, !trimBlanks(t.resolution).empty());
  std::error_code ec;
  const std::string tmp = std::filesystem::temp_directory_path(ec).string() + "/";
  t.qrImage = writeQrImage(t.qrText, qrImageFile(tmp, kventip, kvennro));
  t.qrModules = cfe::model::xQRModules(t.qrText);
}

}  // namespace nax::printing

namespace nax::printing {

void readTicketPreview(const std::string& kventip, int kvennro, TicketPreview& pv, PrintCancel& cancel) {
  pv = TicketPreview{};
  TerminalTicket& t = pv.ticket;
  readTicketHeader(kventip, kvennro, t, cancel);
  // Without its sale there is nothing to print: the caller refuses it.
  if (!t.saleFound) return;
  // `unitShown` is the unit price with VAT and all the line's percentages applied; `net` is the
  // line's amount before VAT and `total` the same with it.
  struct Row {
    std::string description, unit;
    Decimal quantity, unitShown, net, vat, total;
  };
  std::vector<Row> rows;
  std::vector<int> plans;
  std::vector<Decimal> planAmounts;
  std::vector<std::string> planInstalments;
  auto& st = db::Default().stmt("PkImpr:1",
      "SELECT P.Des_prod, L.kvencantid, M.Des_medida, L.kvenprecio, L.kvenbonili, L.kvendtolin, L.kvenreclin, "
      "L.kPor_iva, L.kvenplazo FROM KVENTA1 L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM F ON F.Cod_famili = P.Cod_famili AND F.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = F.Cod_medida "
      "WHERE L.kventip = ? AND L.kvennro = ? AND COALESCE(L.kvenflag, ' ') NOT IN ('A', 'C') ORDER BY L.kvennrolin");
  auto& profile = db::Default().stmt("PkImpr:2", "SELECT PlazDesc, MPagCuot FROM PERFIL WHERE PlazCod = ?");
  for (int rc = st.exec(kventip, kvennro); rc == db::kOk; rc = st.next()) {
    const Decimal q = st.d(1), p = st.d(3), b = st.d(4) / kHundred, d = st.d(5) / kHundred, s = st.d(6) / kHundred,
                  v = st.d(7) / kHundred;
    const Decimal one(1);
    // With a price of 100, a quantity of 2, a bonus of 10% and VAT of 22%, the unit shown is
    // 109.80, the net 180 and the total 219.60.
    Row r{st.s(0), st.s(2), q, p * (one - b) * (one + v) * (one - d) * (one + s),
          p * (one - b) * (one - d) * (one + s) * q, st.d(7), Decimal()};
    r.total = r.net * (one + v);
    // Each percentage applies to what the one before it left, so subtotal less bonuses and
    // discounts plus surcharges gives the total: in the same case 244 - 24.40 = 219.60.
    const Decimal gross = p * q * (one + v), bonus = gross * b, discount = (gross - bonus) * d;
    pv.subtotal += gross;
    pv.bonuses += bonus;
    pv.discounts += discount;
    pv.surcharges += (gross - bonus - discount) * s;
    rows.push_back(r);
    const int plan = st.num(8);
    size_t i = 0;
    while (i < plans.size() && plans[i] != plan) ++i;
    // A plan met for the first time gets an entry in all four lists, found or not in the profile
    // table, so that one index serves them all.
    if (i == plans.size()) {
      plans.push_back(plan);
      planAmounts.push_back(Decimal());
      std::string name, instalments;
      if (profile.exec(plan) == db::kOk) {
        name = profile.s(0);
        instalments = formatPicture(Decimal(profile.num(1)), "99");
      }
      pv.planNames.push_back(name);
      planInstalments.push_back(instalments);
    }
    planAmounts[i] += r.total;
    // Checked after the row is stored, so a cancelled preview has at least one row, and its sums
    // cover the rows read so far.
    if (cancel.check()) break;
  }
  // The stable sort keeps rows with the same description in their line order. The plans were
  // gathered before it and stay in the order the sale names them.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.description < b.description; });
  for (const Row& r : rows) {
    pv.total += r.total;
    // A line counts for VAT only when its rate equals one of the two current ones; any other rate
    // adds to the total alone.
    if (r.vat == t.basicRate) pv.basicVat += r.net * t.basicRate / kHundred;
    else if (r.vat == t.minimumRate) pv.minimumVat += r.net * t.minimumRate / kHundred;
    if (cancel.cancelled() && !t.lines.empty()) continue;
    TicketLine l;
    l.description = r.description.substr(0, 30);
    l.amount = amount(r.total);
    if (!(r.quantity == Decimal(1))) {
      l.twoRows = true;
      l.detail = formatField(r.quantity, 8, 2) + " " + r.unit.substr(0, 4) + "  x " + formatField(r.unitShown, 10, 2);
    }
    t.lines.push_back(l);
  }
  for (size_t i = 0; i < plans.size(); ++i) {
    if (cancel.cancelled() && i > 0) break;
    t.plans.push_back({formatPicture(Decimal(plans[i]), "999"), planInstalments[i], amount(planAmounts[i])});
  }
  // A cancellation can leave fewer plans than names; cutting the names keeps the two lists paired
  // by position.
  pv.planNames.resize(t.plans.size());
  CfeQrFields q{t.issuerRut, t.cae.cfeType, t.cae.series, kvennro, pv.total.round(2), t.saleDate, t.digest};
  t.qrText = CfeQrText(q, !trimBlanks(t.resolution).empty());
  t.qrImage = writeQrImage(t.qrText, qrImageFile("", kventip, kvennro));
  t.qrModules = cfe::model::xQRModules(t.qrText);
  t.verify = CfeVerifyText(t.cae.cfeType);
  t.cancelled = cancel.cancelled();
}

}  // namespace nax::printing
