// The rows of the steps a confirmation owes, their claims, and the run of
// them once the confirmation is stored.
#include "documents/steps_due.h"

#include "platform/core/esc_check.h"
#include "platform/db/connection.h"
#include "platform/db/multi_row.h"

namespace nax::documents {

namespace {

// The step's row deleted, in the transaction pending or a new one: true
// when it was there (exactly one row). `store` commits the claim at once.
// A claim refused, or not granted while another station holds the row,
// is no claim: nothing of it stays pending.
bool claimRow(const DueKey& key, const std::string& step, bool store) {
  auto& db = db::Default();
  auto& del = db.stmt("claimStep:1",
                      "DELETE FROM PASOPEN WHERE PasoSis = ? AND PasoTip = ? AND PasoNro = ? AND PasoCta = ? "
                      "AND PasoCod = ?");
  if (del.exec(key.system, key.type, key.number, key.account, step) != db::kOk || del.affected() != 1) {
    db.rollback();
    return false;
  }
  if (store && db.commit() != db::kOk) {
    db.rollback();
    return false;
  }
  return true;
}

// A step that failed for good, kept for a later confirmation to tell.
void keepFailed(const DueKey& key, const std::string& step) {
  auto& db = db::Default();
  auto& ins = db.stmt("keepFailed:1",
                      "INSERT INTO PASOFAL (PasoSis, PasoTip, PasoNro, PasoCta, PasoCod) VALUES (?, ?, ?, ?, ?)");
  const int rc = ins.exec(key.system, key.type, key.number, key.account, step);
  if ((rc != db::kOk && rc != db::kDuplicate) || db.commit() != db::kOk) db.rollback();
}

}  // namespace

int keepStepsDue(const DueKey& key, const std::vector<std::string>& steps, int user) {
  if (steps.empty()) return db::kOk;
  auto& db = db::Default();
  const std::size_t n = steps.size();
  // All of them in one statement (a confirmation's steps are a handful); a
  // run again that finds some due already writes the others one by one.
  auto& all = db.stmt("keepStepsDue:" + std::to_string(n),
                      "INSERT INTO PASOPEN (PasoSis, PasoTip, PasoNro, PasoCta, PasoCod, PasoOrd, PasoUsua) VALUES " +
                          db::repeated("(?, ?, ?, ?, ?, ?, ?)", n, ", "));
  std::vector<db::Value> values;
  values.reserve(n * 7);
  for (std::size_t i = 0; i < n; ++i)
    for (db::Value v :
         {db::toValue(key.system), db::toValue(key.type), db::toValue(key.number), db::toValue(key.account),
          db::toValue(steps[i]), db::toValue(static_cast<int>(i)), db::toValue(user)})
      values.push_back(std::move(v));
  if (const int rc = all.execValues(values); rc != db::kDuplicate) return rc;
  auto& one = db.stmt("keepStepsDue:1",
                      "INSERT INTO PASOPEN (PasoSis, PasoTip, PasoNro, PasoCta, PasoCod, PasoOrd, PasoUsua) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (std::size_t i = 0; i < n; ++i) {
    const int rc = one.exec(key.system, key.type, key.number, key.account, steps[i], static_cast<int>(i), user);
    if (rc != db::kOk && rc != db::kDuplicate) return rc;
  }
  return db::kOk;
}

std::vector<StepDue> stepsDue(const DueKey& key) {
  auto& q = db::Default().stmt("stepsDue:1",
                               "SELECT PasoCod, PasoUsua FROM PASOPEN WHERE PasoSis = ? AND PasoTip = ? "
                               "AND PasoNro = ? AND PasoCta = ? ORDER BY PasoOrd");
  std::vector<StepDue> due;
  for (int rc = q.exec(key.system, key.type, key.number, key.account); rc == db::kOk; rc = q.next())
    due.push_back({q.s(0), q.num(1)});
  q.close();
  return due;
}

std::vector<std::string> stepsFailed(const DueKey& key) {
  auto& q = db::Default().stmt("stepsFailed:1",
                               "SELECT PasoCod FROM PASOFAL WHERE PasoSis = ? AND PasoTip = ? AND PasoNro = ? "
                               "AND PasoCta = ?");
  std::vector<std::string> failed;
  for (int rc = q.exec(key.system, key.type, key.number, key.account); rc == db::kOk; rc = q.next())
    failed.push_back(q.s(0));
  q.close();
  return failed;
}

Told doSteps(const DueKey& key, const std::vector<BoundStep>& steps) {
  auto& db = db::Default();
  Told told;
  // The document stands stored: an Esc would cancel nothing of it.
  EscUnasked unasked;
  for (const BoundStep& step : steps) {
    bool claimed = false, found = false;
    const bool store = step.claim == Claim::BeforeItLeaves;
    const std::function<bool()> claim = [&] {
      if (!claimed) {
        claimed = true;
        found = claimRow(key, step.code, store);
      }
      return found;
    };
    const Outcome outcome = step.work(claim);
    if (outcome == Outcome::Again) {
      // Its claim, still pending, goes back with whatever it left.
      db.rollback();
      continue;
    }
    // A work that ended before it claimed (it had nothing to do, or failed
    // before it reached outside) is claimed now; what it left pending is
    // stored with its claim.
    if (!claimed) {
      claimed = true;
      found = claimRow(key, step.code, false);
    }
    if (db.holdsPendingWork() && db.commit() != db::kOk) {
      db.rollback();
      found = false;
    }
    if (!found || outcome == Outcome::Taken) continue;
    if (outcome == Outcome::Failed) {
      keepFailed(key, step.code);
      told.failed.emplace_back(step.failed);
    } else {
      told.done.emplace_back(step.text);
    }
  }
  return told;
}

namespace {

std::string listed(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i)
    list += (i == 0 ? "" : i + 1 == items.size() ? " y " : ", ") + items[i];
  return list;
}

}  // namespace

std::string toldText(const std::string& document, const Told& told) {
  if (told.done.empty() && told.failed.empty()) return "";
  std::string text = "El Comprobante " + document + " ya estaba confirmado";
  if (!told.done.empty())
    text += std::string(": ") + (told.done.size() == 1 ? "se completó " : "se completaron ") + listed(told.done) + ".";
  if (!told.failed.empty()) text += (told.done.empty() ? "; no se pudo " : " No se pudo ") + listed(told.failed) + ".";
  return text;
}

}  // namespace nax::documents
