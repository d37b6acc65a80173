// The detail of a CFE: one item per document line in the kind's family
// (sales, transfer or withholding items), or one synthetic item for a
// document priced on its header alone. Unit prices keep 4 decimals so that
// price times quantity gives the item amount to the cent.
#include "cfe/emission/cfe_stages.h"
#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::cfe::emission {
namespace {

const Decimal kHundred(100);
// Codes must be strictly above this floor to be written; 1000000 itself is left out.
const Decimal kCodeFloor(1000000);
// Also serves as a marker: transferItems compares a description with it to decide whether to pad
// the name.
constexpr const char* kNoDescription = "HIJO NATURAL";

// One DOCULI row with its product and unit. q, p and r are the quantity, the unit price and the
// rate in percent; descLi and boniLi are percentages too.
struct Line {
  int nroLin = 0;
  Decimal codProd, q, p, r;
  int indFac = 0;
  Decimal descLi, boniLi;
  std::string desProd, codAlt, detAbr, medida;
};

// Without quotes, ampersands, apostrophes and the ordinal indicators ª º.
std::string cleanDescription(const std::string& s) {
  std::string out;
  // The text is walked as UTF-8 bytes. Both ordinals are pairs led by 0xC2, so the two bytes go
  // together, since dropping one would leave a broken character: "1º" becomes "1".
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"' || c == '&' || c == '\'') continue;
    if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < s.size() &&
        (static_cast<unsigned char>(s[i + 1]) == 0xAA || static_cast<unsigned char>(s[i + 1]) == 0xBA)) {
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// Small letters, the accented capitals of Latin-1 too (À..Þ but ×).
std::string lowered(const std::string& s) {
  std::string out = toLower(s);
  // In UTF-8 these capitals are 0xC3 plus a second byte, and the small letter lies 0x20 higher: É,
  // C3 89, becomes é, C3 A9. The range stops at 0x9E because 0x9F is ß, already small.
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i + 1]);
    if (static_cast<unsigned char>(out[i]) == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97)
      out[i + 1] = static_cast<char>(b + 0x20);
  }
  return out;
}

std::string withoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::vector<Line> readLines(const CfeSourceData& src) {
  std::vector<Line> lines;
  // The left joins keep a line whose product, subfamily or unit is missing. Columns are read below
  // by position, so a new one belongs at the end of the list.
  auto& st = db::Default().stmt("PCargaCFE:12",
      "SELECT L.DocuNroLin, L.Cod_prod, L.DocuCantid, L.Precio, L.Por_iva, L.DLinIndFac, L.DocuDescLi, "
      "L.DocuBoniLi, P.Des_prod, P.ProdCodAlt, P.ProdDetAbr, M.Des_medida FROM DOCULI L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = S.Cod_medida "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? AND L.DocuNroLin >= 1 AND L.Cod_prod > 0 ORDER BY L.DocuNroLin");
  for (int rc = st.exec(src.docuTip, src.docuNro); rc == db::kOk; rc = st.next()) {
    Line l;
    l.nroLin = st.num(0);
    l.codProd = st.d(1);
    l.q = st.d(2);
    l.p = st.d(3);
    l.r = st.d(4);
    l.indFac = st.num(5);
    l.descLi = st.d(6);
    l.boniLi = st.d(7);
    l.desProd = st.s(8);
    l.codAlt = st.s(9);
    l.detAbr = st.s(10);
    l.medida = st.s(11);
    lines.push_back(std::move(l));
  }
  return lines;
}

// The line discount and bonus applied one after the other.
Decimal netUnitPrice(const Line& l) {
  // Discounts of 10 and 5 give 1 - 0.15 + 0.005 = 0.855, so a price of 200 becomes 171. The result
  // is not rounded here.
  return l.p * sequentialFactor(l.descLi, l.boniLi);
}

// The clean description and the unit of a line.
void nameAndUnit(const Line& l, std::string& description, std::string& unit) {
  description = cleanDescription(l.desProd);
  // A product without a usable name takes the stock description and UNID, whatever unit the line
  // has.
  if (trimBlanks(description).empty()) {
    description = kNoDescription;
    unit = "UNID";
    return;
  }
  // The cut comes before the blanks are removed, so "M 2 X" gives "M 2 " and then "M2", not "M2X".
  unit = withoutBlanks(common::cutChars(l.medida, 4));
  if (unit.empty()) unit = "UNID";
}

void addCodes(model::xsdt& item, const Line& l) {
  auto& codes = item.list("coditems");
  auto add = [&](const char* kind, const std::string& code) {
    auto c = codes.newItem();
    c->set("tpocod", kind);
    c->set("cod", code);
    codes.add(c);
  };
  if (l.codProd > kCodeFloor) add("Interno", l.codProd.round(0).str());
  // Only the leading digits are compared, but the whole code is written: "1234567-A" passes as
  // 1234567 and goes out complete, while a code that starts with a letter counts as 0 and is left
  // out.
  if (Decimal(leadingDigits(l.codAlt)) > kCodeFloor) add("Alternativ", withoutBlanks(l.codAlt));
}

void salesItems(model::xsdt& member, const CfeSourceData& src, const CfeAmounts& a, int boletaIndicator,
                CfeItemResults& out) {
  auto& items = member.obj("detalle").list("items");
  // Only a credit note that names an FC document captures an invoice. The result is set inside the
  // loop, so a note that yields no items reports no capture.
  bool capture = src.family == "NC" && src.docuAfcTip.rfind("FC", 0) == 0 && src.docuAfcNro > 0;
  int t = src.cfeType;
  int running = 0;
  for (const Line& l : readLines(src)) {
    // Skipped lines take no number: if the second of three lines has no price, the items are still
    // numbered 1 and 2.
    if (l.p.isZero() || l.q.isZero()) continue;
    auto item = items.newItem();
    item->set("nrolindet", ++running);
    if (capture) {
      out.invoiceCaptured = true;
      out.capturedTip = src.docuAfcTip;
      out.capturedNro = src.docuAfcNro;
      out.capturedCotiza = src.docuCotiza;
    }
    // The order is the rule: the line's own 6 or 7 wins, then the export types, then 13 and the
    // Boleta's indicator, and the VAT rate comes last. The used-rate flags are set only in the
    // rate branches, so an export line at rate zero does not mark exemptUsed. If nothing matches,
    // indfact stays unset.
    int ind = 0;
    if (l.indFac == 6)
      ind = 6;
    else if (l.indFac == 7)
      ind = 7;
    else if (t == 121 || t == 122 || t == 123 || t == 221)
      ind = 10;
    else if (l.indFac == 13 || boletaIndicator == 13)
      ind = 13;
    else if (boletaIndicator == 14)
      ind = 14;
    else if (boletaIndicator == 15)
      ind = 15;
    else if (l.r.isZero())
      ind = 1, out.exemptUsed = true;
    else if (l.r == src.basicRate)
      ind = 3, out.basicUsed = true;
    else if (l.r == src.minimumRate)
      ind = 2, out.minimumUsed = true;
    else if (l.r == kNonBillableRate)
      ind = 6;
    else if (l.r == kNonBillableLessRate)
      ind = 7;
    if (ind) item->set("indfact", ind);

    std::string description, unit;
    nameAndUnit(l, description, unit);
    // Discount lines are recognised by the stored name and keep its capitals; other names are
    // cleaned and lowered.
    if (l.desProd.rfind("Dto.", 0) == 0)
      item->set("nomitem", trimBlanks(l.desProd));
    else if (src.homologation && t == 122 && src.docuNro == 2)
      item->set("nomitem", "Dto.pago adelantado");
    else
      item->set("nomitem", lowered(trimBlanks(description)));
    item->set("cantidad", l.q.round(3));
    item->set("unimed", unit);

    Decimal u = netUnitPrice(l);
    // On a gross document a rate of 99 or more is not added to the price as VAT, and the header
    // discount is not applied to the line.
    if (src.grossAmounts && l.r >= Decimal(99)) {
      item->set("preciounitario", u.round(4));
      item->set("montoitem", (u * l.q).round(2));
    } else {
      // VAT is added before rounding, and the rounded price is the one multiplied, so the amount
      // follows from the price written. With u 100, rate 22, quantity 3 and factor 0.9, v is 122,
      // g is 366 and d is 36.60.
      Decimal v = (src.grossAmounts ? u * (Decimal(1) + l.r / kHundred) : u).round(4).abs();
      Decimal g = v * l.q;
      Decimal d = g * (Decimal(1) - a.discountFactor);
      item->set("preciounitario", v);
      item->set("descuentomonto", d.round(2));
      // Subtracting the two rounded figures keeps montoitem plus descuentomonto equal to the
      // rounded gross; the example gives 329.40.
      item->set("montoitem", g.round(2) - d.round(2));
    }
    addCodes(*item, l);
    items.add(item);
  }
}

// Unlike salesItems, keeps lines without price or quantity and numbers items by the document's own
// line number, so gaps can appear.
void transferItems(model::xsdt& member, const CfeSourceData& src) {
  auto& items = member.obj("detalle").list("items");
  // The same two types for which fillCfeHead writes a Remito's export terms.
  bool priced = src.cfeType == 124 || src.cfeType == 224;
  for (const Line& l : readLines(src)) {
    auto item = items.newItem();
    item->set("nrolindet", l.nroLin);
    if (src.kindPrefix == "NDRE") item->set("indfact", 8);
    std::string description, unit;
    nameAndUnit(l, description, unit);
    // The transfer's item name keeps the width of the product's column.
    item->set("nomitem", description == kNoDescription ? lowered(description)
                                                       : lowered(common::fixedWidth(description, 40)));
    item->set("cantidad", l.q.round(3));
    item->set("unimed", unit);
    if (priced) {
      Decimal u = netUnitPrice(l);
      item->set("preciounitario", u);
      item->set("montoitem", (u * l.q).round(2));
    }
    items.add(item);
  }
}

// Each line becomes an item with a single withholding entry, its code taken from the product's
// ProdDetAbr and its rate from the line.
void withholdingItems(model::xsdt& member, const CfeSourceData& src) {
  auto& items = member.obj("detalle").list("items");
  for (const Line& l : readLines(src)) {
    auto item = items.newItem();
    item->set("nrolindet", l.nroLin);
    if (src.kindPrefix == "ERDE") item->set("indfact", 9);
    auto& rp = item->list("retencperceps");
    auto e = rp.newItem();
    e->set("codret", withoutBlanks(l.detAbr));
    e->set("tasa", l.r);
    e->set("mntsujetoaret", (l.q * l.p).round(2));
    // Computed from the unrounded base, not from mntsujetoaret: quantity 1, price 1000 and rate 7
    // give 70.00.
    e->set("valretperc", (l.q * l.p * l.r / kHundred).round(2));
    rp.add(e);
    items.add(item);
  }
}

// Stands in for the lines of a Ticket or Factura priced on its header, and sets the same used-rate
// flags as salesItems.
void syntheticItem(model::xsdt& member, const CfeSourceData& src, CfeItemResults& out) {
  auto& items = member.obj("detalle").list("items");
  auto item = items.newItem();
  int t = src.cfeType;
  item->set("nrolindet", 1);
  if (t == 122 || t == 123)
    item->set("indfact", 10);
  else if (src.docuPorIva.isZero())
    item->set("indfact", 1), out.exemptUsed = true;
  else if (src.docuPorIva == src.basicRate)
    item->set("indfact", 3), out.basicUsed = true;
  else if (src.docuPorIva == src.minimumRate)
    item->set("indfact", 2), out.minimumUsed = true;
  item->set("nomitem", t == 123 ? "Recargo" : "Rec.TB");
  item->set("cantidad", 1);
  item->set("unimed", "N/A");
  // The quantity is 1, so price and amount are one figure. A header of 1000 at 22 percent gives
  // 1220.00 on a gross document and stays 1000 on a net one.
  Decimal price = src.grossAmounts ? (src.docuMerca * (Decimal(1) + src.docuPorIva / kHundred)).round(2) : src.docuMerca;
  item->set("preciounitario", price);
  item->set("montoitem", price);
  items.add(item);
}

}  // namespace

CfeItemResults buildCfeItems(model::xsdt& member, const CfeSourceData& src, const CfeAmounts& amounts,
                             int boletaIndicator) {
  CfeItemResults out;
  if (amounts.headerOnly) {
    // A header-only document of another kind gets no item at all.
    if (src.kind == CfeKind::Ticket || src.kind == CfeKind::Factura) syntheticItem(member, src, out);
    return out;
  }
  // Only salesItems fills the results; transfers and withholdings return them at their defaults.
  switch (src.kind) {
    case CfeKind::Ticket:
    case CfeKind::Factura:
    case CfeKind::Boleta: salesItems(member, src, amounts, boletaIndicator, out); break;
    case CfeKind::Remito: transferItems(member, src); break;
    case CfeKind::Resguardo: withholdingItems(member, src); break;
    case CfeKind::None: break;
  }
  return out;
}

}  // namespace nax::cfe::emission
