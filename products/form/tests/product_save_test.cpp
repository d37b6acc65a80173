// The short form's save: what the insert and the update write, and the
// refusals of an alternate code that belongs to another product.
#include "products/form/product_save.h"

#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::products::form {
namespace {

// Saves products through PGrabProd on a test database and reads PRODUC back to see what an insert
// or an update left there. The tests start from the product of milk(), change the fields that
// matter and pass it through save(), which turns the by-reference result into a return value. A
// refusal is checked twice, by that result and by the text of the message shown. Rows that must
// outlast a failed write or be met by a second station are committed first.
const Decimal kProduct("1234567000000");

// The margin is left unset, so the insert test reads back 0 for ProdMargen.
ShortProduct milk() {
  ShortProduct p;
  p.code = kProduct;
  p.description = "LECHE ENTERA 1 L";
  p.alternate = "7790001";
  p.assigned = "Asg-1";
  p.packing = 12;
  p.abbreviation = "LECHE";
  p.labelKind = "P";
  p.supplier = 123;
  p.family = 7;
  p.subfamily = 45;
  return p;
}

class ProductSave : public nax::testing::DbTest {
 protected:
  // Starting from true means that a false result can only come from PGrabProd clearing the flag.
  bool save(const ShortProduct& p, bool insert) {
    bool saved = true;
    PGrabProd(p, insert, saved);
    return saved;
  }
};

// A new product: the form's columns, and 0, blank or the empty date in the
// 48 others.
TEST_P(ProductSave, TheInsertWritesTheFormsColumnsAndFixedValuesElsewhere) {
  ASSERT_TRUE(save(milk(), true));
  // The column order carries the checks below: 0 to 10 are compared one by one, 11 to 13 are
  // dates, 14 to 46 numbers and 47 to 58 texts. A column added in the middle shifts these ranges.
  auto& q = db().stmt("test:all",
                      "SELECT Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, DSTK_TIPET, "
                      "DSTK_PROVE, Cod_famili, SFamCod, ProdComent, Prod_fecha, ProdUCOMFe, DSTK_FECUL, "
                      "FabrCod, BSERCod, ProdGrupCo, ProdFactor, ProdIMEBA, PridUPre, ProdMult, ProdMastCo, ProdPeso, "
                      "PesoMapa, ProdVol, ColrCod, VariNro, TalleNro, OrigNro, PartiCod, ProdTR, Stkmin_pro, "
                      "Stkmax_pro, ProdStkMed, Cosdo_prod, Cosme_prod, Cosmn_prod, Ucodo_prod, Ucomn_prod, "
                      "Ucomo_prod, ProdReinE, DSTK_IVA, DSTK_CANT_, DSTK_DIFPR, Stk_prod, UCOMCant, UCOMMon, "
                      "ProdReUT, DSTK_CORTA, DSTK_CONT_, DSTK_PRECA, DSTK_MEDPU, DSTK_SIGUE, DSTK_DECIM, DSTK_BAJA_, "
                      "DSTK_ABIER, DSTK_PRECI, DSTK_COLEC, DSTK_COD_B FROM PRODUC WHERE Cod_prod = ?");
  ASSERT_EQ(q.exec(kProduct), db::kOk);
  EXPECT_EQ(q.s(0), "LECHE ENTERA 1 L");
  EXPECT_EQ(q.s(1), "7790001");
  EXPECT_EQ(q.s(2), "Asg-1");
  EXPECT_EQ(q.d(3), Decimal(0));
  EXPECT_EQ(q.num(4), 12);
  EXPECT_EQ(q.s(5), "LECHE");
  EXPECT_EQ(q.s(6), "P");
  EXPECT_EQ(q.num(7), 123);
  EXPECT_EQ(q.num(8), 7);
  EXPECT_EQ(q.num(9), 45);
  EXPECT_EQ(q.s(10), "");
  for (int c = 11; c <= 13; ++c) EXPECT_EQ(q.date(c), Date()) << c;
  for (int c = 14; c <= 46; ++c) EXPECT_EQ(q.d(c), Decimal(0)) << c;
  // npos comes back for an empty text as well as for one of blanks only, so the padding of the
  // column does not matter.
  for (int c = 47; c <= 58; ++c) EXPECT_EQ(q.text(c).find_first_not_of(' '), std::string::npos) << c;
  q.close();
}

// The update sets the ten columns the form edits and leaves the remarks
// and every other column as they stand.
TEST_P(ProductSave, TheUpdateKeepsTheRemarksAndTheOtherColumns) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdComent, ProdMargen, Stk_prod, DSTK_COLEC) "
      "VALUES (?, 'VIEJO', 'Observación guardada', ?, ?, 'G')",
      kProduct, Decimal("35.5"), Decimal("12.5"));
  ShortProduct p = milk();
  // milk() has margin 0, which an update that writes the margin would put over the stored 35.5.
  p.margin = Decimal("35.5");
  p.supplier = -5;  // the supplier is not looked up
  p.labelKind = " ";
  ASSERT_TRUE(save(p, false));
  auto& q = db().stmt("test:upd", "SELECT Des_prod, ProdComent, ProdMargen, Stk_prod, DSTK_COLEC, DSTK_PROVE, "
                                  "DSTK_TIPET FROM PRODUC WHERE Cod_prod = ?");
  ASSERT_EQ(q.exec(kProduct), db::kOk);
  EXPECT_EQ(q.s(0), "LECHE ENTERA 1 L");
  EXPECT_EQ(q.text(1), "Observación guardada");
  EXPECT_EQ(q.d(2), Decimal("35.5"));
  EXPECT_EQ(q.d(3), Decimal("12.5"));
  EXPECT_EQ(q.s(4), "G");
  EXPECT_EQ(q.num(5), -5);
  EXPECT_EQ(q.s(6), "");
  q.close();
}

TEST_P(ProductSave, AnAlternateCodeOfAnotherProductIsRefused) {
  run("INSERT INTO PRODUC (Cod_prod, ProdCodAlt) VALUES (2000, '7790001')");
  // Product 3000 has a blank alternate code, so the blank case below would clash with it if blank
  // codes were compared.
  run("INSERT INTO PRODUC (Cod_prod, ProdCodAlt) VALUES (3000, '')");
  run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (3000, '7790002')");
  run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, '7790003')", kProduct);
  struct Case {
    const char* alternate;
    bool saved;
  } cases[] = {
      {"7790001", false},  // another product's alternate code
      {"7790002", false},  // another product's barcode
      {"7790003", true},   // a barcode of this same product
      {"", true},          // blank codes repeat
      {"7790009", true},
  };
  for (const auto& c : cases) {
    // Without the clear, the refusal of an earlier case would still be listed for the next one.
    messages().clear();
    ShortProduct p = milk();
    p.alternate = c.alternate;
    EXPECT_EQ(save(p, false), c.saved) << c.alternate;
    EXPECT_EQ(messages().texts("exclaim"),
              c.saved ? std::vector<std::string>{}
                      : std::vector<std::string>{"Este Código Alternativo Pertenece a otro Producto"})
        << c.alternate;
  }
  // The first argument is the product to leave out: 2000 holds 7790001 itself, so the answer is 0.
  EXPECT_EQ(alternateCodeOwner(Decimal(2000), "7790001"), Decimal(0)) << "its own code has no other owner";
  // 3000 is found through its LOTES row, as its own ProdCodAlt is blank.
  EXPECT_EQ(alternateCodeOwner(kProduct, "7790002"), Decimal(3000));
}

// A code another station saved after this form looked is still refused.
TEST_P(ProductSave, AnOwnerThatCameMeanwhileIsRefusedToo) {
  ASSERT_TRUE(save(milk(), true));
  db().commit();
  run("INSERT INTO PRODUC (Cod_prod, ProdCodAlt) VALUES (5000, '7790777')");
  db().commit();
  // The call hands over no owner looked up earlier, so PGrabProd has to find product 5000 by
  // itself.
  ShortProduct p = milk();
  p.alternate = "7790777";
  EXPECT_FALSE(save(p, false));
  EXPECT_TRUE(messages().saw("Este Código Alternativo Pertenece a otro Producto"));
}

TEST_P(ProductSave, ATakenCodeAndARefusedUpdateAreNotSaved) {
  ASSERT_TRUE(save(milk(), true));
  db().commit();
  // The alternate code is the same too, but its holder is this very product, so the message is the
  // one for the taken product code.
  EXPECT_FALSE(save(milk(), true));
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Ya existe el registro"});
  messages().clear();
  refuseWrites("PRODUC", "UPDATE");
  ShortProduct p = milk();
  p.description = "OTRA";
  EXPECT_FALSE(save(p, false)) << "a failed update is not counted as saved";
  EXPECT_EQ(messages().texts("exclaim").size(), 1u);
}

// The update meets a row another station holds: waited for, and told when
// the person stops the wait with Esc.
TEST_P(ProductSave, AnUpdateOnAHeldRowIsRefused) {
  ASSERT_TRUE(save(milk(), true));
  db().commit();
  auto other = openStation("CAJA2");
  {
    nax::ScopedSession s(other->session);
    // FOR UPDATE locks the row for the other station's transaction. Closing the statement does not
    // end that transaction, so the lock lasts until the rollback below.
    auto& q = db::Default().stmt("test:hold", "SELECT Des_prod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
    ASSERT_EQ(q.tryExec(kProduct), db::kOk);
    q.close();
  }
  // Esc must be arranged before the save: the lock is released further down in this same thread,
  // so an endless wait would never return.
  messages().cancelAfter(0);
  EXPECT_FALSE(save(milk(), false));
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Registro reservado por otro"});
  {
    // The rollback has to run in the other station's session, since the lock belongs to its
    // connection.
    nax::ScopedSession s(other->session);
    db::Default().rollback();
  }
}

NAX_DB_TEST_SUITE(ProductSave);

}  // namespace
}  // namespace nax::products::form
