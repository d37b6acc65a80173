// The small lookups: each answers from its first row, keeps or clears the
// caller's value when there is none as its contract says.
#include "common/small_lookups.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

// PERFIL, DEPOSI and SUBCLI are filled below without being created here, so they must already
// exist when a test body starts.
class SmallLookups : public nax::common::testing::CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so without this
    // check the table creation would still run.
    if (IsSkipped() || HasFailure()) return;
    ensureTable("DEUDOR",
                "CREATE TABLE DEUDOR (Nro_deudor INTEGER NOT NULL, Nom_deudor CHAR(30), Ruc_deudor CHAR(20), "
                "CateTip SMALLINT, PRIMARY KEY (Nro_deudor))");
    // The key takes the run's date and HabiCod together, so two runs can share a date; ReteFCob
    // may be null, for a run not yet collected.
    ensureTable("RETENC",
                "CREATE TABLE RETENC (ReteFEmi DATE NOT NULL, HabiCod INTEGER NOT NULL, ReteFCob DATE, "
                "PRIMARY KEY (ReteFEmi, HabiCod))");
    ensureTable("RETCLI",
                "CREATE TABLE RETCLI (CliNro INTEGER NOT NULL, ReteFEmi DATE NOT NULL, HabiCod INTEGER NOT NULL, "
                "ReteMonto DECIMAL(12,2), RetePagado DECIMAL(12,2), PRIMARY KEY (CliNro, ReteFEmi, HabiCod))");
  }
  void account(int nro, const char* name, const char* ruc, int category) {
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, CateTip) VALUES (?, ?, ?, ?)", nro, name, ruc,
        category);
  }
  // The identity number is bound as a number here but as text in DEUDOR, so 2345678 has to be
  // found in both forms.
  void subclient(int nro, int sub, const char* name, long long ced) {
    run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed) VALUES (?, ?, ?, ?)", nro, sub, name, ced);
  }
};

TEST_P(SmallLookups, NameByIdentityNumber) {
  account(1001, "PEREZ, MARIA", "1234567", 2);
  account(1002, "EMPRESA SA", "2345678", 1);     // category 1: not a person by identity card
  account(1003, "", "3456789", 2);               // blank name: the sub-clients answer
  // Blank name and no sub-client: 4567890 must give an empty name.
  account(1004, "", "4567890", 2);
  subclient(1002, 1, "GOMEZ, ANA", 2345678);
  subclient(1003, 1, "PEREZ, LUIS", 3456789);
  // Account 1005 has no DEUDOR row, so the sub-client alone has to answer for this nine-digit
  // number.
  subclient(1005, 1, "LARGO, NUMERO", 123456789);
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case { long long number; const char* name; };
  // 7654321 is stored nowhere, and 99999999999 does not fit in 32 bits; both must give an empty
  // name rather than a truncated match.
  for (const Case& c : {Case{1234567, "PEREZ, MARIA"}, Case{2345678, "GOMEZ, ANA"}, Case{3456789, "PEREZ, LUIS"},
                        Case{4567890, ""}, Case{7654321, ""}, Case{123456789, "LARGO, NUMERO"},
                        Case{99999999999LL, ""}}) {
    // A value other than blank shows that a lookup without a result clears the name instead of
    // leaving it.
    std::string name = "stale";
    PGetNoPa(c.number, name);
    EXPECT_EQ(name, c.name) << c.number;
  }
  // Finding nothing, even for the oversized number, must not put up a message.
  EXPECT_TRUE(messages().entries().empty());
}

// The payment-term text always carries both separating blanks; the type,
// the depot and the tax number keep the caller's value without a row.
TEST_P(SmallLookups, ProfilesDepotsAndTaxNumbers) {
  run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazObs, PlazTip) VALUES (?, ?, ?, ?)", 3, "3 cuotas",
      "Retención mensual", "T");
  // The blanks around the description are dropped but the separator before the empty remark stays:
  // "4" + " " + "Sin obs" + " " gives "4 Sin obs ".
  run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazObs, PlazTip) VALUES (?, ?, ?, ?)", 4, "  Sin obs  ", "", "V");
  run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazObs, PlazTip) VALUES (?, ?, ?, ?)", 5, "", "Solo obs", "");
  run("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (?, ?)", 1, "Depósito Central");
  account(1001, "PEREZ, MARIA", "1234567", 2);
  ASSERT_EQ(db().commit(), db::kOk);

  struct Text { int code; const char* text; };
  // Profile 5 has an empty description, so its two separators meet: "5  Solo obs". Codes 6 and
  // 40000 have no row and must clear the text, separators included.
  for (const Text& c : {Text{3, "3 3 cuotas Retención mensual"}, Text{4, "4 Sin obs "}, Text{5, "5  Solo obs"},
                        Text{6, ""}, Text{40000, ""}}) {
    std::string text = "stale";
    Pplazobs(c.code, text);
    EXPECT_EQ(text, c.text) << c.code;
  }
  struct Lookup {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each fixes its own
    // code.
    void (*lookup)(std::string&);
    const char* before;
    const char* after;
  };
  const Lookup lookups[] = {
      {"profile 3's type", [](std::string& v) { PgetPlazTip(3, v); }, "?", "T"},
      {"profile 6 has no row", [](std::string& v) { PgetPlazTip(6, v); }, "?", "?"},
      {"depot 1", [](std::string& v) { PGetDepo(1, v); }, "   ", "Depósito Central"},
      {"depot 2 has no row", [](std::string& v) { PGetDepo(2, v); }, "keep", "keep"},
      {"account 1002 has no row", [](std::string& v) { PTraCedSoc(1002, v); }, "keep", "keep"},
      {"account 1001's tax number", [](std::string& v) { PTraCedSoc(1001, v); }, "keep", "1234567"},
  };
  for (const Lookup& l : lookups) {
    std::string value = l.before;
    l.lookup(value);
    EXPECT_EQ(value, l.after) << l.what;
  }
}

// The newest collected run counts; a newer run not yet collected is passed
// over, and without a collected run the caller's date stays.
TEST_P(SmallLookups, LastCollectedRetention) {
  const Date jan = Date::ymd(2026, 1, 31), feb = Date::ymd(2026, 2, 28), mar = Date::ymd(2026, 3, 31);
  run("INSERT INTO RETENC (ReteFEmi, HabiCod, ReteFCob) VALUES (?, ?, ?)", jan, 10, Date::ymd(2026, 2, 10));
  run("INSERT INTO RETENC (ReteFEmi, HabiCod, ReteFCob) VALUES (?, ?, ?)", feb, 10, Date::ymd(2026, 3, 10));
  // An empty date here and a null in the next row are two forms of a run not yet collected; the
  // lookup must pass over both.
  run("INSERT INTO RETENC (ReteFEmi, HabiCod, ReteFCob) VALUES (?, ?, ?)", mar, 10, Date());
  run("INSERT INTO RETENC (ReteFEmi, HabiCod, ReteFCob) VALUES (?, ?, ?)", feb, 20, db::Null{});
  // Account 1002 is only in run 20 of February, which is not collected, while run 10 of the same
  // date is. A lookup that matched the runs by date alone would wrongly give it February.
  for (auto [cli, emi, habi] : std::vector<std::tuple<int, Date, int>>{
           {1001, jan, 10}, {1001, feb, 10}, {1001, mar, 10}, {1002, feb, 20}, {1003, mar, 10}})
    run("INSERT INTO RETCLI (CliNro, ReteFEmi, HabiCod) VALUES (?, ?, ?)", cli, emi, habi);
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case { int account; Date passed, expected; };
  const Date mark = Date::ymd(1999, 1, 1);
  // The result is the run's ReteFEmi, not its collection date: account 1001 gets 28 February, not
  // 10 March. Accounts 1003 (only an uncollected run) and 1009 (no runs) start from a recognizable
  // date, so that a cleared value would show.
  for (const Case& c : {Case{1001, Date(), feb}, Case{1002, Date(), Date()}, Case{1003, mark, mark},
                        Case{1009, mark, mark}}) {
    Date d = c.passed;
    PGetLastCobF(c.account, d);
    EXPECT_EQ(d, c.expected) << c.account;
  }
}

NAX_DB_TEST_SUITE(SmallLookups);

}  // namespace
