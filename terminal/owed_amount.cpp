#include "terminal/owed_amount.h"

#include <map>
#include <string>

#include "common/currency.h"
#include "platform/core/esc_check.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "terminal/credit_change.h"
#include "terminal/member_audit.h"

namespace nax::terminal {

void PAdeuGlobal(int account, Decimal& owed, bool& complete) {
  owed = Decimal(0);
  complete = true;
  auto& db = db::Default();
  // A document or a rate the engine refused to read (105, 500) is left out
  // of the sum: it is not the account's.
  const long long refused = db.refusals();
  auto& q = db.stmt("PAdeuGlobal:1",
                               "SELECT DocuTip, DocuPend, DocuMoneda, DocuAfcFch, DocuFchEmi FROM DOCUME "
                               "WHERE Nro_deudor = ? AND DocuStatus = 0 ORDER BY Nro_deudor, DocuStatus, DocuFchEmi");
  std::map<Date, Decimal> rates;
  for (int rc = q.exec(account); rc == db::kOk; rc = q.next()) {
    const std::string type = q.s(0);
    Decimal amount = q.d(1);
    if (amount.sign() > 0) {
      if (q.i(2) == common::kDollar) {
        const Date rateDate = !type.empty() && type[0] == 'N' && !q.date(3).empty() ? q.date(3) : q.date(4);
        // One rate read per date, however many documents share it.
        auto known = rates.find(rateDate);
        if (known == rates.end()) {
          Decimal rate;
          common::PXchange(Decimal(1), common::kDollar, common::kNationalCurrency, rateDate, "<=", rate);
          known = rates.emplace(rateDate, rate).first;
        }
        amount *= known->second;
      }
      const std::string family = type.substr(0, 2);
      if (family == "FC" || family == "DC" || family == "DE")
        owed += amount;
      else if (family == "CC" || family == "PA" || family == "SE" || family == "NC")
        owed -= amount;
    }
    if (messages().cancelRequested()) {
      complete = false;
      break;
    }
  }
  q.close();
  if (db.refusals() != refused) complete = false;
}

void PAdeuGlobal(int account, Decimal& owed) {
  bool complete = true;
  PAdeuGlobal(account, owed, complete);
}

namespace {
constexpr const char* kNotAdjusted = "Ajuste cancelado: el Adeudado no se modificó";
}  // namespace

void pfixglobal(int& account, Decimal& owed) {
  auto& db = db::Default();
  // The sum is first read with nothing held, where Esc may stop it: the
  // question is never up while the account's row is locked, so no sale of
  // the member waits on it.
  {
    Decimal ahead;
    bool complete = true;
    PAdeuGlobal(account, ahead, complete);
    if (!complete) {
      messages().exclaim(kNotAdjusted);
      return;
    }
  }
  // The balance update of a sale posts under the same lock, so the sum and
  // the stored amount agree when the lock ends: the sum is read again under
  // it, without the question.
  auto& lock = db.stmt("pfixglobal:1", "SELECT DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE");
  if (lock.exec(account) != db::kOk) {
    lock.close();
    db.commit();
    return;
  }
  const Decimal stored = lock.d(0);
  lock.close();

  Decimal fresh;
  bool complete = true;
  {
    EscUnasked unasked;
    PAdeuGlobal(account, fresh, complete);
  }
  if (!complete) {
    // A read refused under the lock: the sum is not the account's, and
    // nothing is stored. The refusal's box comes after the rollback.
    db.rollback();
    messages().exclaim(kNotAdjusted);
    return;
  }
  fresh = fresh.round(2);
  if (fresh != stored) {
    auto& upd = db.stmt("pfixglobal:2", "UPDATE DEUDOR SET DeudAdeuda = ? WHERE Nro_deudor = ?");
    // An amount that was not stored gets no audit line and is not shown
    // as the account's. The refusal's box comes after the rollback, which
    // ends the lock: nothing else of the adjustment was written.
    if (upd.exec(fresh, account) != db::kOk || upd.affected() != 1) {
      db.rollback();
      return;
    }
    PAudiDeu(account, "Ajuste de Adeudado " + auditAmount(stored) + " a " + auditAmount(fresh));
  }
  db.commit();
  owed = fresh;
}

}  // namespace nax::terminal
