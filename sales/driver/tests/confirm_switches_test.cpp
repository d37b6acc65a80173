// The read-only switches a confirmation asks before it writes.
#include "sales/driver/confirm_switches.h"

#include "sales/confirm/tests/confirm_fixture.h"

namespace nax::sales::driver {
namespace {

class ConfirmSwitches : public confirm::testing::ConfirmTest {};

// The refund switch, and the journal-entry switch by side and automatic
// accounts.
TEST_P(ConfirmSwitches, TheRefundAndTheJournalEntrySwitches) {
  // A marker no row here holds, so an argument left untouched can be told from an answer of "N".
  std::string devo = "?";
  PAfctDEVO(devo);
  EXPECT_EQ(devo, "?") << "no preferences row: as passed";
  run("INSERT INTO PREFVE (PrefCod, PrefDevoSa) VALUES (0, 'N')");
  commit();
  PAfctDEVO(devo);
  EXPECT_EQ(devo, "N");

  auto answer = [&](const std::string& system) {
    // Reset on each call, so an answer PGenera failed to write would show as "?" and not as the
    // previous one.
    std::string a = "?";
    PGenera(system, a);
    return a;
  };
  EXPECT_EQ(answer("VEN"), "N") << "no accounting system";
  run("INSERT INTO SISIMP (Global, SisCod) VALUES (0, 'CON')");
  const Decimal grouped("1.1"), ungrouped("1.2");
  run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 3)", grouped);
  run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 0)", ungrouped);
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (0, 7, ?)", grouped);
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (0, 8, ?)", ungrouped);  // no group: not counted
  // Grouped too, yet outside what "VEN" counts: with this row and purpose 7 both in place it still
  // answers "N".
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (0, 0, ?)", grouped);
  commit();
  EXPECT_EQ(answer("VEN"), "N") << "one qualifying row";
  EXPECT_EQ(answer("XXX"), "S") << "range 0-0: one row of purpose 0";
  // No row is added: giving account 1.2 a group makes its purpose 8 row count, taking "VEN" from
  // one qualifying row to two.
  run("UPDATE IMPUTA SET Cod_rubro = 4 WHERE Cod_imputa = ?", ungrouped);
  commit();
  EXPECT_EQ(answer("VEN"), "S");
  // The same rows of purposes 0, 7 and 8 leave "COM" at "N".
  EXPECT_EQ(answer("COM"), "N");
}

NAX_DB_TEST_SUITE(ConfirmSwitches);

}  // namespace
}  // namespace nax::sales::driver
