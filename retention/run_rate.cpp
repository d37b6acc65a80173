#include "retention/run_rate.h"

#include <vector>

#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/core/esc_check.h"
#include "retention/retention_links.h"

namespace nax::retention {
namespace {

}  // namespace

Decimal vrkRunRate() {
  auto parsed = Decimal::parse(settings().get("retention.vrk_rate", "43"));
  return parsed && *parsed > Decimal(0) ? *parsed : Decimal(43);
}

bool rateWithinRange(const Decimal& answer, const Decimal& dayRate) {
  if (dayRate <= Decimal(0)) return false;
  // |answer / day - 1| < 0.2, kept exact: |answer - day| < day / 5.
  return (answer - dayRate).abs() * Decimal(5) < dayRate;
}

void PReteCoti(const Date& retentionDate, const std::string& operation, Decimal& rate) {
  RateOutcome outcome;
  PReteCoti(retentionDate, operation, rate, outcome);
}

void PReteCoti(const Date& retentionDate, const std::string& operation, Decimal& rate, RateOutcome& outcome) {
  rate = Decimal(0);
  outcome = RateOutcome::Stored;
  // The site's own rate answers without the stored runs: they are read
  // only where they count.
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);
  if (vrk == 1 && pilu == 0) {
    rate = vrkRunRate();
    outcome = RateOutcome::SiteRate;
    db::Default().commit();
    return;
  }

  auto& runs = db::Default().stmt("PReteCoti:1",
                                  "SELECT HabiCod, ReteCoti FROM RETENC WHERE ReteFEmi = ? ORDER BY HabiCod");
  {
    EscCheck esc;
    for (int rc = runs.exec(retentionDate); rc == db::kOk; rc = runs.next()) {
      if (runs.d(1) > Decimal(0)) {
        rate = runs.d(1);
        break;
      }
      if (esc.afterRow()) break;
    }
    runs.close();
  }

  bool asked = false;
  if (rate.isZero()) {
    if (retentionDate.addDays(1).month() == retentionDate.month()) {
      messages().exclaim("La fecha debe ser fin de mes");
      outcome = RateOutcome::NotMonthEnd;
    } else {
      Decimal dayRate;
      common::PXchange(Decimal(1), common::kDollar, common::kNationalCurrency, Clock::today(), "=", dayRate);
      std::string description = " de cotización futura";
      Decimal answer(0);
      bool confirmed = false;
      if (const auto& ask = retentionLinks().askAmount) confirmed = ask(description, answer);
      if (!confirmed) answer = Decimal(0);
      if (answer.isZero()) {
        messages().exclaim("Debe ingresarse cotización futura");
        outcome = confirmed ? RateOutcome::NotGiven : RateOutcome::PromptClosed;
      } else if (!rateWithinRange(answer, dayRate)) {
        messages().exclaim("Variación con respecto a cotización actual es inválida");
        outcome = RateOutcome::Refused;
      } else {
        rate = answer;
        asked = true;
        outcome = RateOutcome::Accepted;
      }
    }
  }

  if (rate > Decimal(0) && asked && operation == " ") {
    // Every run of the date takes the new rate, each under its own lock;
    // the event of a run is written with its rate and commits both.
    std::vector<int> habilitations;
    for (int rc = runs.exec(retentionDate); rc == db::kOk; rc = runs.next())
      habilitations.push_back(runs.num(0));
    runs.close();
    auto& lock = db::Default().stmt("PReteCoti:2",
                                    "SELECT ReteCoti FROM RETENC WHERE ReteFEmi = ? AND HabiCod = ? FOR UPDATE");
    auto& write = db::Default().stmt("PReteCoti:3", "UPDATE RETENC SET ReteCoti = ? WHERE ReteFEmi = ? AND HabiCod = ?");
    EscCheck esc;
    for (int habilitation : habilitations) {
      // The event tells of a rate stored: a run whose rate could not be
      // written gets none.
      if (lock.exec(retentionDate, habilitation) == db::kOk && write.exec(rate, retentionDate, habilitation) == db::kOk)
        PAudiRet(retentionDate, habilitation,
                 "Se establece Tipo de Cambio en " + common::rightAligned(rate.str(2), 12));
      lock.close();
      if (esc.afterRow()) break;
    }
  }
  db::Default().commit();
}

void PAudiRet(const Date& runDate, int habilitation, const std::string& text) {
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  DateTime stamp = Clock::now();
  stamp.millisecond = 0;
  auto& st = db::Default().stmt(
      "PAudiRet:1", "INSERT INTO RETAUD (ReteFEmi, HabiCod, RetATStamp, RetAUsua, RetAEvento) VALUES (?, ?, ?, ?, ?)");
  // A second event of the same run within the same second is not kept: the
  // duplicate key comes back silently.
  st.exec(runDate, habilitation, stamp, user, common::cutChars(text, 80));
  db::Default().commit();
}

}  // namespace nax::retention
