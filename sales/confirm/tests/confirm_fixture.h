// Test support for the confirmation: a station of user 7 at branch 1, an
// account with its salesman, stocked products, the print and stock set-up,
// and documents, lines and delivery records each in one line of a test.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"
#include "road/testing/fixtures.h"

namespace nax::sales::confirm::testing {

inline constexpr int kUser = 7;
// Appears as literal text in the expected audit lines, "1   1001", so a change here must be made
// there too.
inline constexpr int kAccount = 1001;
inline constexpr int kAccountSalesman = 4;
// Fixed, so that dates in expected texts hold on whatever day the tests run; the refund's
// "2026-12-10" is this one.
inline const Date kDay = Date::ymd(2026, 12, 10);

// The defaults describe an unconfirmed invoice-like document of 100, all of it still pending, at
// branch 1. Tests fill it with designated initializers, which must follow the order of
// declaration, so moving a field can stop them compiling.
struct Doc {
  std::string type;
  int number = 0;
  int status = -1;
  std::string afcTip;
  int afcNro = 0;
  std::string carpTipo;
  int carpNro = 0;
  int form = 0, branch = 1, corr = 0, statDG = 0;
  Decimal total = Decimal(100), pending = Decimal(100);
  Date pediFch;
  int pediNro = 0;
};

// The helpers write through the test's own connection and do not commit; a test calls commit()
// before another connection has to see its rows.
class ConfirmTest : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeStation(db(), nax::testing::kTestStation, kUser, 1);
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", kUser, "CAJERO");
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Cod_corred) VALUES (?, ?, ?)", kAccount, "CLIENTE",
        kAccountSalesman);
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, VenActua, LoteActua, PiezActua) "
        "VALUES (10, 1, 'S', 'S', 'N', 'N')");
    // The products that exist; a line of a test should name one of these.
    for (int p : {501, 502, 503}) road::makeProduct(db(), Decimal(p), "PRODUCTO " + std::to_string(p));
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // IMPLIM, the sales system at branch 1 and its stock switch.
  void stockSwitch(const std::string& value) {
    // Until a test calls this there is no IMPLIM row and the switch reads as blank. It inserts
    // plain rows, so it is meant for one call per test.
    run("INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')");
    run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', ?)", value);
    run("INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, 'VEN', 1)");
  }
  void printSetup(const std::string& salesType, const std::string& format, int remotePrinter, int deferredPrinter) {
    // The sales type is five characters, blanks included, as in "FCCR ". Both printers are given
    // because the control code decides which of the two columns is read.
    run("INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
        "VALUES (?, 1, ?, ?, ?, 0, 0)",
        salesType, format, remotePrinter, deferredPrinter);
  }

  void doc(const Doc& d) {
    // Pending comes before total in the column list and in the arguments. With the default of 100
    // for both, a swap would go unnoticed.
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuMoneda, Nro_deudor, "
        "DocuStatus, SucuCod, DocuPend, DocuTotal, DocuCorr, DocuForm, DocuDto1, DocuDto2, CarpTipo, CarpNro, "
        "DocuStatDG, PediFch, PediNro) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?)",
        d.type, d.number, kDay, d.afcTip, d.afcNro, kAccount, d.status, d.branch, d.pending, d.total, d.corr, d.form,
        d.carpTipo, d.carpNro, d.statDG, d.pediFch, d.pediNro);
  }
  void line(const std::string& type, int number, int line, int product, const char* quantity,
            const char* net = "0", int seller = 0) {
    // Quantities and amounts come as text, so they reach Decimal without passing through a double.
    // The invoiced quantity starts at 0, which leaves the matching to raise it.
    run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, DocuCantBl, "
        "DocuNetoLi, DLinVend, DocuCantFa) VALUES (?, ?, ?, ?, 1, ?, 0, ?, ?, 0)",
        type, number, line, Decimal(product), Decimal(quantity), Decimal(net), seller);
  }
  // A delivery record of an order line.
  void entreg(const std::string& order, int number, int line, const std::string& asoTip, int asoNro,
              const char* foreseen, const char* delivered = "0", const char* invoiced = "0",
              const Date& date = kDay) {
    // An order's own row names the order as its associate too; a row of an invoice would name the
    // invoice there.
    run("INSERT INTO ENTREG (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, "
        "EntrCantRe, EntrCantFa, EntrProd) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        order, number, line, date, asoTip, asoNro, Decimal(foreseen), Decimal(delivered), Decimal(invoiced));
  }
  // The assertion ends only this helper: a refused commit marks the test failed, but the caller
  // goes on.
  void commit() { ASSERT_EQ(db().commit(), db::kOk); }

  // Reads of one value; 0 or "" when the row is missing.
  long long count(const std::string& sql) {
    // The SQL text is also the statement's name, so two different queries never share one.
    auto& q = db().stmt(sql, sql);
    long long n = q.exec() == db::kOk ? q.i(0) : 0;
    q.close();
    return n;
  }
  template <class... A>
  Decimal amount(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    Decimal v = q.exec(args...) == db::kOk ? q.d(0) : Decimal(0);
    q.close();
    return v;
  }
  template <class... A>
  long long integer(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    long long v = q.exec(args...) == db::kOk ? q.i(0) : 0;
    q.close();
    return v;
  }
  template <class... A>
  std::string text(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    std::string v = q.exec(args...) == db::kOk ? q.s(0) : "";
    q.close();
    return v;
  }
  int status(const std::string& type, int number) {
    // A missing document also reads as 0, the confirmed status, so a check for 0 means something
    // only after doc() has inserted the row.
    return static_cast<int>(integer("SELECT DocuStatus FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", type, number));
  }
  // What the sales movements of a document moved of a product.
  Decimal moved(const std::string& type, int number, int product) {
    // Signed: an invoice of 2 gives -2. SUM over no movements still returns a row, whose null is
    // expected to read as 0.
    return amount("SELECT SUM(StkMLogCan) FROM STKMOV WHERE SisCod = 'VEN' AND StkMTipo = ? AND StkMNro = ? "
                  "AND Cod_prod = ?",
                  type, number, Decimal(product));
  }
  std::vector<std::string> audit() {
    std::vector<std::string> lines;
    auto& q = db().stmt("ConfirmTest:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiFecha, AudiHora");
    // Reads the whole table, so a test that compares the list over several calls empties AUDITO
    // between them.
    for (int rc = q.exec(); rc == db::kOk; rc = q.next()) lines.push_back(q.s(0));
    return lines;
  }
};

}  // namespace nax::sales::confirm::testing
