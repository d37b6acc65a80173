// The ticket's lists. A line's plan is read once by PkPlaInf and once more
// when its plan row is created; nothing here rounds.
#include "printing/ticket_arrays.h"

#include <optional>

#include "platform/db/connection.h"

namespace nax::printing {
namespace {

const Decimal kHundred(100);

// The defaults are what a plan row shows when its code has no profile: blank description, 0
// instalments, mark 0.
struct PlanRow {
  std::string description;
  int instalments = 0;
  int mark = 0;
};

// The plan row's profile: PERFIL with its means; nothing without a profile.
std::optional<PlanRow> planProfile(int plan) {
  auto& st = db::Default().stmt("PkArrays:2",
      "SELECT P.PlazDesc, P.MPagCuot, K.MPagClase FROM PERFIL P LEFT JOIN KMPAG K ON K.MPagCod = P.MPagCod "
      "WHERE P.PlazCod = ?");
  if (st.exec(plan) != db::kOk) return std::nullopt;
  PlanRow r{st.s(0), st.num(1), 0};
  // Both conditions are needed: a profile of class "R" with 3 instalments keeps mark 0.
  r.mark = (st.s(2) == "R" && r.instalments == 1) ? 1 : 0;
  return r;
}

}  // namespace

void PkPlaInf(int plan, std::string& description, std::string& paymentDocType, std::string& cancelFlag,
              Decimal& pctToday, Decimal& firstPct, Decimal& pctLater, int& instalments, std::string& paymentType,
              std::string& found) {
  // The values of a plan without profile come first, 100 % today and 0 % later; plan 0 or below
  // never reaches the query and keeps them.
  instalments = 0;
  pctToday = kHundred;
  firstPct = kHundred;
  pctLater = 0;
  found = "N";
  if (plan > 0) {
    auto& st = db::Default().stmt("PkPlaInf:1",
        "SELECT P.PlazDesc, K.MPagDocu, P.PlazDesFvs, P.MPagCuot, K.MPagTipo FROM PERFIL P "
        "LEFT JOIN KMPAG K ON K.MPagCod = P.MPagCod WHERE P.PlazCod = ?");
    if (st.exec(plan) == db::kOk) {
      found = "S";
      description = st.s(0);
      paymentDocType = st.s(1);
      cancelFlag = st.s(2);
      instalments = st.num(3);
      paymentType = st.s(4);
      // A profile that exists starts again from 0, so one without schedule rows ends at 0 and 0
      // instead of 100 and 0.
      pctToday = 0;
      std::optional<Decimal> first;
      auto& days = db::Default().stmt("PkPlaInf:2",
          "SELECT PlazDias, PlazPorcen FROM PLAZOS WHERE PlazCod = ? AND PlazDias >= 0 AND PlazDias <= 31 "
          "ORDER BY PlazDias");
      // Plan 7 with 10 % at day 0, 40 % at day 30 and 50 % at day 45 gives 10 today and 40 later:
      // the query drops day 45, so the two need not add up to 100. The order by days makes the
      // first row read the one behind firstPct.
      for (int rc = days.exec(plan); rc == db::kOk; rc = days.next()) {
        const Decimal pct = days.d(1);
        if (!first) first = pct;
        if (days.num(0) == 0) pctToday = pct;
        else pctLater += pct;
      }
      firstPct = first.value_or(Decimal(0));
    }
  }
  if (found != "S") {
    description = "Perfil no existente";
    cancelFlag = "N";
    paymentDocType = " ";
    paymentType = " ";
  }
}

void PkPlaPrc2(const Decimal& discount, const Decimal& surcharge, const std::string& /*cancelFlag*/,
               const Decimal& pctLater, const Decimal& pctToday, const Decimal& amount, const Decimal& vat,
               const Decimal& bonus, Decimal& financed, Decimal& later, Decimal& credit, Decimal& today,
               const Decimal& downPayment) {
  // 1000 less a 10 % bonus, plus 22 % VAT, less a 5 % discount is 1043.10. A down payment of 100
  // leaves 943.10, and a 20 % surcharge makes it 1131.72.
  const Decimal price = amount * (Decimal(1) - bonus / kHundred) * (Decimal(1) + vat / kHundred) *
                        (Decimal(1) - discount / kHundred);
  const Decimal financedBase = (downPayment > Decimal(0) && downPayment < price) ? price - downPayment : price;
  financed = financedBase * (Decimal(1) + surcharge / kHundred);
  later = financed * pctLater / kHundred;
  today = financed * pctToday / kHundred;
  // Credit is whatever is not paid today, so it can exceed later: with 10 % today and 40 % later
  // it is 90 % of the financed price.
  credit = financed - today;
}

void PkArrays(const std::string& kventip, int kvennro, array& lines, int& lineCount, array& plans, int& planCount) {
  auto& st = db::Default().stmt("PkArrays:1",
      "SELECT P.Des_prod, L.Cod_prod, L.kvencantid, M.Des_medida, L.kvenprecio, L.kvendtolin, L.kvenbonili, "
      "L.kvenreclin, L.kPor_iva, L.kvenplazo, L.klinPagoHo, L.klinCapita, L.klinFami, L.kvenflag, L.klinFpor_i "
      "FROM KVENTA1 L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM F ON F.Cod_famili = P.Cod_famili AND F.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = F.Cod_medida "
      "WHERE L.kventip = ? AND L.kvennro = ? AND COALESCE(L.kvenflag, ' ') NOT IN ('A', 'C') ORDER BY L.kvennrolin");
  Decimal paidToday;
  for (int rc = st.exec(kventip, kvennro); rc == db::kOk; rc = st.next()) {
    const Decimal q = st.d(2), p = st.d(4), d = st.d(5), b = st.d(6), r = st.d(7), v = st.d(8), h = st.d(10),
                  c = st.d(11), fpor = st.d(14);
    const int plan = st.num(9);
    const std::string flag = st.s(13);
    // For 4 at 250 with bonus 10, discount 5, VAT 22, 100 paid today, surcharge 20 and capital 5:
    // n is 855, t is 1043.10 - 100 = 943.10, s takes 15 % of t (141.465) and k takes 5 % (47.155).
    const Decimal n = p * (Decimal(1) - b / kHundred) * (Decimal(1) - d / kHundred) * q;
    const Decimal t = n * (Decimal(1) + v / kHundred) - h;
    const Decimal s = t * (r - c) / kHundred, k = t * c / kHundred;
    std::string desc, docType, cancelFlag, payType, found;
    Decimal pctToday, firstPct, pctLater;
    int instalments = 0;
    PkPlaInf(plan, desc, docType, cancelFlag, pctToday, firstPct, pctLater, instalments, payType, found);
    // The gross amount goes in because PkPlaPrc2 applies bonus and discount itself. A rounding
    // line can carry -5 as paid today, hence the absolute value.
    const Decimal g = p * q, down = h.abs();
    Decimal financed, later, credit, today;
    PkPlaPrc2(d, r.isZero() ? fpor : r, "", pctLater, pctToday, g, v, b, financed, later, credit, today, down);
    // Added before the flag test below, so a line that gets no plan row still counts in what is
    // paid today.
    paidToday += today + down;
    ++lineCount;
    // The argument order is the column order: gross in 5, financed price in 10, then n, s and k in
    // 16 to 18.
    xassign(lines, lineCount, st.s(0), st.d(1), q, st.s(3), g, d, b, r, v, financed, plan, h, c, st.num(12), flag,
            n, s, k);
    if (flag != "V") continue;
    const int row = xfind(plans, plan, 1, planCount);
    if (row > 0) {
      xaddto(plans, row, 4, financed);
      xaddto(plans, row, 6, later);
      continue;
    }
    ++planCount;
    // A plan without profile still gets its row, so its lines add up there.
    PlanRow profile = planProfile(plan).value_or(PlanRow{});
    xassign(plans, planCount, plan, profile.description, profile.instalments, financed, profile.mark, later);
  }
  // When a goods line already made a row for plan 999, that row stands as it is and no second one
  // is added.
  if (paidToday > Decimal(0) && xfind(plans, kPaidToday, 1, planCount) == 0) {
    ++planCount;
    PlanRow profile = planProfile(kPaidToday).value_or(PlanRow{});
    xassign(plans, planCount, kPaidToday, profile.description, profile.instalments, paidToday, profile.mark,
            Decimal(0));
  }
  if (lineCount > 0) xsort(lines, 1, lineCount, 0);
}

}  // namespace nax::printing
