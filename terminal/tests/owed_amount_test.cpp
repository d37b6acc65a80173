// The global owed amount recomputed from the open documents, and the
// adjustment that stores it only when the sum is complete.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"
#include "terminal/owed_amount.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }

class OwedAmount : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    auto& m = db().stmt("test:moneda", "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)");
    m.exec(1, "Pesos", "$");
    m.exec(2, "Dolares", "U$S");
    rate(d(10, 3, 2024), "40");
    rate(d(1, 2, 2024), "38");
    rate(d(5, 3, 2024), "39");
  }
  void rate(const Date& day, const char* value) {
    db().stmt("test:rate", "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (?, ?, ?)")
        .exec(2, day, Decimal(std::string_view(value)));
  }
  int next_ = 1;
  void doc(int account, const std::string& type, const char* pending, int currency = 1, Date issued = d(10, 3, 2024),
           Date affected = Date(), int status = 0) {
    road::Docume r;
    r.DocuTip = type;
    r.DocuNro = next_++;
    r.DocuFchEmi = issued;
    r.DocuAfcFch = affected;
    r.DocuMoneda = currency;
    r.Nro_deudor = account;
    r.DocuStatus = status;
    r.DocuPend = Decimal(std::string_view(pending));
    r.DocuTotal = r.DocuPend;
    road::insert(db(), r);
  }
  Decimal owed(int account) {
    Decimal v = Decimal(-1);
    PAdeuGlobal(account, v);
    return v;
  }
};

// The worked amounts: debits add, credits subtract, dollars at the rate of
// their date (a note's affected date first), other kinds and currencies as
// their rules say.
TEST_P(OwedAmount, AddsDebitsAndSubtractsCredits) {
  struct Case {
    const char* what;
    std::function<void(int)> docs;
    const char* expected;
  } cases[] = {
      {"invoice less a payment", [&](int a) { doc(a, "FCCRTA ", "1000"); doc(a, "PAGO   ", "300"); }, "700"},
      {"dollar invoice at 40", [&](int a) { doc(a, "FCCRTA ", "100", 2); }, "4000"},
      {"dollar note at its affected date", [&](int a) { doc(a, "NCCRTA ", "50", 2, d(5, 3, 2024), d(1, 2, 2024)); },
       "-1900"},
      {"no rate in 60 days", [&](int a) { doc(a, "FCCRTA ", "100", 2, d(1, 1, 2023)); }, "0"},
      {"a return adds", [&](int a) { doc(a, "DEVO   ", "80"); }, "80"},
      {"debit note and currency 3", [&](int a) { doc(a, "NDCRTA ", "500"); doc(a, "FCEX   ", "70", 3); }, "70"},
      {"closed or nothing pending", [&](int a) {
         doc(a, "FCCRTA ", "500", 1, d(10, 3, 2024), Date(), 2);
         doc(a, "FCCRTA ", "0");
         doc(a, "FCCRTA ", "-5");
       }, "0"},
      {"credits above debits", [&](int a) { doc(a, "FCCRTA ", "100"); doc(a, "SENA   ", "150"); doc(a, "CCDO   ", "20"); },
       "-70"},
      {"no documents", [](int) {}, "0"},
  };
  for (const Case& c : cases) {
    const int account = road::makeMember(db());
    c.docs(account);
    EXPECT_EQ(owed(account), Decimal(std::string_view(c.expected))) << c.what;
  }
}

// "Ajustar" stores the recomputed amount with an audit line; a sum stopped
// with Esc stores nothing.
TEST_P(OwedAmount, AdjustsOnlyWithACompleteSum) {
  int account = road::makeMember(db());
  doc(account, "FCCRTA ", "1000");
  doc(account, "FCCRTA ", "500");
  db().stmt("test:owed", "UPDATE DEUDOR SET DeudAdeuda = ? WHERE Nro_deudor = ?").exec(Decimal(200), account);
  db().commit();
  auto stored = [&] {
    auto& q = db().stmt("test:stored", "SELECT DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ?");
    q.exec(account);
    return q.d(0);
  };

  messages().cancelAfter(0);
  Decimal shown = Decimal(999);
  pfixglobal(account, shown);
  EXPECT_EQ(stored(), Decimal(200));
  EXPECT_EQ(shown, Decimal(999));
  EXPECT_TRUE(messages().saw("el Adeudado no se modificó"));

  messages().cancelAfter(-1);
  pfixglobal(account, shown);
  EXPECT_EQ(stored(), Decimal(1500));
  EXPECT_EQ(shown, Decimal(1500));
  auto& l = db().stmt("test:line", "SELECT Deu_texto FROM DEULIN WHERE Nro_deudor = ?");
  ASSERT_EQ(l.exec(account), db::kOk);
  EXPECT_EQ(l.s(0), "Ajuste de Adeudado       200.00 a      1500.00");
}

// The engine refusing any statement of the adjustment with a 105 or a
// 500: a sum with a document or a rate refused (a missing DOCUME or
// COTIZA) is not the account's, and the owed amount stored stays as it
// was (it became 0.00 in place of 31478.92), as it does when the
// account's update is refused, without an audit line; once stored, the
// amount stays with or without its line. The refusal is told once, after
// the rollback or the commit (a box shown with work pending fails the
// test), and the amount shown stays unless stored.
TEST_P(OwedAmount, ARefusalAtAnyStatementStoresNothingFromIt) {
  int account = 0;
  Decimal shown;
  nax::testing::EachStepFailing chain = nax::testing::refusingEachStatement();
  chain.prepare = [&] {
    account = road::makeMember(db());
    doc(account, "FCCRTA ", "1000");
    doc(account, "FCCRTA ", "100", 2);  // 4000 at the rate of its date
    run("UPDATE DEUDOR SET DeudAdeuda = ? WHERE Nro_deudor = ?", Decimal(std::string_view("31478.92")), account);
    ASSERT_EQ(db().commit(), db::kOk);
  };
  chain.run = [&] {
    shown = Decimal(999);
    pfixglobal(account, shown);
    EXPECT_FALSE(db::Default().inTransaction()) << "the adjustment left work pending";
  };
  chain.check = [&](const nax::testing::FaultRound& round) {
    SCOPED_TRACE(round.what());
    auto& q = db().stmt("test:stored", "SELECT DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ?");
    ASSERT_EQ(q.exec(account), db::kOk);
    const Decimal stored = q.d(0);
    q.close();
    auto& l = db().stmt("test:line", "SELECT COUNT(*) FROM DEULIN WHERE Nro_deudor = ?");
    ASSERT_EQ(l.exec(account), db::kOk);
    const int lines = l.num(0);
    l.close();
    // Refused in the sum, the account's lock or its update: nothing stored.
    const std::string& id = round.failed.id;
    const bool kept = round.step > 0 && (id.rfind("PAdeuGlobal:", 0) == 0 || id.rfind("PXchange:", 0) == 0 ||
                                         id.rfind("pfixglobal:", 0) == 0);
    if (!kept) {
      EXPECT_EQ(stored, Decimal(5000));
      EXPECT_EQ(shown, Decimal(5000));
      EXPECT_LE(lines, 1);
    } else {
      EXPECT_EQ(stored, Decimal(std::string_view("31478.92")));
      EXPECT_EQ(shown, Decimal(999));
      EXPECT_EQ(lines, 0) << "an audit line of an amount not stored";
    }
    if (round.step == 0) return;
    EXPECT_EQ(nax::testing::refusalsTold(round), 1) << "the refusal told once";
  };
  failEachStepInTurn(chain);
}

NAX_DB_TEST_SUITE(OwedAmount);

}  // namespace
}  // namespace nax::terminal
