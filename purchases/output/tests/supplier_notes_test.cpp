// The supplier's note log: numbered after the last line, never past 98,
// cut at 70 characters, and two stations appending at once both kept.
#include "purchases/output/supplier_notes.h"

#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "purchases/output/tests/two_stations.h"

namespace nax::purchases::output {
namespace {

class SupplierNotes : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Acr_ult_li) VALUES (7, 'Prov Siete', 0)");
  }
  void lines(std::initializer_list<int> numbers) {
    for (int n : numbers) run("INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (7, ?, 'x')", n);
  }
  int count() {
    auto& q = db().stmt("t:count", "SELECT COUNT(*), MAX(Acr_linea) FROM ACRLIN WHERE Nro_acreed = 7");
    EXPECT_EQ(q.tryExec(), db::kOk);
    return q.num(0);
  }
  int counter() {
    auto& q = db().stmt("t:ult", "SELECT Acr_ult_li FROM ACREED WHERE Nro_acreed = 7");
    EXPECT_EQ(q.tryExec(), db::kOk);
    return q.num(0);
  }
  std::string text(int line) {
    auto& q = db().stmt("t:text", "SELECT Acr_texto FROM ACRLIN WHERE Nro_acreed = 7 AND Acr_linea = ?");
    return q.tryExec(line) == db::kOk ? q.s(0) : "<none>";
  }
};
NAX_DB_TEST_SUITE(SupplierNotes);

TEST_P(SupplierNotes, NumbersAfterTheLastLineUpTo98) {
  PAudiAcr(7, std::string(75, 'a'));
  EXPECT_EQ(text(1), std::string(70, 'a'));
  EXPECT_EQ(counter(), 1);
  // A gap: 1, 2 and 5 give 6.
  run("DELETE FROM ACRLIN");
  lines({1, 2, 5});
  PAudiAcr(7, "seis");
  EXPECT_EQ(text(6), "seis");
  EXPECT_EQ(counter(), 6);
  // 97 gives 98; then nothing more, the counter at 98.
  run("DELETE FROM ACRLIN");
  lines({97});
  PAudiAcr(7, "ultima");
  EXPECT_EQ(text(98), "ultima");
  PAudiAcr(7, "sobra");
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(counter(), 98);
  EXPECT_TRUE(messages().entries().empty());
  // Committed: another station sees it.
  auto other = openStation("OTRO01");
  auto& q = other->conn->stmt("t:seen", "SELECT COUNT(*) FROM ACRLIN WHERE Nro_acreed = 7");
  ASSERT_EQ(q.tryExec(), db::kOk);
  EXPECT_EQ(q.num(0), 2);
}

// Two stations appending to one supplier at the same moment: the supplier
// row orders them, every note is stored under a number of its own.
TEST_P(SupplierNotes, TwoStationsAtOnceBothStored) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  db().commit();
  testing::atOnce([this](const std::string& n) { return openStation(n); }, 20,
                  [](int s, int i) { PAudiAcr(7, "estacion " + std::to_string(s) + " nota " + std::to_string(i)); });
  EXPECT_EQ(count(), 40);
  EXPECT_EQ(counter(), 40);
}

}  // namespace
}  // namespace nax::purchases::output
