// The amounts of a CFE: one pass over the lines sorting each amount into
// its tax class, the header discount, the rounding to cents and the Totales
// of the kind's member. Amounts keep their full precision until the one
// rounding step.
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

void writeCfeTotales(model::xsdt& member, const CfeSourceData& src, const CfeAmounts& a) {
  model::xsdt& tot = member.obj("encabezado").obj("totales");
  std::string m = cfeMember(src);
  auto currency = [&] {
    tot.set("tpomoneda", src.currencyDgi);
    if (src.currency > 1) tot.set("tpocambio", src.exchangeRate.round(3));
  };
  tot.set("cantlindet", a.lineCount);
  if (m == "etck" || m == "efact") {
    currency();
    tot.set("mntnogrv", a.exempt);
    tot.set("mntnetoivatasabasica", a.basic);
    tot.set("mntnetoivatasamin", a.minimum);
    if (a.basic > Decimal(0)) tot.set("ivatasabasica", src.basicRate);
    if (a.minimum > Decimal(0)) tot.set("ivatasamin", src.minimumRate);
    tot.set("mntivatasabasica", a.basicVat);
    tot.set("mntivatasamin", a.minimumVat);
    Decimal total = a.basic + a.minimum + a.exempt + a.basicVat + a.minimumVat;
    tot.set("mnttotal", total);
    tot.set("montonf", a.nonBillable);
    tot.set("mntpagar", total + a.nonBillable);
  } else if (m == "efact_exp") {
    currency();
    tot.set("mntexpoyasim", a.exportAmount);
    Decimal total = a.basic + a.minimum + a.exempt + a.exportAmount;
    tot.set("mnttotal", total);
    tot.set("montonf", a.nonBillable);
    tot.set("mntpagar", total + a.nonBillable);
  } else if (m == "eboleta") {
    currency();
    Decimal total = a.basic + a.minimum + a.exempt;
    tot.set("mnttotal", total);
    tot.set("montonf", a.nonBillable);
    tot.set("mntpagar", total + a.nonBillable);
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
