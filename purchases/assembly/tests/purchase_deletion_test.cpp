// Deleting an unconfirmed purchase document with what hangs on it, and
// closing a confirmed one, each whole or not at all.
#include "purchases/assembly/purchase_deletion.h"

#include <unistd.h>

#include "paydocs/payment_documents.h"
#include "platform/testing/faults.h"
#include "purchases/assembly/tests/assembly_fixture.h"

namespace nax::purchases::assembly {
namespace {

using testing::AssemblyTest;
using testing::kOtherSupplier;
using testing::kSupplier;

constexpr const char* kDeleteAudit = "Elimina: FCRE       1234     56 no Confirmado";
constexpr const char* kCloseAudit = "Cierra: ORDC       1234     56";

class PurchaseDeletion : public AssemblyTest {
 protected:
  // A document 1234 of supplier 56 with two lines and their texts, delivery
  // records (one under a line it does not have), an instalment, movements
  // on three papers and one on the -8 account, and lots.
  void document(const std::string& type, int status) {
    header(type, 1234, kSupplier, status, today);
    header(type, 1234, kOtherSupplier, status, today);
    for (int l : {1, 2}) {
      line(type, 1234, kSupplier, l, 1001, "1", "1");
      run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, 1234, ?, ?, "
          "?, 'texto')",
          type, kSupplier, l, l);
    }
    line(type, 1234, kOtherSupplier, 1, 1001, "1", "1");
    record(type, 1234, kSupplier, 1, "REMI", 5, 1, "1", "0");
    record(type, 1234, kSupplier, 5, "REMI", 5, 5, "1", "0");
    dueDate(type, 1234, kSupplier, today, "CRE", "10", "0", testing::kProfileT);
    dueDate(type, 1234, kOtherSupplier, today, "CRE", "10", "0", testing::kProfileT);
    const std::string voucher = paydocs::voucherNumber12(1234);
    // Paper A: movement 1 of this document and movement 2 of another
    // voucher; paper B: movement 2 of this document; paper C: movement 1
    // only; paper D: movement 1 on the -8 account.
    for (const char* paper : {"A", "B", "C", "D"})
      run("INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, Cod_moneda) VALUES (?, ?, 9, 1)", type, std::string(paper));
    movement(type, "A", 1, type, voucher, "1");
    movement(type, "A", 2, "FC", paydocs::voucherNumber12(77), "1");
    movement(type, "B", 2, type, voucher, "1");
    movement(type, "C", 1, type, voucher, "1");
    movement(type, "D", 1, type, voucher, "-8");
    lot(type, kSupplier, -1, "L1");
    lot(type, kSupplier, 0, "L2");
    lot(type, kOtherSupplier, -1, "L3");
    db().commit();
  }
  // A movement of paper `paper` (of the kind named by the document's type,
  // so that the two documents' papers never meet) for a voucher.
  void movement(const std::string& paperKind, const std::string& paper, int number, const std::string& voucherType,
                const std::string& voucher, const char* account) {
    run("INSERT INTO OFMOV (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi, OpFiAsocTi, OpFiAsocNr, OpFiAsocEm, Cod_imputa) "
        "VALUES (?, ?, 9, ?, ?, ?, ?, ?)",
        paperKind, paper, number, voucherType, voucher, kSupplier, Decimal(account));
  }
  void lot(const std::string& type, int supplier, int status, const std::string& code) {
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, StkLStat) "
        "VALUES ('COM', ?, 1234, ?, 1, 1, ?, 0, ?)",
        type, supplier, code, status);
  }
  long long count(const std::string& table, const std::string& type, int supplier = kSupplier) {
    return one("SELECT COUNT(*) FROM " + table + " WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", type,
               1234, supplier);
  }
  long long rows(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    return q.tryExec() == db::kOk ? q.i(0) : -1;
  }
  // Everything document() wrote, gone.
  void clear() {
    for (const char* table : {"CDOCUM", "CDOCUL", "CLTX", "CENTRELE", "CVENCI", "OFMOV", "OPFI", "STKLOT", "AUDITO"})
      run(std::string("DELETE FROM ") + table);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The document of document("FCRE", -1) stands whole, or is gone whole.
  // Answers whether it stands.
  bool expectWholeOrGone() {
    const bool stands = count("CDOCUM", "FCRE") == 1;
    SCOPED_TRACE(stands ? "the document stands" : "the document is gone");
    EXPECT_EQ(count("CDOCUL", "FCRE"), stands ? 2 : 0);
    EXPECT_EQ(count("CLTX", "FCRE"), stands ? 2 : 0);
    EXPECT_EQ(count("CVENCI", "FCRE"), stands ? 1 : 0);
    EXPECT_EQ(count("CENTRELE", "FCRE"), stands ? 2 : 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM OFMOV WHERE OpFiAsocTi = 'FCRE'"), stands ? 4 : 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM OPFI WHERE OpFiNro = 'C'"), stands ? 1 : 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM STKLOT WHERE LoteCod = 'L1'"), stands ? 1 : 0);
    if (stands) { EXPECT_TRUE(audit().empty()) << "no audit line of a deletion not stored"; }
    return stands;
  }
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    auto& q = db().stmt("test:audit", "SELECT AudiTexto, UsuaCod FROM AUDITO ORDER BY AudiHora");
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next()) {
      out.push_back(q.s(0));
      EXPECT_EQ(q.num(1), 12);
    }
    return out;
  }
};

TEST_P(PurchaseDeletion, DeletingTakesEverythingThatHangsOnTheDocument) {
  document("FCRE", -1);
  PDelORDC("FCRE", 1234, kSupplier, "E");
  db().rollback();  // everything was committed
  for (const char* table : {"CDOCUM", "CDOCUL", "CLTX", "CVENCI"}) EXPECT_EQ(count(table, "FCRE"), 0) << table;
  // The record of a line the document does not have stays, marked.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM CENTRELE WHERE CDocuTip = 'FCRE' AND CDocuNroLi = 5 AND CEntrStatu = 'X'"), 1);
  EXPECT_EQ(count("CENTRELE", "FCRE"), 1);
  // Movements go but the -8 one; papers go only once no movement is left
  // on them (C), never while another voucher's stands (A) nor for a
  // movement other than 1 (B).
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OFMOV WHERE OpFiAsocTi = 'FCRE'"), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OFMOV WHERE OpFiNro = 'A' AND OpFiMovimi = 2"), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OPFI WHERE OpFiNro IN ('A', 'B', 'D')"), 3);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OPFI WHERE OpFiNro = 'C'"), 0);
  // Pending lots of this supplier's document only.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM STKLOT WHERE LoteCod IN ('L2', 'L3')"), 2);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM STKLOT WHERE LoteCod = 'L1'"), 0);
  // The other supplier's document of the same type and number stays whole.
  for (const char* table : {"CDOCUM", "CDOCUL", "CVENCI"}) EXPECT_EQ(count(table, "FCRE", kOtherSupplier), 1);
  EXPECT_EQ(audit(), std::vector<std::string>{kDeleteAudit});
  // Deleting again finds no header and does nothing.
  PDelORDC("FCRE", 1234, kSupplier, "E");
  EXPECT_EQ(audit().size(), 1u);
}

TEST_P(PurchaseDeletion, TheWrongActionForTheStateChangesNothing) {
  document("FCRE", 0);
  PDelORDC("FCRE", 1234, kSupplier, "E");
  PDelORDC("FCRE", 1234, kSupplier, "X");
  db().commit();
  document("ORDC", -1);
  PDelORDC("ORDC", 1234, kSupplier, "C");
  db().commit();
  EXPECT_EQ(count("CDOCUL", "FCRE"), 2);
  EXPECT_EQ(count("CVENCI", "ORDC"), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM CDOCUM WHERE CDocuStatu = 2"), 0);
  EXPECT_TRUE(audit().empty());
  EXPECT_TRUE(messages().texts("exclaim").empty());
}

// A refused write leaves the whole document and no audit line.
TEST_P(PurchaseDeletion, ARefusedDeleteLeavesEverything) {
  document("FCRE", -1);
  refuseWrites("CDOCUM", "DELETE");
  PDelORDC("FCRE", 1234, kSupplier, "E");
  db().commit();
  struct Left { const char* table; long long rows; };
  for (const Left& l : {Left{"CDOCUM", 1}, Left{"CDOCUL", 2}, Left{"CLTX", 2}, Left{"CVENCI", 1}})
    EXPECT_EQ(count(l.table, "FCRE"), l.rows) << l.table;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OFMOV WHERE OpFiAsocTi = 'FCRE'"), 4);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM STKLOT"), 3);
  EXPECT_TRUE(audit().empty());
}

// Closing, with and without the box: status 2, zero amounts, lines 2, no
// instalments, one audit line, all committed together before the box.
TEST_P(PurchaseDeletion, ClosingAConfirmedOrder) {
  for (const char* action : {"C", "L"}) {
    document("ORDC", 0);
    messages().clear();
    PDelORDC("ORDC", 1234, kSupplier, action);
    db().rollback();
    auto& h = db().stmt("test:closed", "SELECT CDocuStatu, CDocuMerca, CDocuIva, CDocuTotal FROM CDOCUM WHERE "
                                       "CDocuTip = 'ORDC' AND CDocuNro = 1234 AND Nro_acreed = ?");
    ASSERT_EQ(h.exec(kSupplier), db::kOk);
    EXPECT_EQ(h.num(0), 2) << action;
    EXPECT_EQ(h.d(1) + h.d(2) + h.d(3), Decimal(0)) << action;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'ORDC' AND Nro_acreed = 56 AND CLinFlag = 2"), 2);
    EXPECT_EQ(count("CVENCI", "ORDC"), 0) << action;
    EXPECT_EQ(count("CVENCI", "ORDC", kOtherSupplier), 1) << action;
    EXPECT_EQ(messages().texts("exclaim"),
              action == std::string("C") ? std::vector<std::string>{kClosedText} : std::vector<std::string>{});
    run("DELETE FROM CDOCUM");
    run("DELETE FROM CDOCUL");
    run("DELETE FROM CLTX");
    run("DELETE FROM CENTRELE");
    run("DELETE FROM CVENCI");
    run("DELETE FROM OFMOV");
    run("DELETE FROM OPFI");
    run("DELETE FROM STKLOT");
    db().commit();
  }
  EXPECT_EQ(audit(), (std::vector<std::string>{kCloseAudit, kCloseAudit}));
}

TEST_P(PurchaseDeletion, ARefusedClosingLeavesTheOrderOpen) {
  document("ORDC", 0);
  refuseWrites("CDOCUM", "UPDATE");
  PDelORDC("ORDC", 1234, kSupplier, "C");
  db().commit();
  EXPECT_EQ(count("CVENCI", "ORDC"), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM CDOCUL WHERE CLinFlag = 2"), 0);
  EXPECT_TRUE(audit().empty());
  EXPECT_TRUE(messages().texts("exclaim").empty());
}

// A paper whose movements all belong to the deleted document goes with
// them: it was once tested right after its movement 1, while the
// document's own movement 2 still stood, and never again. One that keeps
// another voucher's movement stays.
TEST_P(PurchaseDeletion, APaperLeftWithoutMovementsGoesWhicheverMovementWentLast) {
  header("FCRE", 1234, kSupplier, -1, today);
  const std::string voucher = paydocs::voucherNumber12(1234);
  for (const char* paper : {"E", "F"})
    run("INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, Cod_moneda) VALUES ('FCRE', ?, 9, 1)", std::string(paper));
  movement("FCRE", "E", 1, "FCRE", voucher, "1");
  movement("FCRE", "E", 2, "FCRE", voucher, "1");
  movement("FCRE", "F", 1, "FCRE", voucher, "1");
  movement("FCRE", "F", 2, "FC", paydocs::voucherNumber12(77), "1");
  movement("FCRE", "F", 3, "FCRE", voucher, "1");
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(PDelORDC("FCRE", 1234, kSupplier, "E"), db::kOk);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OPFI WHERE OpFiNro = 'E'"), 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OPFI WHERE OpFiNro = 'F'"), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM OFMOV"), 1);
}

// Each lock, write and commit of a deletion failing in turn (an engine
// error, a refused write, a lock not granted): the document and all that
// hangs on it stand whole or are gone whole, the deletion answers which,
// and deleting it again finishes it. A header whose lock is not granted
// answers 103, never "no such document".
TEST_P(PurchaseDeletion, EachStepOfADeletionFailingInTurnDeletesAllOrNothing) {
  int rc = -1;
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  chain.faults = {db::Fault::EngineError, db::Fault::MissingTable, db::Fault::LockNotGranted};
  chain.prepare = [&] {
    clear();
    document("FCRE", -1);
    rc = -1;
  };
  chain.run = [&] { rc = PDelORDC("FCRE", 1234, kSupplier, "E"); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const bool stands = expectWholeOrGone();
    if (!r.ended && stands) {
      EXPECT_NE(rc, db::kOk);
      EXPECT_NE(rc, db::kNoMoreRows) << "a failure is no missing document";
    } else if (!r.ended) {
      // Run again after a failure past the deletion's commit, nothing is
      // left to delete.
      EXPECT_TRUE(rc == db::kOk || (r.rerun && rc == db::kNoMoreRows)) << rc;
    }
    if (r.step == 0 || r.rerun) { EXPECT_FALSE(stands); }
  };
  EXPECT_GE(failEachStepInTurn(chain), 15);
}

// A station process killed before each step of the deletion: the document
// stands whole or is gone whole, and the deletion run again finishes it.
TEST_P(PurchaseDeletion, AStationKilledAnywhereInADeletionLeavesTheDocumentWholeOrGone) {
  nax::testing::KillEachStep chain;
  chain.prepare = [&] {
    clear();
    document("FCRE", -1);
  };
  chain.run = [] {
    const int rc = PDelORDC("FCRE", 1234, kSupplier, "E");
    if (rc != db::kOk && rc != db::kNoMoreRows) _exit(4);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    const bool stands = expectWholeOrGone();
    if (!r.killed) { EXPECT_FALSE(stands); }
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.killed, counts.steps);
}

NAX_DB_TEST_SUITE(PurchaseDeletion);

}  // namespace
}  // namespace nax::purchases::assembly
