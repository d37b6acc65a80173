// Deleting a further barcode of a product: a piece or a lot's depot stock
// keeps it, the person confirms, and the external system hears only of a
// deletion the database made.
#include "products/form/barcode_delete.h"

#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"
#include "products/form/tests/command_folder.h"

namespace nax::products::form {
namespace {

const Decimal kProduct("1234567000000");

class BarcodeDelete : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder.recorder("borrarbar.bat");
    session().settings.set("cobol.folder", folder.path());
    run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, 'LECHE')", kProduct);
    for (const char* code : {"7790001", "7790002", "7790003"})
      run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant) VALUES (?, ?, 0)", kProduct, code);
    db().commit();
  }
  bool stands(const std::string& code) {
    auto& q = db().stmt("test:lot", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ?");
    const bool found = q.exec(kProduct, code) == db::kOk;
    q.close();
    return found;
  }
  testing::CommandFolder folder;
};

TEST_P(BarcodeDelete, ChecksQuestionAndDeletion) {
  run("INSERT INTO PIEZAS (Cod_prod, LoteCod, PiezCod) VALUES (?, '7790001', 'P1')", kProduct);
  run("INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD) VALUES (?, '7790001', 1, 5)", kProduct);
  run("INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD) VALUES (?, '7790002', 2, 0)", kProduct);
  struct Case {
    const char* code;
    bool answer;  // to the question, when it comes
    BarcodeDeleteOutcome outcome;
    const char* message;  // the box shown, "" none
    bool asked;
  } cases[] = {
      // Pieces come first, also when the lot has depot stock.
      {"7790001", true, BarcodeDeleteOutcome::Pieces, "Eliminación no válida, hay información en Pieza", false},
      // A depot row keeps the barcode even at zero stock.
      {"7790002", true, BarcodeDeleteOutcome::DepotStock,
       "Eliminación no válida, hay información en Lote en Depósito", false},
      {"7790003", false, BarcodeDeleteOutcome::Declined, "", true},
      {"7790009", true, BarcodeDeleteOutcome::Missing, "", false},
  };
  for (const auto& c : cases) {
    messages().clear();
    if (c.asked) messages().queueAnswer(c.answer);
    BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Deleted;
    PDelBarra(kProduct, c.code, outcome);
    EXPECT_EQ(outcome, c.outcome) << c.code;
    const std::vector<std::string> shown = messages().texts("exclaim");
    EXPECT_EQ(shown, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.code;
    EXPECT_EQ(messages().texts("ask").size(), c.asked ? 1u : 0u) << c.code;
  }
  EXPECT_TRUE(stands("7790001") && stands("7790002") && stands("7790003"));
  EXPECT_EQ(folder.recorded("borrarbar.bat", 300), "") << "nothing was deleted, nothing told";
}

// Yes on the last barcode: the row goes, then the external system is told
// with the product and the barcode.
TEST_P(BarcodeDelete, YesDeletesAndThenTellsTheExternalSystem) {
  messages().queueAnswer(true);
  BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Declined;
  PDelBarra(kProduct, "7790003", outcome);
  EXPECT_EQ(outcome, BarcodeDeleteOutcome::Deleted);
  EXPECT_EQ(messages().texts("ask"), std::vector<std::string>{"Realmente desea eliminar estos datos?"});
  EXPECT_FALSE(stands("7790003"));
  EXPECT_TRUE(stands("7790002"));
  EXPECT_EQ(folder.recorded("borrarbar.bat"), "[12345670000007790003@@@@@@@@]\n");
  db().rollback();
  EXPECT_TRUE(stands("7790003")) << "the deletion waits for the form's commit";
}

// A delete the database refuses keeps the barcode and tells no one.
TEST_P(BarcodeDelete, ARefusedDeleteKeepsTheBarcodeAndTellsNoOne) {
  refuseWrites("LOTES", "DELETE");
  messages().queueAnswer(true);
  BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Deleted;
  PDelBarra(kProduct, "7790002", outcome);
  EXPECT_EQ(outcome, BarcodeDeleteOutcome::Refused);
  EXPECT_TRUE(stands("7790002"));
  EXPECT_EQ(folder.recorded("borrarbar.bat", 300), "");
}

// A barcode row another station holds is not waited for.
TEST_P(BarcodeDelete, ARowAnotherStationHoldsIsRefusedAtOnce) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "row locks of two stations";
  auto other = openStation("CAJA2");
  {
    nax::ScopedSession s(other->session);
    auto& q = db::Default().stmt("test:hold", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ? FOR UPDATE");
    ASSERT_EQ(q.tryExec(kProduct, "7790001"), db::kOk);
    q.close();
  }
  BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Deleted;
  PDelBarra(kProduct, "7790001", outcome);
  EXPECT_EQ(outcome, BarcodeDeleteOutcome::Locked);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Registro reservado por otro"});
  EXPECT_TRUE(messages().texts("ask").empty());
  {
    nax::ScopedSession s(other->session);
    db::Default().rollback();
  }
}

NAX_DB_TEST_SUITE(BarcodeDelete);

}  // namespace
}  // namespace nax::products::form
