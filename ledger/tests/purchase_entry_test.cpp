// The purchase entry: goods line by line (or one amount line), supplier,
// VAT per code and rounding, on the sides the document's kind gives, into
// the day's purchase entry; the document posted once; the entry balanced
// and every monthly balance equal to its lines.
#include "ledger/purchase_entry.h"

#include <thread>

#include "ledger/journal_line.h"
#include "ledger/testing/ledger_fixtures.h"

namespace nax::ledger {
namespace {

using testing::LineRow;
using testing::n;
using testing::PurchaseDoc;

const Date kToday = Date::ymd(2026, 3, 10);
const Decimal kSupplierAcc = n("21101"), kVat22 = n("11511"), kVat10 = n("11512");
const Decimal kYerba = n("41107"), kAzucar = n("41108"), kSection4 = n("41199");
const Decimal kA9 = n("41909"), kA10 = n("41910"), kA11 = n("41911"), kA30 = n("41930"), kA31 = n("11531"),
              kA45 = n("41945");

class PurchaseEntry : public testing::LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    purchaseDay(kToday, kSupplierAcc, kVat22);
    vatCode(2, kVat10, Decimal(10));
    vatCode(3, 0, Decimal(10));
    subfamily(7, 1, kYerba);
    subfamily(7, 2, kAzucar);
    subfamily(8, 1, 0);
    subfamily(4, 1, kSection4);
    product(n("1001"), "YERBA MATE 1KG", 7, 1);
    product(n("1002"), "AZUCAR 1KG", 7, 2);
    product(n("1003"), "PERCEPCION IVA", 8, 1);
    supplier(77, "DISTRIBUIDORA NORTE", kSupplierAcc);
    for (auto [purpose, acc] : std::vector<std::pair<int, Decimal>>{
             {9, kA9}, {10, kA10}, {11, kA11}, {30, kA30}, {31, kA31}, {45, kA45}})
      automatic(purpose, acc);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // Every line of every entry, posted or not.
  long long lineCount() {
    auto& q = db().stmt("t:lines", "SELECT COUNT(*) FROM LINAST");
    const long long v = q.exec() == db::kOk ? q.i(0) : -1;
    q.close();
    return v;
  }
  // Export folder CEXP 8 with its freight item 11 provisioned at 900 (not
  // yet reversed), freight product 7001, and a document of that folder.
  PurchaseDoc expenseDoc() {
    subfamily(51, 1, n("51120"));
    product(n("7001"), "FLETE", 51, 1);
    run("INSERT INTO PRRUBR (CRubCod, CRubProdCo, CRubImpu) VALUES (11, 7001, ?)", n("21560"));
    folder("CEXP", 8, Date::ymd(2026, 3, 1));
    run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod, CRubPrev, CRubMone, CRubPct) VALUES ('CEXP', 8, 11, ?, 1, ?)",
        Decimal(900), Decimal(1));
    return {.folderType = "CEXP", .folderNumber = 8};
  }
  // An invoice with discounts 10 and 5 (factor 0.855): two lines of VAT
  // code 1 and one of code 2.
  PurchaseDoc invoice(int number = 345) {
    const PurchaseDoc d{.number = number,
                        .issued = Date::ymd(2026, 3, 2),
                        .dto1 = 10,
                        .dto2 = 5,
                        .merchandise = n("299.25"),
                        .vat = n("60.71"),
                        .total = n("359.96")};
    purchase(d);
    purchaseLine(d, 1, n("1001"), 100, 1);
    purchaseLine(d, 2, n("1002"), 200, 1);
    purchaseLine(d, 3, n("1001"), 50, 2);
    return d;
  }
  // Three lines of 10.03 with discounts 10 and 5 (8.57565 each, rounded
  // up one by one) against a total of 25.73 rounded once: a cent apart.
  PurchaseDoc invoiceOfCents(int number = 1, int currency = 1, const std::string& folderType = "", int sector = 0) {
    const PurchaseDoc d{.number = number,
                        .currency = currency,
                        .dto1 = 10,
                        .dto2 = 5,
                        .folderType = folderType,
                        .folderNumber = folderType.empty() ? 0 : number,
                        .merchandise = n("25.73"),
                        .total = n("25.73"),
                        .sector = sector};
    purchase(d);
    for (int line = 1; line <= 3; ++line) purchaseLine(d, line, n("1001"), n("10.03"), 0);
    return d;
  }
  struct Posted {
    long long entry = 0;
    Decimal investment;
    Date on;
  };
  Posted posted(const PurchaseDoc& d) {
    auto& q = db().stmt("t:posted",
                        "SELECT C_NCRF_Nro, DREL_Inver, CDocuFcCon FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                        "AND Nro_acreed = ?");
    Posted p;
    if (q.exec(d.type, d.number, d.supplier) == db::kOk) p = {q.i(0), q.d(1), q.date(2)};
    q.close();
    return p;
  }
  int post(const PurchaseDoc& d) {
    PAsiCom2(d.type, d.number, d.supplier);
    return static_cast<int>(posted(d).entry);
  }
  // Account, side and national amount of each line.
  struct Want {
    Decimal account;
    const char* side;
    const char* mn;
  };
  void expectLines(int entryNo, const std::vector<Want>& want, const std::string& what) {
    auto l = lines(entryNo);
    ASSERT_EQ(l.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(l[i].account, want[i].account) << what << " line " << i + 1;
      EXPECT_EQ(l[i].side, want[i].side) << what << " line " << i + 1;
      EXPECT_EQ(l[i].mn, n(want[i].mn)) << what << " line " << i + 1;
    }
    expectTotalsMatchLines(entryNo, true);
    expectBalancesMatchLines();
  }
};

TEST_P(PurchaseEntry, AnInvoiceLineByLine) {
  const PurchaseDoc d = invoice();
  const int e = post(d);
  ASSERT_GT(e, 0);
  expectLines(e,
              {{kYerba, "D", "85.5"}, {kAzucar, "D", "171"}, {kYerba, "D", "42.75"}, {kSupplierAcc, "H", "359.96"},
               {kVat22, "D", "56.43"}, {kVat10, "D", "4.28"}},
              "invoice");
  auto l = lines(e);
  EXPECT_EQ(l[0].voucher, "FCCR        345     77");
  EXPECT_EQ(l[0].text, "YERBA MATE 1KG");
  EXPECT_EQ(l[3].text, "DISTRIBUIDORA NORTE");
  EXPECT_EQ(l[3].folderType, "PROV") << "the supplier's group's folder type";
  EXPECT_EQ(l[3].folderNumber, 77);
  EXPECT_EQ(l[4].folderType, "");
  EXPECT_EQ(entry(e).journal, 4);
  EXPECT_EQ(entry(e).date, kToday) << "the day's entry is today's off the 'VRK' site";
  EXPECT_EQ(entry(e).kind, "M");
  const Posted p = posted(d);
  EXPECT_EQ(p.on, kToday);
  EXPECT_EQ(p.investment, Decimal(0));

  // Posted once: a second call only says so.
  PAsiCom2(d.type, d.number, d.supplier);
  EXPECT_EQ(lines(e).size(), 6u);
  EXPECT_EQ(audit(), (std::vector<std::string>{"(M)Asiento Existente: FCCR        345     77"}));
}

// The sides by kind, the amount line of documents posted without lines,
// and the rounding line.
TEST_P(PurchaseEntry, SidesAndAccountsByKind) {
  struct Case {
    const char* what;
    PurchaseDoc doc;
    bool withLines;
    std::vector<Want> want;
  };
  auto doc = [](const char* type, int number, const char* total, const char* vat, const char* rounding, int vatCode) {
    return PurchaseDoc{.type = type,
                       .number = number,
                       .merchandise = n(total) - n(vat) - n(rounding),
                       .vat = n(vat),
                       .total = n(total),
                       .rounding = n(rounding),
                       .vatCode = vatCode};
  };
  const std::vector<Case> cases = {
      {"a credit note mirrors an invoice", doc("NCRE", 1, "122.01", "22", "0.01", 0), true,
       {{kYerba, "H", "100"}, {kSupplierAcc, "D", "122.01"}, {kVat22, "H", "22"}, {kA11, "H", "0.01"}}},
      {"a negative rounding goes to the other side", doc("FCCR", 2, "121.99", "22", "-0.01", 0), true,
       {{kYerba, "D", "100"}, {kSupplierAcc, "H", "121.99"}, {kVat22, "D", "22"}, {kA11, "H", "0.01"}}},
      {"a withholding: purpose 45, no VAT, no rounding", doc("RESG", 3, "100", "0", "0.5", 0), true,
       {{kA45, "H", "100"}, {kSupplierAcc, "D", "100"}}},
      {"a debit note: one amount line to purpose 9", doc("DCCR", 4, "122", "22", "0", 1), false,
       {{kA9, "D", "100"}, {kSupplierAcc, "H", "122"}, {kVat22, "D", "22"}}},
      {"another credit note: purpose 10", doc("NCRF", 5, "61", "11", "0", 1), false,
       {{kA10, "H", "50"}, {kSupplierAcc, "D", "61"}, {kVat22, "H", "11"}}},
      {"the rounding is not in the amount line", doc("NCRF", 6, "61.03", "11", "0.03", 1), false,
       {{kA10, "H", "50"}, {kSupplierAcc, "D", "61.03"}, {kVat22, "H", "11"}, {kA11, "H", "0.03"}}},
  };
  int number = 0;
  for (const Case& c : cases) {
    purchase(c.doc);
    purchaseLine(c.doc, 1, n("1001"), 100, 1);
    ++number;
    // Each document in an entry of its own day, so that each is balanced
    // on its own.
    Clock::setFixed({kToday.addDays(number), 10, 0, 0});
    expectLines(post(c.doc), c.want, c.what);
  }
}

// On the 'PILU' site a withholding's lines follow the ordinary rules.
TEST_P(PurchaseEntry, AWithholdingOnPilu) {
  siteFlag("PILU");
  const PurchaseDoc d{.type = "RESG", .total = 100};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 1);
  expectLines(post(d), {{kYerba, "H", "100"}, {kSupplierAcc, "D", "100"}}, "RESG on PILU");
}

// Import folders send the goods to purpose 30, except tax lines, which
// carry no folder or cost centre; goods without order go to the section's
// account; a sector rule replaces the subfamily's account.
TEST_P(PurchaseEntry, FoldersSectionsAndSectors) {
  run("INSERT INTO PREFCO (CPrefCod, CPrefPNSol) VALUES (0, 1002)");
  run("INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod, SecImputac) VALUES (6, 7, 1, ?)", n("61107"));
  folder("CIMP", 5);
  const PurchaseDoc d{.folderType = "CIMP", .folderNumber = 5, .total = 300, .sector = 6, .section = 4};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 0);
  purchaseLine(d, 2, n("1003"), 200, 0);
  int e = post(d);
  expectLines(e, {{kA30, "D", "100"}, {0, "D", "200"}, {kSupplierAcc, "H", "300"}}, "import");
  auto l = lines(e);
  EXPECT_EQ(l[0].folderType, "CIMP");
  EXPECT_EQ(l[0].sector, 6);
  EXPECT_EQ(l[0].section, 4);
  EXPECT_EQ(l[1].folderType, "") << "a tax line carries no folder";
  EXPECT_EQ(l[1].sector, 0);

  const PurchaseDoc o{.number = 2, .total = 300, .sector = 6, .section = 4};
  purchase(o);
  purchaseLine(o, 1, n("1001"), 100, 0);
  purchaseLine(o, 2, n("1002"), 200, 0);
  Clock::setFixed({kToday.addDays(1), 10, 0, 0});
  expectLines(post(o), {{n("61107"), "D", "100"}, {kSection4, "D", "200"}, {kSupplierAcc, "H", "300"}},
              "sector and section");
}

// A work-order folder posts its lines under its associated folder; the
// amount line's own-folder account is still the work order's.
TEST_P(PurchaseEntry, AWorkOrderPostsUnderItsAssociatedFolder) {
  folder("ORDT", 3, Date(), n("41777"), "OBRA", 6);
  const PurchaseDoc d{.type = "NCRF", .folderType = "ORDT", .folderNumber = 3, .total = 50};
  purchase(d);
  const int e = post(d);
  expectLines(e, {{n("41777"), "H", "50"}, {kSupplierAcc, "D", "50"}}, "work order");
  EXPECT_EQ(lines(e)[0].folderType, "OBRA");
  EXPECT_EQ(lines(e)[0].folderNumber, 6);
}

// A supplier whose VAT goes apart: the goods amount and the VAT on the
// supplier's side; without purpose 31 one line of the total.
TEST_P(PurchaseEntry, ASupplierWithItsOwnVatLine) {
  supplier(78, "IMPORTADORA SUR", kSupplierAcc, 1);
  PurchaseDoc d{.supplier = 78, .merchandise = 100, .vat = 22, .total = 122};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 1);
  expectLines(post(d), {{kYerba, "D", "100"}, {kSupplierAcc, "H", "100"}, {kA31, "H", "22"}, {kVat22, "D", "22"}},
              "PrTrIVA");
  run("DELETE FROM CONAUT WHERE ConNroPant = 31");
  d.number = 2;
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 1);
  Clock::setFixed({kToday.addDays(1), 10, 0, 0});
  expectLines(post(d), {{kYerba, "D", "100"}, {kSupplierAcc, "H", "122"}, {kVat22, "D", "22"}}, "without 31");
}

// The supplier's auxiliary account in the document's currency replaces its
// own on the supplier line; the line's folder stays that of its own
// account's group.
TEST_P(PurchaseEntry, TheSuppliersAuxiliaryAccount) {
  run("INSERT INTO AUXRUB (AuxRTipo, AuxRNro, Cod_moneda, AuxRImputa) VALUES ('AXC', 77, 1, ?)", n("21105"));
  run("INSERT INTO AUXRUB (AuxRTipo, AuxRNro, Cod_moneda, AuxRImputa) VALUES ('AXC', 77, 2, ?)", n("21205"));
  const PurchaseDoc d{.total = 100};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 0);
  const int e = post(d);
  expectLines(e, {{kYerba, "D", "100"}, {n("21105"), "H", "100"}}, "auxiliary account");
  EXPECT_EQ(lines(e)[1].folderType, "PROV");
  EXPECT_EQ(lines(e)[1].folderNumber, 77);
}

// A negative line goes to the other side; it still lowers its code's VAT
// base, and a code whose base is not positive has no VAT line.
TEST_P(PurchaseEntry, ANegativeLineLowersItsVatBase) {
  const PurchaseDoc d{.vat = 5, .total = 5};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 1);
  purchaseLine(d, 2, n("1002"), -150, 1);
  purchaseLine(d, 3, n("1001"), 50, 2);
  expectLines(post(d),
              {{kYerba, "D", "100"}, {kAzucar, "H", "150"}, {kYerba, "D", "50"}, {kSupplierAcc, "H", "5"},
               {kVat10, "D", "5"}},
              "negative line");
}

// A VAT code without a purchase VAT account posts its VAT on account 0 (the
// audit trail shows it), so the entry stays balanced.
TEST_P(PurchaseEntry, VatWithoutAnAccountStaysInTheEntry) {
  const PurchaseDoc d{.vat = 10, .total = 110};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 3);
  const int e = post(d);
  expectLines(e, {{kYerba, "D", "100"}, {kSupplierAcc, "H", "110"}, {0, "D", "10"}}, "VAT on account 0");
  ASSERT_EQ(audit().size(), 1u);
  EXPECT_EQ(audit()[0].rfind("Null A:", 0), 0u);
}

// Whatever leaves cents apart (here three lines each rounded up after the
// discounts, against a total rounded once) is balanced by a "Redondeo"
// line on every site.
TEST_P(PurchaseEntry, TheEntryIsBalanced) {
  const int e = post(invoiceOfCents());
  auto l = lines(e);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0].mn, n("8.58"));
  EXPECT_EQ(l[4].text, "Redondeo");
  EXPECT_EQ(l[4].account, kA11);
  EXPECT_EQ(l[4].side, "H");
  EXPECT_EQ(l[4].mn, n("0.01"));
  EXPECT_EQ(l[4].voucher, "");
  expectTotalsMatchLines(e, true);
  expectBalancesMatchLines();
}

// Each document balances its own lines: two invoices in one day's entry
// get a "Redondeo" line each, of their own cent, under their own folder
// and sector; what the entry held out of balance before them (a posting
// cut short, here a line of 5 written alone) is not moved under the next
// document's folder, and stays in the entry as it was left.
TEST_P(PurchaseEntry, EachDocumentBalancesItsOwnLines) {
  const int e = post(invoiceOfCents(1, 1, "OBRA", 3));
  PGrLiNew(e, kYerba, 5, kToday, 1, "D", "YERBA MATE 1KG", "", 1, "", 0, 0, 0, "", 0, 0, 0, 0);
  ASSERT_EQ(post(invoiceOfCents(2, 1, "OBRA", 6)), e) << "the day's entry";
  std::vector<LineRow> rounding;
  for (const LineRow& l : lines(e))
    if (l.text == "Redondeo") rounding.push_back(l);
  ASSERT_EQ(rounding.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(rounding[i].mn, n("0.01")) << i;
    EXPECT_EQ(rounding[i].side, "H") << i;
    EXPECT_EQ(rounding[i].folderType, "OBRA") << i;
    EXPECT_EQ(rounding[i].folderNumber, i + 1);
    EXPECT_EQ(rounding[i].sector, i == 0 ? 3 : 6);
  }
  expectTotalsMatchLines(e, false);
  EXPECT_EQ(entry(e).debitMn - entry(e).creditMn, Decimal(5));
  expectBalancesMatchLines();
}

// A document in dollars: each line is converted at the rate date on its
// own, and the cents that leaves in pesos are balanced too.
TEST_P(PurchaseEntry, ADollarDocumentBalancesInPesos) {
  const int e = post(invoiceOfCents(1, 2));
  expectLines(e,
              {{kYerba, "D", "343.03"}, {kYerba, "D", "343.03"}, {kYerba, "D", "343.03"},
               {kSupplierAcc, "H", "1029.2"}, {kA11, "D", "0.11"}},
              "dollar invoice");
}

// Accrued documents mark their goods lines; a document under branch 0
// opens the entry under branch 0 and writes its lines under the station's.
TEST_P(PurchaseEntry, AccrualAndBranchZero) {
  station(nax::testing::kTestStation, 5, 2);
  PurchaseDoc d{.branch = 0, .total = 100, .accrual = "A"};
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 0);
  const int e = post(d);
  EXPECT_EQ(entry(e).branch, 0);
  auto l = lines(e);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].accrual, "A");
  EXPECT_EQ(l[1].accrual, "");
  EXPECT_EQ(l[0].branch, 2);
  run("DELETE FROM LOGIN");
  d.number = 2;
  purchase(d);
  purchaseLine(d, 1, n("1001"), 100, 0);
  EXPECT_EQ(lines(post(d)).back().branch, 1) << "no station row: branch 1";
}

// On the 'VRK' site: an entry of its own dated at issue, an investment
// number shown and stored; with 'PILU' too, no number.
TEST_P(PurchaseEntry, VrkDrawsAnInvestmentNumber) {
  siteFlag("VRK");
  Clock::setFixed({Date::ymd(2026, 9, 10), 10, 0, 0});
  const PurchaseDoc a = invoice(1);
  const PurchaseDoc b = invoice(2);
  const int ea = post(a), eb = post(b);
  EXPECT_NE(ea, eb);
  EXPECT_EQ(entry(ea).date, Date::ymd(2026, 3, 2));
  EXPECT_EQ(posted(a).investment, Decimal(30001));
  EXPECT_EQ(posted(b).investment, Decimal(30002));
  EXPECT_EQ(messages().texts("info"),
            (std::vector<std::string>{"Número de Inversión:      30001", "Número de Inversión:      30002"}));
  expectTotalsMatchLines(ea, true);
  // A month without its counter row draws 0, shown and stored.
  run("DELETE FROM CONTI WHERE Cont_Inv_M = 9");
  const PurchaseDoc z = invoice(4);
  post(z);
  EXPECT_EQ(messages().texts("info").back(), "Número de Inversión:          0");
  EXPECT_EQ(posted(z).investment, Decimal(0));
  EXPECT_GT(posted(z).entry, 0);
  siteFlag("PILU");
  const PurchaseDoc c = invoice(3);
  post(c);
  EXPECT_EQ(posted(c).investment, Decimal(0));
  EXPECT_EQ(messages().texts("info").size(), 3u);
}

// Without the entry counter no entry opens: nothing is written and the
// document stays unposted.
TEST_P(PurchaseEntry, NoEntryNoPosting) {
  run("DELETE FROM NUMAST");
  const PurchaseDoc d = invoice();
  EXPECT_EQ(post(d), 0);
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(lineCount(), 0);
  PAsiCom2("FCCR", 999, 77);  // no such document: nothing either
  EXPECT_TRUE(audit().empty());
}

// An export folder's expense item is reversed by the first line of its
// expense product, once.
TEST_P(PurchaseEntry, AProvisionedExpenseIsReversedOnce) {
  PurchaseDoc d = expenseDoc();
  d.total = 1000;
  purchase(d);
  purchaseLine(d, 1, n("7001"), 600, 0);
  purchaseLine(d, 2, n("7001"), 400, 0);
  const int e = post(d);
  expectLines(e,
              {{n("51120"), "D", "600"}, {n("51120"), "H", "900"}, {n("21560"), "D", "900"}, {n("51120"), "D", "400"},
               {kSupplierAcc, "H", "1000"}},
              "reversal");
  auto& q = db().stmt("t:pct", "SELECT CRubPct FROM FLDRUB WHERE CRubCod = 11");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.d(0), Decimal(2));
  q.close();
}

// Another station's claim lands between this one's read of the document
// and its own claim (a trigger plays the other station as the entry's
// footer is written): this station writes nothing but its audit line.
TEST_P(PurchaseEntry, AClaimMadeMeanwhileWins) {
  if (GetParam() == db::Engine::SQLite) {
    ddl("CREATE TRIGGER claim_meanwhile AFTER INSERT ON PIEAST BEGIN "
        "UPDATE CDOCUM SET C_NCRF_Nro = 999; END");
  } else {
    ddl("CREATE FUNCTION claim_meanwhile() RETURNS trigger AS $$ BEGIN UPDATE cdocum SET c_ncrf_nro = 999; "
        "RETURN NEW; END $$ LANGUAGE plpgsql");
    ddl("CREATE TRIGGER claim_meanwhile AFTER INSERT ON PIEAST FOR EACH ROW EXECUTE FUNCTION claim_meanwhile()");
  }
  const PurchaseDoc d = invoice();
  EXPECT_EQ(post(d), 999);
  EXPECT_EQ(lineCount(), 0);
  EXPECT_EQ(audit(), (std::vector<std::string>{"(M)Asiento Existente: FCCR        345     77"}));
}

// Another station posts the document while this one starts: this one
// waits for it and then finds it posted.
TEST_P(PurchaseEntry, TwoStationsPostOneDocument) {
  const PurchaseDoc d = invoice();
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA02");
  db::Connection& desk = *other->conn;
  auto& claim = desk.stmt("t:claim", "UPDATE CDOCUM SET C_NCRF_Nro = 55 WHERE CDocuNro = 345 AND C_NCRF_Nro = 0");
  ASSERT_EQ(claim.tryExec(), db::kOk);
  std::thread later = commitLater(desk);
  PAsiCom2(d.type, d.number, d.supplier);
  later.join();
  EXPECT_EQ(posted(d).entry, 55);
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(audit(), (std::vector<std::string>{"(M)Asiento Existente: FCCR        345     77"}));
}

// Another station reverses the folder item while this one posts the
// expense: the item is reversed once, by the other station.
TEST_P(PurchaseEntry, TwoStationsReverseOneFolderItem) {
  PurchaseDoc d = expenseDoc();
  d.total = 600;
  purchase(d);
  purchaseLine(d, 1, n("7001"), 600, 0);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA02");
  db::Connection& desk = *other->conn;
  auto& reverse = desk.stmt("t:reverse", "UPDATE FLDRUB SET CRubPct = ? WHERE CRubCod = 11 AND CRubPct = ?");
  ASSERT_EQ(reverse.tryExec(Decimal(2), Decimal(1)), db::kOk);
  std::thread later = commitLater(desk);
  const int e = post(d);
  later.join();
  expectLines(e, {{n("51120"), "D", "600"}, {kSupplierAcc, "H", "600"}}, "no second reversal");
}

NAX_DB_TEST_SUITE(PurchaseEntry);

}  // namespace
}  // namespace nax::ledger
