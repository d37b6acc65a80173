// What the panel's transactions write: a new line numbered after the
// header's counter under its lock, an edited line, the header's values,
// texts numbered over the whole document, the size grid's lines and a
// bonus line; and every writer's refusal of a confirmed document or of a
// key without header.
#include "purchases/invoicepanel/line_entry.h"

#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel {
namespace {

class LineEntries : public testing::InvoicePanelTest {
 protected:
  const InvoiceKey key{"FCRE", 1, testing::kSupplier};
  void SetUp() override {
    InvoicePanelTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, 22)", Date::ymd(2020, 1, 1));
    product(60000, "CAMISA MAESTRO");
    product(60001, "CAMISA S", 60000);
    product(60002, "CAMISA M", 60000);
  }
  LineEntry entry(long long product, const char* qty, const char* price) {
    LineEntry e;
    e.Cod_prod = Decimal(product);
    e.CDocuCanti = Decimal(qty);
    e.CPrecio = Decimal(price);
    e.CDocuIvaLi = 2;
    e.Cod_deposi = 1;
    return e;
  }
};

// "INS" takes CDocuUltLi + 1 under the header's lock and raises it; the
// line is priced (net, VAT rate) and starts as a written line.
TEST_P(LineEntries, ANewLineTakesTheNextNumberAndIsPriced) {
  doc("FCRE", 1);
  run("UPDATE CDOCUM SET CDocuUltLi = 4");
  int number = 0;
  LineEntry e = entry(60001, "3", "10.50");
  e.CDocuDescL = Decimal("10");
  EXPECT_EQ(saveLine(key, "INS", number, e), "");
  EXPECT_EQ(number, 5);
  EXPECT_EQ(counters("FCRE", 1).first, 5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuNroLi = 5 AND CDocuNetoL = ? AND CPor_iva = ? AND "
                  "CLinFlag = -1",
                  Decimal("28.35"), Decimal(22)),
            1);
  // A line written elsewhere past the counter is not numbered again.
  line("FCRE", 1, {.number = 9});
  EXPECT_EQ(saveLine(key, "INS", number, entry(0, "1", "1")), "");
  EXPECT_EQ(number, 10);

  LineEntry changed = entry(60002, "2", "5");
  int five = 5;
  EXPECT_EQ(saveLine(key, "UPD", five, changed), "");
  LineEntry back;
  ASSERT_TRUE(readLineEntry(key, 5, back));
  EXPECT_EQ(back.Cod_prod, Decimal(60002));
  EXPECT_EQ(back.CDocuCanti, Decimal(2));
  EXPECT_EQ(saveLine(key, "INS", number, entry(777, "1", "1")), kNoProductText);
}

// Confirmed here or at another station, or never there: every writer
// refuses and writes nothing.
TEST_P(LineEntries, EveryWriterRefusesAConfirmedDocumentOrAMissingHeader) {
  doc("FCRE", 1, 0);
  line("FCRE", 1, {.number = 1, .product = 60001});
  const InvoiceKey none{"FCRE", 99, testing::kSupplier};
  for (const InvoiceKey& k : {key, none}) {
    const std::string refusal = k.CDocuNro == 1 ? kConfirmedText : kNoDocumentText;
    int number = 0, lastLine = 0, lastText = 0;
    EXPECT_EQ(saveLine(k, "INS", number, entry(60001, "1", "1")), refusal);
    EXPECT_EQ(saveHeader(k, HeaderEntry{}), refusal);
    EXPECT_EQ(addLineText(k, 1, "TEXTO", 999, lastLine, lastText), refusal);
    EXPECT_EQ(saveVariantLines(k, {{Decimal(60002), Decimal(1)}}, Decimal(1), 2, 1, lastLine), refusal);
    EXPECT_EQ(saveBonusLine(k, 1, Decimal(1), number), refusal);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CLTX"), 0);
}

// A new text takes the document's highest text + 1 (not the last line's),
// cut at 60 characters, up to the limit; both counters come back.
TEST_P(LineEntries, ANewTextIsNumberedOverTheWholeDocument) {
  doc("FCRE", 1);
  line("FCRE", 1, {.number = 1});
  line("FCRE", 1, {.number = 2});
  for (int t : {1, 2, 5}) text("FCRE", 1, 1, t);
  text("FCRE", 1, 2, 3);
  int lastLine = 0, lastText = 0;
  EXPECT_EQ(addLineText(key, 2, std::string(70, 'x'), 999, lastLine, lastText), "");
  EXPECT_EQ(lastText, 6);
  const auto texts = readLineTexts(key, 2);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].CLinTNro, 6);
  EXPECT_EQ(texts[1].CLinTexto, std::string(60, 'x'));
  EXPECT_EQ(counters("FCRE", 1).second, 6);
  EXPECT_NE(addLineText(key, 2, "MAS", 6, lastLine, lastText), "") << "past the limit";
  EXPECT_EQ(addLineText(key, 3, "SIN LINEA", 999, lastLine, lastText), kNoLineText);
  EXPECT_EQ(changeLineText(key, 2, 6, "CAMBIADO"), "");
  EXPECT_EQ(deleteLineText(key, 2, 3), "");
  EXPECT_EQ(readLineTexts(key, 2).size(), 1u);
  EXPECT_EQ(readLineTexts(key, 2)[0].CLinTexto, "CAMBIADO");
}

// The size grid: each quantity above 0 a line of its variant at the
// current price and VAT code; a bonus: the line's product, depot and VAT
// code at price 0.
TEST_P(LineEntries, TheSizeGridAndTheBonusWriteNewLines) {
  doc("FCRE", 1);
  line("FCRE", 1, {.number = 1, .product = 60001, .qty = "2", .price = "80"});
  int lastLine = 0;
  EXPECT_EQ(saveVariantLines(key, {{Decimal(60001), Decimal(0)}, {Decimal(60002), Decimal(4)}}, Decimal(80), 2, 1,
                             lastLine),
            "");
  EXPECT_EQ(lastLine, 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuNroLi = 2 AND Cod_prod = ? AND CDocuCanti = ? AND "
                  "CPrecio = ? AND CDocuIvaLi = 2",
                  Decimal(60002), Decimal(4), Decimal(80)),
            1);
  int bonus = 0;
  EXPECT_EQ(saveBonusLine(key, 1, Decimal(1), bonus), "");
  EXPECT_EQ(bonus, 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuNroLi = 3 AND Cod_prod = ? AND CDocuCanti = ? AND "
                  "CPrecio = 0 AND CDocuNetoL = 0 AND Cod_deposi = 1",
                  Decimal(60001), Decimal(1)),
            1);
  EXPECT_EQ(counters("FCRE", 1).first, 3);
  EXPECT_EQ(saveBonusLine(key, 8, Decimal(1), bonus), kNoLineText);
}

// A quantity and a price that each fit their columns may make a net that
// CDocuNetoL DECIMAL(12,2) cannot hold: the line, or the size grid's
// lines, are refused with nothing written (the write once ended the
// program); the largest net the column holds is stored.
TEST_P(LineEntries, ALineWhoseNetItsColumnCannotHoldIsRefusedWithNothingWritten) {
  doc("FCRE", 1);
  line("FCRE", 1, {.number = 1, .product = 60001, .qty = "2", .price = "80"});
  struct Case {
    const char *qty, *price;
    bool stored;
  } cases[] = {
      {"99999999.999", "999999999.9999", false},
      {"10000000", "1000", false},  // 10,000,000,000.00: eleven digits
      {"9999999.999", "1000", true},  // 9,999,999,999.00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.qty) + " x " + c.price);
    const long long before = count("SELECT COUNT(*) FROM CDOCUL");
    int number = 0, lastLine = 0;
    EXPECT_EQ(saveLine(key, "INS", number, entry(60002, c.qty, c.price)), c.stored ? "" : kNetTooLargeText);
    EXPECT_EQ(saveVariantLines(key, {{Decimal(60001), Decimal(1)}, {Decimal(60002), Decimal(c.qty)}},
                               Decimal(c.price), 2, 1, lastLine),
              c.stored ? "" : kNetTooLargeText);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL"), before + (c.stored ? 3 : 0));
    EXPECT_FALSE(db().holdsPendingWork());
  }
}

TEST_P(LineEntries, TheHeaderTransactionWritesItsValuesNeverTheKey) {
  doc("FCRE", 1);
  HeaderEntry e;
  ASSERT_TRUE(readHeaderEntry(key, e));
  e.CDocuFchEm = Date::ymd(2026, 12, 3);
  e.CDocuDto1 = Decimal("5");
  e.CDocuDepos = 2;
  e.CDocuComen = "ENTREGA PARCIAL";
  EXPECT_EQ(saveHeader(key, e), "");
  HeaderEntry back;
  ASSERT_TRUE(readHeaderEntry(key, back));
  EXPECT_EQ(back.CDocuFchEm, Date::ymd(2026, 12, 3));
  EXPECT_EQ(back.CDocuDto1, Decimal(5));
  EXPECT_EQ(back.CDocuDepos, 2);
  EXPECT_EQ(back.CDocuComen, "ENTREGA PARCIAL");
}

NAX_DB_TEST_SUITE(LineEntries);

}  // namespace
}  // namespace nax::purchases::invoicepanel
