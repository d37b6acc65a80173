// The rows of the steps a confirmation leaves due.
#include "documents/steps_due.h"

#include "platform/db/connection.h"
#include "platform/db/multi_row.h"

namespace nax::documents {

namespace {

// The rows of `step` and of `with` (none when empty).
int forget(const DueKey& key, const std::string& step, const std::string& with) {
  auto& del = db::Default().stmt("doStepDue:1",
                                 "DELETE FROM PASOPEN WHERE PasoSis = ? AND PasoTip = ? AND PasoNro = ? "
                                 "AND PasoCta = ? AND PasoCod IN (?, ?)");
  return del.exec(key.system, key.type, key.number, key.account, step, with.empty() ? step : with);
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

void doStepDue(const DueKey& key, const std::string& step, Done done, const std::function<bool()>& body,
               const std::string& with) {
  auto& db = db::Default();
  bool gone = false;
  // Whatever way the step ends, no write of it waits for a later commit.
  struct Dropped {
    db::Connection& db;
    ~Dropped() { db.dropWritesWithNextCommit(); }
  } dropped{db};
  if (done == Done::WithItsWork) db.writeWithNextCommit([&] { gone = forget(key, step, with) == db::kOk; });
  const bool stands = body();
  db.dropWritesWithNextCommit();
  if (gone) return;
  // A step that could not be done stays due; `with`, done before it, does
  // not: its row goes alone.
  if (!stands) {
    if (!with.empty()) markStepDone(key, with);
    return;
  }
  markStepDone(key, step, with);
}

void markStepDone(const DueKey& key, const std::string& step, const std::string& with) {
  auto& db = db::Default();
  if (forget(key, step, with) != db::kOk || db.commit() != db::kOk) db.rollback();
}

std::string completedText(const std::string& document, const std::vector<std::string>& done) {
  std::string list;
  for (std::size_t i = 0; i < done.size(); ++i)
    list += (i == 0 ? "" : i + 1 == done.size() ? " y " : ", ") + done[i];
  return "El Comprobante " + document + " ya estaba confirmado: " +
         (done.size() == 1 ? "se completó " : "se completaron ") + list + ".";
}

}  // namespace nax::documents
