// The purchase-side lookups, the closing of delivery notes and the rules
// of the line texts.
#include "purchases/reconciliation/reconciliation_lookups.h"

#include "purchases/reconciliation/delivery_note_closing.h"
#include "purchases/reconciliation/line_texts.h"
#include "purchases/reconciliation/tests/reconciliation_fixture.h"

namespace nax::purchases::reconciliation {
namespace {

using testing::kSupplier;

// Exercises the purchase lookups, the closing of delivery notes and the line text helpers against
// database tables. The lookups answer through reference arguments, so the cases pass in marker
// values and can tell a written result from an untouched one. DeliveryNoteClosing works one level
// higher: its cases store delivery records, let PCancelaRemi act on them and read the delivery
// note's status back. Steps within a case build on the rows of earlier steps, so their order
// matters.
class ReconciliationLookups : public testing::ReconciliationTest {};

TEST_P(ReconciliationLookups, PreferenceSwitchesComeAsStoredOrStayWithoutTheRow) {
  // Seven different letters, so an argument that was overwritten or swapped would show in the
  // joined string.
  std::string s1 = "a", s2 = "b", s3 = "c", s4 = "d", s5 = "e", s6 = "f", s7 = "g";
  int listM = 7;
  Decimal prodD = 9;
  PCLlaves(s1, s2, s3, s4, s5, s6, s7, listM, prodD);
  EXPECT_EQ(s1 + s2 + s3 + s4 + s5 + s6 + s7, "abcdefg");
  EXPECT_EQ(listM, 7);
  EXPECT_EQ(prodD, 9);
  run("INSERT INTO PREFCO (CPrefCod, CPrefImpac, CPrefSoloR, CPrefFCSin, CPrefPrecN, CPrefMayor, CPrefCostI, "
      "CPrefPreVt, CPrefListM, CPrefProdD) VALUES (0, 'S', 'N', 'S', 'N', 'S', 'N', 'S', 50, 990002)");
  PCLlaves(s1, s2, s3, s4, s5, s6, s7, listM, prodD);
  EXPECT_EQ(s1 + s2 + s3 + s4 + s5 + s6 + s7, "SNSNSNS");
  EXPECT_EQ(listM, 50);
  EXPECT_EQ(prodD, 990002);
}

// The order's discounts win whenever the order can be read.
TEST_P(ReconciliationLookups, DiscountsOfTheOrderOrOfTheDocument) {
  doc("ORDC", 125, 0, "", 0, "10", "0");
  doc("REMI", 30, 0, "ORDC", 125, "5", "2");
  doc("REMI", 31, 0, "FC", 9, "4", "1");
  struct Case { const char* what; std::string type; int number; const char *d1In, *d2In; Decimal d1, d2;
                std::string orderType; int orderNumber; };
  auto check = [&](const Case& c) {
    Decimal d1(c.d1In), d2(c.d2In);
    std::string orderType;
    int orderNumber = 0;
    PcGetDtos(c.type, c.number, kSupplier, d1, d2, orderType, orderNumber);
    EXPECT_EQ(d1, c.d1) << c.what;
    EXPECT_EQ(d2, c.d2) << c.what;
    EXPECT_EQ(orderType, c.orderType) << c.what;
    EXPECT_EQ(orderNumber, c.orderNumber) << c.what;
  };
  // The order's 10 and 0 replace the document's own 5 and 2 as a pair; a second discount of zero
  // on the order counts as well.
  check({"under its order", "REMI", 30, "0", "0", 10, 0, "ORDC", 125});
  check({"an invoice is no order", "REMI", 31, "0", "0", 4, 1, "", 0});
  check({"no such document", "REMI", 99, "3", "0", 3, 0, "", 0});
  run("DELETE FROM CDOCUM WHERE CDocuTip = 'ORDC'");
  // REMI 30 itself still names the order, so its key is returned, but with the order's row gone
  // the discounts fall back to the document's 5 and 2.
  check({"the order gone", "REMI", 30, "0", "0", 5, 2, "ORDC", 125});
}

TEST_P(ReconciliationLookups, AdjustmentProductOfTheSubfamily) {
  product(100, "CAMISA");          // subfamily 1: adjustment 990001
  product(101, "BOTELLA", 60, 3);  // subfamily 3: none
  product(102, "SUELTO", 61, 1);   // no subfamily row
  struct Case { long long product; long long passed; long long expected; };
  // An existing product overwrites the passed value, with 0 when its subfamily names no adjustment
  // product or has no row. The unknown product 777 leaves the passed 5 alone.
  for (const Case& c : {Case{100, 0, 990001}, Case{101, 5, 0}, Case{102, 5, 0}, Case{777, 5, 5}}) {
    Decimal adj = c.passed;
    PProdDif(c.product, adj);
    EXPECT_EQ(adj, c.expected) << c.product;
  }
}

// The debit note's take-back is stored negative by the order matching, and
// as a positive quantity by older writers: its magnitude is subtracted.
TEST_P(ReconciliationLookups, OrderLineBalanceBetweenDeliveryAndDebitNote) {
  doc("ORDC", 125, 0);
  line("ORDC", 125, {.number = 1, .product = 100, .qty = "20", .net = "100"});
  const Date d1 = Date::ymd(2026, 12, 1), d2 = Date::ymd(2026, 12, 3);
  record(1, "REMI", 30, d1, "4");
  record(1, "REMI", 30, d2, "6");
  record(1, "NDRE", 40, d2, "-10");
  record(1, "REMI", 31, d2, "8");   // another delivery note
  record(1, "FC", 50, d2, "3");     // an invoice
  struct Case { const char* what; int orderLine; std::string debit; int debitNumber; const char* in; Decimal out; };
  // The sum starts afresh, not from the passed 7: 4 + 6 - 10 = 0, or 4 + 6 = 10 without a debit
  // record. With no order line to read, the 7 stays.
  for (const Case& c : {Case{"all taken back", 1, "NDRE", 40, "7", 0}, Case{"no debit record", 1, "NDRE", 41, "7", 10},
                        Case{"no such order line", 2, "NDRE", 40, "7", 7}}) {
    Decimal balance(c.in);
    // Starts as true so that the check below proves PRemiChek clears it.
    bool cancelled = true;
    PRemiChek("ORDC", 125, c.orderLine, kSupplier, "REMI", 30, c.debit, c.debitNumber, balance, cancelled);
    EXPECT_EQ(balance, c.out) << c.what;
    EXPECT_FALSE(cancelled) << c.what;
  }
  // Stored as a positive 12, this still lowers the balance: 10 - 12 = -2, which also shows that a
  // balance may fall below zero.
  record(1, "NDRE", 42, d1, "12");
  Decimal balance = 0;
  bool cancelled = false;
  PRemiChek("ORDC", 125, 1, kSupplier, "REMI", 30, "NDRE", 42, balance, cancelled);
  EXPECT_EQ(balance, -2);

  // A cancel cuts the sum short: the balance stays as passed.
  messages().cancelAfter(0);
  balance = 5;
  PRemiChek("ORDC", 125, 1, kSupplier, "REMI", 30, "NDRE", 40, balance, cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(balance, 5);
}

// Starts from a delivery note one step short of closing: both lines are received in full and the
// debit note exists, so a case adds the take-back records. PCancelaRemi moves the status from 0 to
// 2 when no line keeps a positive balance, and closeWith reads that status from the table after
// the call.
class DeliveryNoteClosing : public testing::ReconciliationTest {
 protected:
  // Delivery note REMI 30 (confirmed) of two lines on order ORDC 125 lines
  // 1 and 2, each received 5; debit note NDRE 40 against it.
  void SetUp() override {
    ReconciliationTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    doc("ORDC", 125, 1);
    line("ORDC", 125, {.number = 1, .product = 100, .qty = "5", .net = "50"});
    line("ORDC", 125, {.number = 2, .product = 101, .qty = "5", .net = "50"});
    doc("REMI", 30, 0, "ORDC", 125);
    for (int n : {1, 2}) {
      line("REMI", 30, {.number = n, .product = 99 + n, .qty = "5", .net = "50", .orderType = "ORDC",
                        .orderNumber = 125, .orderLine = n});
      record(n, "REMI", 30, Date::ymd(2026, 12, 1), "5");
    }
    doc("NDRE", 40, 0, "REMI", 30);
  }
  int closeWith(int debitNumber = 40) {
    PCancelaRemi("NDRE", debitNumber, kSupplier, "REMI", 30);
    return status("REMI", 30);
  }
};

TEST_P(DeliveryNoteClosing, AllTakenBackClosesIt) {
  record(1, "NDRE", 40, Date::ymd(2026, 12, 5), "-5");
  record(2, "NDRE", 40, Date::ymd(2026, 12, 5), "-7");  // -2 passes
  // Another supplier's delivery note of the same number is not touched.
  doc("REMI", 30, 0, "ORDC", 125, "0", "0", 503);
  EXPECT_EQ(closeWith(), 2);
  EXPECT_EQ(status("REMI", 30, 503), 0);
}

TEST_P(DeliveryNoteClosing, WhatLeavesItOpen) {
  // Each obstacle is removed before the next one is set up, so an unchanged status has one cause
  // at a time.
  record(1, "NDRE", 40, Date::ymd(2026, 12, 5), "-5");
  record(2, "NDRE", 39, Date::ymd(2026, 12, 2), "-5");  // an earlier debit note
  EXPECT_EQ(closeWith(), 0) << "an earlier debit note does not count";
  record(2, "NDRE", 40, Date::ymd(2026, 12, 5), "-4.999");
  EXPECT_EQ(closeWith(), 0) << "a balance of 0.001";
  // Completes the take-back to 5 - 5 = 0, so that the cancel alone holds the closing back in the
  // next step.
  run("UPDATE CENTRELE SET CEntrRemit = ? WHERE CEntrAsoNr = 40 AND CDocuNroLi = 2", Decimal("-5"));
  messages().cancelAfter(0);
  EXPECT_EQ(closeWith(), 0) << "a cancel";
  // Passing -1 lifts the cancel; left in force, it could mask the reasons that the later steps
  // look for.
  messages().cancelAfter(-1);
  run("UPDATE CDOCUM SET CDocuStatu = -1 WHERE CDocuTip = 'REMI'");
  EXPECT_EQ(closeWith(), -1) << "not confirmed";
  run("UPDATE CDOCUM SET CDocuStatu = 0 WHERE CDocuTip = 'REMI'");
  line("REMI", 30, {.number = 3, .product = 102, .qty = "1", .net = "10"});
  EXPECT_EQ(closeWith(), 0) << "a line of no order";
  run("DELETE FROM CDOCUL WHERE CDocuTip = 'REMI' AND CDocuNroLi = 3");
  EXPECT_EQ(closeWith(), 2) << "then it closes";
}

TEST_P(DeliveryNoteClosing, MissingOrderLineAndNoLinesPass) {
  record(1, "NDRE", 40, Date::ymd(2026, 12, 5), "-5");
  run("DELETE FROM CDOCUL WHERE CDocuTip = 'ORDC' AND CDocuNroLi = 2");
  EXPECT_EQ(closeWith(), 2);
  run("UPDATE CDOCUM SET CDocuStatu = 0 WHERE CDocuTip = 'REMI'");
  run("DELETE FROM CDOCUL WHERE CDocuTip = 'REMI'");
  EXPECT_EQ(closeWith(41), 2) << "an empty delivery note";
}

// Text numbers run over the whole document; the header keeps the last.
TEST_P(ReconciliationLookups, LineTextsNumberAcrossTheDocument) {
  doc("NCRE", 7, -1);
  int last = 0;
  for (int line : {1, 2})
    for (const char* t : {"primer texto", "segundo texto de una linea que pasa de los sesenta caracteres largos"})
      EXPECT_EQ(insertLineText("NCRE", 7, kSupplier, line, last, t), db::kOk);
  EXPECT_EQ(setLastNumbers("NCRE", 7, kSupplier, 2, last), db::kOk);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(count("SELECT CLinTUltNr FROM CDOCUM WHERE CDocuTip = 'NCRE'"), 4);
  // The second text is longer than the 60 characters kept, so it comes back cut inside the word
  // "caracteres".
  EXPECT_EQ(lineTexts("NCRE", 7, kSupplier, 2),
            (std::vector<std::string>{"primer texto", "segundo texto de una linea que pasa de los sesenta caractere"}));
  EXPECT_EQ(count("SELECT MIN(CLinTNro) FROM CLTX WHERE CDocuNroLi = 2"), 3);
  EXPECT_TRUE(lineTexts("NCRE", 7, kSupplier, 3).empty());
}

NAX_DB_TEST_SUITE(ReconciliationLookups);
NAX_DB_TEST_SUITE(DeliveryNoteClosing);

}  // namespace
}  // namespace nax::purchases::reconciliation
