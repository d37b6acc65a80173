// Deleting a movement takes its amount off the voucher's own paper (an
// order issued for a payee), only for a user with the right, never beyond
// what remains of the paper, once only, and with an audit line.
#include "paydocs/movement_delete.h"

#include <functional>

#include "common/rights.h"
#include "paydocs/payment_documents.h"
#include "paydocs/testing/paydocs_fixture.h"

using namespace nax;
using namespace nax::paydocs;

namespace {

class DeleteMovement : public paydocs::testing::PaydocsTest {
 protected:
  void SetUp() override {
    PaydocsTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeStation(db(), nax::testing::kTestStation, 7);
    road::makeMember(db(), {.account = 1001});
    // The order issued for the member under the receipt PAGO 40, and the
    // cheque whose movement was booked against it.
    order(Decimal(1000));
    road::makePaper(db(), {.type = "CHEQUE ", .number = "00000001", .issuer = 2, .amount = Decimal(300),
                           .drawn = Date::ymd(2024, 3, 1)});
    movementOf("CHEQUE ", "00000001", 2, 1, Decimal(300));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void order(const Decimal& amount, int lastStatus = kIssuedForPayee, const std::string& type = "PAGO   ") {
    road::makePaper(db(), {.type = type, .number = voucherNumber14(40), .issuer = 1001, .amount = amount,
                           .drawn = Date::ymd(2024, 3, 1), .payee = "SOCIO 1001", .lastStatus = lastStatus});
  }
  void movementOf(const std::string& type, const std::string& number, int issuer, int movement, const Decimal& amount,
                  const std::string& voucherType = "PAGO   ") {
    road::makePaperMovement(db(), {.paperType = type, .paperNumber = number, .issuer = issuer, .movement = movement,
                                   .date = Date::ymd(2024, 3, 2), .status = kDeletable, .voucherType = voucherType,
                                   .voucherNumber = voucherNumber14(40), .voucherAccount = 1001, .amount = amount});
  }
  // The order's own movement (from the invoice FCCRTA 9 it pays) and a
  // second cheque, 00000002, of `amount` booked against the order.
  void secondCheque(const Decimal& amount) {
    road::makePaperMovement(db(), {.paperType = "PAGO   ", .paperNumber = voucherNumber14(40), .issuer = 1001,
                                   .movement = 1, .date = Date::ymd(2024, 3, 1), .status = kIssuedForPayee,
                                   .voucherType = "FCCRTA ", .voucherNumber = voucherNumber14(9),
                                   .voucherAccount = 1001, .amount = Decimal(1000)});
    road::makePaper(db(), {.type = "CHEQUE ", .number = "00000002", .issuer = 2, .amount = amount});
    movementOf("CHEQUE ", "00000002", 2, 1, amount);
  }
  int remove(const std::string& number = "00000001", int movement = 1, const std::string& type = "CHEQUE ") {
    int ok = -1;
    PDelMovA(type, number, 2, movement, ok);
    return ok;
  }
  long long movements(const std::string& type = "CHEQUE ") {
    return count("SELECT COUNT(*) FROM OFMOV WHERE OpFiTipo = ?", type);
  }
  // What another station sees when nothing was committed: the order
  // still at its 1000 and no audit line.
  void expectNothingCommitted(nax::testing::Station& other) {
    auto& o = other.conn->stmt("o", "SELECT OpFiImport FROM OPFI WHERE OpFiTipo = ?");
    ASSERT_EQ(o.exec("PAGO   "), db::kOk);
    EXPECT_EQ(o.d(0), Decimal(1000));
    auto& a = other.conn->stmt("a", "SELECT COUNT(*) FROM AUDITO");
    ASSERT_EQ(a.exec(), db::kOk);
    EXPECT_EQ(a.i(0), 0);
  }
  Decimal orderAmount(const std::string& type = "PAGO   ") {
    return amount("SELECT OpFiImport FROM OPFI WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ?", type,
                  voucherNumber14(40), 1001);
  }
  long long auditLines() { return count("SELECT COUNT(*) FROM AUDITO"); }
};

// 300 off an order of 1000 leaves 700, the movement is gone, an audit line
// tells what was deleted, and all of it is committed: another station sees
// it. The same deletion again finds nothing and reduces nothing.
TEST_P(DeleteMovement, AMovementComesOffItsOrderOnceAndIsCommitted) {
  EXPECT_EQ(remove(), 1);
  auto other = openStation("OTRAPC01");
  {
    ScopedSession s(other->session);
    auto& q = other->conn->stmt("t", "SELECT OpFiImport FROM OPFI WHERE OpFiTipo = ?");
    ASSERT_EQ(q.exec("PAGO   "), db::kOk);
    EXPECT_EQ(q.d(0), Decimal(700));
    auto& m = other->conn->stmt("m", "SELECT COUNT(*) FROM OFMOV");
    ASSERT_EQ(m.exec(), db::kOk);
    EXPECT_EQ(m.i(0), 0);
    auto& a = other->conn->stmt("a", "SELECT UsuaCod, AudiTexto FROM AUDITO");
    ASSERT_EQ(a.exec(), db::kOk);
    EXPECT_EQ(a.i(0), 7);
    EXPECT_EQ(a.s(1), "Elimina Mov. CHEQUE 00000001 E2 M1 300.00 de PAGO 40");
  }
  EXPECT_EQ(remove(), 0) << "the movement is already gone";
  EXPECT_EQ(orderAmount(), Decimal(700));
  EXPECT_EQ(auditLines(), 1);
}

// An order that reaches zero goes, and its own movements with it, so that
// no movement is left without its paper.
TEST_P(DeleteMovement, AnOrderThatReachesZeroGoesWithItsOwnMovements) {
  secondCheque(Decimal(700));
  ASSERT_EQ(db().commit(), db::kOk);

  EXPECT_EQ(remove(), 1);
  EXPECT_EQ(orderAmount(), Decimal(700));
  EXPECT_EQ(remove("00000002"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM OPFI WHERE OpFiTipo = ?", "PAGO   "), 0);
  EXPECT_EQ(movements("PAGO   "), 0);
  EXPECT_EQ(movements(), 0);
  // The cheques themselves stay: only the voucher's order is changed.
  EXPECT_EQ(count("SELECT COUNT(*) FROM OPFI WHERE OpFiTipo = ?", "CHEQUE "), 2);
  EXPECT_EQ(auditLines(), 2);
}

// Every refusal leaves the movement, the order and the audit trail as they
// were and answers 0.
TEST_P(DeleteMovement, RefusalsChangeNothing) {
  struct Case { const char* why; std::function<void()> arrange; std::string number; int movement; };
  const std::vector<Case> cases = {
      {"the movement does not exist", [] {}, "00000001", 9},
      {"the movement is larger than what remains of the order",
       [&] { run("UPDATE OPFI SET OpFiImport = ? WHERE OpFiTipo = ?", Decimal("299.99"), "PAGO   "); }, "00000001", 1},
      {"the order was not issued for a payee",
       [&] { run("UPDATE OPFI SET OpfiUltSta = ? WHERE OpFiTipo = ?", 1, "PAGO   "); }, "00000001", 1},
      {"the voucher has no order", [&] { run("DELETE FROM OPFI WHERE OpFiTipo = ?", "PAGO   "); }, "00000001", 1},
      {"the user lacks the right",
       [&] {
         run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", kDeleteMovementMenu,
             kDeleteMovementOption, "WVerDoc2");
       },
       "00000001", 1},
      {"nobody is logged on at the station",
       [&] {
         run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", kDeleteMovementMenu,
             kDeleteMovementOption, "WVerDoc2");
         run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", kDeleteMovementMenu, 0,
             kDeleteMovementOption);
         run("UPDATE LOGIN SET WkstUsua = 0");
       },
       "00000001", 1},
      // Last: the table stays dropped.
      {"the rights cannot be read", [&] { ddl("DROP TABLE RIGHTS"); }, "00000001", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    run("DELETE FROM OFMOV");
    run("DELETE FROM OPFI WHERE OpFiTipo = ?", "PAGO   ");
    run("DELETE FROM OPCION");
    run("UPDATE LOGIN SET WkstUsua = 7");
    order(Decimal(1000));
    movementOf("CHEQUE ", "00000001", 2, 1, Decimal(300));
    ASSERT_EQ(db().commit(), db::kOk);
    c.arrange();
    ASSERT_EQ(db().commit(), db::kOk);
    const Decimal stored = orderAmount();
    EXPECT_EQ(remove(c.number, c.movement), 0);
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(orderAmount(), stored);
    EXPECT_EQ(auditLines(), 0);
  }
}

// The paper's change fails after the movement was deleted (here the
// engine refuses every change of an OPFI row): the deletion is taken back
// whole, so that no later commit saves a movement gone while its paper still
// counts it.
TEST_P(DeleteMovement, AFailedChangeOfThePaperTakesTheDeletionBack) {
  // A test-only trigger that writes to a table that does not exist: the
  // change of the paper fails as a missing table does, and the program goes
  // on.
  refuseWrites("OPFI", "UPDATE OR DELETE");
  ASSERT_EQ(db().commit(), db::kOk);
  // The order's own movement, and a second cheque that takes the order to
  // zero, so that the order's deletion is the write that fails.
  secondCheque(Decimal(1000));
  ASSERT_EQ(db().commit(), db::kOk);

  struct Case { const char* why; std::string number; };
  for (const Case& c : {Case{"the order's amount is reduced", "00000001"}, Case{"the order reaches zero", "00000002"}}) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(remove(c.number), 0);
    EXPECT_FALSE(db().inTransaction()) << "nothing is left pending";
    // What the next object commits, and what another station sees.
    ASSERT_EQ(db().commit(), db::kOk);
    auto other = openStation("OTRAPC01");
    ScopedSession s(other->session);
    auto& q = other->conn->stmt("t", "SELECT COUNT(*) FROM OFMOV WHERE OpFiTipo = ? AND OpFiNro = ?");
    ASSERT_EQ(q.exec("CHEQUE ", c.number), db::kOk);
    EXPECT_EQ(q.i(0), 1) << "the movement is still there";
    ASSERT_EQ(q.exec("PAGO   ", voucherNumber14(40)), db::kOk);
    EXPECT_EQ(q.i(0), 1) << "the order's own movement too";
    ASSERT_NO_FATAL_FAILURE(expectNothingCommitted(*other));
  }
  EXPECT_EQ(messages().texts("error").size(), 2u) << "each failure was shown";
}

// The engine itself refuses the change of the paper (999) after the
// movement was deleted: the program ends, and neither the deletion nor an
// audit line was committed.
TEST_P(DeleteMovement, AnEngineErrorAfterTheDeletionCommitsNothing) {
  refuseWrites("OPFI", "UPDATE OR DELETE", db::kFatal);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("OTRAPC01");
  EXPECT_THROW(remove(), db::FatalError);
  ScopedSession s(other->session);
  auto& q = other->conn->stmt("t", "SELECT COUNT(*) FROM OFMOV WHERE OpFiTipo = ?");
  ASSERT_EQ(q.exec("CHEQUE "), db::kOk);
  EXPECT_EQ(q.i(0), 1) << "the movement is still there";
  ASSERT_NO_FATAL_FAILURE(expectNothingCommitted(*other));
}

// A user who holds the right, once OPCION defines it, may delete; the
// voucher of a return finds its order under the type's first four letters.
TEST_P(DeleteMovement, AGrantedUserDeletesAndAReturnFindsItsOrderByKind) {
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", kDeleteMovementMenu,
      kDeleteMovementOption, "WVerDoc2");
  run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", kDeleteMovementMenu, 7,
      kDeleteMovementOption);
  order(Decimal(500), kIssuedForPayee, "DEVO   ");
  road::makePaper(db(), {.type = "CHEQUE ", .number = "00000003", .issuer = 2, .amount = Decimal(200)});
  movementOf("CHEQUE ", "00000003", 2, 1, Decimal(200), "DEVOLUC");
  ASSERT_EQ(db().commit(), db::kOk);

  EXPECT_EQ(remove(), 1);
  EXPECT_EQ(remove("00000003"), 1);
  EXPECT_EQ(orderAmount("DEVO   "), Decimal(300));
  EXPECT_EQ(orderAmount(), Decimal(700));
}

NAX_DB_TEST_SUITE(DeleteMovement);

}  // namespace
