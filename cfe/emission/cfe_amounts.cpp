// The amounts of a CFE: one pass over the lines sorting each amount into
// its tax class and the header discount (the line count, the withholdings
// and the export e-Remito's amount), and the Totales of the kind's member,
// which for the sales kinds follow the items as the authority's format sums
// them, so that the CFE states its own items' total to the cent.
#include "cfe/emission/cfe_stages.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::cfe::emission {
namespace {

const Decimal kHundred(100);

}  // namespace

CfeAmounts computeCfeAmounts(const CfeSourceData& src) {
  CfeAmounts a;
  bool resguardo = src.kind == CfeKind::Resguardo;
  bool returned = src.kindPrefix != "ERES";  // "ERDE": the withholding is given back
  auto& st = db::Default().stmt("PCargaCFE:11",
      "SELECT L.DocuCantid, L.Precio, L.DocuNetoLi, L.Por_iva, L.DLinIndFac, P.ProdDetAbr FROM DOCULI L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? AND L.DocuNroLin >= 1 AND L.Cod_prod > 0 AND L.DocuCantid <> 0 "
      "ORDER BY L.DocuNroLin");
  for (int rc = st.exec(src.docuTip, src.docuNro); rc == db::kOk; rc = st.next()) {
    Decimal q = st.d(0), p = st.d(1), n = st.d(2), r = st.d(3);
    int ind = st.num(4);
    if (p.isZero() && src.kind != CfeKind::Remito) continue;
    ++a.lineCount;
    Decimal withheld = q * p * r / kHundred;
    if (resguardo)
      a.withheld += returned ? -withheld : withheld;
    else if (ind == 6)
      a.nonBillable += n;
    else if (ind == 7)
      a.nonBillable -= n.abs();
    else if (src.exportFlag)
      a.exportAmount += n;
    else if (r == src.basicRate)
      a.basic += n;
    else if (r == src.minimumRate)
      a.minimum += n;
    else if (r.isZero() && ind <= 1)
      a.exempt += n;
    else if (r == kNonBillableRate)
      a.nonBillable += n;
    else if (r == kNonBillableLessRate)
      a.nonBillable -= n.abs();
    else
      a.withheld += withheld;
    if (resguardo) {
      std::string code = trimBlanks(st.s(5));
      Decimal amount = withheld.round(2);
      if (returned) amount = -amount;
      auto it = a.withholdings.begin();
      while (it != a.withholdings.end() && it->first != code) ++it;
      if (it == a.withholdings.end())
        a.withholdings.emplace_back(code, amount);
      else
        it->second += amount;
    }
  }

  if (a.lineCount == 0) {
    if (src.exportFlag)
      a.exportAmount = src.docuMerca;
    else if (src.docuPorIva == src.basicRate)
      a.basic = src.docuMerca;
    else if (src.docuPorIva == src.minimumRate)
      a.minimum = src.docuMerca;
    else if (src.docuPorIva.isZero())
      a.exempt = src.docuMerca;
    a.lineCount = 1;
    a.headerOnly = true;
  }

  a.discountFactor = sequentialFactor(src.docuDto1, src.docuDto2);
  a.basic = (a.basic * a.discountFactor).round(2);
  a.minimum = (a.minimum * a.discountFactor).round(2);
  a.exempt = (a.exempt * a.discountFactor).round(2);
  a.nonBillable = (a.nonBillable * a.discountFactor).round(2);
  a.withheld = a.withheld.round(2);
  a.exportAmount = a.exportAmount.round(2);
  a.basicVat = (a.basic * src.basicRate / kHundred).round(2);
  a.minimumVat = (a.minimum * src.minimumRate / kHundred).round(2);
  return a;
}

namespace {

// The items' amounts summed by class as the authority's format sums them:
// the exempt class (indicator 1, 16; 13, 14, 15 and 17 on the e-Boleta),
// the minimum and basic rates (2, 3), export (10) and non-billable (6 adds,
// 7 takes away). The items already carry the header discount as their
// DescuentoMonto, so no global line takes it again.
struct ItemSums {
  int items = 0;
  Decimal exempt, minimum, basic, exportAmount, nonBillable;
};

ItemSums sumItems(model::xsdt& member, const CfeSourceData& src) {
  ItemSums s;
  auto& list = member.obj("detalle").list("items");
  bool boleta = src.kind == CfeKind::Boleta;
  bool exportMember = cfeMember(src) == "efact_exp";
  for (int i = 1; i <= list.count; ++i) {
    auto item = list.Item(i).objectAs<model::xsdt>();
    if (!item) continue;
    ++s.items;
    const Value& ind = item->get("indfact");
    const Value& amount = item->get("montoitem");
    if (!amount.isNumber()) continue;
    int code = ind.isNumber() ? static_cast<int>(ind.number().round(0).toInteger()) : 0;
    const Decimal& m = amount.number();
    if (code == 6)
      s.nonBillable += m;
    else if (code == 7)
      s.nonBillable -= m;
    else if (exportMember)
      s.exportAmount += m;  // the export member has no other class to carry an item in
    else if (code == 10)
      s.exportAmount += m;
    else if (boleta ? (code == 13 || code == 14 || code == 15 || code == 17) : (code == 1 || code == 16))
      s.exempt += m;
    else if (code == 2)
      s.minimum += m;
    else if (code == 3)
      s.basic += m;
  }
  return s;
}

// The nets, VAT and totals of the format from the items' sums: a rate's net
// is its items' amount, divided by one plus the rate when the items carry
// VAT (MntBruto 1); its VAT is the net times the rate; the total is the
// nets and VAT; the amount to pay adds the non-billable amount.
struct FormatTotals {
  Decimal exempt, minimum, basic, minimumVat, basicVat, exportAmount, total, nonBillable, pay;
};

FormatTotals formatTotals(const ItemSums& s, const CfeSourceData& src) {
  FormatTotals t;
  auto net = [&](const Decimal& sum, const Decimal& rate) {
    return (src.grossAmounts ? sum / (Decimal(1) + rate / kHundred) : sum).round(2);
  };
  t.exempt = s.exempt.round(2);
  t.minimum = net(s.minimum, src.minimumRate);
  t.basic = net(s.basic, src.basicRate);
  t.minimumVat = (t.minimum * src.minimumRate / kHundred).round(2);
  t.basicVat = (t.basic * src.basicRate / kHundred).round(2);
  t.exportAmount = s.exportAmount.round(2);
  t.total = t.exempt + t.minimum + t.basic + t.minimumVat + t.basicVat + t.exportAmount;
  t.nonBillable = s.nonBillable.round(2);
  t.pay = t.total + t.nonBillable;
  return t;
}

// The most the document's own rounding, line by line and once more on its
// totals, can part from the format's formula: two cents a line and two
// more. A document further away does not state its lines' total (a
// document priced on its header); its CFE then states its items' alone.
Decimal roundingAllowance(int items) { return Decimal("0.02") * Decimal(items + 1); }

// The document's amount to pay and the format's parted by cents: the
// difference goes in as one non-billable item, "Redondeo" (indicator 6 when
// the document charges more, 7 when less), so that MntPagar is what the
// customer is charged while every net and VAT follows the items.
bool addRoundingItem(model::xsdt& member, const CfeSourceData& src, const ItemSums& sums, const FormatTotals& t) {
  if (src.kind != CfeKind::Ticket && src.kind != CfeKind::Factura) return false;
  if (src.docuTotal <= Decimal(0) || sums.items == 0) return false;
  Decimal difference = src.docuTotal.round(2) - t.pay;
  if (difference.isZero() || difference.abs() > roundingAllowance(sums.items)) return false;
  auto& items = member.obj("detalle").list("items");
  auto item = items.newItem();
  item->set("nrolindet", sums.items + 1);
  item->set("indfact", difference > Decimal(0) ? 6 : 7);
  item->set("nomitem", "Redondeo");
  item->set("cantidad", 1);
  item->set("unimed", "N/A");
  item->set("preciounitario", difference.abs());
  item->set("montoitem", difference.abs());
  items.add(item);
  return true;
}

}  // namespace

void writeCfeTotales(model::xsdt& member, const CfeSourceData& src, const CfeAmounts& a) {
  model::xsdt& tot = member.obj("encabezado").obj("totales");
  std::string m = cfeMember(src);
  auto currency = [&] {
    tot.set("tpomoneda", src.currencyDgi);
    if (src.currency > 1) tot.set("tpocambio", src.exchangeRate.round(3));
  };
  // The number of detail lines is the items' (A-C126): a line the amounts
  // do not count (an e-Remito's of quantity 0, an e-Resguardo's without a
  // price) is an item all the same.
  int itemCount = member.obj("detalle").list("items").count;
  tot.set("cantlindet", itemCount > 0 ? itemCount : a.lineCount);
  if (m == "etck" || m == "efact" || m == "efact_exp" || m == "eboleta") {
    currency();
    ItemSums sums = sumItems(member, src);
    FormatTotals t = formatTotals(sums, src);
    if (addRoundingItem(member, src, sums, t)) {
      sums = sumItems(member, src);
      t = formatTotals(sums, src);
      tot.set("cantlindet", sums.items);
    }
    if (m == "efact_exp") {
      tot.set("mntexpoyasim", t.exportAmount);
    } else if (m == "eboleta") {
      tot.set("mntnogrv", t.exempt);
    } else {
      tot.set("mntnogrv", t.exempt);
      tot.set("mntnetoivatasabasica", t.basic);
      tot.set("mntnetoivatasamin", t.minimum);
      if (t.basic > Decimal(0)) tot.set("ivatasabasica", src.basicRate);
      if (t.minimum > Decimal(0)) tot.set("ivatasamin", src.minimumRate);
      tot.set("mntivatasabasica", t.basicVat);
      tot.set("mntivatasamin", t.minimumVat);
    }
    tot.set("mnttotal", t.total);
    tot.set("montonf", t.nonBillable);
    tot.set("mntpagar", t.pay);
  } else if (m == "erem_exp") {
    currency();
    if (src.cfeType == 124 || src.cfeType == 224) {
      tot.set("mntexpoyasim", a.exportAmount);
      tot.set("mnttotal", a.exportAmount);
    }
  } else if (m == "eresg") {
    currency();
    // The total withheld is the sum of what the withholding entries carry,
    // each rounded to cents, so the two agree to the cent.
    Decimal withheld;
    auto& list = tot.list("retencperceps");
    for (const auto& [code, amount] : a.withholdings) {
      withheld += amount;
      auto e = list.newItem();
      e->set("codret", code);
      e->set("valretperc", amount);
      list.add(e);
    }
    tot.set("mnttotretenido", a.basicVat + a.minimumVat + withheld);
  }
}

}  // namespace nax::cfe::emission
