// Site flags come from FOLDER marker rows with number 1, read at every
// call; the external-interface switch is always off.
#include "common/site_flags.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

class SiteFlags : public nax::common::testing::CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ensureTable("FOLDER",
                "CREATE TABLE FOLDER (CarpTipo CHAR(4) NOT NULL, CarpNro INTEGER NOT NULL, "
                "PRIMARY KEY (CarpTipo, CarpNro))");
  }
};

TEST_P(SiteFlags, MarkerRowsSwitchTheEditionsOnAndOff) {
  struct Case { std::vector<std::pair<const char*, int>> rows; int vurak, pilun; };
  for (const Case& c : {Case{{}, 0, 0}, Case{{{"VRK", 1}}, 1, 0}, Case{{{"PILU", 1}}, 0, 1},
                        Case{{{"VRK", 1}, {"PILU", 1}}, 1, 1}, Case{{{"VRK", 2}, {"PILU", 0}}, 0, 0},
                        Case{{{"VRKX", 1}, {"GECT", 1}}, 0, 0}}) {
    // Rows added or removed take effect at the next call.
    run("DELETE FROM FOLDER");
    for (auto [type, number] : c.rows)
      run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", type, number);
    ASSERT_EQ(db().commit(), db::kOk);
    int vurak = 7, pilun = 7, off = 0;
    PesVurak(vurak);
    PesPilun(pilun);
    PesApagon(off);
    EXPECT_EQ(vurak, c.vurak) << c.rows.size() << " rows";
    EXPECT_EQ(pilun, c.pilun) << c.rows.size() << " rows";
    EXPECT_EQ(off, 1);
  }
}

NAX_DB_TEST_SUITE(SiteFlags);

}  // namespace
