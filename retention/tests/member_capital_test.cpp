// A member's capital: the folder's opening capital, the capital instalments
// invoiced on it, the capital product sold to the member and the payments
// charged to the folder, counted after the folder's start up to the limit;
// and the withdrawal folder. The 'PILU' site reads the account instead.
#include "retention/member_capital.h"

#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

class MemberCapital : public RetentionTest {
 protected:
  void SetUp() override {
    RetentionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    account_ = road::makeMember(db(), {.identity = "4123456-7", .habilitation = road::makeHabilitation(db())});
    road::Prefve p;
    p.PrefPRCapi = Decimal(555);
    road::insert(db(), p);
  }
  void document(const std::string& type, const Date& issued, const Decimal& merca, bool onFolder, int status = 0,
                const Decimal& capitalLine = Decimal(0)) {
    road::Docume h{.DocuTip = type, .DocuNro = ++number_, .DocuFchEmi = issued, .Nro_deudor = account_,
                   .DocuStatus = status, .DocuMerca = merca};
    if (onFolder) {
      h.CarpTipo = "GECT";
      h.CarpNro = account_;
    }
    road::insert(db(), h);
    if (!capitalLine.isZero()) {
      road::Doculi l{.DocuTip = type, .DocuNro = number_, .DocuNroLin = 1, .Cod_prod = Decimal(555),
                     .DocuNetoLi = capitalLine};
      road::insert(db(), l);
    }
  }
  void payment(const std::string& type, const Date& date, const Decimal& amount, int status = 0) {
    road::insert(db(), road::Pagos{type, ++number_, date, status});
    road::Pagoli l{.PagoTip = type, .PagoNro = number_, .CarpTipo = "GECT", .CarpNro = account_, .PagoImport = amount};
    road::insert(db(), l);
  }
  int account_ = 0, number_ = 100;
};

// Opening 1000, instalments 300 and capital lines and payments -50: 1250.
TEST_P(MemberCapital, AddsOpeningInstalmentsLinesAndPaymentsInsideTheWindow) {
  road::Folder f{.CarpTipo = "GECT", .CarpNro = account_, .CarpFchIni = d(1, 1, 2024), .CarpImpCum = Decimal(1000)};
  road::insert(db(), f);
  document("FCCS   ", d(15, 3, 2024), Decimal(400), true);
  document("NCCS   ", d(20, 3, 2024), Decimal(100), true);
  document("FCCS   ", d(1, 1, 2024), Decimal(900), true);        // on the start date
  document("FCCS   ", d(15, 6, 2024), Decimal(900), true);       // after the limit
  document("FCCS   ", d(15, 3, 2024), Decimal(900), true, -1);   // not confirmed
  document("DEVOLUC", d(15, 3, 2024), Decimal(900), true);       // neither FC nor NC
  document("FCCRTA ", d(10, 4, 2024), Decimal(0), false, 0, Decimal(20));
  document("NCCRTA ", d(11, 4, 2024), Decimal(0), false, 0, Decimal(30));
  document("FCCRTA ", d(10, 6, 2024), Decimal(0), false, 0, Decimal(99));  // after the limit
  payment("PAGO", d(5, 4, 2024), Decimal(100));
  payment("DEPO", d(6, 4, 2024), Decimal(60));
  payment("DEPO", d(7, 4, 2024), Decimal(500), -1);
  payment("DEPO", d(1, 1, 2024), Decimal(500));
  commit();

  Date start, withdrawalDate = d(9, 9, 2009);
  Decimal opening, instalments, lines, total;
  std::string withdrawal, docType = "X";
  int docNumber = 5;
  PGetCapi("GECT", account_, start, opening, instalments, lines, total, withdrawal, withdrawalDate, docType, docNumber,
           d(31, 5, 2024));
  EXPECT_EQ(start, d(1, 1, 2024));
  EXPECT_EQ(opening, Decimal(1000));
  EXPECT_EQ(instalments, Decimal(300));
  EXPECT_EQ(lines, Decimal(-50));
  EXPECT_EQ(total, Decimal(1250));
  EXPECT_EQ(withdrawal, "N");
  EXPECT_EQ(withdrawalDate, d(9, 9, 2009));
  EXPECT_EQ(docType, "");
  EXPECT_EQ(docNumber, 0);
  EXPECT_EQ(messages().lastStatus(), "");
  EXPECT_TRUE(messages().saw("Buscando Integrado del Socio: "));
}

// A withdrawal folder numbered by the identity number: asked for ("S"),
// and completed (status 2) with its date and document.
TEST_P(MemberCapital, ReadsTheWithdrawalFolder) {
  for (int status : {1, 2}) {
    run("DELETE FROM FOLDER");
    road::Folder f{.CarpTipo = "BAJA", .CarpNro = 4123456, .CarpStat = status, .CarpDNro = 17, .CarpDTipo = "BAJAS  ",
                   .CarpFch4 = d(20, 5, 2024)};
    road::insert(db(), f);
    commit();
    Date start, withdrawalDate;
    Decimal opening, instalments, lines, total;
    std::string withdrawal, docType;
    int docNumber = 0;
    PGetCapi("GECT", account_, start, opening, instalments, lines, total, withdrawal, withdrawalDate, docType,
             docNumber, d(31, 5, 2024));
    EXPECT_EQ(withdrawal, "S");
    EXPECT_EQ(withdrawalDate, status == 2 ? d(20, 5, 2024) : Date());
    EXPECT_EQ(docType, status == 2 ? "BAJAS" : "");
    EXPECT_EQ(docNumber, status == 2 ? 17 : 0);
    EXPECT_TRUE(start.empty());  // no capital folder
  }
  EXPECT_EQ(leadingNumber(" 4123456-7"), 4123456);
  EXPECT_EQ(leadingNumber("ABC"), 0);
  EXPECT_EQ(leadingNumber("99999999999"), 0);
}

// On the 'PILU' site the capital is the account's, through the folder's
// account; the other outputs come back as passed.
TEST_P(MemberCapital, PiluSiteReadsTheAccount) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpCli) VALUES (?, ?, ?)", "PILU", 1, 0);
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpCli) VALUES (?, ?, ?)", "GECT", 77, account_);
  run("UPDATE DEUDOR SET DeudCapSus = ?, DeudCapInt = ?, DeudCuoCap = ? WHERE Nro_deudor = ?", Decimal(5000),
      Decimal(3200), Decimal(150), account_);
  commit();
  Date start = d(1, 2, 2003), withdrawalDate;
  Decimal opening(9), instalments, lines(4), total;
  std::string withdrawal = "?", docType = "?";
  int docNumber = 3;
  PGetCapi("GECT", 77, start, opening, instalments, lines, total, withdrawal, withdrawalDate, docType, docNumber,
           d(31, 5, 2024));
  EXPECT_EQ(total, Decimal(3200));
  EXPECT_EQ(instalments, Decimal(150));
  EXPECT_EQ(lines, Decimal(0));
  EXPECT_EQ(start, d(1, 2, 2003));
  EXPECT_EQ(opening, Decimal(9));
  EXPECT_EQ(withdrawal, "?");
  EXPECT_EQ(docNumber, 3);
  Decimal subscribed, integrated, quota;
  PGetcapisoc("GECT", 78, subscribed, integrated, quota);  // no folder: account 0, none
  EXPECT_EQ(subscribed, Decimal(0));
  PGetcapisoc("GECT", 77, subscribed, integrated, quota);
  EXPECT_EQ(subscribed, Decimal(5000));
}

NAX_DB_TEST_SUITE(MemberCapital);

}  // namespace
