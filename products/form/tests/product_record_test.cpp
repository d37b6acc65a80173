// The product record: all sixty columns stand with the sizes the rest of
// the system relies on, and the one-letter codes read as the screens show
// them.
#include <string>

#include "platform/testing/db_fixture.h"
#include "products/form/product_codes.h"

namespace nax::products::form {
namespace {

// A plain TEST, as these functions need no database.
TEST(ProductCodes, EveryCodeHasItsTextAndOthersNone) {
  struct Case {
    // Which function to call is part of the case, since one letter reads differently by column:
    // "N" is "No se emite etiqueta" as a label kind, "Es Entero" for the decimals and "No" for
    // prodReUTText.
    std::string (*text)(const std::string&);
    const char* code;
    const char* expected;
  } cases[] = {
      {labelKindText, "N", "No se emite etiqueta"},
      {labelKindText, "P", "Se emite con precio contado"},
      {labelKindText, "E", "Se emite sin precio de venta"},
      {labelKindText, "X", ""},
      {labelKindText, "", ""},
      {decimalsText, "S", "El Artículo es con dos Decimales"},
      {decimalsText, "N", "Es Entero"},
      {decimalsText, "", ""},
      {collectionText, "G", "General"},
      {collectionText, "I", "Invierno"},
      {collectionText, "V", "Verano"},
      {collectionText, "E", "Envase"},
      {collectionText, " ", "Sin Envase"},
      {collectionText, "Z", ""},
      {prodReUTText, "S", "Si"},
      {prodReUTText, "N", "No"},
      {prodReUTText, "", ""},
  };
  // The brackets in the message tell the blank code, which is a valid collection, from the empty
  // one.
  for (const auto& c : cases) EXPECT_EQ(c.text(c.code), c.expected) << "[" << c.code << "]";
}

class ProductRecord : public nax::testing::DbTest {};

// Every column of the record, in the order the short form's insert lists
// them, takes a value at the edge of its size and gives it back.
TEST_P(ProductRecord, AllSixtyColumnsHoldTheirWidestValues) {
  // The same list serves the insert and the select, so a column's place here is its index when
  // read back: ProdMargen is 4, ProdIMEBA 17, UCOMMon 59. Moving a name means moving its value and
  // its index too.
  const std::string columns =
      "Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, DSTK_TIPET, DSTK_PROVE, "
      "Cod_famili, SFamCod, ProdComent, FabrCod, BSERCod, ProdGrupCo, ProdFactor, Prod_fecha, ProdIMEBA, PridUPre, "
      "ProdMult, ProdUCOMFe, ProdMastCo, ProdPeso, PesoMapa, ProdVol, ColrCod, VariNro, TalleNro, OrigNro, "
      "PartiCod, ProdTR, Stkmin_pro, Stkmax_pro, ProdStkMed, Cosdo_prod, Cosme_prod, Cosmn_prod, Ucodo_prod, "
      "Ucomn_prod, Ucomo_prod, ProdReinE, ProdReUT, DSTK_CORTA, DSTK_CONT_, DSTK_IVA, DSTK_CANT_, DSTK_PRECA, "
      "DSTK_MEDPU, DSTK_SIGUE, DSTK_DECIM, DSTK_FECUL, DSTK_BAJA_, DSTK_ABIER, DSTK_PRECI, DSTK_COLEC, "
      "DSTK_COD_B, DSTK_DIFPR, Stk_prod, UCOMCant, UCOMMon";
  std::string marks;
  // Builds sixty placeholders, the first without a comma. Their number must match both the names
  // above and the values below.
  for (int i = 0; i < 60; ++i) marks += i ? ", ?" : "?";
  const Date day = Date::ymd(2024, 5, 20);
  const std::string remarks(1000, 'r');
  auto& ins = db().stmt("test:ins", "INSERT INTO PRODUC (" + columns + ") VALUES (" + marks + ")");
  // The values are bound by position, in the order of the list. Numbers fill the digits on both
  // sides of the point, as 999.99 for ProdMargen, and texts their full length. tryExec hands back
  // the result code, so a refusal can be reported with the database's own message.
  ASSERT_EQ(ins.tryExec(Decimal("999999999999999"), std::string(40, 'd'), std::string(15, '7'),
                        std::string(16, 'a'), Decimal("999.99"), 99, std::string(10, 'b'), "P", 999999, 999,
                        999999, remarks, 7, 8, 999, Decimal("99999.999"), day, Decimal("99.999"),
                        Decimal("9999999.9999"), Decimal("999999999999999"), day, Decimal("9999999999"),
                        Decimal("9999999.9999"), 999999, Decimal("9999999.9999"), 9999, 9, 999, 99, 9999, 999,
                        Decimal("9999999.99"), Decimal("9999999.99"), Decimal("9999999.99"),
                        Decimal("99999999.9999"), Decimal("99999999.9999"), Decimal("99999999.9999"),
                        Decimal("99999999.9999"), Decimal("99999999.9999"), Decimal("99999999.9999"),
                        Decimal("999.999"), "S", std::string(15, 'c'), "X", 22, 99, "P", "M", "S", "S", day, "B",
                        "A", "R", "E", "C", 5, Decimal("9999999.999"), Decimal("9999999.999"), 2),
            db::kOk)
      << ins.lastError();
  // Has no WHERE, so it relies on the row just inserted being the only product.
  auto& q = db().stmt("test:read", "SELECT " + columns + " FROM PRODUC");
  ASSERT_EQ(q.exec(), db::kOk);
  // The columns read back are a sample across types: long whole numbers, decimals, texts, a date
  // and a small integer.
  EXPECT_EQ(q.d(0), Decimal("999999999999999"));
  EXPECT_EQ(q.s(3), std::string(16, 'a')) << "DSTK_COD_P keeps its case";
  EXPECT_EQ(q.d(4), Decimal("999.99"));
  EXPECT_EQ(q.text(11), remarks);
  EXPECT_EQ(q.d(17), Decimal("99.999"));
  EXPECT_EQ(q.d(21), Decimal("9999999999"));
  EXPECT_EQ(q.d(40), Decimal("999.999"));
  EXPECT_EQ(q.date(50), day);
  EXPECT_EQ(q.s(54), "E");
  EXPECT_EQ(q.d(57), Decimal("9999999.999"));
  EXPECT_EQ(q.num(59), 2);
  q.close();
}

// The sizes hold on both engines: a text longer than its column and a
// number with more integer digits than its column are refused, never cut.
TEST_P(ProductRecord, ValuesBeyondAColumnAreRefused) {
  // A case fills either the text or the number; an empty text means that the number is the one to
  // bind.
  struct Case {
    const char* column;
    std::string text;
    Decimal number;
  } cases[] = {
      {"Des_prod", std::string(41, 'd'), 0},
      {"ProdCodAlt", std::string(16, '7'), 0},
      {"DSTK_COD_P", std::string(17, 'a'), 0},
      {"ProdDetAbr", std::string(11, 'b'), 0},
      {"DSTK_CORTA", std::string(16, 'c'), 0},
      {"ProdReinE", "", Decimal("1000")},
      {"ProdIMEBA", "", Decimal("100")},
      {"Stkmax_pro", "", Decimal("10000000")},
  };
  // Each value goes just one step past the widest one accepted above: 41 letters where Des_prod
  // holds 40, 1000 where ProdReinE holds 999.999, 100 where ProdIMEBA holds 99.999.
  for (const auto& c : cases) {
    // A column name cannot be a bound parameter, so it is joined into the text. The full SQL is
    // then the statement's key, which keeps the columns' statements apart.
    const std::string sql = std::string("INSERT INTO PRODUC (Cod_prod, ") + c.column + ") VALUES (1, ?)";
    auto& st = db().stmt(sql, sql);
    const int rc = c.text.empty() ? st.tryExec(c.number) : st.tryExec(c.text);
    EXPECT_NE(rc, db::kOk) << c.column;
    // Ends the transaction after each case, so neither a failed insert nor a row let in by mistake
    // carries over to the next, which uses product number 1 again.
    db().rollback();
  }
}

// A stock document line keeps its exact quantity and costs, and is read
// with its product joined as optional.
TEST_P(ProductRecord, AStockDocumentLineKeepsItsFiguresWithoutItsProduct) {
  // No product 99999 is inserted here, so the line stands without its product. The quantity is
  // negative and the costs have four decimals, to show that sign and decimals survive.
  run("INSERT INTO RASILI (RasiTip, RasiNro, RasiNroLin, Cod_prod, RasiCantid, RasiPrecio, RLogCrit, RLogCosMN, "
      "RLogCosMO, RLogCosUS, RLinDoc, RasiORDP) VALUES ('TRASLA', 12, 1, 99999, ?, ?, 'PPP', ?, ?, ?, 'A', 4321)",
      Decimal("-2.125"), Decimal("10.0001"), Decimal("45.6789"), Decimal("1.2345"), Decimal("0.0301"));
  // The left join keeps the line when no product matches; an inner join would give no row at all.
  auto& q = db().stmt("test:rasili",
                      "SELECT R.RasiCantid, R.RasiPrecio, R.RLogCosMN, R.RLogCosUS, R.RasiORDP, P.Des_prod "
                      "FROM RASILI R LEFT JOIN PRODUC P ON P.Cod_prod = R.Cod_prod "
                      "WHERE R.RasiTip = ? AND R.RasiNro = ? AND R.RasiNroLin = ?");
  ASSERT_EQ(q.exec("TRASLA", 12, 1), db::kOk);
  EXPECT_EQ(q.d(0), Decimal("-2.125"));
  EXPECT_EQ(q.d(1), Decimal("10.0001"));
  EXPECT_EQ(q.d(2), Decimal("45.6789"));
  EXPECT_EQ(q.d(3), Decimal("0.0301"));
  EXPECT_EQ(q.num(4), 4321);
  // The missing product's name is null in the joined row and reads as the empty text.
  EXPECT_EQ(q.s(5), "");
  q.close();
}

// Tests written with TEST_P run only once their suite is instantiated, which this line does for
// ProductRecord; the plain ProductCodes test does not need it.
NAX_DB_TEST_SUITE(ProductRecord);

}  // namespace
}  // namespace nax::products::form
