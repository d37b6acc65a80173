// What the purchase due-date viewers list: a document's rows with its
// header values, the rows a payment created or paid, and the totals of the
// rows listed only.
#include "purchases/duedates/instalment_lists.h"

#include "platform/testing/db_fixture.h"

namespace nax::purchases::duedates {
namespace {

const Date kIssue = Date::ymd(2024, 1, 10);

class InstalmentLists : public nax::testing::DbTest {
 protected:
  // Supplier 3 with invoice FC 7 and payment PAGO 57; profile 5 described.
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (3, 'ALMACEN DEL NORTE')");
    run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('FC', 'Factura')");
    run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('PAGO', 'Pago')");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (5, '3 cuotas')");
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES ('FC', 7, 3, ?)", kIssue);
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES ('PAGO', 57, 3, ?)", kIssue);
  }
  void row(const char* type, int number, const Date& due, const char* asoTip, int asoNr, const char* kind,
           const char* amount, const char* paid, const char* documented, int profile, int supplier = 3) {
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0)",
        type, number, supplier, due, asoTip, asoNr, kind, Decimal(amount), Decimal(paid), profile,
        Decimal(documented));
  }
  // The invoice's three instalments, inserted out of order, and what the
  // payment paid on the first.
  void invoice() {
    row("FC", 7, Date::ymd(2024, 4, 10), "FC", 7, "CRE", "100", "0", "5", 5);
    row("FC", 7, Date::ymd(2024, 2, 10), "FC", 7, "CRE", "100", "0", "0", 5);
    row("FC", 7, Date::ymd(2024, 3, 10), "ORDC", 1, "CRE", "100.50", "0", "0", 5);
    row("FC", 7, Date::ymd(2024, 2, 1), "PAGO", 57, "   ", "0", "40", "2", 0);
  }
};

// A document's rows come by due date with the header values of its type,
// supplier and issue date; the totals add what the rows show.
TEST_P(InstalmentLists, ADocumentsRowsByDueDate) {
  invoice();
  const DocumentInstalments l = loadDocumentInstalments("FC     ", 7, 3);
  ASSERT_EQ(l.rows.size(), 4u);
  std::vector<Date> dues;
  for (const InstalmentRow& r : l.rows) dues.push_back(r.key.fchVt);
  EXPECT_EQ(dues, (std::vector<Date>{Date::ymd(2024, 2, 1), Date::ymd(2024, 2, 10), Date::ymd(2024, 3, 10),
                                     Date::ymd(2024, 4, 10)}));
  EXPECT_EQ(l.rows[0].key.asoTip, "PAGO");
  EXPECT_EQ(l.rows[0].key.vencTipo, "");
  EXPECT_EQ(l.rows[2].key.asoTip, "ORDC");
  EXPECT_EQ(l.rows[2].CVencPlazC, 5);
  EXPECT_EQ(l.TotMon, Decimal("300.50"));
  EXPECT_EQ(l.TotPag, Decimal(40));
  EXPECT_EQ(l.TotDoc, Decimal(7));
  EXPECT_EQ(l.CDocuDes, "Factura");
  EXPECT_EQ(l.CDocuFchEm, kIssue);
  EXPECT_EQ(l.Nom_acreed, "ALMACEN DEL NORTE");
  EXPECT_FALSE(l.limitExceeded);

  // Cut at the limit, the totals count the rows listed only.
  const DocumentInstalments cut = loadDocumentInstalments("FC", 7, 3, 2);
  EXPECT_EQ(cut.rows.size(), 2u);
  EXPECT_TRUE(cut.limitExceeded);
  EXPECT_EQ(cut.TotMon, Decimal(100));
  EXPECT_EQ(cut.TotPag, Decimal(40));
  EXPECT_EQ(cut.TotDoc, Decimal(2));
}

// Rows whose type, supplier or header is missing are not listed: the
// header values then stay empty.
TEST_P(InstalmentLists, ADocumentWithoutItsRecordsListsNothing) {
  invoice();
  struct Case {
    const char* what;
    const char* remove;
  } cases[] = {
      {"no type", "DELETE FROM CDOCUT WHERE CDocuTip = 'FC'"},
      {"no supplier", "DELETE FROM ACREED"},
      {"no header", "DELETE FROM CDOCUM WHERE CDocuTip = 'FC'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(db().commit(), db::kOk);
    run(c.remove);
    const DocumentInstalments l = loadDocumentInstalments("FC", 7, 3);
    EXPECT_TRUE(l.rows.empty());
    EXPECT_TRUE(l.TotMon.isZero());
    EXPECT_EQ(l.CDocuDes, "");
    EXPECT_TRUE(l.CDocuFchEm.empty());
    db().rollback();
  }
}

// A payment lists every row it is the associated document of, under its
// supplier, by document and due date; a profile without a PERFIL row is
// listed, told "Indefinido"; TotOrd adds the " Ordenado " column.
TEST_P(InstalmentLists, WhatAPaymentPaid) {
  invoice();
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES ('FC', 2, 3, ?)", kIssue);
  row("FC", 2, Date::ymd(2024, 2, 1), "PAGO", 57, "   ", "0", "60", "3", 9);
  row("FC", 7, Date::ymd(2024, 2, 1), "PAGO", 56, "   ", "0", "99", "0", 0);      // another payment
  row("FC", 7, Date::ymd(2024, 2, 2), "PAGO", 57, "   ", "0", "11", "0", 0, 4);   // another supplier
  const PaidInstalments l = loadPaidInstalments("PAGO   ", 57, 3);
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_EQ(l.rows[0].key.docuNro, 2);
  EXPECT_EQ(l.rows[1].key.docuNro, 7);
  EXPECT_EQ(l.TotMont, Decimal(0));
  EXPECT_EQ(l.TotPaga, Decimal(100));
  EXPECT_EQ(l.TotOrd, Decimal(5));
  EXPECT_EQ(l.Nom_acreed, "ALMACEN DEL NORTE");
  EXPECT_EQ(paidRowStatus(l.rows[0]), "Indefinido");  // profile 9 has no PERFIL row
  InstalmentRow described = l.rows[0];
  described.CVencPlazD = "3 cuotas";
  EXPECT_EQ(paidRowStatus(described), "3 cuotas");

  // A supplier missing from ACREED lists nothing.
  run("DELETE FROM ACREED");
  EXPECT_TRUE(loadPaidInstalments("PAGO", 57, 3).rows.empty());
  EXPECT_EQ(notAllowedText("PA"), "No se Permite Modificar PA     ");
}

NAX_DB_TEST_SUITE(InstalmentLists);

}  // namespace
}  // namespace nax::purchases::duedates
