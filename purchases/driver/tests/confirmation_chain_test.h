// What the purchase confirmation's fault and kill tests share: the ledger
// test's world, a value read back as one decimal (-1 when the read finds
// nothing), and the chains run with their counts printed.
#pragma once

#include <cstdio>
#include <string>

#include "ledger/testing/ledger_fixtures.h"

namespace nax::purchases::driver::testing {

class ConfirmationChainTest : public ledger::testing::LedgerTest {
 protected:
  Decimal value(const std::string& sql) {
    auto& q = db().stmt("t:" + sql, sql);
    const int rc = q.tryExec();
    const Decimal v = rc == db::kOk ? q.d(0) : Decimal(-1);
    q.close();
    return v;
  }
  int count(const std::string& sql) { return static_cast<int>(value(sql).toInteger()); }
  const char* engine() const { return GetParam() == db::Engine::SQLite ? "SQLite" : "PostgreSQL"; }

  // The chain with each step failing in turn; answers the steps counted.
  int failEachStepTold(const char* name, const nax::testing::EachStepFailing& chain) {
    const int steps = failEachStepInTurn(chain);
    std::printf("[ faults ] %s on %s: %d steps, %d faulted runs\n", name, engine(), steps,
                static_cast<int>(chain.faults.size()) * steps);
    return steps;
  }
  // The chain killed as `chain` says; every kill asked for is made.
  nax::testing::KillCounts killTold(const char* name, const nax::testing::KillEachStep& chain) {
    const auto counts = killAtEachStep(chain);
    EXPECT_EQ(counts.killed, chain.rounds);
    std::printf("[ kills  ] %s on %s: %d steps, %d killed\n", name, engine(), counts.steps, counts.killed);
    return counts;
  }
};

}  // namespace nax::purchases::driver::testing
