// Deleting a further barcode of a product: a piece or a lot's depot stock
// keeps it, the person confirms with the row reserved and nothing pending,
// and the deletion the form makes at its transaction end.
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

TEST_P(BarcodeDelete, ChecksAndQuestion) {
  run("INSERT INTO PIEZAS (Cod_prod, LoteCod, PiezCod) VALUES (?, '7790001', 'P1')", kProduct);
  run("INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD) VALUES (?, '7790001', 1, 5)", kProduct);
  run("INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD) VALUES (?, '7790002', 2, 0)", kProduct);
  db().commit();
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
      // Yes confirms it: the form deletes it at its transaction end.
      {"7790003", true, BarcodeDeleteOutcome::Confirmed, "", true},
  };
  db::Reservations reserved(db());
  for (const auto& c : cases) {
    messages().clear();
    if (c.asked) messages().queueAnswer(c.answer);
    BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Declined;
    PDelBarra(reserved, kProduct, c.code, outcome);
    EXPECT_EQ(outcome, c.outcome) << c.code;
    const std::vector<std::string> shown = messages().texts("exclaim");
    EXPECT_EQ(shown, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.code;
    EXPECT_EQ(messages().texts("ask"), c.asked ? std::vector<std::string>{"Realmente desea eliminar estos datos?"}
                                               : std::vector<std::string>{})
        << c.code;
    EXPECT_FALSE(db().holdsPendingWork()) << c.code;
  }
  EXPECT_EQ(reserved.size(), 3) << "each row found stays reserved for the form";
  EXPECT_TRUE(stands("7790001") && stands("7790002") && stands("7790003")) << "nothing deleted yet";
  EXPECT_EQ(folder.recorded("borrarbar.bat", 300), "") << "nothing deleted, nothing told";
}

// The deletion the form makes at its transaction end; one the database
// refuses keeps the barcode.
TEST_P(BarcodeDelete, TheDeletionAndItsRefusal) {
  EXPECT_TRUE(deleteBarcode(kProduct, "7790003"));
  EXPECT_FALSE(stands("7790003"));
  db().rollback();
  EXPECT_TRUE(stands("7790003")) << "pending until the form's commit";
  refuseWrites("LOTES", "DELETE");
  EXPECT_FALSE(deleteBarcode(kProduct, "7790002"));
  EXPECT_TRUE(stands("7790002"));
}

// A barcode row another station holds, by its lock or its reservation, is
// not waited for.
TEST_P(BarcodeDelete, ARowAnotherStationHoldsIsRefusedAtOnce) {
  auto other = openStation("CAJA2");
  db::Reservations theirs(*other->conn);
  ASSERT_EQ(theirs.take(other->conn->stmt("test:hold", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ? "
                                                       "FOR UPDATE"),
                        kProduct, "7790001"),
            db::kOk);
  db::Reservations reserved(db());
  BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Confirmed;
  PDelBarra(reserved, kProduct, "7790001", outcome);
  EXPECT_EQ(outcome, BarcodeDeleteOutcome::Locked);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Registro reservado por otro"});
  EXPECT_TRUE(messages().texts("ask").empty());
  EXPECT_EQ(reserved.size(), 0);
}

NAX_DB_TEST_SUITE(BarcodeDelete);

}  // namespace
}  // namespace nax::products::form
