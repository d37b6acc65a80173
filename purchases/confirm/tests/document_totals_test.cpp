// Totals, pending amount and status of a purchase document, and the
// creator and confirmer stamps.
#include "purchases/confirm/document_totals.h"

#include "platform/testing/db_fixture.h"
#include "purchases/confirm/document_stamps.h"

namespace nax::purchases::confirm {
namespace {

class DocumentTotals : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 12, 1)", nax::testing::kTestStation);
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, ?)", Date::ymd(2020, 1, 1), Decimal(22));
  }
  void doc(const std::string& type, int number, int status, const char* total = "0", const char* pend = "0",
           const char* comet = "0", const char* vat = "0", const char* goods = "0") {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuCrUsu, CDocuComet, "
        "CDocuNeto, CDocuIva, CDocuMerca, CDocuTotal, CDocuPend) VALUES (?, ?, 3, ?, ?, 5, ?, 0, ?, ?, ?, ?)",
        type, number, Date::ymd(2024, 3, 15), status, Decimal(comet), Decimal(vat), Decimal(goods), Decimal(total),
        Decimal(pend));
  }
  void line(const std::string& type, int number, int nr, int flag, const char* price, const char* qty,
            const char* disc = "0", const char* boni = "0", const char* rate = "0", const char* cantF = "0") {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, CPrecio, CDocuCanti, CDocuDescL, "
        "CDocuBoniL, CDocuIvaLi, CPor_iva, CDocuCantF, CDocuNetoL) VALUES (?, ?, 3, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?)",
        type, number, nr, flag, Decimal(price), Decimal(qty), Decimal(disc), Decimal(boni), Decimal(rate),
        Decimal(cantF), Decimal("9.99"));
  }
  void due(const std::string& type, int number, const char* amount, const char* paid, int day = 1) {
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) VALUES (?, ?, 3, ?, ?, ?, 'B  ', ?, ?, 0, 0, 0, 0)",
        type, number, Date::ymd(2024, 4, day), type, number, Decimal(amount), Decimal(paid));
  }
  struct State { Decimal net, vat, goods, total, pend; int status; };
  State state(const std::string& type, int number) {
    auto& q = db().stmt("test:state", "SELECT CDocuNeto, CDocuIva, CDocuMerca, CDocuTotal, CDocuPend, CDocuStatu "
                                      "FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = 3");
    EXPECT_EQ(q.tryExec(type, number), db::kOk);
    return {q.d(0), q.d(1), q.d(2), q.d(3), q.d(4), q.num(5)};
  }
  State ajust(const std::string& type, int number, const char* d1 = "0", const char* d2 = "0",
              const char* goodsIn = "0", Decimal* rounding = nullptr) {
    Decimal net, vat, goods(goodsIn), r, total;
    PCAjust(type, number, 3, Decimal(d1), Decimal(d2), net, vat, goods, rounding ? *rounding : r, total);
    const State s = state(type, number);
    EXPECT_EQ(net, s.net);
    EXPECT_EQ(total, s.total);
    return s;
  }
};

// 10 x 3 under 10 and 5 is 25.65 with VAT 5.643 at 22; the header's 10 and
// 5 then give goods 21.93, VAT 4.82 and total 26.75. The rate comes from
// the code at the issue date when the line has none; a closed line is left
// out and keeps its net.
TEST_P(DocumentTotals, AnInvoiceIsPricedFromItsLinesUnderTheHeaderDiscounts) {
  doc("FC", 1, -1);
  line("FC", 1, 1, -1, "10", "3", "10", "5");
  line("FC", 1, 2, 2, "100", "1");
  const State s = ajust("FC", 1, "10", "5");
  EXPECT_EQ(s.net, Decimal("25.65"));
  EXPECT_EQ(s.vat, Decimal("4.82"));
  EXPECT_EQ(s.goods, Decimal("21.93"));
  EXPECT_EQ(s.total, Decimal("26.75"));
  EXPECT_EQ(s.pend, Decimal("26.75"));
  EXPECT_EQ(s.status, -1);
  auto& q = db().stmt("test:line", "SELECT CDocuNetoL, CPor_iva FROM CDOCUL WHERE CDocuTip = 'FC' AND CDocuNroLi = ?");
  ASSERT_EQ(q.tryExec(1), db::kOk);
  EXPECT_EQ(q.d(0), Decimal("25.65"));
  EXPECT_EQ(q.d(1), Decimal(22));
  ASSERT_EQ(q.tryExec(2), db::kOk);
  EXPECT_EQ(q.d(0), Decimal("9.99"));
}

TEST_P(DocumentTotals, TheStoredRoundingIsUsedAndHandedBack) {
  doc("FC", 2, -1, "0", "0", "1.5");
  line("FC", 2, 1, -1, "10", "1", "0", "0", "10");  // a stored rate stays
  Decimal rounding = 0;
  const State s = ajust("FC", 2, "0", "0", "0", &rounding);
  EXPECT_EQ(rounding, Decimal("1.5"));
  EXPECT_EQ(s.vat, Decimal(1));
  EXPECT_EQ(s.total, Decimal("12.5"));
}

// Amount-entered documents: a DC keeps the amount as its net and its
// stored VAT and goods; an NREG rounds and discounts the amount.
TEST_P(DocumentTotals, AmountEnteredDocuments) {
  doc("DC", 3, -1, "0", "0", "0", "5", "50");
  State s = ajust("DC", 3, "10", "0", "80.555");
  EXPECT_EQ(s.net, Decimal("80.56"));  // the column keeps two places
  EXPECT_EQ(s.goods, Decimal(50));
  EXPECT_EQ(s.total, Decimal(55));
  doc("NREG", 4, -1, "0", "0", "0", "10");
  s = ajust("NREG", 4, "10", "0", "80.555");
  EXPECT_EQ(s.net, Decimal("80.56"));
  EXPECT_EQ(s.vat, Decimal(9));
  EXPECT_EQ(s.goods, Decimal("72.50"));  // 80.56 x 0.9 = 72.504
  EXPECT_EQ(s.total, Decimal("81.50"));
}

// An order whose every priced line is covered is settled; one that is not
// keeps its status with the total pending.
TEST_P(DocumentTotals, AnOrderWithEveryLineCoveredIsSettled) {
  doc("ORDCZ", 5, 0);
  line("ORDCZ", 5, 1, 0, "10", "2", "0", "0", "0", "2");
  line("ORDCZ", 5, 2, 0, "5", "0");  // quantity 0 counts as covered
  State s = ajust("ORDCZ", 5);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.pend, Decimal(0));
  doc("ORDC", 6, 0);
  line("ORDC", 6, 1, 0, "10", "2", "0", "0", "0", "1");
  s = ajust("ORDC", 6);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.pend, Decimal("24.4"));
  // Its total changed from 0 while confirmed: its receipts are re-costed,
  // and with none to re-cost nothing is shown.
  EXPECT_TRUE(messages().entries().empty());
}

// Phase B of a document at 1 or 2: its pending amount from its instalments
// with its cents, its status from one decimal, and the boxes shown (the
// corrections of the amounts as exclamations, the status as a message).
TEST_P(DocumentTotals, ThePendingAmountAndStatusOfAConfirmedDocument) {
  struct Case { const char* what; const char* type; int status; const char* total; const char* instalments;
                const char* paid; const char* pend; int newStatus; const char* newTotal; const char* box;
                const char* kind = "info"; };
  int number = 10;
  for (const Case& c : {
           Case{"nearly paid", "FC", 1, "1000.00", "1000.00", "999.60", "0.40", 2, "1000.00",
                "Status de Comprobante Corregido"},
           Case{"nothing paid", "FC", 1, "1000.00", "1000.00", "0", "1000.00", 0, "1000.00",
                "Status de Comprobante Corregido"},
           Case{"partly paid", "FC", 1, "1000.00", "1000.00", "300.00", "700.00", 1, "1000.00", ""},
           Case{"still settled", "FC", 2, "100.00", "100.00", "100.00", "0", 2, "100.00", ""},
           Case{"corrected total", "FC", 1, "500.00", "480.05", "0", "480.05", 0, "480.05",
                "Total del Comprobante Corregido", "exclaim"},
           Case{"overpaid", "FC", 1, "100.00", "100.00", "120.00", "0", 2, "100.00",
                "Se han Detectado Errores en los Vencimientos de este Comprobante", "exclaim"},
           Case{"unpaid credit note", "NC", 1, "123.45", "", "", "123.45", 0, "123.45",
                "Status de Comprobante Corregido"}}) {
    ++number;
    doc(c.type, number, c.status, c.total, "1");
    if (*c.instalments) due(c.type, number, c.instalments, c.paid);
    const size_t before = messages().entries().size();
    const State s = ajust(c.type, number);
    EXPECT_EQ(s.pend, Decimal(c.pend)) << c.what;
    EXPECT_EQ(s.status, c.newStatus) << c.what;
    EXPECT_EQ(s.total, Decimal(c.newTotal)) << c.what;
    const auto& log = messages().entries();
    if (*c.box) {
      bool seen = false;
      for (size_t i = before; i < log.size(); ++i)
        seen = seen || (log[i].text == c.box && log[i].title == "Nax Compras" && log[i].kind == c.kind);
      EXPECT_TRUE(seen) << c.what;
    } else {
      EXPECT_EQ(log.size(), before) << c.what;
    }
  }
}

// What a credit document has applied up to a date.
TEST_P(DocumentTotals, TheOpenAmountOfAPayingDocument) {
  doc("NC", 30, 1, "200.00");
  doc("FC", 31, 1, "500.00");
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, "
      "CDocuPagad) VALUES ('FC', 31, 3, ?, 'NC', 30, '   ', 0, ?)", Date::ymd(2024, 4, 1), Decimal("50.25"));
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, "
      "CDocuPagad) VALUES ('FC', 31, 3, ?, 'NC', 30, '   ', 0, ?)", Date::ymd(2024, 5, 1), Decimal(20));
  Decimal open = 0;
  PCGetCre("NC", 30, 3, Date::ymd(2024, 4, 30), open);
  EXPECT_EQ(open, Decimal("149.75"));
  PCGetCre("NC", 30, 3, Date::ymd(2024, 5, 1), open);
  EXPECT_EQ(open, Decimal("129.75"));
  open = 7;
  PCGetCre("NC", 99, 3, Date::ymd(2024, 5, 1), open);
  EXPECT_EQ(open, Decimal(7));
}

// Of two confirmers the second stays on a purchase document, the first on
// a stock document; a creator, once there, stays on both.
TEST_P(DocumentTotals, StampsOfCreatorsAndConfirmers) {
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuCrUsu, CDocuCoUsu) VALUES ('FC', 40, 3, 0, 0)");
  run("INSERT INTO TRASIE (RasiTip, RasiNro, RasiCrUsua, RasiCoUsua) VALUES ('TRAN', 40, 0, 0)");
  auto as = [&](int user, const char* circuit, const char* moment) {
    run("UPDATE LOGIN SET WkstUsua = ? WHERE LogiWkSt = ?", user, nax::testing::kTestStation);
    PGrbCrCo(circuit[0] == 'C' ? "FC" : "TRAN", 40, circuit[0] == 'C' ? 3 : 999, circuit, moment);
  };
  as(7, "C", "I");
  as(8, "C", "I");
  as(7, "C", "C");
  as(8, "C", "Confirma");
  as(7, "T", "I");
  as(9, "T", "C");
  as(8, "T", "C");
  as(6, "T", "I");
  auto& p = db().stmt("test:pst", "SELECT CDocuCrUsu, CDocuCoUsu FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro = 40");
  ASSERT_EQ(p.tryExec(), db::kOk);
  EXPECT_EQ(p.num(0), 7);
  EXPECT_EQ(p.num(1), 8);
  auto& t = db().stmt("test:tst", "SELECT RasiCrUsua, RasiCoUsua FROM TRASIE WHERE RasiTip = 'TRAN' AND RasiNro = 40");
  ASSERT_EQ(t.tryExec(), db::kOk);
  EXPECT_EQ(t.num(0), 7);
  EXPECT_EQ(t.num(1), 9);
}

NAX_DB_TEST_SUITE(DocumentTotals);

}  // namespace
}  // namespace nax::purchases::confirm
