// One fiscal number, one document: the authority knows a CFE by its type,
// series and number alone, so a second document whose CFE would carry
// them is never stored as signed, whichever sales type it is of, whether
// the first CFE was stored before the store kept its numbers, and when two
// stations store at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include "cfe/emission/emission_driver.h"
#include "cfe/emission/tests/emission_fixture.h"

namespace nax::cfe::emission {
namespace {

namespace w = nax::cfe::emission::testing;

// FCFAC and FCVIE are both e-Facturas (111) of series A in the fixture
// world: FCFACA 7 and FCVIEA 7 would be one e-Factura A 7.
constexpr const char* kOther = "FCVIEA ";

class FiscalNumberStore : public w::EmissionTest {
 protected:
  FiscalNumberStore() : EmissionTest("Cl-6&pasarela") {}
  void SetUp() override {
    EmissionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    w::seedCfeWorld();
    Clock::setFixed(DateTime{Date::ymd(2026, 12, 26), 10, 20, 0, 0, -180});
    session().settings.set(kGatewayPostSetting, "0");
  }
  Decimal emit(const std::string& type, int number) {
    Decimal error;
    PnaxEnviaCFE2(type, number, error);
    return error;
  }
  int status(const std::string& type, int number) { return scalar("SELECT DocuStatDG", type, number); }
  std::string xml(const std::string& type, int number) {
    auto& q = db().stmt("t:xml", "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    std::string x = q.exec(type, number) == db::kOk ? q.text(0) : "";
    q.close();
    db().commit();
    return x;
  }
  int scalar(const std::string& select, const std::string& type, int number) {
    auto& q = db().stmt(select, select + " FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    const int v = q.exec(type, number) == db::kOk ? q.num(0) : -1;
    q.close();
    db().commit();
    return v;
  }
  int claims(int number) {
    auto& q = db().stmt("t:claims", "SELECT COUNT(*) FROM CFENRO WHERE CfeTipo = 111 AND CfeSerie = 'A' AND CfeNro = ?");
    const int n = q.exec(number) == db::kOk ? q.num(0) : -1;
    q.close();
    db().commit();
    return n;
  }
};

// The second document of the number is refused with its reason marked,
// left at status 0 and unsigned; the first keeps its CFE and its claim.
TEST_P(FiscalNumberStore, ASecondDocumentOfTheNumberIsRefused) {
  w::writeDocument(w::kInvoice, 7, w::kCompanyCustomer, 2);
  w::writeDocument(kOther, 7, w::kCompanyCustomer, 2);
  ASSERT_EQ(emit(w::kInvoice, 7), Decimal(0));
  EXPECT_EQ(claims(7), 1);
  EXPECT_EQ(emit(kOther, 7), Decimal(kEmitNumberTaken));
  EXPECT_EQ(status(kOther, 7), 0);
  const std::string mark = xml(kOther, 7);
  EXPECT_EQ(mark.find("<CFE"), std::string::npos) << "nothing signed is stored";
  EXPECT_NE(mark.find("El CFE tipo 111 serie A número 7 ya fue emitido en FCFACA 7"), std::string::npos) << mark;
  EXPECT_EQ(status(w::kInvoice, 7), 1);
  EXPECT_EQ(claims(7), 1);
  // The document of the number emits again as it is: its CFE posts again.
  EXPECT_EQ(emit(w::kInvoice, 7), Decimal(0));
}

// A database whose CFEs were stored before the store kept their numbers
// (nax-admin init adds the empty table): the first CFE is found through
// its document, and the second refused all the same.
TEST_P(FiscalNumberStore, ACfeStoredBeforeTheNumbersWereKeptStillHoldsItsNumber) {
  w::writeDocument(w::kInvoice, 8, w::kCompanyCustomer, 2);
  w::writeDocument(kOther, 8, w::kCompanyCustomer, 2);
  ASSERT_EQ(emit(w::kInvoice, 8), Decimal(0));
  run("DELETE FROM CFENRO");
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(emit(kOther, 8), Decimal(kEmitNumberTaken));
  EXPECT_EQ(status(kOther, 8), 0);
  EXPECT_EQ(claims(8), 0);
}

// Two stations, each in a process of its own, storing the two documents
// of one number at once, many times over: each number ends with exactly
// one CFE stored and one claim; the other document is refused, or, when
// its claim waited too long on the first one's, left unstored to be
// emitted again.
TEST_P(FiscalNumberStore, TwoStationsStoringOneNumberAtOnceKeepOneCfe) {
  constexpr int kFirst = 20, kLast = 29;
  for (int n = kFirst; n <= kLast; ++n) {
    w::writeDocument(w::kInvoice, n, w::kCompanyCustomer, 2);
    w::writeDocument(kOther, n, w::kCompanyCustomer, 2);
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t other = runOnOtherStation(
      "CAJA02",
      [&](nax::testing::Station& st) {
        // The same installation as this station's: certificates, schemas,
        // nothing posted.
        st.session.settings = session().settings;
        st.session.settings.set("station", "CAJA02");
        char go = 0;
        if (::read(fds[0], &go, 1) != 1) return 4;
        int wrong = 0;
        for (int n = kFirst; n <= kLast; ++n) {
          Decimal error;
          PnaxEnviaCFE2(kOther, n, error);
          if (error != Decimal(0) && error != Decimal(kEmitNumberTaken) && error != Decimal(kEmitNotStored)) ++wrong;
        }
        return wrong == 0 ? 0 : 1;
      });
  ASSERT_GE(other, 0);
  ASSERT_EQ(::write(fds[1], "g", 1), 1);
  for (int n = kFirst; n <= kLast; ++n) {
    const Decimal error = emit(w::kInvoice, n);
    EXPECT_TRUE(error == Decimal(0) || error == Decimal(kEmitNumberTaken) || error == Decimal(kEmitNotStored))
        << n << ": " << error.str();
  }
  EXPECT_EQ(exitCodeOf(other), 0) << "the other station failed for another reason";
  ::close(fds[0]);
  ::close(fds[1]);
  for (int n = kFirst; n <= kLast; ++n) {
    EXPECT_EQ(status(w::kInvoice, n) + status(kOther, n), 1) << "e-Factura A " << n << " stored once";
    EXPECT_EQ(claims(n), 1) << n;
  }
}

NAX_DB_TEST_SUITE(FiscalNumberStore);

}  // namespace
}  // namespace nax::cfe::emission
