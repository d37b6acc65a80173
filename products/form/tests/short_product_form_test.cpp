// The short product form's decisions on a real database: the product read
// and its lock, the sweep into the grid that saves, the transaction end
// (commit, then AFTER TRN), the protected fields, the owners of the
// alternate code, 'ARCHIVAR', the barcode grid and its delete, Eliminar on
// a product, and what two stations meet.
#include "products/form/short_product_form.h"

#include <functional>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::products::form {
namespace {

using namespace prodmini;

const Decimal kMilk(10101000);
const Decimal kOther(10102000);
const Decimal kNew(10199000);
const Date kToday = Date::ymd(2024, 5, 20);

class ShortProductForm : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kToday, 10, 30, 0});
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (10, 'ALMACEN')");
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (20, 'BEBIDAS')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (10, 2, 'LACTEOS')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (20, 2, 'VINOS')");
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
        "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod, ProdComent) "
        "VALUES (?, 'LECHE ENTERA 1 L', '7790001', 'Asg-1', ?, 12, 'LECHE', 'P', 5001, 10, 2, 'Guardada')",
        kMilk, Decimal("35.50"));
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_TIPET) VALUES (?, 'QUESO DAMBO', '7790500', 'N')",
        kOther);
    for (const char* code : {"7790011", "7790012", "7790013"})
      run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, ?)", kMilk, code);
    run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, '7790600')", kOther);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }

  // A form opened on `code` as the program opens it.
  std::unique_ptr<ProdMiniForm> open(const Decimal& code, MoveResult expected = MoveResult::Moved) {
    auto f = std::make_unique<ProdMiniForm>(code);
    EXPECT_TRUE(f->start());
    EXPECT_EQ(f->open(), expected);
    return f;
  }
  void withoutProtectedRight() {
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (2150, 15, 'TProdMini')");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::string column(const std::string& name, const Decimal& code) {
    auto& q = db().stmt("test:col:" + name, "SELECT " + name + " FROM PRODUC WHERE Cod_prod = ?");
    std::string out = q.exec(code) == db::kOk ? q.s(0) : "(none)";
    q.close();
    return out;
  }
  int count(const std::string& table) {
    auto& q = db().stmt("test:count:" + table, "SELECT COUNT(*) FROM " + table);
    const int n = q.exec() == db::kOk ? q.num(0) : -1;
    q.close();
    return n;
  }
  std::vector<std::string> barcodes(const Decimal& code) {
    std::vector<std::string> out;
    auto& q = db().stmt("test:lots", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? ORDER BY LoteCod");
    for (int rc = q.exec(code); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    q.close();
    return out;
  }
  std::vector<std::string> grid(const ProdMiniForm& f) {
    std::vector<std::string> out;
    for (int r = 0; r < f.gridRows(); ++r) out.push_back(f.gridText(r));
    return out;
  }
  std::vector<std::string> exclaimed() { return messages().texts("exclaim"); }
};

// A new code: insert mode with the new product's values; entering the grid
// saves it, kept for the way back, which inserts and commits it in one
// short transaction, runs AFTER TRN once and shows the stored product in
// update mode. Nothing is pending while the grid is up.
TEST_P(ShortProductForm, ANewProductIsInsertedOnTheWayIntoTheGridAndShownStoredAfter) {
  auto f = open(kNew);
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  EXPECT_EQ(f->cursor(), f->frame().index(kAlternate));
  EXPECT_EQ(f->product().labelKind, "N");
  EXPECT_EQ(f->product().margin, Decimal(0));
  EXPECT_EQ(grid(*f), std::vector<std::string>{""});
  EXPECT_EQ(f->date(), kToday);
  f->setExternalSwitch(0);
  f->type(kDescription, "YOGUR");
  f->type(kAlternate, "7790900");
  ASSERT_EQ(f->confirm(), MoveResult::Moved);
  EXPECT_EQ(f->level(), 1);
  EXPECT_TRUE(f->pendingWrite());
  EXPECT_FALSE(db().holdsPendingWork());
  EXPECT_EQ(column("Des_prod", kNew), "(none)") << "written at the transaction end";
  EXPECT_EQ(count("COBOL"), 0) << "the external system hears only after the commit";
  ASSERT_EQ(f->escape(), MoveResult::Moved);
  EXPECT_EQ(f->level(), 0);
  EXPECT_FALSE(f->pendingWrite());
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(f->product().description, "YOGUR");
  EXPECT_EQ(count("COBOL"), 1) << "AFTER TRN handed the product over once";
  f->close();
  db().rollback();
  EXPECT_EQ(column("ProdCodAlt", kNew), "7790900") << "committed at the transaction end";
  EXPECT_EQ(column("ProdComent", kNew), "");
}

// A stored product: entering the grid and leaving it unchanged still
// updates the row, keeps its remarks and ends the transaction once; with
// the switch off, nothing is handed over.
TEST_P(ShortProductForm, AStoredProductIsWrittenAtEveryVisitToTheGrid) {
  auto f = open(kMilk);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(f->product().description, "LECHE ENTERA 1 L");
  EXPECT_EQ(f->familyName(), "ALMACEN");
  EXPECT_EQ(f->subfamilyName(), "LACTEOS");
  EXPECT_EQ(grid(*f), (std::vector<std::string>{"7790011", "7790012", "7790013", ""}));
  EXPECT_EQ(f->externalSwitch(), 1);
  const int before = db().statementCount();
  ASSERT_EQ(f->confirm(), MoveResult::Moved);
  EXPECT_GT(db().statementCount(), before);
  EXPECT_TRUE(f->pendingWrite());
  ASSERT_EQ(f->escape(), MoveResult::Moved);
  EXPECT_FALSE(f->pendingWrite());
  f->type(kDescription, "LECHE DESCREMADA");
  ASSERT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->close();
  db().rollback();
  EXPECT_EQ(column("Des_prod", kMilk), "LECHE DESCREMADA") << "the close committed the save";
  EXPECT_EQ(column("ProdComent", kMilk), "Guardada");
  auto& margin = db().stmt("test:margin", "SELECT ProdMargen FROM PRODUC WHERE Cod_prod = ?");
  ASSERT_EQ(margin.exec(kMilk), db::kOk);
  EXPECT_EQ(margin.d(0), Decimal("35.50")) << "the margin has no field and is written back as read";
  margin.close();
  EXPECT_EQ(count("COBOL"), 0);
}

// Salir right after a change: nothing written, no question.
TEST_P(ShortProductForm, ClosingDropsChangesNotSaved) {
  auto f = open(kMilk);
  f->type(kDescription, "OTRA");
  f->close();
  EXPECT_EQ(column("Des_prod", kMilk), "LECHE ENTERA 1 L");
  EXPECT_TRUE(messages().texts("ask").empty());
}

// Without the protected-field right, each protected field refuses a value
// other than its stored one with its own message, and the stored value
// passes again; the alternate code and the label kind are free. The
// subfamily is compared with its family: another family's subfamily of the
// same number is a change.
TEST_P(ShortProductForm, ProtectedFieldsRefuseChangesWithoutTheRight) {
  withoutProtectedRight();
  struct Case {
    const char* control;
    const char* changed;
    const char* stored;
    const char* message;
  };
  for (const Case& c : {
           Case{kDescription, "OTRA", "LECHE ENTERA 1 L", "No tiene permiso para cambiar el Nombre"},
           Case{kAbbreviation, "OTRA", "LECHE", "No tiene permiso para cambiar la Abreviada"},
           Case{kSupplier, "77", "5001", "No tiene permiso para cambiar el Proveedor"},
           Case{kAssigned, "x", "Asg-1", "No tiene permiso para cambiar el Asignado"},
           Case{kSubfamily, "3", "2", "No tiene permiso para cambiar el SubFamilia"},
           Case{kPacking, "6", "12", "No tiene permiso para cambiar el Factor de Empaque"},
       }) {
    SCOPED_TRACE(c.control);
    messages().clear();
    auto f = open(kMilk);
    EXPECT_FALSE(f->protectedRight());
    f->type(c.control, c.changed);
    EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
    EXPECT_EQ(f->cursor(), f->frame().index(c.control));
    EXPECT_EQ(exclaimed(), std::vector<std::string>{c.message});
    f->type(c.control, c.stored);
    EXPECT_EQ(f->enter(kGrid), MoveResult::Moved);
    f->close();
  }
  messages().clear();
  auto f = open(kMilk);
  f->subfamilyChosen(20, 2);
  EXPECT_EQ(f->subfamilyName(), "VINOS");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"No tiene permiso para cambiar el SubFamilia"});
  f->subfamilyChosen(10, 2);
  f->type(kAlternate, "7790999");
  f->pickLabelKind("E");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->close();
  EXPECT_EQ(column("DSTK_TIPET", kMilk), "E");
}

// A new product without the right: only blank texts and zeros pass in the
// protected fields; with the right, everything passes.
TEST_P(ShortProductForm, ANewProductWithoutTheRightTakesOnlyFreeFields) {
  withoutProtectedRight();
  auto f = open(kNew);
  f->type(kDescription, "YOGUR");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"No tiene permiso para cambiar el Nombre"});
  f->type(kDescription, "");
  f->type(kAlternate, "7790901");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->close();
  EXPECT_EQ(column("ProdCodAlt", kNew), "7790901");
}

// A supplier below 0 is out of range before any right is asked; a number
// without a supplier row passes.
TEST_P(ShortProductForm, TheSupplierNumberIsOnlyRangeChecked) {
  withoutProtectedRight();
  auto f = open(kMilk);
  f->type(kSupplier, "-5");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Campo Codigo de Proveedor para Nax fuera de rango"});
  f->close();
  db().execDirect("DELETE FROM OPCION");
  db().commit();
  messages().clear();
  f = open(kMilk);
  f->type(kSupplier, "999,999");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->close();
  EXPECT_EQ(column("DSTK_PROVE", kMilk), "999999");
}

// A stored label kind that is none of N, P, E (a blank one too) shows N
// with its message, and the next save writes N.
TEST_P(ShortProductForm, AnUnknownLabelKindFallsBackToN) {
  run("UPDATE PRODUC SET DSTK_TIPET = ' ' WHERE Cod_prod = ?", kMilk);
  db().commit();
  auto f = open(kMilk);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Tipo de Etiqueta fuera de rango"});
  EXPECT_EQ(f->product().labelKind, "N");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->close();
  EXPECT_EQ(column("DSTK_TIPET", kMilk), "N");
}

// The alternate code's owners: another product's alternate code or
// barcode refuses the save, this product's own barcode passes, and blank
// codes repeat.
TEST_P(ShortProductForm, TheSaveRefusesAnAlternateCodeAnotherProductHolds) {
  {
    auto f = open(kOther);
    EXPECT_EQ(f->alternateOwner(), Decimal(0));
    f->type(kAlternate, "7790001");
    ASSERT_EQ(f->enter(kDescription), MoveResult::Moved);
    EXPECT_EQ(f->alternateOwner(), kMilk) << "the owners follow the field's validation";
    f->close();
  }
  struct Case {
    const char* alternate;
    bool saved;
  };
  for (const Case& c : {Case{"7790500", false}, Case{"7790600", false}, Case{"7790012", true}, Case{"", true}}) {
    SCOPED_TRACE(c.alternate);
    messages().clear();
    auto f = open(kMilk);
    f->type(kAlternate, c.alternate);
    EXPECT_EQ(f->enter(kGrid), c.saved ? MoveResult::Moved : MoveResult::Refused);
    EXPECT_EQ(exclaimed(), c.saved ? std::vector<std::string>{}
                                   : std::vector<std::string>{"Este Código Alternativo Pertenece a otro Producto"});
    f->close();
  }
}

// A code held for this product and for another in LOTES counts as another's,
// whichever row a lookup happens to read last.
TEST_P(ShortProductForm, ABarcodeSharedWithAnotherProductCountsAsAnothers) {
  run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, '7790012')", kOther);
  db().commit();
  auto f = open(kMilk);
  f->type(kAlternate, "7790012");
  EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Este Código Alternativo Pertenece a otro Producto"});
  f->close();
}

// 'ARCHIVAR': blank does nothing; a code that is already a barcode names
// its product in the box; a free stored code becomes a barcode, is blank on
// screen and in PRODUC, and stays so even when the form then closes.
TEST_P(ShortProductForm, ArchivarFilesTheStoredAlternateCode) {
  run("UPDATE PRODUC SET ProdCodAlt = '7790013' WHERE Cod_prod = ?", kOther);
  db().commit();
  {
    auto f = open(kOther);
    f->type(kAlternate, "");
    f->archive();
    EXPECT_TRUE(messages().texts("info").empty());
    f->type(kAlternate, "7790013");
    f->archive();
    EXPECT_EQ(messages().entries().back().title, "Nax 2015");
    EXPECT_EQ(messages().texts("info"),
              std::vector<std::string>{"El Codigo de Barras 7790013        \r"
                                       "ya se encuentra adjudicado al Producto:     10 101 000"});
    f->close();
  }
  messages().clear();
  auto f = open(kMilk);
  f->archive();
  EXPECT_TRUE(messages().texts("info").empty());
  EXPECT_EQ(f->product().alternate, "");
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(grid(*f), (std::vector<std::string>{"7790001", "7790011", "7790012", "7790013", ""}));
  f->close();
  db().rollback();
  EXPECT_EQ(column("ProdCodAlt", kMilk), "");
  EXPECT_EQ(barcodes(kMilk).size(), 4u);
}

// The code checked is the one filed: with another code typed over the
// stored one, the stored code is checked (and filed), the typed one lost;
// unsaved changes go without a question.
TEST_P(ShortProductForm, ArchivarChecksTheStoredCodeWhenAnotherIsShown) {
  auto f = open(kMilk);
  f->type(kAlternate, "7790600");  // another product's barcode
  f->type(kDescription, "CAMBIADA");
  f->archive();
  EXPECT_TRUE(messages().texts("info").empty()) << "the stored 7790001 is free";
  EXPECT_TRUE(messages().texts("ask").empty());
  EXPECT_EQ(f->product().alternate, "");
  EXPECT_EQ(f->product().description, "LECHE ENTERA 1 L");
  f->close();
  EXPECT_EQ(barcodes(kMilk).front(), "7790001");

  // The stored code already one of this product's barcodes: the box names
  // this product, although the field shows a free code.
  run("UPDATE PRODUC SET ProdCodAlt = '7790011' WHERE Cod_prod = ?", kMilk);
  db().commit();
  messages().clear();
  f = open(kMilk);
  f->type(kAlternate, "7790999");
  f->archive();
  EXPECT_EQ(messages().texts("info"),
            std::vector<std::string>{"El Codigo de Barras 7790011        \r"
                                     "ya se encuentra adjudicado al Producto:     10 101 000"});
  f->close();

  // A new product not saved yet: nothing to file, the new values again.
  messages().clear();
  f = open(kNew);
  f->type(kAlternate, "7790777");
  f->archive();
  EXPECT_EQ(f->product().alternate, "");
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  f->close();
  EXPECT_TRUE(barcodes(kNew).empty());
}

// Typed barcodes are never stored: a typed row is refused with the hint;
// moving away from a typed-over row shows its barcode again.
TEST_P(ShortProductForm, TypedBarcodesAreRefused) {
  auto f = open(kMilk);
  ASSERT_EQ(f->enter(kGrid), MoveResult::Moved);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  f->setGridRow(3);
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  f->typeBarcode("7790444");
  f->confirm();
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Utilice el Botón Archivar para Agregar Códigos"});
  EXPECT_EQ(f->gridText(3), "7790444");
  messages().clear();
  f->setGridRow(0);
  f->typeBarcode("7790013");  // another row's barcode
  f->confirm();
  EXPECT_EQ(f->gridRow(), 2);
  EXPECT_EQ(f->mode(), FrameMode::Update);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Utilice el Botón Archivar para Agregar Códigos"});
  f->typeBarcode("XYZ");
  f->setGridRow(1);
  EXPECT_EQ(grid(*f), (std::vector<std::string>{"7790011", "7790012", "7790013", ""}));
  f->close();
  EXPECT_EQ(barcodes(kMilk).size(), 3u);
}

// The grid's delete: pieces and depot stock (even zero) keep a barcode, No
// keeps it, Yes drops it from the grid and moves on (to the previous one
// after the last); the deletion is written and committed with the save at
// the transaction end, and one the database refuses keeps its row.
TEST_P(ShortProductForm, DeletingBarcodesFromTheGrid) {
  run("INSERT INTO PIEZAS (Cod_prod, LoteCod, PiezCod) VALUES (?, '7790011', 'P1')", kMilk);
  run("INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD, LoteStBD) VALUES (?, '7790012', 1, 0, 0)",
      kMilk);
  db().commit();
  auto f = open(kMilk);
  ASSERT_EQ(f->enter(kGrid), MoveResult::Moved);
  struct Case {
    int row;
    bool answer;
    const char* message;
    std::vector<std::string> after;
  };
  for (const Case& c : {
           Case{0, true, "Eliminación no válida, hay información en Pieza", {"7790011", "7790012", "7790013", ""}},
           Case{1, true, "Eliminación no válida, hay información en Lote en Depósito",
                {"7790011", "7790012", "7790013", ""}},
           Case{2, false, nullptr, {"7790011", "7790012", "7790013", ""}},
           Case{3, true, nullptr, {"7790011", "7790012", "7790013", ""}},  // the empty row
           Case{2, true, nullptr, {"7790011", "7790012", ""}},
       }) {
    SCOPED_TRACE(c.row);
    messages().clear();
    messages().setDefaultAnswer(c.answer);
    f->setGridRow(c.row);
    f->remove();
    EXPECT_EQ(grid(*f), c.after);
    EXPECT_EQ(exclaimed(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_NE(f->mode(), FrameMode::Delete);
  }
  EXPECT_EQ(f->gridRow(), 1) << "after the last barcode, the previous one";
  EXPECT_EQ(f->mode(), FrameMode::Update);
  refuseWrites("LOTES", "DELETE", "OLD.LoteCod = '7790011'");
  messages().clear();
  messages().setDefaultAnswer(true);
  f->setGridRow(0);
  run("DELETE FROM PIEZAS");
  f->remove();
  EXPECT_EQ(grid(*f), (std::vector<std::string>{"7790012", ""}));
  f->close();
  db().rollback();
  EXPECT_EQ(barcodes(kMilk), (std::vector<std::string>{"7790011", "7790012"})) << "the refused delete kept its row";
}

// A deletion and 'ARCHIVAR' after the save: Salir commits the deletion with
// the save, and AFTER TRN runs once although 'ARCHIVAR' committed first.
TEST_P(ShortProductForm, ADeletionAndArchivarEndWithTheSavesTransaction) {
  auto f = open(kMilk);
  f->setExternalSwitch(0);
  ASSERT_EQ(f->enter(kGrid), MoveResult::Moved);
  messages().setDefaultAnswer(true);
  f->setGridRow(2);
  f->remove();
  f->archive();
  EXPECT_EQ(grid(*f), (std::vector<std::string>{"7790001", "7790011", "7790012", ""}));
  EXPECT_TRUE(f->pendingWrite()) << "the commit of 'ARCHIVAR' leaves the transaction end to come";
  EXPECT_EQ(count("COBOL"), 0);
  f->close();
  db().rollback();
  EXPECT_EQ(count("COBOL"), 1);
  EXPECT_EQ(barcodes(kMilk), (std::vector<std::string>{"7790001", "7790011", "7790012"}));
}

// Eliminar never deletes a product: a stored one is refused and shown as
// stored with its changes gone and no question; a new one starts anew
// without a message.
TEST_P(ShortProductForm, EliminarOnAProduct) {
  auto f = open(kMilk);
  f->type(kDescription, "CAMBIADA");
  EXPECT_EQ(f->remove(), MoveResult::Moved);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"No se Permite Eliminar Productos"});
  EXPECT_TRUE(messages().texts("ask").empty());
  EXPECT_EQ(f->product().description, "LECHE ENTERA 1 L");
  EXPECT_EQ(f->mode(), FrameMode::Update);
  f->close();
  EXPECT_EQ(column("Des_prod", kMilk), "LECHE ENTERA 1 L");
  messages().clear();
  f = open(kNew);
  f->type(kDescription, "ALGO");
  EXPECT_EQ(f->remove(), MoveResult::Moved);
  EXPECT_TRUE(exclaimed().empty());
  EXPECT_EQ(f->product().description, "");
  EXPECT_EQ(f->mode(), FrameMode::Insert);
  f->close();
  EXPECT_EQ(column("Des_prod", kNew), "(none)");
}

// Navigation never shows another product: "Siguiente" leaves the screen
// alone, "Primero" asks before dropping a change and No keeps it.
TEST_P(ShortProductForm, NavigationStaysOnTheProduct) {
  auto f = open(kMilk);
  f->type(kDescription, "CAMBIADA");
  messages().queueAnswer(false);
  f->first();
  EXPECT_EQ(messages().texts("ask"), std::vector<std::string>{"¿Descarta modificaciones? (S/N)"});
  EXPECT_EQ(f->product().description, "CAMBIADA");
  messages().queueAnswer(true);
  f->last();
  EXPECT_EQ(f->product().description, "LECHE ENTERA 1 L");
  f->next();
  EXPECT_EQ(f->product().description, "LECHE ENTERA 1 L");
  ASSERT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->first();
  EXPECT_EQ(f->level(), 1) << "the navigation does nothing in the grid";
  f->close();
}

// Two stations. The form reserves the product's row from its read: a
// second form on it says so once and closes; the first form's close gives
// the row up even with nothing to commit, and the second then opens.
TEST_P(ShortProductForm, ASecondFormOnAHeldProductClosesUntilTheFirstIsGone) {
  auto first = open(kMilk);
  auto other = openStation("CAJA2");
  {
    nax::ScopedSession s(other->session);
    auto second = std::make_unique<ProdMiniForm>(kMilk);
    ASSERT_TRUE(second->start());
    EXPECT_EQ(second->open(), MoveResult::Close);
    EXPECT_EQ(other->messages.texts("exclaim"), std::vector<std::string>{"Registro reservado por otro"});
    second->close();
  }
  first->close();
  {
    nax::ScopedSession s(other->session);
    other->messages.clear();
    auto second = std::make_unique<ProdMiniForm>(kMilk);
    ASSERT_TRUE(second->start());
    EXPECT_EQ(second->open(), MoveResult::Moved);
    EXPECT_TRUE(other->messages.texts("exclaim").empty());
    second->close();
  }
}

// Two stations creating one new code: the later insert is refused and the
// next sweep reads the product again, now stored.
TEST_P(ShortProductForm, TheLaterOfTwoInsertsOfOneCodeIsRefused) {
  auto other = openStation("CAJA2");
  std::unique_ptr<ProdMiniForm> second;
  {
    nax::ScopedSession s(other->session);
    second = open(kNew);
  }
  auto first = open(kNew);
  first->type(kDescription, "PRIMERO");
  ASSERT_EQ(first->enter(kGrid), MoveResult::Moved);
  first->close();
  {
    nax::ScopedSession s(other->session);
    other->messages.setDefaultAnswer(true);  // drop what was typed for the stored row
    second->type(kDescription, "SEGUNDO");
    EXPECT_EQ(second->enter(kGrid), MoveResult::Refused);
    EXPECT_EQ(other->messages.texts("exclaim"), std::vector<std::string>{"Ya existe el registro"});
    EXPECT_EQ(second->enter(kGrid), MoveResult::Moved) << "the product read found the stored row";
    EXPECT_EQ(second->escape(), MoveResult::Moved);
    EXPECT_EQ(second->mode(), FrameMode::Update);
    EXPECT_EQ(second->product().description, "PRIMERO");
    second->close();
  }
}

// Another station saves the alternate code after this form looked it up:
// the save looks again and refuses.
TEST_P(ShortProductForm, AnAlternateCodeSavedMeanwhileByAnotherStationIsRefused) {
  auto f = open(kMilk);
  f->type(kAlternate, "7790321");
  ASSERT_EQ(f->enter(kDescription), MoveResult::Moved);
  EXPECT_EQ(f->alternateOwner(), Decimal(0));
  auto other = openStation("CAJA2");
  {
    nax::ScopedSession s(other->session);
    auto& q = db::Default().stmt("test:take", "UPDATE PRODUC SET ProdCodAlt = '7790321' WHERE Cod_prod = ?");
    ASSERT_EQ(q.tryExec(kOther), db::kOk);
    ASSERT_EQ(db::Default().commit(), db::kOk);
  }
  EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Este Código Alternativo Pertenece a otro Producto"});
  f->close();
}

// 'ARCHIVAR' commits, but the form keeps the product's reservation until
// its transaction end: another station's locking read still meets it, and
// the save after it stands. The row is free once the form closes.
TEST_P(ShortProductForm, TheProductStaysReservedThroughArchivarsCommit) {
  auto f = open(kMilk);
  f->archive();
  auto other = openStation("CAJA2");
  auto& hold = other->conn->stmt("test:hold", "SELECT Des_prod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  EXPECT_EQ(hold.tryExec(kMilk), db::kLocked);
  f->type(kDescription, "CAMBIADA");
  ASSERT_EQ(f->enter(kGrid), MoveResult::Moved);
  f->close();
  EXPECT_TRUE(exclaimed().empty());
  EXPECT_EQ(column("Des_prod", kMilk), "CAMBIADA");
  EXPECT_EQ(column("ProdCodAlt", kMilk), "");
  EXPECT_EQ(hold.tryExec(kMilk), db::kOk);
  other->conn->rollback();
}

TEST(ProductCodeText, CodesShowUnderTheirPictures) {
  EXPECT_EQ(productCodeText(Decimal(10101000)), "       10 101 000");
  EXPECT_EQ(productCodeText(Decimal("123456789012345")), "123456789 012 345");
  EXPECT_EQ(shortProductCodeText(Decimal(10101000)), "    10 101 000");
  EXPECT_EQ(shortProductCodeText(Decimal("123456789012345")), "123456789 012 345");
}

// Messages that let another station work while a box is up, as a person
// at another computer does while this one reads.
class WorkWhileShown : public HeadlessMessages {
 public:
  std::function<void()> during;
  void exclaim(const std::string& text) override {
    HeadlessMessages::exclaim(text);
    if (during) during();
  }
  bool ask(const std::string& title, const std::string& question) override {
    if (during) during();
    return HeadlessMessages::ask(title, question);
  }
};

// No other station waits on the product's row while the form's refusal or
// question is read: the row's lock is given up before it, and the form
// goes on as before once it is answered.
TEST_P(ShortProductForm, AnotherStationWritesTheProductWhileABoxIsUp) {
  withoutProtectedRight();
  auto other = openStation("CAJA2");
  WorkWhileShown shown;
  std::vector<int> written;
  shown.during = [&] {
    nax::ScopedSession s(other->session);
    auto& u = other->conn->stmt("test:other", "UPDATE PRODUC SET ProdComent = 'Otra caja' WHERE Cod_prod = ?");
    written.push_back(u.tryExec(kMilk));
    if (written.back() == db::kOk) written.back() = other->conn->commit();
  };
  Messages* const was = session().messages;
  session().messages = &shown;
  {
    auto f = open(kMilk);
    f->type(kDescription, "OTRO NOMBRE");
    EXPECT_EQ(f->enter(kGrid), MoveResult::Refused);
    f->first();  // "¿Descarta modificaciones? (S/N)", answered no
    EXPECT_EQ(f->product().description, "OTRO NOMBRE") << "a no keeps what was typed";
    f->close();
  }
  session().messages = was;
  EXPECT_EQ(shown.texts("exclaim"), std::vector<std::string>{"No tiene permiso para cambiar el Nombre"});
  const auto asked = shown.texts("ask");
  ASSERT_FALSE(asked.empty());
  for (const auto& q : asked) EXPECT_EQ(q, "¿Descarta modificaciones? (S/N)");
  EXPECT_EQ(written, std::vector<int>(1 + asked.size(), db::kOk)) << "the other station never met the form's lock";
  EXPECT_EQ(column("ProdComent", kMilk), "Otra caja");
  EXPECT_EQ(column("Des_prod", kMilk), "LECHE ENTERA 1 L");
}

NAX_DB_TEST_SUITE(ShortProductForm);

}  // namespace
}  // namespace nax::products::form
