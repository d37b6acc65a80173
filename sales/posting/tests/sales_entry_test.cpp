// The sales journal entry: sales line by line at the header discount or
// with separate discounts and surcharges, the document path of the other
// types, the customer, VAT per code and the rounding line; folders, cost of
// sales and the site rules; a document posted once. Every entry balances
// and every monthly balance equals its lines.
#include "sales/posting/sales_entry.h"

#include <thread>

#include "sales/confirm/sales_records.h"
#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::posting {
namespace {

using ledger::testing::LineRow;
using confirm::discountFactor;
using testing::Doc;
using testing::kToday;
using testing::n;

const Decimal kCustomerAcc = n("11301"), kVat22 = n("21401"), kYerba = n("41101"), kPlain = n("41102"),
              kStock = n("11401"), kCost = n("51101");
const Decimal kA7 = n("41907"), kA8 = n("41908"), kA11 = n("41911"), kA50 = n("41950"), kA70 = n("4197"),
              kA75 = n("41975");

struct Want {
  Decimal account;
  const char* side;
  const char* mn;
};

class SalesEntry : public testing::PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    group(2, 1);
    account(kCustomerAcc, 2);
    customer(1001, 0, 0, 0, kCustomerAcc, 0, "ANA PEREZ");
    vatCode(1, 0, Decimal(22));
    salesVat(1, kVat22);
    subfamily(7, 1, kStock, kYerba, 1);
    subfamily(7, 2, kStock, kPlain, 0);
    run("UPDATE SUBFAM SET Cst_Imputa = ?", kCost);
    product(n("1001"), "YERBA MATE 1KG", 7, 1);
    product(n("1002"), "SERVICIO", 7, 2);
    for (auto [purpose, acc] : std::vector<std::pair<int, Decimal>>{
             {7, kA7}, {8, kA8}, {11, kA11}, {50, kA50}, {70, kA70}, {75, kA75}})
      automatic(purpose, acc);
    preferences("N", "N");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  int post(const Doc& d) {
    ASSERT_OK();
    EXPECT_EQ(PAsiVen2(d.type, d.number), db::kOk);
    return head(d.type, d.number).posted;
  }
  void ASSERT_OK() { ASSERT_EQ(db().commit(), db::kOk); }
  void expectLines(int entryNo, const std::vector<Want>& want) {
    auto l = lines(entryNo);
    ASSERT_EQ(l.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(l[i].account, want[i].account) << "line " << i + 1;
      EXPECT_EQ(l[i].side, want[i].side) << "line " << i + 1;
      EXPECT_EQ(l[i].mn, n(want[i].mn)) << "line " << i + 1;
    }
    expectTotalsMatchLines(entryNo, true);
    expectBalancesMatchLines();
  }
  // An invoice of one line of product 1001 with net 200 at discounts 10
  // and 5 (factor 0.855).
  Doc discounted(const std::string& type = "FCCR") {
    Doc d{.type = type, .dto1 = 10, .dto2 = 5, .total = n("208.62")};
    doc(d);
    docLine(d, 1, n("1001"), 1, 200, 200);
    return d;
  }
};

TEST_P(SalesEntry, AnInvoiceAtTheHeaderDiscount) {
  const int e = post(discounted());
  ASSERT_GT(e, 0);
  expectLines(e, {{kYerba, "H", "171"}, {kCustomerAcc, "D", "208.62"}, {kVat22, "H", "37.62"}});
  const auto l = lines(e);
  EXPECT_EQ(l[0].text, "YERBA MATE 1KG");
  EXPECT_EQ(l[1].text, "ANA PEREZ");
  EXPECT_EQ(l[0].voucher, "FCCR         12   1001");
  EXPECT_EQ(entry(e).journal, 3);
}

// Separate discounts: the line at quantity x price, its discount on the
// other side (purpose 8) or its surcharge on the same side (purpose 7).
TEST_P(SalesEntry, SeparateDiscountsAndSurcharges) {
  preferences("S", "N");
  Doc d{.total = n("109.80")};
  doc(d);
  docLine(d, 1, n("1001"), 2, 50, 90, 10);
  Doc s{.number = 13, .total = n("134.20")};
  doc(s);
  docLine(s, 1, n("1001"), 2, 50, 110, -10);
  const int e = post(d);
  post(s);
  expectLines(e, {{kYerba, "H", "100"}, {kA8, "D", "10"}, {kCustomerAcc, "D", "109.8"}, {kVat22, "H", "19.8"},
                  {kYerba, "H", "100"}, {kA7, "H", "10"}, {kCustomerAcc, "D", "134.2"}, {kVat22, "H", "24.2"}});
}

// The counter side 99.99 against a total of 100.00.
TEST_P(SalesEntry, TheRoundingLineTakesTheBalancingSide) {
  struct Case {
    const char* type;
    const char* customerSide;
    const char* roundSide;
  } cases[] = {{"FCCR", "D", "H"}, {"NCCR", "H", "D"}};
  int number = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Doc d{.type = c.type, .number = ++number, .total = 100};
    doc(d);
    docLine(d, 1, n("1002"), 1, n("99.99"), n("99.99"));
    const int e = post(d);
    const auto l = lines(e);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back().text, "Redondeo");
    EXPECT_EQ(l.back().side, c.roundSide);
    EXPECT_EQ(l.back().mn, n("0.01"));
  }
  expectTotalsMatchLines(head("FCCR", 21).posted, true);
  run("DELETE FROM CONAUT WHERE ConNroPant = 11");
  Doc d{.number = 30, .total = 100};
  doc(d);
  docLine(d, 1, n("1002"), 1, n("99.99"), n("99.99"));
  const int e = post(d);
  for (const LineRow& l : lines(e))
    if (l.voucher == "FCCR         30   1001") { EXPECT_NE(l.text, "Redondeo"); }
}

// Header discounts of 0 to 10 % over many invoices of three lines each,
// in pesos and in dollars at a rate that makes every conversion round:
// every line is written in cents, and the rounding line takes what the
// cents of the discounted lines leave, so every invoice's lines balance
// and so does the entry, in pesos, and a dollar invoice also in dollars
// (the counter side once
// summed the unrounded amounts and left one invoice in ten a cent apart;
// a dollar invoice converted line by line was left a cent or two apart in
// pesos, where its rounding line, balanced in dollars, did not look).
TEST_P(SalesEntry, EveryInvoiceBalancesToTheCentAtAnyHeaderDiscount) {
  dollarRate(kToday.addDays(-5), n("40.137"));
  Decimal dollarsBefore;
  for (int currency : {1, 2}) {
    SCOPED_TRACE(currency == 1 ? "pesos" : "dollars");
    const int first = currency * 1000 + 1;
    int number = first - 1;
    for (int discount = 0; discount <= 10; ++discount) {
      for (int k = 0; k < 20; ++k) {
        Doc d{.number = ++number, .currency = currency, .dto1 = discount, .dto2 = k % 3 == 0 ? Decimal(0) : n("2.5")};
        Decimal sum;
        for (int line = 1; line <= 3; ++line) {
          const Decimal net = Decimal((number * 7919 + line * 104729) % 100000 + 1) / Decimal(100);
          docLine(d, line, n("1001"), 1, net, net);
          sum += net;
        }
        const Decimal sales = sum * discountFactor(d.dto1, d.dto2);
        d.total = sales.round(2) + (sales * Decimal(22) / Decimal(100)).round(2);
        doc(d);
      }
    }
    ASSERT_OK();
    // The rounding lines merge into one line of the entry: the entry,
    // balanced after each invoice, shows each invoice balanced.
    int entryNo = 0;
    for (int doc = first; doc <= number; ++doc) {
      SCOPED_TRACE(doc);
      EXPECT_EQ(PAsiVen2("FCCR", doc), db::kOk);
      entryNo = head("FCCR", doc).posted;
      ASSERT_GT(entryNo, 0);
      Decimal apart, dollarsApart;
      for (const LineRow& l : lines(entryNo)) {
        apart += l.side == "D" ? l.mn : -l.mn;
        dollarsApart += l.side == "D" ? l.us : -l.us;
      }
      EXPECT_TRUE(apart.isZero()) << apart.str();
      // The dollars of a peso invoice are each line's own conversion; a
      // dollar invoice's are its own amounts, and leave the entry's
      // dollars as they found them.
      if (currency == 2) { EXPECT_EQ(dollarsApart, dollarsBefore); }
      dollarsBefore = dollarsApart;
    }
    expectTotalsMatchLines(entryNo, true);
    expectBalancesMatchLines();
  }
}

// The document path: net amount, customer and VAT of the document's code,
// on the sides of its kind; the folder or reserve accounts.
TEST_P(SalesEntry, TheDocumentPath) {
  Doc refund{.type = "NCRF", .vat = 22, .total = 122, .vatCode = 1};
  doc(refund);
  const int e = post(refund);
  expectLines(e, {{kA8, "D", "100"}, {kCustomerAcc, "H", "122"}, {kVat22, "D", "22"}});

  Doc debit{.type = "DCCR", .number = 13, .total = 50, .folderType = "IFIV", .folderNumber = 3};
  doc(debit);
  const int e2 = post(debit);
  const auto l = lines(e2);
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[3].account, kA50);
  EXPECT_EQ(l[3].side, "H");
  EXPECT_EQ(l[4].side, "D");

  Doc reserve{.type = "NCRF", .number = 14, .total = 10, .dua = "RESERVA"};
  doc(reserve);
  post(reserve);
  EXPECT_EQ(lines(e).at(5).account, kA70);
  EXPECT_EQ(head("NCRF", 14).dua, "4197.000");
  expectTotalsMatchLines(e, true);
  expectBalancesMatchLines();
}

// An "IFIV" folder takes the net amount of every document-path type to the
// purpose-50 account, on the side of its kind, and never asks the folder's
// own account; any other folder's account replaces the kind's.
TEST_P(SalesEntry, AnInvoiceFolderTakesTheNetOfEveryDocumentPathType) {
  const Decimal kFolderAcc = n("41960");
  account(kFolderAcc, 2);
  folder("IFIV", 3, Date(), kFolderAcc);
  folder("OBRA", 4, Date(), kFolderAcc);
  struct Case {
    const char* type;
    const char* folderType;
    int folderNumber;
    Decimal account;
    const char* side;
  } cases[] = {{"NCRF", "IFIV", 3, kA50, "D"}, {"DCCR", "IFIV", 3, kA50, "H"},
               {"NCRF", "OBRA", 4, kFolderAcc, "D"}, {"DCCR", "OBRA", 4, kFolderAcc, "H"}};
  int number = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.folderType);
    Doc d{.type = c.type, .number = ++number, .total = 50, .folderType = c.folderType, .folderNumber = c.folderNumber};
    doc(d);
    const auto l = lines(post(d));
    ASSERT_GE(l.size(), 2u);
    const LineRow& net = l[l.size() - 2];
    EXPECT_EQ(net.account, c.account);
    EXPECT_EQ(net.side, c.side);
    EXPECT_EQ(net.mn, n("50"));
  }
  expectBalancesMatchLines();
}

// Folders: a work order's associated folder, a management or pack folder
// without number, a collector's none (its account replacing the
// customer's); the customer line carries "CLIE" and the customer.
TEST_P(SalesEntry, FoldersOnTheLines) {
  folder("ORDT", 4, Date(), 0, "CEXP", 8);
  folder("COBR", 2);
  run("UPDATE FOLDER SET CarpDepo = 6 WHERE CarpTipo = 'COBR'");
  run("INSERT INTO AUXRUB (AuxRTipo, AuxRNro, Cod_moneda, AuxRImputa) VALUES ('OBR', 6, 1, ?)", n("11309"));
  group(5, 1, "CLIE");
  account(n("11310"), 5);
  run("UPDATE DEUDOR SET Cod_imputa = ?", n("11310"));
  struct Case {
    const char* folder;
    int number;
    const char* lineFolder;
    int lineNumber;
    Decimal customerAccount;
  } cases[] = {{"ORDT", 4, "CEXP", 8, n("11310")}, {"GECT", 7, "GECT", 0, n("11310")},
               {"PACK", 7, "PACK", 0, n("11310")}, {"COBR", 2, "", 0, n("11309")}};
  int number = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Doc d{.number = ++number, .total = 100, .folderType = c.folder, .folderNumber = c.number};
    doc(d);
    docLine(d, 1, n("1002"), 1, 100, 100);
    const auto l = lines(post(d));
    ASSERT_GE(l.size(), 2u);
    const LineRow& sale = l[l.size() - 2];
    const LineRow& cust = l.back();
    EXPECT_EQ(sale.folderType, c.lineFolder);
    EXPECT_EQ(sale.folderNumber, c.lineNumber);
    EXPECT_EQ(cust.account, c.customerAccount);
    EXPECT_EQ(cust.folderType, "CLIE");
    EXPECT_EQ(cust.folderNumber, 1001);
  }
}

// Cost of sales: a stock and a cost line per product line at the line's
// costs, none for a "CT" subfamily, no cost entry in an export folder;
// Precio2 written back unchanged without FIFO.
TEST_P(SalesEntry, CostOfSales) {
  preferences("N", "S");
  run("UPDATE SUBFAM SET SFamTipo = 'CT' WHERE SFamCod = 2");
  Doc d{.total = n("266")};
  doc(d);
  docLine(d, 1, n("1001"), 2, 100, 200, 0, 0, n("30"), n("8"));
  docLine(d, 2, n("1002"), 1, 22, 22);
  const int e = post(d);
  const auto all = entries();
  ASSERT_EQ(all.size(), 2u);
  const int costEntry = all[0] == e ? all[1] : all[0];
  EXPECT_EQ(entry(costEntry).journal, 5);
  expectLines(costEntry, {{kStock, "H", "60"}, {kCost, "D", "60"}});
  auto& q = db().stmt("t:p2", "SELECT Precio2 FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = 12 AND DocuNroLin = 1");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.d(0), Decimal(8));
  q.close();

  Doc exported{.number = 13, .total = 100, .folderType = "CEXP", .folderNumber = 8};
  doc(exported);
  docLine(exported, 1, n("1001"), 1, 100, 100, 0, 0, n("30"));
  post(exported);
  EXPECT_EQ(lines(costEntry).size(), 2u);
}

// Cost of sales under FIFO: the units sold are taken from the newest
// purchases (1 at 12.00, then 1 of the 5 at 10.00: 11.00 each), whatever
// cost the line carries; Precio2 takes that unit cost when it is 0 and
// keeps its own otherwise.
TEST_P(SalesEntry, CostOfSalesByFifo) {
  preferences("N", "S");
  run("INSERT INTO SPRF (SPrfCod, PrefCriter) VALUES (0, 'FIFO')");
  struct Bought {
    int number;
    Date date;
    const char *quantity, *cost;
  };
  for (const Bought& b : {Bought{1, Date::ymd(2026, 2, 1), "5", "10"}, Bought{2, Date::ymd(2026, 2, 20), "1", "12"}})
    run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
        "StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMOriCan) VALUES ('COM', 'REMI', ?, 9, 1, 1, ?, ?, ?, ?, ?, ?, ?)",
        b.number, b.date, n("1001"), n(b.quantity), n(b.cost), n(b.cost), n(b.cost), b.number);
  Doc d{.total = n("488")};
  doc(d);
  docLine(d, 1, n("1001"), 2, 100, 200, 0, 0, n("30"));
  docLine(d, 2, n("1001"), 2, 100, 200, 0, 0, n("30"), n("8"));
  const int e = post(d);
  const auto all = entries();
  ASSERT_EQ(all.size(), 2u);
  const int costEntry = all[0] == e ? all[1] : all[0];
  expectLines(costEntry, {{kStock, "H", "22"}, {kCost, "D", "22"}, {kStock, "H", "22"}, {kCost, "D", "22"}});
  auto& q = db().stmt("t:p2fifo", "SELECT Precio2 FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = 12 ORDER BY DocuNroLin");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.d(0), Decimal(11));
  ASSERT_EQ(q.next(), db::kOk);
  EXPECT_EQ(q.d(0), Decimal(8));
  q.close();
}

// The 'VRK' site: a line of the same-day plan posts to the next account
// when it exists (not on a site that is 'PILU' as well); a withholding
// certificate posts its lines on purpose 75, debit, without VAT.
TEST_P(SalesEntry, TheVrkSiteRules) {
  siteFlag("VRK");
  account(kYerba + Decimal(1), 2);
  Doc d{.total = 100};
  doc(d);
  docLine(d, 1, n("1002"), 1, 100, 100, 0, 0, 0, 0, 999);
  const int e = post(d);
  EXPECT_EQ(lines(e)[0].account, kPlain);  // 41103 has no row
  Doc same = d;
  same.number = 13;
  same.total = 122;
  doc(same);
  docLine(same, 1, n("1001"), 1, 100, 100, 0, 0, 0, 0, 999);
  post(same);
  EXPECT_EQ(lines(e).at(2).account, kYerba + Decimal(1));

  Doc cert{.type = "ERESG", .number = 14, .total = 100};
  doc(cert);
  docLine(cert, 1, n("1001"), 1, 100, 100);
  post(cert);
  const auto l = lines(e);
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[5].account, kA75);
  EXPECT_EQ(l[5].side, "D");
  EXPECT_EQ(l[6].side, "H");
  expectTotalsMatchLines(e, true);
  expectBalancesMatchLines();
}

// A credit note in dollars of last month's invoice enters the entry of
// its own date, converted at the invoice's date (40, not 42).
TEST_P(SalesEntry, ACreditNoteIsConvertedAtTheAffectedDate) {
  const Doc d = dollarCreditNote(Date::ymd(2026, 2, 20), n("12.2"));
  doc(d);
  docLine(d, 1, n("1001"), 1, 10, 10);
  const int e = post(d);
  expectLines(e, {{kYerba, "D", "400"}, {kCustomerAcc, "H", "488"}, {kVat22, "D", "88"}});
  EXPECT_EQ(entry(e).date, kToday);
}

// A line's VAT is posted at the rate the line charged: a product whose
// subfamily (or price list) names the basic code, sold on a line at the
// minimum rate or exempt, posts its base under the code of the line's
// rate, and the entry needs no rounding line. A line at the code's own
// rate keeps the code.
TEST_P(SalesEntry, ALinePostsItsVatAtItsOwnRate) {
  const Decimal kVat10 = n("21402");
  vatCode(2, 0, Decimal(10));
  vatCode(3, 0, Decimal(0));
  salesVat(2, kVat10);
  struct Case {
    int number;
    const char* rate;
    const char* total;
    std::vector<Want> want;
  };
  int entryNo = 0;
  std::vector<Want> want;
  for (const Case& c : {Case{41, "10", "110", {{kYerba, "H", "100"}, {kCustomerAcc, "D", "110"}, {kVat10, "H", "10"}}},
                        Case{42, "0", "100", {{kYerba, "H", "100"}, {kCustomerAcc, "D", "100"}}},
                        Case{43, "22", "122", {{kYerba, "H", "100"}, {kCustomerAcc, "D", "122"}, {kVat22, "H", "22"}}}}) {
    SCOPED_TRACE(c.rate);
    Doc d{.number = c.number, .total = n(c.total)};
    doc(d);
    docLine(d, 1, n("1001"), 1, 100, 100);
    run("UPDATE DOCULI SET Por_iva = ? WHERE DocuTip = ? AND DocuNro = ?", n(c.rate), d.type, d.number);
    // The day's entry holds the documents one after the other.
    entryNo = post(d);
    want.insert(want.end(), c.want.begin(), c.want.end());
  }
  expectLines(entryNo, want);
}

// A VAT code past the posted ones reaches no VAT line and no error.
TEST_P(SalesEntry, AVatCodeAboveTwentyPostsNoVat) {
  for (int code : {21, 25}) {
    SCOPED_TRACE(code);
    run("UPDATE SUBFAM SET ProdIva = ? WHERE SFamCod = 1", code);
    Doc d{.number = code, .total = 100};
    doc(d);
    docLine(d, 1, n("1001"), 1, 100, 100);
    const auto l = lines(post(d));
    for (const LineRow& r : l) EXPECT_NE(r.account, kVat22);
  }
}

// Not confirmed, posted already (345: one 44-character audit line) or
// marked -1: nothing is written.
TEST_P(SalesEntry, ADocumentIsPostedOnce) {
  struct Case {
    int status, posted;
    std::vector<std::string> audit;
  } cases[] = {
      {-1, 0, {}}, {-8, 0, {}}, {0, 345, {"(V)Asiento Existente: FCCR         12   1001"}}, {0, -1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status * 1000 + c.posted);
    run("DELETE FROM DOCUME");
    run("DELETE FROM DOCULI");
    run("DELETE FROM AUDITO");
    Doc d = discounted();
    run("UPDATE DOCUME SET DocuStatus = ?, DocuNAsie = ?", c.status, c.posted);
    post(d);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(head("FCCR", 12).posted, c.posted);
    EXPECT_EQ(audit(), c.audit);
    if (!c.audit.empty()) { EXPECT_EQ(c.audit[0].size(), 44u); }
  }
  const Doc d;
  run("UPDATE DOCUME SET DocuNAsie = 0");
  const int e = post(d);
  ASSERT_GT(e, 0);
  const size_t written = lines(e).size();
  post(d);
  EXPECT_EQ(lines(e).size(), written);
}

// Two stations posting one document: the one that claims it second writes
// the audit line only.
TEST_P(SalesEntry, TwoStationsPostOneDocument) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations at once on the server";
  const Doc d = discounted();
  ASSERT_OK();
  auto other = openStation("CAJA02");
  auto& claim = other->conn->stmt("t:claim", "UPDATE DOCUME SET DocuNAsie = 55 WHERE DocuNro = 12 AND DocuNAsie = 0");
  ASSERT_EQ(claim.tryExec(), db::kOk);
  std::thread later = commitLater(*other->conn);
  EXPECT_EQ(PAsiVen2(d.type, d.number), db::kOk);
  later.join();
  EXPECT_EQ(head("FCCR", 12).posted, 55);
  for (int e : entries()) EXPECT_TRUE(lines(e).empty());
  EXPECT_EQ(audit(), (std::vector<std::string>{"(V)Asiento Existente: FCCR         12   1001"}));
}

NAX_DB_TEST_SUITE(SalesEntry);

}  // namespace
}  // namespace nax::sales::posting
