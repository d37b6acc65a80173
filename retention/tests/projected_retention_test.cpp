// What the "Retención Prevista" prints: the member's header and previous
// budget, block 1 from the stored run of the date or computed without
// writing, blocks 2 and 3 from the next month end, the 'VRK' site's merged
// rows, and a note where a list could not be computed.
#include "retention/projected_retention.h"

#include "platform/testing/scoped_links.h"
#include "retention/retention_links.h"
#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

const Date kD = d(31, 5, 2024), kD2 = d(30, 6, 2024), kD0 = d(30, 4, 2024);

class ProjectedRetentionData : public RetentionTest {
 protected:
  void SetUp() override {
    RetentionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    habi_ = road::makeHabilitation(db(), {.closingDay = 20, .name = "MINISTERIO DE PRUEBAS"});
    road::addPatternLine(db(), habi_, {.kind = "X", .mask = "??R", .fromMode = "0", .toMode = "R"});
    road::addPatternLine(db(), habi_, {.kind = "P", .mask = "??P", .fromMode = "A", .fromNumber = 1, .toMode = "S"});
    road::addPatternLine(db(), habi_, {.kind = "P", .mask = "??N", .fromMode = "A", .fromNumber = 1, .toMode = "S"});
    account_ = road::makeMember(db(), {.habilitation = habi_, .name = "PEREZ, JUANA",
                                       .monthlyCredit = Decimal(10000), .available = Decimal("2500.5")});
    run("UPDATE DEUDOR SET ClieNom2 = ?, DeudCobNro = ? WHERE Nro_deudor = ?", "PEREZ GOMEZ, JUANA MARIA",
        Decimal(123456), account_);
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "COOPERATIVA DE PRUEBA");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 2, "DOLARES", "U$S");
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (?, ?, ?)", 2, d(1, 6, 2024), Decimal(40));
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazMoraPc, PlazMoraDo, PlazGracia) VALUES (?, ?, ?, ?, ?)", 3,
        "PLAN 3", Decimal(0), Decimal(0), 0);
    road::makeRetentionRun(db(), {habi_, kD, Decimal(40), Date()});
    road::makeRetentionRun(db(), {habi_, kD2, Decimal(40), Date()});
  }
  road::Sale sale(const std::string& type, const Date& due, const Decimal& total, int instalments = 1,
                  int currency = 1, const std::string& folder = "") {
    return road::postSale(db(), {.account = account_, .date = d(1, 3, 2024), .total = total,
                                 .instalments = instalments, .instalmentType = type, .firstDue = due,
                                 .currency = currency, .folderType = folder});
  }
  ProjectedRetention data(const char* scheduled = "N", const char* negotiable = "N") {
    commit();
    ProjectedRetention r;
    PRetPrevData(account_, kD, scheduled, negotiable, r);
    return r;
  }
  int habi_ = 0, account_ = 0;
};

// Block 1 of a computed run lists what it retains in due-date order, each
// with its reference, what the document still owes after it and the
// budget month it is discounted in; blocks 2 and 3 the scheduled and
// negotiable instalments of the next month end.
TEST_P(ProjectedRetentionData, ComputesTheBlocksFromTheMembersInstalments) {
  auto a = sale("J R", d(31, 3, 2024), Decimal(300), 3);
  road::payInstalments(db(), a, Decimal(50), d(31, 3, 2024));
  auto b = sale("J R", d(15, 5, 2024), Decimal(200));
  auto p = sale("J P", d(15, 6, 2024), Decimal(70));
  auto n = sale("J N", d(20, 6, 2024), Decimal(30));
  road::insert(db(), road::Retdoc{kD0, habi_, account_, a.key.type, a.key.number, Decimal(500), Decimal(350)});
  road::insert(db(), road::Retdoc{kD0, habi_ + 1, account_, b.key.type, b.key.number, Decimal(20), Decimal(0)});
  road::insert(db(), road::Retdoc{kD, habi_, account_, b.key.type, b.key.number, Decimal(999), Decimal(0)});

  ProjectedRetention r = data("S", "S");
  EXPECT_EQ(r.company, "COOPERATIVA DE PRUEBA");
  EXPECT_EQ(r.name, "PEREZ GOMEZ, JUANA MARIA");
  EXPECT_EQ(r.collectionNumber, Decimal(123456));
  EXPECT_EQ(r.habilitation, habi_);
  EXPECT_EQ(r.habilitationText, "MINISTERIO DE PRUEBAS");
  EXPECT_EQ(r.monthlyCredit, Decimal(10000));
  EXPECT_EQ(r.creditAvailable, Decimal("2500.5"));
  EXPECT_EQ(r.statusText, "ACTIVA");
  EXPECT_EQ(r.budgetMonth, "Junio");
  EXPECT_EQ(r.previousBudgetMonth, "Mayo");
  EXPECT_EQ(r.requested, Decimal(520));
  EXPECT_EQ(r.retained, Decimal(350));
  EXPECT_EQ(r.pending, Decimal(170));
  EXPECT_FALSE(r.cancelled);

  ASSERT_EQ(r.blocks.size(), 3u);
  const ProjectedBlock& one = r.blocks[0];
  EXPECT_EQ(one.title, "Retenciones a Descontar en el Presupuesto Junio");
  EXPECT_TRUE(one.note.empty());
  struct Want {
    int doc;
    Date due;
    const char* amount;
    const char* balance;
    const char* ref;
    const char* month;
  };
  const Want want[] = {{a.key.number, d(31, 3, 2024), "50", "200", "1/3", "Abr/2024"},
                       {a.key.number, d(30, 4, 2024), "100", "100", "2/3", "May/2024"},
                       {b.key.number, d(15, 5, 2024), "200", "0", "1/1", "Jun/2024"},
                       {a.key.number, d(31, 5, 2024), "100", "0", "3/3", "Jun/2024"}};
  ASSERT_EQ(one.lines.size(), std::size(want));
  for (size_t i = 0; i < one.lines.size(); ++i) {
    const ProjectedLine& l = one.lines[i];
    EXPECT_EQ(l.docNumber, want[i].doc) << i;
    EXPECT_EQ(l.due, want[i].due) << i;
    EXPECT_EQ(l.amount, Decimal(want[i].amount)) << i;
    EXPECT_EQ(l.balance, Decimal(want[i].balance)) << i;
    EXPECT_EQ(l.instalmentRef, want[i].ref) << i;
    EXPECT_EQ(l.budgetMonth, want[i].month) << i;
    EXPECT_EQ(l.type, "J R");
    EXPECT_EQ(l.issued, d(1, 3, 2024));
    EXPECT_EQ(l.symbol, "$");
  }
  EXPECT_EQ(one.total, Decimal(450));
  EXPECT_EQ(one.balanceTotal, Decimal(300));

  EXPECT_EQ(r.blocks[1].title, "Vencimientos Pautados");
  ASSERT_EQ(r.blocks[1].lines.size(), 1u);
  EXPECT_EQ(r.blocks[1].lines[0].docNumber, p.key.number);
  EXPECT_EQ(r.blocks[1].lines[0].budgetMonth, "Jul/2024");
  EXPECT_EQ(r.blocks[2].title, "Vencimientos Negociables");
  ASSERT_EQ(r.blocks[2].lines.size(), 1u);
  EXPECT_EQ(r.blocks[2].lines[0].docNumber, n.key.number);

  // The credit screen's call: block 1 only, nothing written.
  EXPECT_EQ(data("N", "N").blocks.size(), 1u);
  auto& st = db().stmt("t:n", "SELECT COUNT(*) FROM RETVEN");
  ASSERT_EQ(st.exec(), db::kOk);
  EXPECT_EQ(st.i(0), 0);
}

// A stored run of the date is read back in type order, each row with what
// the run asked of it, without its interest.
// One computation reads what it needs once, whatever the member owes: its
// statements do not grow with the instalments, and the next computation
// reads the same afresh.
TEST_P(ProjectedRetentionData, ReadsOncePerComputationWhateverTheInstalments) {
  sale("J R", d(31, 3, 2024), Decimal(300), 3);
  auto computation = [&] {
    commit();
    const long long before = db().statementCount();
    ProjectedRetention r;
    PRetPrevData(account_, kD, "S", "S", r);
    size_t lines = 0;
    for (const auto& b : r.blocks) lines += b.lines.size();
    return std::make_pair(db().statementCount() - before, lines);
  };
  const auto few = computation();
  // The company, the site flags, the member's row, the budget, what is
  // stored for both dates, the day's rate, the closing pattern with its
  // exceptions of the year around the dates, each date's run rate, the
  // last collection, the member's runs of that year, the open debts with
  // their payments and lines, the currency symbol and the station's user
  // (two reads: the test station has no row).
  EXPECT_EQ(few.first, 17);
  EXPECT_EQ(computation(), few);
  for (int i = 0; i < 30; ++i) sale("J R", d(15, 5, 2024), Decimal(10));
  const auto many = computation();
  EXPECT_GE(many.second, few.second + 30);
  EXPECT_EQ(many.first, few.first) << "statements of a computation with " << many.second << " lines";
}

TEST_P(ProjectedRetentionData, ReadsBackAStoredRunInTypeOrderWithoutInterest) {
  auto a = sale("J R", d(31, 3, 2024), Decimal(120));
  auto b = sale("B R", d(30, 4, 2024), Decimal(80));
  const road::RetentionRun run{habi_, kD, Decimal(40), Date()};
  road::retainInstalment(db(), run, a, 0, Decimal(120), Decimal(0), Decimal(5));
  road::retainInstalment(db(), run, b, 0, Decimal(80), Decimal(0), Decimal(7));
  ProjectedRetention r = data();
  ASSERT_EQ(r.blocks.size(), 1u);
  ASSERT_EQ(r.blocks[0].lines.size(), 2u);
  EXPECT_EQ(r.blocks[0].lines[0].type, "B R");
  EXPECT_EQ(r.blocks[0].lines[0].amount, Decimal(80));
  EXPECT_EQ(r.blocks[0].lines[0].issued, d(1, 3, 2024));
  EXPECT_EQ(r.blocks[0].lines[1].type, "J R");
  EXPECT_EQ(r.blocks[0].lines[1].amount, Decimal(120));
  EXPECT_EQ(r.blocks[0].total, Decimal(200));
}

// Without pattern lines the message shows for both dates and no block
// prints; a list with rows of which none is retained prints its heads only.
TEST_P(ProjectedRetentionData, NoPatternAndNothingRetained) {
  sale("J P", d(31, 3, 2024), Decimal(120));  // no line takes "J P" due before the month
  ProjectedRetention r = data("S", "S");
  ASSERT_EQ(r.blocks.size(), 2u);  // block 1 and the scheduled one: "J P" is there, retained or not
  for (const ProjectedBlock& b : r.blocks) {
    EXPECT_TRUE(b.lines.empty());
    EXPECT_TRUE(b.heads);
    EXPECT_EQ(b.total, Decimal(0));
  }

  run("DELETE FROM CIEPAU");
  messages().clear();
  r = data("S", "S");
  EXPECT_TRUE(r.blocks.empty());
  EXPECT_EQ(messages().texts("exclaim"),
            (std::vector<std::string>{"No se encontraron Pautas de Cierre", "No se encontraron Pautas de Cierre"}));
}

// A list that could not be computed says why under its block's title.
TEST_P(ProjectedRetentionData, SaysWhyABlockIsEmpty) {
  sale("J R", d(31, 3, 2024), Decimal(120));
  run("DELETE FROM RETENC");
  struct Case {
    bool confirm;
    const char* note;
  };
  for (const Case& c : {Case{false, "Se canceló el ingreso de la cotización: la retención no se calculó"},
                        Case{true, "No hay cotización para la fecha: la retención no se calculó"}}) {
    *links_ = RetentionLinks{.askAmount = [c](std::string&, Decimal& amount) {
      amount = Decimal(0);
      return c.confirm;
    }};
    ProjectedRetention r = data("S", "N");
    ASSERT_EQ(r.blocks.size(), 2u);
    EXPECT_EQ(r.blocks[0].note, c.note);
    EXPECT_FALSE(r.blocks[0].heads);
    EXPECT_EQ(r.blocks[1].title, "Vencimientos Pautados");
    EXPECT_EQ(r.blocks[1].note, c.note);
  }
  road::makeRetentionRun(db(), {habi_, kD, Decimal(40), Date()});
  road::makeRetentionRun(db(), {habi_, kD2, Decimal(40), Date()});
  run("UPDATE DEUDOR SET DeudAdeuCa = ? WHERE Nro_deudor = ?", Decimal(0), account_);
  ProjectedRetention r = data();
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0].note, "El tope de retención de la cuenta es 0: la retención no se calculó");
}

// On the 'VRK' site the social quota prints as one "CUO" row and the sale
// instalments of one document and due date as one "VTA" row, whose Saldo
// counts the later instalments of every type; dollar rows convert.
TEST_P(ProjectedRetentionData, VrkSiteMergesSocialQuotaAndSaleRows) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "VRK", 1);
  sale("C R", d(31, 3, 2024), Decimal(100));
  sale("D R", d(30, 4, 2024), Decimal(50));
  sale("B R", d(15, 4, 2024), Decimal(30), 1, 1, "GECT");
  auto doc = road::postSale(db(), {.account = account_, .date = d(1, 3, 2024), .total = Decimal(200), .instalments = 2,
                                   .instalmentType = "J R", .firstDue = d(15, 5, 2024)});
  road::Vencim v{.DocuTip = doc.key.type, .DocuNro = doc.key.number, .DocuFchVto = d(15, 5, 2024),
                 .DocuAsoTip = doc.key.type, .DocuAsoNro = doc.key.number, .VencTipo = "B R", .DocuMonto = Decimal(60),
                 .VencPlazCo = 3};
  road::insert(db(), v);
  auto dollar = sale("J R", d(20, 5, 2024), Decimal(10), 1, 2);
  ProjectedRetention r = data();
  ASSERT_EQ(r.blocks.size(), 1u);
  std::map<std::string, std::vector<ProjectedLine>> byType;
  for (const ProjectedLine& l : r.blocks[0].lines) byType[l.type].push_back(l);
  ASSERT_EQ(byType["CUO"].size(), 1u);
  EXPECT_EQ(byType["CUO"][0].amount, Decimal(180));
  EXPECT_EQ(byType["CUO"][0].reference, "Cuota Social");
  ASSERT_EQ(byType["VTA"].size(), 2u);
  EXPECT_EQ(byType["VTA"][0].docNumber, doc.key.number);
  EXPECT_EQ(byType["VTA"][0].amount, Decimal(160));
  EXPECT_EQ(byType["VTA"][0].balance, Decimal(100));
  EXPECT_EQ(byType["VTA"][1].docNumber, dollar.key.number);
  EXPECT_EQ(byType["VTA"][1].amount, Decimal(400));  // 10 dollars at 40
  EXPECT_EQ(byType["VTA"][1].symbol, "U$S");
  EXPECT_EQ(r.blocks[0].total, Decimal(740));
}

// Esc answered yes: the row in hand is finished and block 1 gets its
// total; the next month end is not loaded and the report says it was cut.
TEST_P(ProjectedRetentionData, EscStopsAfterTheRowInHand) {
  sale("J R", d(31, 3, 2024), Decimal(300), 3);
  sale("J P", d(15, 6, 2024), Decimal(70));
  messages().cancelAfter(0);
  ProjectedRetention r = data("S", "S");
  EXPECT_TRUE(r.cancelled);
  ASSERT_EQ(r.blocks.size(), 1u);
  ASSERT_EQ(r.blocks[0].lines.size(), 1u);
  EXPECT_EQ(r.blocks[0].total, Decimal(100));
}

TEST(ProjectedRetentionRules, BudgetMonthIsTheMonthAfterTheDueDate) {
  EXPECT_EQ(budgetMonthOf(d(15, 5, 2022)), "Jun/2022");
  EXPECT_EQ(budgetMonthOf(d(31, 8, 2024)), "Set/2024");
  EXPECT_EQ(budgetMonthOf(d(31, 12, 2024)), "Ene/2025");
}

NAX_DB_TEST_SUITE(ProjectedRetentionData);

}  // namespace
