// The invoice-versus-delivery comparison and its credit note.
#include "purchases/reconciliation/invoice_credit_note.h"

#include "purchases/reconciliation/line_texts.h"
#include "purchases/reconciliation/tests/reconciliation_fixture.h"

namespace nax::purchases::reconciliation {
namespace {

using testing::kSupplier;
using Kind = AnalysisBlock::Kind;

// Checks compareInvoiceWithDelivery from two sides: the CreditNoteAnalysis it returns and the rows
// it leaves in CDOCUM, CDOCUL, CLTX and the CDSUC counter. A case writes lines on FC 9 and REMI
// 123, calls compare(), then filters the blocks with of() and reads the stored note back through
// noteLines() and the counting helpers. The counter starts at 41, so the first number drawn is 42.
// Lines must be in place before compare(), and a second compare() in one case meets the counter
// and rows that the earlier steps left. The last case checks the matching key and the product code
// format directly.
class InvoiceCreditNote : public testing::ReconciliationTest {
 protected:
  void SetUp() override {
    ReconciliationTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    invoiceAgainstDelivery(DateTime{Date::ymd(2026, 12, 24), 10, 0, 0});
    product(100, "CAMISA");
    product(101, "PANTALON");
    product(102, "BOTELLA RETORNABLE", 60, 2);  // subfamily out of the matching
    product(103, "CAJON");
    product(200, "GRANEL", 60, 3);  // a subfamily without adjustment product
  }
  CreditNoteAnalysis compare() { return compareInvoiceWithDelivery("FC", 9, kSupplier, "REMI", 123); }
  std::vector<AnalysisBlock> of(const CreditNoteAnalysis& a, Kind k) {
    std::vector<AnalysisBlock> out;
    for (const auto& b : a.blocks)
      if (b.kind == k) out.push_back(b);
    return out;
  }
  struct NoteLine { long long product; Decimal qty, price; int depot, vatCode; Decimal vat; };
  // Columns are read by position, so the SELECT order and the field order of NoteLine must change
  // together. The loop ends at the first result other than kOk, so a failed query gives an empty
  // list just as a missing note does; cases assert the size before indexing.
  std::vector<NoteLine> noteLines(int number) {
    auto& q = db().stmt("test:lines",
                        "SELECT Cod_prod, CDocuCanti, CPrecio, Cod_deposi, CDocuIvaLi, CPor_iva FROM CDOCUL "
                        "WHERE CDocuTip = 'NCRE' AND CDocuNro = ? AND Nro_acreed = ? ORDER BY CDocuNroLi");
    std::vector<NoteLine> out;
    for (int rc = q.tryExec(number, kSupplier); rc == db::kOk; rc = q.next())
      out.push_back({q.i(0), q.d(1), q.d(2), q.num(3), q.num(4), q.d(5)});
    return out;
  }
  long long notes() { return count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'NCRE'"); }
  // Counts lines and texts without the header, so leftovers of a half-written note show even when
  // notes() is 0.
  long long noteRows() {
    return count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'NCRE'") +
           count("SELECT COUNT(*) FROM CLTX WHERE CDocuTip = 'NCRE'");
  }
  int counterNow() { return static_cast<int>(count("SELECT CDocuLast FROM CDSUC WHERE CDocuTip = 'NCRE'")); }
};

TEST_P(InvoiceCreditNote, FewerReceivedGivesAQuantityLine) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "50"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  // The delivery line's own text joins the product name in the note, with its outer blanks cut:
  // "CAMISA caja abierta".
  text("REMI", 123, 1, 1, "  caja abierta ");
  const CreditNoteAnalysis a = compare();
  EXPECT_EQ(a.noteNumber, 42);
  EXPECT_TRUE(a.noteMade);
  EXPECT_EQ(a.finalMessage, "Total Ajuste :       10.00");
  ASSERT_EQ(noteLines(42).size(), 1u);
  const NoteLine l = noteLines(42)[0];
  EXPECT_EQ(l.product, 100);
  EXPECT_EQ(l.qty, 2);
  EXPECT_EQ(l.price, 5);
  EXPECT_EQ(l.depot, 4);
  EXPECT_EQ(l.vatCode, 2);
  EXPECT_EQ(lineTexts("NCRE", 42, kSupplier, 1),
            (std::vector<std::string>{"CAMISA caja abierta", "Dif. de Cantidad.  Facturada:     10.00 Recibida:       8.00"}));
  // The order is reached through the documents: FC 9 names REMI 123, which in turn names ORDC 125.
  EXPECT_EQ(a.orderType, "ORDC");
  EXPECT_EQ(a.orderNumber, 125);
  EXPECT_EQ(a.supplierName, "ALMACEN MAYORISTA DEL NORTE");
}

TEST_P(InvoiceCreditNote, MoreInvoicedAtAHigherPriceMakesTheWholeNote) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "60"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  const CreditNoteAnalysis a = compare();
  EXPECT_EQ(a.total, 18);
  const auto lines = noteLines(42);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].qty, 2);
  EXPECT_EQ(lines[0].price, 5);
  EXPECT_EQ(lines[1].product, 990001) << "the subfamily's adjustment product";
  // A price adjustment is stored as one unit at the whole amount, here 8 units at a difference of
  // 1.00; those two figures survive in the line's text.
  EXPECT_EQ(lines[1].qty, 1);
  EXPECT_EQ(lines[1].price, 8);
  EXPECT_EQ(lineTexts("NCRE", 42, kSupplier, 2),
            (std::vector<std::string>{"            100 CAMISA",
                                      "ASG-100          Dif. de Precio       1.00 Cant:       8.00"}));
  auto& q = db().stmt("test:note",
                      "SELECT CDocuNeto, CDocuIva, CDocuTotal, CDocuPend, CDocuStatu, CDocuVale, CDocuUltLi, "
                      "CLinTUltNr, CDocuComen, CDocuAfcTi, CDocuAfcNr, CarpTipo, CarpNro, SucuCod, CDocuDepos "
                      "FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = 42 AND Nro_acreed = ?");
  ASSERT_EQ(q.tryExec(kSupplier), db::kOk);
  EXPECT_EQ(q.d(0), Decimal("18.00"));
  // 22 percent of 18.00 is 3.96, and the resulting 21.96 is both the total and the amount still
  // pending.
  EXPECT_EQ(q.d(1), Decimal("3.96"));
  EXPECT_EQ(q.d(2), Decimal("21.96"));
  EXPECT_EQ(q.d(3), Decimal("21.96"));
  EXPECT_EQ(q.num(4), -1);
  EXPECT_EQ(q.s(5), "A");
  EXPECT_EQ(q.num(6), 2);
  // Two texts for each of the two lines, numbered through the whole note, end at 4.
  EXPECT_EQ(q.num(7), 4);
  EXPECT_EQ(q.s(8), "Automatico por Diferencias de Facturas contra Remito     123");
  EXPECT_EQ(q.s(9), "FC");
  EXPECT_EQ(q.num(10), 9);
  EXPECT_EQ(q.s(11), "IMP");
  EXPECT_EQ(q.num(12), 7);
  EXPECT_EQ(q.num(13), 1);
  EXPECT_EQ(q.num(14), 4);
}

TEST_P(InvoiceCreditNote, PriceOnlyAndFewerInvoicedAndRounding) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "60"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "10", .net = "50"});
  // 8 at 7 against 10 at 5: higher, but fewer units invoiced.
  line("FC", 9, {.number = 2, .product = 101, .qty = "8", .net = "56"});
  line("REMI", 123, {.number = 2, .product = 101, .qty = "10", .net = "50"});
  // 10.04 against 10.00: equal at one decimal.
  line("FC", 9, {.number = 3, .product = 103, .qty = "1", .net = "10.04"});
  line("REMI", 123, {.number = 3, .product = 103, .qty = "1", .net = "10.00"});
  const CreditNoteAnalysis a = compare();
  EXPECT_EQ(of(a, Kind::Row).size(), 2u);
  const auto price = of(a, Kind::PriceAdjustment);
  ASSERT_EQ(price.size(), 1u);
  EXPECT_EQ(price[0].price, 6) << "the row's list price";
  EXPECT_EQ(price[0].discount, 3) << "the row's line discount";
  const auto lines = noteLines(42);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].price, 10);
  EXPECT_EQ(a.total, 10);
}

TEST_P(InvoiceCreditNote, FewerInvoicedAloneDrawsANumberAndMakesNoNote) {
  line("FC", 9, {.number = 1, .product = 101, .qty = "8", .net = "56"});
  line("REMI", 123, {.number = 1, .product = 101, .qty = "10", .net = "50"});
  const CreditNoteAnalysis a = compare();
  // A differing row is enough to draw a number even when no adjustment follows, so the numbering
  // can have gaps without any write having failed.
  EXPECT_EQ(a.noteNumber, 42);
  EXPECT_EQ(counterNow(), 42) << "the number is used up";
  EXPECT_EQ(of(a, Kind::Notice).size(), 1u);
  EXPECT_EQ(of(a, Kind::Row).size(), 1u);
  EXPECT_EQ(notes(), 0);
  EXPECT_EQ(a.finalMessage, "No se Encontraron Diferencias");
}

TEST_P(InvoiceCreditNote, AgreeingDocumentsDrawNothing) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "50"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "10", .net = "50"});
  const CreditNoteAnalysis a = compare();
  EXPECT_TRUE(a.blocks.empty());
  EXPECT_EQ(a.noteNumber, 0);
  EXPECT_EQ(counterNow(), 41);
  EXPECT_EQ(a.finalMessage, "No se Encontraron Diferencias");
}

// Keys: the no-solid product by whole unit value, a product's priced rows
// before its free ones; left-out lines nowhere.
TEST_P(InvoiceCreditNote, RowsByKey) {
  run("INSERT INTO PREFCO (CPrefCod, CPrefPEnva, CPrefPNSol, CPrefProdD) VALUES (0, 103, 200, 990002)");
  line("FC", 9, {.number = 1, .product = 200, .qty = "1", .net = "15.80"});
  line("FC", 9, {.number = 2, .product = 200, .qty = "1", .net = "12.30"});
  // Whole unit values decide the pairing for product 200: 12.10 meets 12.30 under 12 and leaves
  // 0.20, while 15.80 stands under 15 without a counterpart and is charged in full.
  line("REMI", 123, {.number = 1, .product = 200, .qty = "1", .net = "12.10"});
  line("FC", 9, {.number = 3, .product = 101, .qty = "2", .net = "0"});
  line("FC", 9, {.number = 4, .product = 101, .qty = "2", .net = "20"});
  line("REMI", 123, {.number = 2, .product = 101, .qty = "2", .net = "-10"});  // a take-back at a negative value
  line("FC", 9, {.number = 5, .product = 102, .qty = "5", .net = "50"});  // subfamily "N"
  line("FC", 9, {.number = 6, .product = 103, .qty = "5", .net = "50"});  // the packaging product
  line("FC", 9, {.number = 7, .product = 101, .qty = "0", .net = "0"});   // quantity 0
  const CreditNoteAnalysis a = compare();
  std::vector<std::pair<long long, std::string>> rows;
  // Rows follow the key. The priced key ends in $ and the free one in B, and $ comes before B in
  // ASCII, which puts 10.00 ahead of 0.00 for product 101.
  for (const auto& b : of(a, Kind::Row)) rows.emplace_back(b.product.toInteger(), b.invoiceUnit.round(2).str(2));
  EXPECT_EQ(rows, (std::vector<std::pair<long long, std::string>>{
                      {101, "10.00"}, {101, "0.00"}, {200, "12.30"}, {200, "15.80"}}));
  const auto lines = noteLines(42);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].price, 10);
  EXPECT_EQ(lines[1].product, 990001);
  EXPECT_EQ(lines[1].price, 10);
  EXPECT_EQ(lines[2].product, 990002) << "the preference's adjustment product";
  EXPECT_EQ(lines[2].price, Decimal("0.2"));
  EXPECT_EQ(lines[3].product, 200);
  EXPECT_EQ(lines[3].price, Decimal("15.8"));
}

TEST_P(InvoiceCreditNote, OtherInvoicesAndDeliveryNotes) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "50"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "4", .net = "20"});
  // Other invoices of the delivery note count at status 0 only; another
  // type with the invoice's number is another invoice.
  for (auto [type, number, status] : {std::tuple{"FC", 10, 0}, std::tuple{"FC", 11, 1}, std::tuple{"FC", 12, 2},
                                      std::tuple{"FCCR", 9, 0}}) {
    doc(type, number, status, "REMI", 123);
    line(type, number, {.number = 1, .product = 100, .qty = "1", .net = "5"});
  }
  // Other delivery notes of the order: at status 0, another type with the
  // delivery note's number too.
  for (auto [type, number, status] : {std::tuple{"REMI", 124, 0}, std::tuple{"REMI", 126, 1},
                                      std::tuple{"REMIX", 123, 0}}) {
    doc(type, number, status, "ORDC", 125);
    line(type, number, {.number = 1, .product = 100, .qty = "2", .net = "10"});
  }
  const CreditNoteAnalysis a = compare();
  const auto rows = of(a, Kind::Row);
  ASSERT_EQ(rows.size(), 1u);
  // Invoiced: 10 from FC 9 plus 1 each from FC 10 and FCCR 9. Received, in the next check: 4 from
  // REMI 123 plus 2 each from REMI 124 and REMIX 123. Everything costs 5 a unit, so it all shares
  // one key and one row.
  EXPECT_EQ(rows[0].invoiced, 12);
  EXPECT_EQ(rows[0].received, 8);
}

TEST_P(InvoiceCreditNote, AnUnconfirmedInvoicePrintsOnly) {
  run("UPDATE CDOCUM SET CDocuStatu = -1 WHERE CDocuTip = 'FC'");
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "50"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  const CreditNoteAnalysis a = compare();
  EXPECT_EQ(of(a, Kind::QuantityAdjustment).size(), 1u);
  EXPECT_EQ(a.total, 10);
  // Adjustments and total are computed as usual, but no number is drawn, so analysing an
  // unconfirmed invoice does not use up the counter.
  EXPECT_EQ(a.noteNumber, 0);
  EXPECT_EQ(counterNow(), 41);
  EXPECT_EQ(noteRows(), 0);
  EXPECT_EQ(a.finalMessage, "Total Ajuste :       10.00");
}

// No numbering, a taken line key or a refused write: no note, nothing of it.
TEST_P(InvoiceCreditNote, ANoteThatCannotStandLeavesNothing) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "60"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  const std::string noNote = "Total Ajuste :       18.00\nNo se generó la Nota de Crédito";

  run("DELETE FROM CDSUC");
  CreditNoteAnalysis a = compare();
  EXPECT_EQ(a.noteNumber, 0);
  EXPECT_FALSE(a.noteMade);
  EXPECT_EQ(a.finalMessage, noNote);
  EXPECT_EQ(noteRows() + notes(), 0);

  // Restores the numbering deleted above, so that the next attempt gets as far as writing lines.
  counter(41);
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi) VALUES ('NCRE', 42, ?, 2)", kSupplier);
  a = compare();
  EXPECT_EQ(a.noteNumber, 42);
  EXPECT_FALSE(a.noteMade) << "the second line's key was taken";
  EXPECT_EQ(notes(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'NCRE' AND CDocuNro = 42 AND CDocuNroLi = 1"), 0);

  refuseWrites("CLTX", "INSERT");
  a = compare();
  EXPECT_FALSE(a.noteMade);
  EXPECT_EQ(a.finalMessage, noNote);
  EXPECT_EQ(notes(), 0);
  // The condition names no note number, so the check holds for whichever number this attempt drew.
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'NCRE' AND CDocuNroLi = 1"), 0);
}

TEST_P(InvoiceCreditNote, KeysAndCodes) {
  // When the product equals the last argument, the key ends in the unit value cut to its whole
  // part: 12.99 gives 12, right-aligned in 10 places after the product's 15.
  EXPECT_EQ(comparisonKey(100, Decimal("12.99"), 100), "            100        12");
  // For other products the key ends in a mark alone, $ for a positive value and B for a free or
  // negative one. Prices of 5 and 6 therefore share a key, and their difference can show as a
  // price adjustment.
  EXPECT_EQ(comparisonKey(100, Decimal("-1"), 7), "            100B");
  EXPECT_EQ(comparisonKey(100, Decimal("0.01"), 7), "            100$");
  // Digits are grouped in threes from the right and the leading group is padded to seven places,
  // so both codes come out 15 wide.
  EXPECT_EQ(formattedProductCode(Decimal(1234567890123LL)), "1234567 890 123");
  EXPECT_EQ(formattedProductCode(Decimal(60002001)), "     60 002 001");
}

NAX_DB_TEST_SUITE(InvoiceCreditNote);

}  // namespace
}  // namespace nax::purchases::reconciliation
