// Finding the key of a voucher's movements, listing them with the date and
// type filters, and reading one paper with its movements.
#include "paydocs/voucher_papers.h"

#include <set>
#include <tuple>

#include "common/fixed_text.h"
#include "paydocs/testing/paydocs_fixture.h"

using namespace nax;
using namespace nax::paydocs;

namespace {

// The fixture's helpers write their papers and movements under issuer 1, so within a test the
// paper type, paper number and movement number are what tell the rows apart. The last database
// test needs issuer 3 and calls the road helpers directly.
class VoucherPapers : public paydocs::testing::PaydocsTest {
 protected:
  // The due date is derived as thirty days after the issue date: a paper drawn on 1 March 2024
  // falls due on 31 March, which the list test checks. The helper inserts no MONEDA row, so a
  // symbol shows only where the test adds one for the currency.
  void paper(const std::string& type, const std::string& number, Date drawn, int currency = 1,
             const Decimal& amount = Decimal(1000)) {
    road::makePaper(db(), {.type = type, .number = number, .issuer = 1, .amount = amount, .currency = currency,
                           .drawn = drawn, .due = drawn.addDays(30)});
  }
  // Writes the movement alone and never its paper. A test that wants the movement listed must call
  // paper() with the same type and number; leaving that out is how the case of a movement without
  // a paper is built.
  void movement(const std::string& type, const std::string& number, int movement, Date date,
                const std::string& voucherType, const std::string& voucherNumber, int account, int status = 1,
                const Decimal& amount = Decimal(1000), const std::string& system = "VEN") {
    road::makePaperMovement(db(), {.paperType = type, .paperNumber = number, .issuer = 1, .movement = movement,
                                   .date = date, .status = status, .system = system, .voucherType = voucherType,
                                   .voucherNumber = voucherNumber, .voucherAccount = account, .amount = amount});
  }
  // Both number and shown are written by the finder, so each case has to start from fresh
  // variables or it would inherit the rewritten number of the case before.
  bool find(const std::string& type, std::string& number, int account, int& shown) {
    return findVoucherKey(type, number, account, shown);
  }
};

// The number as passed first; a return's movements under account 0 next;
// last the number right-aligned in 12 characters under the caller's
// account, and then the number stays in that form whatever is found.
TEST_P(VoucherPapers, TheFinderTriesBothNumberFormsAndAReturnsAccountZero) {
  // One date and one paper serve all the movements here, because the finder looks only at voucher
  // type, number and account.
  const Date d = Date::ymd(2024, 3, 1);
  paper("CHEQUE ", "1", d);
  movement("CHEQUE ", "1", 1, d, "FCCRTA ", voucherNumber14(555), 1001);
  // Stored as "         777  " while the search starts from "           777", so only the last
  // search, after the rewrite, can reach this row.
  movement("CHEQUE ", "1", 2, d, "FCRE   ", voucherNumber12(777), 57, 3, Decimal(1000), "COM");
  // Return 10 exists under both its customer and account 0. Expecting 1001 for it proves that
  // account 0 is tried second; with the order reversed the finder would answer 0.
  movement("CHEQUE ", "1", 3, d, "DEVO   ", voucherNumber14(10), 1001);
  movement("CHEQUE ", "1", 4, d, "DEVO   ", voucherNumber14(10), 0);
  movement("CHEQUE ", "1", 5, d, "DEVO   ", voucherNumber14(11), 0);
  // The account 0 search still uses the 14-character text, and the search with the 12-character
  // text goes back to account 1001, so neither one meets this row.
  movement("CHEQUE ", "1", 6, d, "DEVO   ", voucherNumber12(12), 0);
  movement("CHEQUE ", "1", 7, d, "FCCRTA ", voucherNumber14(556), 2002);

  struct Case { const char* type; long long number; int account; bool found; std::string number_after; int shown;
                const char* why; };
  for (const Case& c : {
           Case{"FCCRTA ", 555, 1001, true, voucherNumber14(555), 1001, "a sale found under its 14-character number"},
           Case{"FCRE   ", 777, 57, true, voucherNumber12(777), 57, "a purchase found under the 12-character form"},
           Case{"DEVO   ", 10, 1001, true, voucherNumber14(10), 1001, "a return under its customer comes first"},
           Case{"DEVO   ", 11, 1001, true, voucherNumber14(11), 0, "a return only under account 0"},
           Case{"DEVO   ", 12, 1001, false, voucherNumber12(12), 1001,
                "account 0 is not tried with the 12-character form"},
           Case{"FCCRTA ", 556, 1001, false, voucherNumber12(556), 1001, "movements under another account only"},
           Case{"FCCRTA ", 999, 1001, false, voucherNumber12(999), 1001, "no movement at all"},
       }) {
    // Every case starts from the 14-character form. A number that comes back in the 12-character
    // form therefore shows that the earlier searches missed, even when the last one succeeded.
    std::string number = voucherNumber14(c.number);
    // The starting value is no account used in the cases, so a finder that forgot to set the
    // account on success would fail the comparison.
    int shown = -1;
    EXPECT_EQ(find(c.type, number, c.account, shown), c.found) << c.why;
    EXPECT_EQ(number, c.number_after) << c.why;
    // The account is compared only on success; the shown values in the rows that expect no
    // movement are not checked.
    if (c.found) {
      EXPECT_EQ(shown, c.shown) << c.why;
    }
  }
}

// The date filter compares the movement's date, not the paper's issue
// date; the type filter matches the padded type with the same rule as in
// the program; a movement without its paper or under another key is never
// listed; a currency missing from MONEDA shows a blank symbol.
TEST_P(VoucherPapers, TheListFiltersByMovementDateAndTypePattern) {
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
  const std::string voucher = voucherNumber14(1234);
  paper("CHEQUE ", "0001", Date::ymd(2024, 3, 1));
  // Drawn on 15 March but moved on 20 February. A filter from 10 March must drop it, and would
  // wrongly keep it if it compared the issue date.
  paper("CHEQDIF", "0002", Date::ymd(2024, 3, 15));
  paper("TRANSF ", "0003", Date::ymd(2024, 3, 15));
  paper("TARJETA", "0004", Date::ymd(2024, 3, 14), 9);
  paper("cheque ", "0005", Date::ymd(2024, 3, 14));
  paper("A\\B    ", "0006", Date::ymd(2024, 3, 14));
  movement("CHEQUE ", "0001", 1, Date::ymd(2024, 3, 10), "FCCRTA ", voucher, 1001);
  // A second movement of the same paper, with its own amount and status, shows that these values
  // come from the movement and not from the joined paper.
  movement("CHEQUE ", "0001", 2, Date::ymd(2024, 3, 12), "FCCRTA ", voucher, 1001, 77, Decimal(300));
  movement("CHEQDIF", "0002", 1, Date::ymd(2024, 2, 20), "FCCRTA ", voucher, 1001);
  movement("TRANSF ", "0003", 1, Date::ymd(2024, 3, 15), "FCCRTA ", voucher, 1001);
  movement("TARJETA", "0004", 1, Date::ymd(2024, 3, 14), "FCCRTA ", voucher, 1001);
  movement("cheque ", "0005", 1, Date::ymd(2024, 3, 14), "FCCRTA ", voucher, 1001);
  movement("A\\B    ", "0006", 1, Date::ymd(2024, 3, 14), "FCCRTA ", voucher, 1001);
  movement("CHEQUE ", "0009", 1, Date::ymd(2024, 3, 14), "FCCRTA ", voucher, 1001);  // no paper row
  movement("TRANSF ", "0003", 2, Date::ymd(2024, 3, 16), "FCCRTA ", voucher, 2002);  // another account
  movement("TRANSF ", "0003", 3, Date::ymd(2024, 3, 16), "FCCRTA ", voucherNumber12(1234), 1001);  // other form

  using Row = std::tuple<std::string, std::string, int>;
  // Answering true from the callback keeps the load going to its last row, so the result is the
  // whole filtered list in the order in which it was handed over.
  auto list = [&](Date from, const std::string& type) {
    std::vector<Row> rows;
    loadVoucherMovements({"FCCRTA ", voucher, 1001}, {from, type}, [&](const VoucherMovement& m) {
      rows.emplace_back(m.paperType, m.paperNumber, m.movement);
      return true;
    });
    return rows;
  };
  // The types are expected without the trailing blank they were stored with. That is why the
  // matching rule has to pad them again before "CHEQUE_" can match "CHEQUE".
  const Row c1{"CHEQUE", "0001", 1}, c2{"CHEQUE", "0001", 2}, d{"CHEQDIF", "0002", 1}, t{"TRANSF", "0003", 1},
      k{"TARJETA", "0004", 1}, lower{"cheque", "0005", 1}, bs{"A\\B", "0006", 1};
  // Whole vectors are compared, so order counts as well as content. The expected order follows
  // character codes: "A\B" before "CHEQDIF", "TARJETA" before "TRANSF", and the lowercase type
  // last.
  struct Case { Date from; const char* type; std::vector<Row> expected; const char* why; };
  for (const Case& c : {
           Case{{}, "", {bs, d, c1, c2, k, t, lower}, "no filter: every movement of the voucher, by paper key"},
           Case{Date::ymd(2024, 3, 10), "", {bs, c1, c2, k, t, lower},
                "the movement on the filter's day is in; the deferred cheque drawn later but moved earlier is out"},
           Case{Date::ymd(2024, 3, 15), "", {t}, "only the transfer moved on or after the 15th"},
           Case{Date::ymd(2024, 4, 1), "", {}, "everything moved before the date"},
           Case{{}, "CH", {d, c1, c2}, "two letters: the types that begin with them, in capitals only"},
           Case{{}, "C_E", {d, c1, c2}, "an underscore stands for any one character"},
           Case{{}, "%NS", {t}, "a leading % finds what the type contains"},
           Case{{}, "CHEQUE_", {c1, c2}, "an underscore also stands for the trailing blank"},
           Case{{}, "TARJETA", {k}, "a whole type lists that type alone"},
           Case{{}, "A\\B", {bs}, "a backslash is a plain character"},
       }) {
    EXPECT_EQ(list(c.from, c.type), c.expected) << c.why;
  }

  std::vector<VoucherMovement> all;
  loadVoucherMovements({"FCCRTA ", voucher, 1001}, {}, [&](const VoucherMovement& m) {
    all.push_back(m);
    return true;
  });
  // Ten movements were written and three must be missing: the one without a paper, the one of
  // account 2002 and the one under the 12-character number. The assertion stops the test here
  // because the lines below index into the vector.
  ASSERT_EQ(all.size(), 7u);
  // By paper key the positions are: 0 the backslash type, 1 the deferred cheque, 2 and 3 the two
  // movements of cheque 0001, 4 the card.
  const VoucherMovement& card = all[4];
  EXPECT_EQ(card.paperType, "TARJETA");
  EXPECT_EQ(card.symbol, "") << "currency 9 has no MONEDA row";
  EXPECT_EQ(all[2].symbol, "$");
  // The issue date comes from the paper, while this movement itself is dated 10 March.
  EXPECT_EQ(all[2].drawn, Date::ymd(2024, 3, 1));
  EXPECT_EQ(all[2].due, Date::ymd(2024, 3, 31));
  // Each movement of a paper keeps its own amount, status and number.
  EXPECT_EQ(all[3].amount, Decimal(300));
  EXPECT_EQ(all[3].status, kDeletable);
  EXPECT_EQ(all[3].movement, 2);
  EXPECT_TRUE(messages().entries().empty());
}

// The paper's header is its own row, with the paper's own currency; its
// movements need the paper and the type's OFTIP row, and show a blank
// status description without an OFST row, each with its caption.
TEST_P(VoucherPapers, APaperShowsItsOwnRowAndItsMovementsWithCaptions) {
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 2, "DOLAR", "U$S");
  // This row gives the header its description, and it is also what lets the movements be listed at
  // all.
  road::insert(db(), road::Oftip{"CHEQUE ", "CHEQUE"});
  // Only status 1 is described, so the movement with status 7 must come back with an empty text
  // instead of dropping out of the list.
  road::insert(db(), road::Ofst{1, "RECIBIDO"});
  road::insert(db(), road::Dbbanc{3, "BANCO ITAU"});
  road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
  road::makePaper(db(), {.type = "CHEQUE ", .number = "00001234", .issuer = 3, .issuerName = "BANCO ITAU",
                         .amount = Decimal("1500.50"), .currency = 2, .drawn = Date::ymd(2024, 3, 1),
                         .drawer = "PEREZ, MARIA", .bankAccount = "cc 123"});
  // The movement number drives the other values: movement 1 is dated 1 March and carries voucher
  // number 41. Each row can then be recognised by its contents.
  auto mov = [&](int n, int status, int party, const char* system) {
    road::makePaperMovement(db(), {.paperType = "CHEQUE ", .paperNumber = "00001234", .issuer = 3, .movement = n,
                                   .date = Date::ymd(2024, 3, n), .status = status, .system = system,
                                   .voucherType = "PAGO   ", .voucherNumber = voucherNumber14(40 + n),
                                   .voucherAccount = party, .amount = Decimal(500),
                                   .ledgerAccount = Decimal("1112.001")});
  };
  mov(1, 1, 1001, "VEN");
  // For status 7 the party is read as a bank number, so 3 leads to BANCO ITAU and not to a
  // customer account.
  mov(2, 7, 3, "CON");
  mov(3, 77, 1001, "VEN");

  PaperHeader h = loadPaperHeader({"CHEQUE ", "00001234", 3});
  ASSERT_TRUE(h.found);
  EXPECT_EQ(h.typeDescription, "CHEQUE");
  EXPECT_EQ(h.issuerName, "BANCO ITAU");
  EXPECT_EQ(h.bankAccount, "cc 123");
  EXPECT_EQ(h.currency, 2);
  EXPECT_EQ(h.symbol, "U$S");
  EXPECT_EQ(h.amount, Decimal("1500.50"));
  EXPECT_EQ(h.drawer, "PEREZ, MARIA");
  EXPECT_EQ(h.drawn, Date::ymd(2024, 3, 1));

  std::vector<PaperMovement> rows;
  loadPaperMovements({"CHEQUE ", "00001234", 3}, [&](const PaperMovement& m) {
    rows.push_back(m);
    return true;
  });
  // Rows arrive in movement order, so rows[0] is movement 1 and rows[2] is movement 3.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].statusText, "RECIBIDO");
  EXPECT_EQ(rows[1].statusText, "") << "status 7 has no OFST row";
  EXPECT_EQ(rows[0].caption, "Recibido de " + common::fixedWidth("PEREZ, MARIA", 30));
  // Bank names are padded to 25 characters in a caption, customer names to 30.
  EXPECT_EQ(rows[1].caption, "En Garantía en " + common::fixedWidth("BANCO ITAU", 25));
  EXPECT_EQ(rows[2].caption, std::string(50, ' ')) << "no caption: the blanks passed in";
  EXPECT_EQ(rows[0].voucherNumber, voucherNumber14(41));
  EXPECT_EQ(rows[0].ledgerAccount, Decimal("1112.001"));

  // A type without its OFTIP row lists no movement; its paper still shows.
  road::makePaper(db(), {.type = "VALE   ", .number = "1", .issuer = 3, .amount = Decimal(20)});
  // The paper exists but no OFTIP row does, so the missing type alone accounts for the empty list.
  road::makePaperMovement(db(), {.paperType = "VALE   ", .paperNumber = "1", .issuer = 3, .voucherType = "PAGO   ",
                                 .voucherNumber = voucherNumber14(1), .voucherAccount = 1001});
  int listed = 0;
  // The comma expression counts the row and then answers true, so a listed movement could not go
  // unnoticed.
  loadPaperMovements({"VALE   ", "1", 3}, [&](const PaperMovement&) { return ++listed, true; });
  EXPECT_EQ(listed, 0);
  // The header treats the type row as optional, and only a missing paper, number 2 below, makes it
  // report nothing found.
  EXPECT_TRUE(loadPaperHeader({"VALE   ", "1", 3}).found);
  EXPECT_FALSE(loadPaperHeader({"VALE   ", "2", 3}).found);
}

NAX_DB_TEST_SUITE(VoucherPapers);

// A sales movement opens the sales header, a purchase movement the
// purchase header, only for a voucher number above 0; any other system
// opens nothing.
TEST(VoucherScreens, TheSystemAndNumberDecideWhatOpens) {
  // No database is needed: the decision rests on the two texts alone. Both stored number forms of
  // 123 read as 123, while "", "0" and "ABC" read as 0 and open nothing even for a known system.
  struct Case { const char* system; std::string number; VoucherScreen expected; };
  for (const Case& c : {Case{"VEN", voucherNumber14(123), VoucherScreen::SalesHeader},
                        Case{"VEN", voucherNumber12(123), VoucherScreen::SalesHeader},
                        Case{"COM", "123", VoucherScreen::PurchaseHeader},
                        Case{"VEN", "", VoucherScreen::None}, Case{"COM", "0", VoucherScreen::None},
                        Case{"STK", "123", VoucherScreen::None}, Case{"VEN", "ABC", VoucherScreen::None}})
    EXPECT_EQ(voucherScreen(c.system, c.number), c.expected) << c.system << " '" << c.number << "'";
}

}  // namespace
