/*
 * Fills the test database with a small fixed world and writes purchase rows in which a case names
 * only the keys and amounts it cares about. SetUp must run first, since the writers build on its
 * suppliers, products and profiles. Nothing here commits; a case that needs committed rows does so
 * itself. The two readers take the same document key as the writers, to check what the tested code
 * left behind.
 */
#include "purchases/assembly/tests/assembly_fixture.h"

#include "platform/money/date.h"

namespace nax::purchases::assembly::testing {

void AssemblyTest::SetUp() {
  DbTest::SetUp();
  // This return ends only this SetUp, so a derived fixture has to repeat the check before adding
  // its own rows.
  if (IsSkipped() || HasFailure()) return;
  // Fixes the clock on the fixture's own day, so dates stamped by the tested code can be compared
  // with today.
  Clock::setFixed(DateTime{today, 10, 0, 0});
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 12, 1)", nax::testing::kTestStation);
  for (int s : {kSupplier, kOtherSupplier})
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, ?)", s, "PROVEEDOR " + std::to_string(s));
  for (long long p : {1001LL, 1002LL, 1003LL, 1004LL})
    run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)", Decimal(p), "Producto " + std::to_string(p));
  // kNoProfile gets no row, so a due date can name a profile that does not exist. For a note five
  // days old, a "T" date of 10 April moves to 15 April, while a "P" date stays.
  run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazTip) VALUES (?, 'Treinta', 'T')", kProfileT);
  run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazTip) VALUES (?, 'Pactado', 'P')", kProfileP);
}

// The totals are constants (100 + 22 = 122) and do not follow the lines, so a header left
// untouched can be recognised by its 122. Status 0 makes a confirmed note, -1 an unconfirmed one.
void AssemblyTest::header(const std::string& type, int number, int supplier, int status, const Date& issued,
                          const std::string& affectedType, int affectedNumber) {
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuStatu, CDocuFchEm, SucuCod, CDocuMoned, CDocuDto1, "
      "CDocuDto2, CDocuDepos, cOrdPerfil, CDocuAfcTi, CDocuAfcNr, CDocuMerca, CDocuIva, CDocuTotal, CDocuPend, "
      "CDocuComet, Cod_sector, Cod_seccio) VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, 3, 4, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
      type, number, supplier, status, issued, Decimal("10"), Decimal("5"), affectedType, affectedNumber,
      Decimal("100"), Decimal("22"), Decimal("122"), Decimal("122"));
}

// Every line carries a 1.5 % bonus and a 2 % discount, applied in turn: 120 x 0.985 x 0.98 gives
// 115.84. An empty order type with zeros makes a free line.
void AssemblyTest::line(const std::string& type, int number, int supplier, int lineNumber, long long product,
                        const char* quantity, const char* price, const std::string& orderType, int orderNumber,
                        int orderLine) {
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, Cod_deposi, "
      "CDocuIvaLi, CPor_iva, CDocuBoniL, CDocuDescL, CLinFlag, CDocuNetoL, OrdcTip, OrdcNro, OrdcLin) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, 2, 3, ?, ?, ?, 0, 0, ?, ?, ?)",
      type, number, supplier, lineNumber, Decimal(product), Decimal(quantity), Decimal(price), Decimal("22"),
      Decimal("1.5"), Decimal("2"), orderType, orderNumber, orderLine);
}

// Several records may share one order line, and their sums count: received 5 and 5, invoiced 4 and
// 0, leaves 6 pending.
void AssemblyTest::record(const std::string& orderType, int orderNumber, int supplier, int orderLine,
                          const std::string& byType, int byNumber, int byLine, const char* received,
                          const char* invoiced) {
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrStatu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ' ')",
      orderType, orderNumber, supplier, orderLine, today, byType, byNumber, byLine, Decimal(received),
      Decimal(invoiced));
}

// The row names its own document as the associated one, and paid fills both payment columns, so a
// case can see each of them reset on the invoice.
void AssemblyTest::dueDate(const std::string& type, int number, int supplier, const Date& due,
                           const std::string& kind, const char* amount, const char* paid, int profile) {
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
      "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, 0, 0)",
      type, number, supplier, due, type, number, kind, Decimal(amount), Decimal(paid), profile, Decimal(paid));
}

long long AssemblyTest::one(const std::string& sql, const std::string& type, int number, int supplier) {
  // The SQL text is also the statement's name, so different queries cannot collide. It needs three
  // placeholders, in the order type, number, supplier.
  auto& q = db().stmt(sql, sql);
  if (q.tryExec(type, number, supplier) != db::kOk) return -1;
  return q.i(0);
}

Decimal AssemblyTest::decimal(const std::string& sql, const std::string& type, int number, int supplier) {
  auto& q = db().stmt(sql, sql);
  // Any result but kOk gives -1, which keeps a missing row apart from a stored zero.
  if (q.tryExec(type, number, supplier) != db::kOk) return Decimal(-1);
  return q.d(0);
}

}  // namespace nax::purchases::assembly::testing
