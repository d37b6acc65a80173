// The CFE type code, the CAE ranges and the payment form of a document,
// on both engines.
#include "cfe/model/fiscal_lookups.h"

#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::cfe::model;

namespace {

class FiscalLookups : public nax::testing::DbTest {
 protected:
  void type(const std::string& tip, int code) {
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", tip, "TITULO", code);
  }
  void docume(const std::string& tip, int nro, const Date& issued, int branch,
              const std::string& affTip = "", int affNro = 0) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, SucuCod, DocuAfcTip, DocuAfcNro) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        tip, nro, issued, branch, affTip, affNro);
  }
  void company(const std::string& tip, const Date& from, const Date& to, const std::string& series,
               int first, int last, const Decimal& nro) {
    run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        tip, from, to, series, first, last, nro);
  }
  void branch(const std::string& tip, int sucu, const Date& from, const Date& to,
              const std::string& series, int first, int last, const Decimal& nro) {
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESSerie, CAESInicio, CAESFinal, "
        "CAESNro, CAESUltNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        tip, sucu, from, to, series, first, last, nro, 0);
  }
  void instalment(const std::string& tip, int nro, const Date& due, const std::string& vencTipo,
                  const Decimal& amount) {
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, "
        "DocuMonto, DocuPagado) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        tip, nro, due, tip, nro, vencTipo, amount, Decimal(0));
  }
  CaeData cae(const std::string& tip, int nro) {
    CaeData c;
    PgetCAE(tip, nro, c);
    return c;
  }
  CaeData ticketCae(const std::string& tip, int nro) {
    CaeData c;
    PkgetCAE(tip, nro, c);
    return c;
  }
};

Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

// Codes that differ in the series share the catalogue row; a short code is
// padded; a catalogued 0 and a missing type both read as 0 (as passed).
TEST_P(FiscalLookups, TheTypeCodeComesFromTheFirstFiveCharacters) {
  type("FCCRT", 111);
  type("RE", 181);
  type("ZZZZZ", 0);
  struct Case {
    const char* tip;
    int code;
  } cases[] = {{"FCCRTA ", 111}, {"FCCRTB1", 111}, {"FCCRT", 111}, {"RE", 181},
               {"RE   XX", 181}, {"ZZZZZA ", 0},   {"NOEST  ", 0}};
  for (const auto& c : cases) {
    int code = 0;
    PgetE2(c.tip, code);
    EXPECT_EQ(code, c.code) << c.tip;
  }
  int untouched = 7;
  PgetE2("NOEST", untouched);
  EXPECT_EQ(untouched, 7);
}

// The range test on the company ranges: the expiry day itself is covered
// (the numbering gives numbers up to and including it), both ends of the
// numbers are covered, the valid-from date is not tested, the series must
// match with its blanks, a range without an expiry covers nothing.
TEST_P(FiscalLookups, ACompanyRangeCoversItsNumbersSeriesAndDaysUpToItsExpiry) {
  type("FCCRT", 111);
  company("FCCRT", d(2024, 1, 1), d(2024, 6, 30), "A", 100, 200, Decimal(90001));
  company("FCCRT", d(2023, 1, 1), Date(), "A", 1, 99999, Decimal(90000));
  struct Case {
    const char* what;
    const char* tip;
    int nro;
    Date issued;
    long long cae;
  } cases[] = {
      {"inside", "FCCRTA ", 150, d(2024, 3, 1), 90001},
      {"first number", "FCCRTA ", 100, d(2024, 3, 1), 90001},
      {"last number", "FCCRTA ", 200, d(2024, 3, 1), 90001},
      {"below the range", "FCCRTA ", 99, d(2024, 3, 1), 0},
      {"above the range", "FCCRTA ", 201, d(2024, 3, 1), 0},
      {"on the expiry day", "FCCRTA ", 101, d(2024, 6, 30), 90001},
      {"after the expiry", "FCCRTA ", 102, d(2024, 7, 1), 0},
      {"before the valid-from date", "FCCRTA ", 103, d(2023, 12, 1), 90001},
      {"another series", "FCCRTB ", 104, d(2024, 3, 1), 0},
      {"no series", "FCCRT  ", 105, d(2024, 3, 1), 0},
  };
  for (const auto& c : cases) {
    docume(c.tip, c.nro, c.issued, 1);
    CaeData got = cae(c.tip, c.nro);
    EXPECT_EQ(got.caeNro, Decimal(c.cae)) << c.what;
    EXPECT_EQ(got.cfeType, 111) << c.what;
    if (c.cae != 0) {
      EXPECT_EQ(got.first, 100) << c.what;
      EXPECT_EQ(got.last, 200) << c.what;
      EXPECT_EQ(got.expiry, d(2024, 6, 30)) << c.what;
    } else {
      EXPECT_EQ(got.first, 0) << c.what;
      EXPECT_TRUE(got.expiry.empty()) << c.what;
    }
  }
  EXPECT_EQ(cae("FCCRTB ", 104).series, "B");
  EXPECT_EQ(cae("FCCRT  ", 105).series, "");
}

// The covering range with the latest valid-from date wins, even when the
// document is older than that date.
TEST_P(FiscalLookups, TheLaterOfTwoCoveringRangesWins) {
  type("FCCRT", 111);
  company("FCCRT", d(2024, 5, 1), d(2025, 1, 1), "A", 1, 500, Decimal(2));
  company("FCCRT", d(2024, 1, 1), d(2025, 1, 1), "A", 1, 1000, Decimal(1));
  docume("FCCRTA ", 10, d(2024, 2, 1), 1);
  CaeData got = cae("FCCRTA ", 10);
  EXPECT_EQ(got.caeNro, Decimal(2));
  EXPECT_EQ(got.last, 500);
}

// A company range with CAE number 0 hands back its numbers and expiry, and
// the branch ranges of the document's branch are searched and overwrite
// them; a branch range with CAE 0 covers a document but never a ticket.
TEST_P(FiscalLookups, BranchRangesFollowWhenTheCompanyGaveNoCaeNumber) {
  type("FCCRT", 111);
  type("TKCON", 101);
  company("FCCRT", d(2024, 1, 1), d(2025, 1, 1), "A", 1, 1000, Decimal(0));
  docume("FCCRTA ", 10, d(2024, 2, 1), 3);
  CaeData onlyCompany = cae("FCCRTA ", 10);
  EXPECT_EQ(onlyCompany.caeNro, Decimal(0));
  EXPECT_EQ(onlyCompany.last, 1000);
  EXPECT_EQ(onlyCompany.expiry, d(2025, 1, 1));

  branch("FCCRT", 2, d(2024, 1, 1), d(2026, 1, 1), "A", 1, 50, Decimal(777));  // another branch
  branch("FCCRT", 3, d(2024, 1, 1), d(2026, 1, 1), "A", 5, 50, Decimal(333));
  CaeData withBranch = cae("FCCRTA ", 10);
  EXPECT_EQ(withBranch.caeNro, Decimal(333));
  EXPECT_EQ(withBranch.first, 5);
  EXPECT_EQ(withBranch.last, 50);
  EXPECT_EQ(withBranch.expiry, d(2026, 1, 1));

  branch("TKCON", 3, d(2024, 1, 1), d(2026, 1, 1), "A", 1, 50, Decimal(0));
  docume("TKCONA ", 10, d(2024, 2, 1), 3);
  EXPECT_EQ(cae("TKCONA ", 10).last, 50);  // a document: covered, CAE 0
  run("INSERT INTO KVENTA (kventip, kvennro, kvenTimeSt, kvensucu) VALUES (?, ?, ?, ?)",
      std::string("TKCONA "), 10, DateTime{d(2024, 2, 1), 10, 30}, 3);
  CaeData ticket = ticketCae("TKCONA ", 10);
  EXPECT_EQ(ticket.cfeType, 101);
  EXPECT_EQ(ticket.last, 0);  // a ticket: a range without CAE covers nothing
  branch("TKCON", 3, d(2024, 2, 1), d(2024, 2, 1), "A", 1, 50, Decimal(444));
  ticket = ticketCae("TKCONA ", 10);
  EXPECT_EQ(ticket.caeNro, Decimal(444));  // on the expiry day
  EXPECT_EQ(ticket.series, "A");
}

// A ticket never reads the company ranges; a missing type sets only the
// series even with ranges stored; a missing document counts as issued on
// the empty date at branch 0.
TEST_P(FiscalLookups, MissingRowsLeaveTheCallersValues) {
  type("TKCON", 101);
  company("TKCON", d(2024, 1, 1), d(2026, 1, 1), "A", 1, 50, Decimal(5));
  run("INSERT INTO KVENTA (kventip, kvennro, kvenTimeSt, kvensucu) VALUES (?, ?, ?, ?)",
      std::string("TKCONA "), 10, DateTime{d(2024, 2, 1), 10, 30}, 3);
  EXPECT_EQ(ticketCae("TKCONA ", 10).caeNro, Decimal(0));

  company("NOTYP", d(2024, 1, 1), d(2026, 1, 1), "A", 1, 50, Decimal(5));
  CaeData missing{9, Decimal(0), 0, 0, "", Date()};
  PgetCAE("NOTYPA ", 10, missing);
  EXPECT_EQ(missing.cfeType, 9);
  EXPECT_EQ(missing.series, "A");
  EXPECT_EQ(missing.caeNro, Decimal(0));

  type("FCCRT", 111);
  branch("FCCRT", 0, d(2024, 1, 1), d(2026, 1, 1), "A", 1, 50, Decimal(8));
  EXPECT_EQ(cae("FCCRTA ", 20).caeNro, Decimal(8));
  int code = 0, first = 0, last = 0;
  Decimal nro;
  std::string series;
  Date expiry;
  PkgetCAE("FCCRTA ", 20, code, nro, first, last, series, expiry);
  EXPECT_EQ(nro, Decimal(8));
  EXPECT_EQ(code, 111);
  EXPECT_EQ(expiry, d(2026, 1, 1));
}

// Cash unless an instalment falls due after the issue date; three
// instalments make 81 characters; a credit note is judged by the document
// it affects; other types stay cash with the text untouched.
TEST_P(FiscalLookups, ThePaymentFormAndTheInstalmentText) {
  docume("FCCRTA ", 1, d(2024, 3, 10), 1);
  instalment("FCCRTA ", 1, d(2024, 3, 10), "CUO", Decimal("1250"));
  instalment("FCCRTA ", 1, d(2024, 4, 10), " C ", Decimal("10.5"));
  instalment("FCCRTA ", 1, d(2024, 5, 10), "CUO", Decimal("1234567.25"));
  instalment("FCCRTA ", 1, d(2024, 6, 10), "PAG", Decimal(0));  // a payment, not an instalment
  int form = 0;
  std::string text = "old";
  PGetForma("FCCRTA ", 1, form, text);
  EXPECT_EQ(form, kPaymentCredit);
  EXPECT_EQ(text,
            "10/03/24 CUO      1250.00\r\n"
            "10/04/24  C         10.50\r\n"
            "10/05/24 CUO   1234567.25\r\n");
  EXPECT_EQ(text.size(), 81u);

  docume("DCCRTA ", 2, d(2024, 3, 10), 1);
  instalment("DCCRTA ", 2, d(2024, 3, 10), "CUO", Decimal(5));
  form = 0;
  PGetForma("DCCRTA ", 2, form, text);
  EXPECT_EQ(form, kPaymentCash);  // due on the issue day itself
  EXPECT_EQ(text, "10/03/24 CUO         5.00\r\n");

  docume("NCCRTA ", 3, d(2024, 9, 1), 1, "FCCRTA ", 1);
  instalment("NCCRTA ", 3, d(2024, 3, 1), "CUO", Decimal(5));
  PGetForma("NCCRTA ", 3, form, text);
  EXPECT_EQ(form, kPaymentCredit);
  EXPECT_EQ(text.size(), 81u);

  struct Case {
    const char* what;
    const char* tip;
    int nro;
  } untouched[] = {{"credit note without its document", "NCCRTA ", 4},
                   {"missing invoice", "FCCRTA ", 99},
                   {"delivery note", "RECRTA ", 5}};
  docume("NCCRTA ", 4, d(2024, 9, 1), 1);
  docume("RECRTA ", 5, d(2024, 3, 1), 1);
  instalment("RECRTA ", 5, d(2024, 9, 1), "CUO", Decimal(5));
  for (const auto& c : untouched) {
    form = 0;
    text = "as passed";
    PGetForma(c.tip, c.nro, form, text);
    EXPECT_EQ(form, kPaymentCash) << c.what;
    EXPECT_EQ(text, "as passed") << c.what;
  }

  docume("FCCRTA ", 6, d(2024, 3, 1), 1);
  text = "as passed";
  PGetForma("FCCRTA ", 6, form, text);
  EXPECT_EQ(form, kPaymentCash);
  EXPECT_EQ(text, "");
}

NAX_DB_TEST_SUITE(FiscalLookups);

}  // namespace
