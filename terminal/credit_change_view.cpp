/*
 * Fills the view in two stages and answers questions from it without further reads. Opening it
 * settles the user's right, key level, basis codes, percentages and owed amounts, then calls the
 * re-read for the figures that may change while the screen is up. The preview and the confirmation
 * check combine fields of both stages, so they need a view that has been opened, not just re-read.
 */
#include "terminal/credit_change_view.h"

#include "common/rights.h"
#include "common/station_context.h"
#include "platform/db/connection.h"
#include "terminal/member_status.h"
#include "terminal/owed_amount.h"

namespace nax::terminal {

// The view is reset first, so an account without a row shows zeros and blanks instead of the
// figures of the account shown before.
void openCreditChangeView(int account, CreditChangeView& v) {
  v = CreditChangeView{};
  v.account = account;
  std::string userName;
  common::PGetUsua(v.user, userName);
  // The row alone grants: an option not defined in OPCION is not free
  // here, and a failed read grants nothing.
  if (v.user > 0) {
    auto& r = db::Default().stmt("WVRKCredCl:1",
                                 "SELECT MenuOpt FROM RIGHTS WHERE MenuCod = ? AND UsuaCod = ? AND MenuOpt = ?");
    v.mayChange = r.exec(kCreditChangeMenu, v.user, kCreditChangeOption) == db::kOk;
    r.close();
  }

  auto& q = db::Default().stmt("WVRKCredCl:2",
                               "SELECT D.DeudAdeuda, D.DeudCredMN, D.DeudTRetxG, D.DeudCredxG, A.GradTope, "
                               "H.HabiTopeRe, C.CierTopePc, D.DeudSusp FROM DEUDOR D "
                               "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                               "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod "
                               "LEFT JOIN AGRADO A ON A.AreaCod = H.AreaCod AND A.GradCod = D.GradCod "
                               "WHERE D.Nro_deudor = ?");
  std::string status;
  if (q.exec(account) == db::kOk) {
    v.owedStored = q.d(0);
    v.availableGlobal = q.d(1) - q.d(0);
    v.ceilingBasis = q.s(2);
    v.creditBasis = q.s(3);
    v.gradeCeiling = q.d(4);
    v.habilitationPct = q.d(5);
    v.closingPct = q.num(6);
    status = q.s(7);
    // Asked only for an account that has a row; otherwise the recomputed amount and the status
    // text keep their initial values.
    PAdeuGlobal(account, v.owedRecomputed);
    PDescStatus(status, v.statusText);
  }
  q.close();
  common::PGetKey(v.keyLevel);
  rereadCreditChangeView(account, v);
}

// Clears its own fields before reading, so a row that has gone leaves no old figures behind. The
// right, basis codes, percentages and owed amounts from the opening are not touched.
void rereadCreditChangeView(int account, CreditChangeView& v) {
  v.found = false;
  v.name.clear();
  v.accountKey = v.habilitation = v.area = v.grade = 0;
  v.habilitationName.clear();
  v.gradeName.clear();
  v.bounds = GradeBounds{};
  v.availableMonth = v.monthlyCredit = v.globalCredit = Decimal(0);
  // The left joins keep the account found even when its habilitation or grade has no row.
  auto& q = db::Default().stmt("WVRKCredCl:3",
                               "SELECT D.Nro_deudor, D.DeudKey, G.GradCredMa, G.GradCredMi, G.GradCredFa, H.AreaCod, "
                               "H.HabiDes, D.HabiCod, G.GradDes, D.GradCod, D.DeudWindow, D.DeudWindMN, D.DeudCredMN, "
                               "D.Nom_deudor FROM DEUDOR D "
                               "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                               "LEFT JOIN GRADOS G ON G.GradCod = D.GradCod WHERE D.Nro_deudor = ?");
  if (q.exec(account) == db::kOk) {
    v.found = true;
    v.accountKey = q.num(1);
    // GradeBounds takes factor, minimum, maximum, while the statement selects them the other way
    // round, hence the descending columns.
    v.bounds = {q.num(4), q.num(3), q.num(2)};
    v.area = q.num(5);
    v.habilitationName = q.s(6);
    v.habilitation = q.num(7);
    v.gradeName = q.s(8);
    v.grade = q.num(9);
    v.availableMonth = q.d(10);
    v.monthlyCredit = q.d(11);
    v.globalCredit = q.d(12);
    v.name = q.s(13);
  }
  q.close();
}

// The percentages date from the opening but the monthly credit from the latest re-read: 25 on 2000
// shows 500, and 750 once a re-read brings 3000.
Decimal ceilingPreview(const std::string& basis, const CreditChangeView& v, const Decimal& inField) {
  if (basis == "S") return v.gradeCeiling;
  if (basis == "H") return v.habilitationPct * v.monthlyCredit / Decimal(100);
  if (basis == "C") return Decimal(v.closingPct) * v.monthlyCredit / Decimal(100);
  return inField;
}

// Equal levels pass: key level 5 may confirm for an account key of 5, level 4 may not.
bool mayConfirmCreditChange(const CreditChangeView& v) { return v.mayChange && v.keyLevel >= v.accountKey; }

}  // namespace nax::terminal
