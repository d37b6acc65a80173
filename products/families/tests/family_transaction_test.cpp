// The family transaction's decisions on a real database: the family and
// subfamily reads under lock and the modes they give, the code checks, the
// writes at each level's closing field with their commit points, the sales
// account carried to the price lists, the deletion with its reference
// checks, the moves, and what two stations meet.
#include "products/families/family_transaction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"
#include "products/families/tests/famipa_test.h"

namespace nax::products::families {
namespace {

using namespace famipa;

const Decimal kBuyAcc("1100.001"), kSellAcc("4100.001"), kSellAcc2("4100.002"), kCostAcc("5100.001"),
    kConsumptionAcc("6100.001");
const std::string kAsk = "Modifica Imputación en Listas de Precios";

class FamilyTransaction : public testing::FamipaTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{Date::ymd(2024, 5, 20), 10, 0, 0});
    run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDAD')");
    for (int vat : {2, 20, 21}) run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, 'IVA')", vat);
    run("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'CAJA')");
    run("INSERT INTO ELABOR (ElabCod) VALUES (4)");
    run("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (4, 'PANADERIA')");
    for (auto [account, group, name] : {std::tuple{kBuyAcc, 110001, "COMPRAS"}, {kSellAcc, 410001, "VENTAS"},
                                        {kSellAcc2, 410001, "VENTAS"}, {kCostAcc, 510001, "COSTOS"},
                                        {kConsumptionAcc, 610001, "CONSUMOS"}}) {
      run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", account, group);
      auto& q = db().stmt("t:rub", "SELECT Cod_rubro FROM RUBROS WHERE Cod_rubro = ?");
      if (q.exec(group) != db::kOk) run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (?, ?)", group, name);
      q.close();
    }
    run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (0, 29, ?)", kConsumptionAcc);
    run("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiPct, FamiRango, FamiLiFiTe, FamiMastPi, FamiMastTe, "
        "FamiPrdTes, FamiProdIn, FamiDecima) VALUES (10, 'ALMACEN', ?, 'R1', 'LF', 7, 8, 9, 10010000, 'D')",
        Decimal("1.50"));
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (20, 'SIN SUBFAMILIAS')");
    for (int code : {1, 3, 5}) stored(10, code, kSellAcc);
    run("UPDATE SUBFAM SET SFamCodPro = 1, SFamIVACta = 2, SFamProdAj = 77, SfamPromAb = 'A', SFamPadre = 4, "
        "SFamD2 = 'DOS' WHERE Cod_famili = 10 AND SFamCod = 3");
    ASSERT_EQ(db().commit(), db::kOk);
    messages().clear();
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }

  // A sold, bought and stocked subfamily whose every field passes.
  void stored(int family, int code, const Decimal& sales) {
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, "
        "CstActua, LoteActua, SFamTipo, SFamAbrv, SFamDesc, PiezActua, SFamPrior, SFamReinE, Cod_medida, EmpaCod, "
        "ElabCod, kPrmCod, Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva) "
        "VALUES (?, ?, 'S', 'S', 'S', 'N', 'S', 'N', 'S', 'N', 'BC', 'AB', ?, '', 'A', 0, 1, 1, 0, 0, ?, ?, ?, ?, 2)",
        family, code, "SUBFAMILIA " + std::to_string(code), kBuyAcc, sales, kCostAcc, kConsumptionAcc);
  }
  // What a new subfamily needs besides its defaults.
  void fillNew(FamipaForm& f) {
    f.subfamily().SFamDesc = "NUEVA";
    f.subfamily().Cod_medida = 1;
    f.subfamily().ProdIva = 2;
    f.subfamily().EmpaCod = 1;
    for (const char* c : {kDescription, kUnit, kVat, kPackaging}) f.changed(c);
  }
  std::string text(const std::string& sql, int family, int code = -1) {
    auto& q = db().stmt("t:" + sql, sql);
    const int rc = code < 0 ? q.exec(family) : q.exec(family, code);
    std::string out = rc == db::kOk ? q.s(0) : "(none)";
    q.close();
    return out;
  }
  std::string subColumn(const std::string& column, int family, int code) {
    return text("SELECT " + column + " FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ?", family, code);
  }
  std::string famColumn(const std::string& column, int family) {
    return text("SELECT " + column + " FROM FAMILI WHERE Cod_famili = ?", family);
  }
  std::string seenBy(db::Connection& other, int family, int code) {
    auto& q = other.stmt("t:seen", "SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ?");
    std::string out = q.exec(family, code) == db::kOk ? q.s(0) : "(none)";
    q.close();
    return out;
  }
  std::vector<std::string> exclaims() { return messages().texts("exclaim"); }
};

// A family without a row opens in insert mode, blank; passing into the
// subfamily level writes it with the six literals, committed as it is
// written (nothing stays pending while the person works below it); coming
// back shows it stored, in update mode.
TEST_P(FamilyTransaction, AMissingFamilyIsInsertedOnTheWayToItsSubfamilies) {
  auto f = open(30);
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  EXPECT_EQ(f->cursorName(), kPercent);
  EXPECT_EQ(f->family().Des_famili, "");
  EXPECT_EQ(f->subfamily().SFamCod, 0);
  EXPECT_EQ(f->defaultConsumption(), kConsumptionAcc);
  f->family().FamiPct = Decimal("2.25");
  f->changed(kPercent);
  ASSERT_EQ(f->enter(kSubfamily), MoveResult::Moved);
  EXPECT_EQ(f->level(), 1);
  EXPECT_EQ(f->mode(), FrameMode::Insert) << "the family has no subfamily 0";
  EXPECT_TRUE(f->pendingWrite());
  EXPECT_EQ(Decimal(famColumn("FamiPct", 30)), Decimal("2.25"));
  EXPECT_EQ(famColumn("FamiLiFiTe", 30) + "|" + famColumn("FamiMastPi", 30) + famColumn("FamiMastTe", 30) +
                famColumn("FamiPrdTes", 30) + famColumn("FamiProdIn", 30) + "|" + famColumn("FamiDecima", 30),
            "|0000|");
  EXPECT_FALSE(db().holdsPendingWork());
  auto other = openStation("CAJA2");
  auto& q = other->conn->stmt("t:fam", "SELECT Des_famili FROM FAMILI WHERE Cod_famili = 30");
  EXPECT_EQ(q.exec(), db::kOk) << "committed where it was written";
  q.close();
  ASSERT_EQ(f->escape(), MoveResult::Moved);
  EXPECT_EQ(f->level(), 0);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_FALSE(f->pendingWrite());
  f->close();
}

// An update writes the description, the percentage and the range as read;
// the columns the screen does not edit stay.
TEST_P(FamilyTransaction, AFamilyUpdateKeepsItsRangeAndTheColumnsItDoesNotEdit) {
  auto f = open(10);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(f->family().Des_famili, "ALMACEN");
  EXPECT_EQ(f->subfamily().SFamCod, 1) << "the family's lowest subfamily shows below it";
  f->family().FamiPct = Decimal("3.10");
  f->changed(kPercent);
  ASSERT_EQ(f->confirm(), MoveResult::Moved);
  EXPECT_EQ(f->cursorName(), kSubfamily);
  f->close();
  EXPECT_EQ(Decimal(famColumn("FamiPct", 10)), Decimal("3.10"));
  EXPECT_EQ(famColumn("FamiRango", 10), "R1");
  EXPECT_EQ(famColumn("FamiLiFiTe", 10) + famColumn("FamiMastPi", 10) + famColumn("FamiMastTe", 10) +
                famColumn("FamiPrdTes", 10) + famColumn("FamiProdIn", 10) + famColumn("FamiDecima", 10),
            "LF78910010000D");
}

// A new subfamily: "N" flags, blank Ubicación, the purpose-29 consumption
// account, type "OT", and the literals of the last six columns.
TEST_P(FamilyTransaction, ANewSubfamilyIsInsertedWithItsDefaultsAndLiterals) {
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 7), MoveResult::Moved);
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  EXPECT_EQ(f->subfamily().ComActua, "N");
  EXPECT_EQ(f->subfamily().PiezActua, "");
  EXPECT_EQ(f->subfamily().Cmo_imputa, kConsumptionAcc);
  EXPECT_EQ(f->subfamily().SFamTipo, "") << "the type stays blank until its field is passed";
  fillNew(*f);
  ASSERT_EQ(f->confirm(), MoveResult::Moved) << ::testing::PrintToString(exclaims());
  EXPECT_TRUE(exclaims().empty());
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  EXPECT_EQ(f->subfamily().SFamCod, 0) << "the level starts over, blank";
  for (const char* c : {"StkActua", "ComActua", "VenActua", "PdxActua", "ORDCActua", "PPRCActua", "CstActua",
                        "LoteActua"})
    EXPECT_EQ(subColumn(c, 10, 7), "N") << c;
  EXPECT_EQ(subColumn("PiezActua", 10, 7), "");
  EXPECT_EQ(subColumn("SFamTipo", 10, 7), "OT");
  EXPECT_EQ(subColumn("SFamDesc", 10, 7), "NUEVA");
  EXPECT_EQ(Decimal(subColumn("Cmo_imputa", 10, 7)), kConsumptionAcc);
  EXPECT_EQ(subColumn("kPrmCod", 10, 7), "0");
  EXPECT_EQ(subColumn("SFamCodPro", 10, 7) + subColumn("SFamIVACta", 10, 7) + subColumn("SFamProdAj", 10, 7) +
                subColumn("SFamPadre", 10, 7),
            "0000");
  EXPECT_EQ(subColumn("SfamPromAb", 10, 7) + "|" + subColumn("SFamD2", 10, 7), "|");
  f->close();
}

// An update rewrites columns 3 to 25 and leaves the key, the promotion and
// the last six columns as they were.
TEST_P(FamilyTransaction, ASubfamilyUpdateKeepsItsPromotionAndLastSixColumns) {
  run("INSERT INTO KPROMO (kPrmCod) VALUES (9)");
  run("UPDATE SUBFAM SET kPrmCod = 9 WHERE Cod_famili = 10 AND SFamCod = 3");
  db().commit();
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 3), MoveResult::Moved);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  f->subfamily().SFamDesc = "CAMBIADA";
  f->changed(kDescription);
  ASSERT_EQ(f->confirm(), MoveResult::Moved) << ::testing::PrintToString(exclaims());
  EXPECT_EQ(f->subfamily().SFamCod, 3) << "an updated subfamily stays on the screen";
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(subColumn("SFamDesc", 10, 3), "CAMBIADA");
  EXPECT_EQ(subColumn("kPrmCod", 10, 3), "9");
  EXPECT_EQ(subColumn("SFamCodPro", 10, 3) + subColumn("SFamIVACta", 10, 3) + subColumn("SFamProdAj", 10, 3) +
                subColumn("SfamPromAb", 10, 3) + subColumn("SFamPadre", 10, 3),
            "1277A4");
  EXPECT_EQ(subColumn("SFamD2", 10, 3), "DOS");
  f->close();
}

// The code checks: a new code 0 or a family 0; a promotion without its
// row blocks every move; the discard question's No and Yes.
TEST_P(FamilyTransaction, CodeChecks) {
  {
    auto f = open(10);
    EXPECT_EQ(typeCode(*f, 0), MoveResult::Refused);
    EXPECT_EQ(exclaims(), std::vector<std::string>{"El Código debe ser Mayor que Cero"});
    EXPECT_EQ(f->cursorName(), kSubfamily);
    f->close();
  }
  messages().clear();
  {
    auto f = open(0);
    EXPECT_EQ(f->mode(), FrameMode::Insert);
    EXPECT_EQ(typeCode(*f, 4), MoveResult::Refused);
    EXPECT_EQ(exclaims(), std::vector<std::string>{"El Código debe ser Mayor que Cero"});
    db().rollback();
  }
  messages().clear();
  run("UPDATE SUBFAM SET kPrmCod = 8 WHERE Cod_famili = 10 AND SFamCod = 5");
  db().commit();
  {
    auto f = open(10);
    EXPECT_EQ(typeCode(*f, 5), MoveResult::Refused);
    EXPECT_EQ(f->enter(kVat), MoveResult::Refused);
    EXPECT_EQ(f->confirm(), MoveResult::Refused);
    EXPECT_EQ(exclaims(), std::vector<std::string>(3, "No existe \"Promoción General\".."));
    f->close();
  }
  messages().clear();
  {
    auto f = open(10);
    ASSERT_EQ(typeCode(*f, 1), MoveResult::Moved);
    f->subfamily().SFamDesc = "EDITADA";
    f->changed(kDescription);
    ASSERT_EQ(f->enter(kSubfamily), MoveResult::Moved);
    f->subfamily().SFamCod = 3;
    f->changed(kSubfamily);
    messages().queueAnswer(false);
    EXPECT_EQ(f->enter(kAbbreviation), MoveResult::Moved);
    EXPECT_EQ(f->subfamily().SFamCod, 1) << "No: the code goes back, the changes stay";
    EXPECT_EQ(f->subfamily().SFamDesc, "EDITADA");
    ASSERT_EQ(f->enter(kSubfamily), MoveResult::Moved);
    f->subfamily().SFamCod = 3;
    f->changed(kSubfamily);
    messages().queueAnswer(true);
    EXPECT_EQ(f->enter(kAbbreviation), MoveResult::Moved);
    EXPECT_EQ(f->subfamily().SFamCod, 3);
    EXPECT_EQ(f->subfamily().SFamDesc, "SUBFAMILIA 3");
    EXPECT_EQ(messages().texts("ask"), std::vector<std::string>(2, "¿Descarta modificaciones? (S/N)"));
    f->close();
  }
}

// A code another writer took meanwhile: the insert is refused with
// "Ya existe el registro", the cursor stays in the level and the fields
// stay unsaved; refused updates and deletes are told, not taken as done.
TEST_P(FamilyTransaction, RefusedWritesKeepTheLevelAndItsChanges) {
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 8), MoveResult::Moved);
  fillNew(*f);
  stored(10, 8, kSellAcc);
  EXPECT_EQ(f->confirm(), MoveResult::Refused);
  EXPECT_EQ(exclaims(), std::vector<std::string>{"Ya existe el registro"});
  EXPECT_EQ(f->level(), 1);
  EXPECT_EQ(f->cursorName(), kConsumption);
  EXPECT_TRUE(f->frame().unsaved(kDescription));
  db().rollback();
  f.reset();
  messages().clear();

  refuseWrites("SUBFAM", "UPDATE");
  refuseWrites("SUBFAM", "DELETE");
  f = open(10);
  ASSERT_EQ(typeCode(*f, 5), MoveResult::Moved);
  f->subfamily().SFamDesc = "NO VA";
  f->changed(kDescription);
  EXPECT_EQ(f->confirm(), MoveResult::Refused);
  ASSERT_EQ(exclaims().size(), 1u);
  EXPECT_TRUE(f->frame().unsaved(kDescription));
  EXPECT_EQ(f->level(), 1);
  messages().clear();
  messages().queueAnswer(true);
  f->remove();
  ASSERT_EQ(exclaims().size(), 1u) << "the refused delete is told";
  EXPECT_EQ(subColumn("SFamCod", 10, 5), "5");
  f->close();
}

// The sales account reaches the price lists only after an update that
// changed it from an account the subfamily had.
TEST_P(FamilyTransaction, AChangedSalesAccountIsOfferedToThePriceLists) {
  run("UPDATE SUBFAM SET Ven_Imputa = 0 WHERE Cod_famili = 10 AND SFamCod = 5");
  run("UPDATE SUBFAM SET VenActua = 'N' WHERE Cod_famili = 10 AND SFamCod = 3");
  db().commit();
  struct Case {
    const char* what;
    int code;
    std::vector<Decimal> steps;  // the sales account typed, in turn
    bool asked;
  } cases[] = {
      {"changed and back", 1, {kSellAcc2, kSellAcc}, false},
      {"changed twice", 1, {kSellAcc2, kBuyAcc}, true},
      {"0 to an account", 5, {kSellAcc}, false},
      {"a new subfamily", 9, {kSellAcc}, false},
      {"cleared", 3, {Decimal(0)}, true},
  };
  for (const Case& c : cases) {
    messages().clear();
    messages().queueChoice(Messages::Choice::No);
    auto f = open(10);
    ASSERT_EQ(typeCode(*f, c.code), MoveResult::Moved) << c.what;
    if (c.code == 9) fillNew(*f);
    for (const Decimal& account : c.steps) {
      f->subfamily().Ven_Imputa = account;
      f->changed(kSales);
      ASSERT_EQ(f->enter(kCost), MoveResult::Moved) << c.what << ::testing::PrintToString(exclaims());
      ASSERT_EQ(f->enter(kSales), MoveResult::Moved);
    }
    ASSERT_EQ(f->confirm(), MoveResult::Moved) << c.what << ::testing::PrintToString(exclaims());
    EXPECT_EQ(messages().texts("ask") == std::vector<std::string>{kAsk}, c.asked) << c.what;
    EXPECT_EQ(Decimal(subColumn("Ven_Imputa", 10, c.code)), c.steps.back()) << c.what;
    f->close();
  }
}

// The deletion: the reference checks in their order with their words; No
// reads the row again; the highest deleted leaves code 0 in insert mode, a
// middle one shows the next; the delete waits for a commit point.
TEST_P(FamilyTransaction, DeletionChecksAndWhatFollows) {
  run("INSERT INTO MASTER (MastCod, Cod_famili) VALUES (100, 10)");
  run("INSERT INTO VRKP (Cod_famili, VRKPYear, VRKPMes) VALUES (20, 2024, 5)");
  run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (40, 'CON SUBFAMILIAS')");
  stored(40, 1, kSellAcc);
  run("INSERT INTO PRODUC (Cod_prod, Cod_famili, SFamCod) VALUES (10001000, 10, 1)");
  run("INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod) VALUES (1, 10, 1)");
  run("INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod) VALUES (1, 10, 3)");
  stored(10, 4, kSellAcc);
  run("INSERT INTO SEGMENTO (SegmId, Nro_acreed, Cod_famili, SFamCod) VALUES (1, 5001, 10, 4)");
  stored(10, 6, kSellAcc);
  run("INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (1, 0, 10, 6)");
  db().commit();
  struct Case {
    int family, subfamily;  // -1: the family level
    const char* word;
  } cases[] = {{10, -1, " Maestro "},  {20, -1, " Presupuesto ded Compras "}, {40, -1, " SubFamilia "},
               {10, 1, " Producto "}, {10, 3, " Imputación en Sector/Subfam "}, {10, 4, " Segmentos "},
               {10, 6, " Subfamilia en Política "}};
  for (const Case& c : cases) {
    messages().clear();
    auto f = open(c.family);
    if (c.subfamily >= 0) {
      ASSERT_EQ(typeCode(*f, c.subfamily), MoveResult::Moved);
    }
    f->remove();
    EXPECT_EQ(exclaims(), std::vector<std::string>{std::string("Eliminación no válida, hay información en ") + c.word})
        << c.family << "/" << c.subfamily;
    EXPECT_EQ(f->mode(), FrameMode::Update);
    f->close();
  }
  // No: nothing deleted, the stored row shown again.
  messages().clear();
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 5), MoveResult::Moved);
  f->subfamily().SFamDesc = "SIN GUARDAR";
  f->changed(kDescription);
  messages().queueAnswer(false);
  f->remove();
  EXPECT_EQ(messages().texts("ask"), std::vector<std::string>{"Realmente desea eliminar estos datos?"});
  EXPECT_EQ(f->subfamily().SFamDesc, "SUBFAMILIA 5");
  EXPECT_EQ(f->mode(), FrameMode::Update);
  // Yes on a middle one shows the next; on the highest, code 0 in insert mode.
  messages().queueAnswer(true);
  f->remove();
  EXPECT_EQ(f->subfamily().SFamCod, 6);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(f->cursorName(), kSubfamily);
  run("DELETE FROM POLMSF");
  ASSERT_EQ(typeCode(*f, 6), MoveResult::Moved);
  messages().queueAnswer(true);
  f->remove();
  EXPECT_EQ(f->subfamily().SFamCod, 0);
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  EXPECT_TRUE(f->pendingWrite()) << "the deletion waits for a commit point";
  f->close();
  auto other = openStation("CAJA2");
  EXPECT_EQ(seenBy(*other->conn, 10, 5), "(none)");
  EXPECT_EQ(seenBy(*other->conn, 10, 6), "(none)");
  // A family with nothing left is deleted at once and shows again empty.
  messages().clear();
  run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (50, 'LIBRE')");
  db().commit();
  auto h = open(50);
  messages().queueAnswer(true);
  h->remove();
  EXPECT_EQ(h->mode(), FrameMode::Insert);
  EXPECT_EQ(h->family().Des_famili, "");
  EXPECT_EQ(h->family().Cod_famili, 50);
  EXPECT_EQ(famColumn("Des_famili", 50), "(none)");
  h->close();
}

// A row another station deleted after it was shown stops the deletion.
TEST_P(FamilyTransaction, ARowDeletedElsewhereStopsTheDeletion) {
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 5), MoveResult::Moved);
  run("DELETE FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 5");
  messages().queueAnswer(true);
  f->remove();
  EXPECT_EQ(exclaims(), std::vector<std::string>{"No es posible acceder al registro"});
  EXPECT_TRUE(messages().texts("ask").empty());
  f->close();
}

// A question that runs a second station's work while it is up, as a person
// at another computer would while this one reads it.
class WhileAsked : public HeadlessMessages {
 public:
  std::function<void()> meanwhile;
  bool ask(const std::string& title, const std::string& question) override {
    if (meanwhile) meanwhile();
    return HeadlessMessages::ask(title, question);
  }
};

// While the deletion's question is up the screen holds the row reserved
// and nothing pending: a second station's locking read of it (another
// screen's code check) meets the reservation, while its writes elsewhere
// and its plain reads go at once, on both engines. Yes then deletes it.
TEST_P(FamilyTransaction, TheDeleteQuestionHoldsTheRowReservedAndNothingPending) {
  auto other = openStation("CAJA2");
  WhileAsked asked;
  Messages* const before = session().messages;
  session().messages = &asked;
  struct Case {
    const char* what;  // the second station's statement while the question is up
    int answer;
  } cases[] = {
      {"SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 7 FOR UPDATE", db::kLocked},
      {"SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 7", db::kOk},
      {"UPDATE SUBFAM SET SFamDesc = 'OTRA' WHERE Cod_famili = 10 AND SFamCod = 5", db::kOk},
  };
  for (const Case& c : cases) {
    stored(10, 7, kSellAcc);
    ASSERT_EQ(db().commit(), db::kOk);
    asked.clear();
    auto f = open(10);
    ASSERT_EQ(typeCode(*f, 7), MoveResult::Moved);
    int rc = -1;
    asked.meanwhile = [&] {
      auto& q = other->conn->stmt(c.what, c.what);
      rc = q.tryExec();
      q.close();
      if (rc == db::kOk) rc = other->conn->commit();
      other->conn->rollback();
    };
    asked.queueAnswer(true);
    f->remove();
    asked.meanwhile = nullptr;
    EXPECT_EQ(rc, c.answer) << c.what;
    EXPECT_TRUE(asked.texts("exclaim").empty()) << c.what;
    f->close();
    EXPECT_EQ(seenBy(*other->conn, 10, 7), "(none)") << c.what << ": deleted after Yes";
  }
  session().messages = before;
}

// The moves at both levels: first, next, previous, last; a family without
// subfamilies finds nothing; the family level never leaves its family.
TEST_P(FamilyTransaction, NavigationAtBothLevels) {
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 3), MoveResult::Moved);
  f->last();
  EXPECT_EQ(f->subfamily().SFamCod, 5);
  f->next();
  EXPECT_EQ(f->subfamily().SFamCod, 5) << "nothing above the highest";
  f->first();
  EXPECT_EQ(f->subfamily().SFamCod, 1);
  f->next();
  EXPECT_EQ(f->subfamily().SFamCod, 3);
  f->previous();
  EXPECT_EQ(f->subfamily().SFamCod, 3) << "the row the last move reached";
  f->subfamily().SFamDesc = "CAMBIO";
  f->changed(kDescription);
  messages().queueAnswer(false);
  f->next();
  EXPECT_EQ(f->subfamily().SFamDesc, "CAMBIO") << "No keeps the changes";
  EXPECT_EQ(f->mode(), FrameMode::Update);
  f->close();

  messages().clear();
  auto g = open(20);
  ASSERT_EQ(g->enter(kSubfamily), MoveResult::Moved);
  EXPECT_EQ(g->mode(), FrameMode::Insert);
  g->first();
  g->last();
  EXPECT_EQ(g->subfamily().SFamCod, 0);
  ASSERT_EQ(g->escape(), MoveResult::Moved);
  g->next();
  EXPECT_EQ(g->family().Cod_famili, 20);
  g->last();
  g->first();
  EXPECT_EQ(g->family().Des_famili, "SIN SUBFAMILIAS");
  EXPECT_TRUE(messages().texts("exclaim").empty());
  g->close();
}

// Two stations: a family another shows, with a subfamily of it, closes the
// second screen; both rows are free once the first closes.
TEST_P(FamilyTransaction, TwoStations) {
  auto other = openStation("CAJA2");
  auto f = open(10);
  ASSERT_EQ(typeCode(*f, 3), MoveResult::Moved);
  auto& subfamily = other->conn->stmt("t:sub3", "SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 3 "
                                                "FOR UPDATE");
  EXPECT_EQ(subfamily.tryExec(), db::kLocked) << "the subfamily is reserved";
  {
    nax::ScopedSession s(other->session);
    auto second = std::make_unique<FamipaForm>(10);
    second->start();
    EXPECT_EQ(second->open(), MoveResult::Close);
    EXPECT_EQ(other->messages.texts("exclaim"), std::vector<std::string>{"Registro reservado por otro"});
    second->close();
  }
  f->close();
  {
    nax::ScopedSession s(other->session);
    other->messages.clear();
    auto second = std::make_unique<FamipaForm>(10);
    second->start();
    ASSERT_EQ(second->open(), MoveResult::Moved);
    EXPECT_EQ(typeCode(*second, 3), MoveResult::Moved);
    EXPECT_TRUE(other->messages.texts("exclaim").empty());
    second->close();
  }
}

NAX_DB_TEST_SUITE(FamilyTransaction);

}  // namespace
}  // namespace nax::products::families
