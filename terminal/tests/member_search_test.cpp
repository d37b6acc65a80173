// Finding a person's accounts by the identity number typed at the
// terminal, and the rows of the account list.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "terminal/member_search.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

// The number as it is looked up: trimmed, without leading zeros, and a
// number typed as the card prints it, with its dots and its check digit
// (1.234.567-2: the check digit's weights 2, 9, 8, 7, 6, 3, 4 give 148,
// and 150 - 148 = 2), without them; a check digit that is not the
// number's own is no card's and finds nothing ("1234567-2" once found no
// member at all, the dots kept).
TEST(IdentityKey, ReadsTheNumberAsTheCardPrintsIt) {
  struct Case {
    const char* typed;
    const char* key;
  } cases[] = {
      {"  1234567  ", "1234567"},
      {"0001234567", "1234567"},
      {"000", ""},
      {"", ""},
      {"1.234.567", "1234567"},
      {"1234567-2", "1234567"},
      {"1.234.567-2", "1234567"},
      {" 1.234.567-2 ", "1234567"},
      {"345.678-7", "345678"},
      {"345.678-2", ""},
      {"1234567-3", ""},
      {"1.234.567-9", ""},
      // Not written as a card prints a number: looked up as typed.
      {"1.2345.67", "1.2345.67"},
      {"1234567-", "1234567-"},
      {"1234567-22", "1234567-22"},
      {"A1234567-2", "A1234567-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(identityKey(c.typed), c.key) << c.typed;
  EXPECT_EQ(identityKey(std::string(21, '1')), "");
}

class MemberSearch : public nax::testing::DbTest {};

// Every account of the identity number is found, in account order, with
// its name, status and habilitation; the list reads the habilitation's
// description and a blank one when it has no row.
TEST_P(MemberSearch, ListsEveryAccountOfThePerson) {
  const int habi = road::makeHabilitation(db(), {.name = "MINISTERIO DE PRUEBA"});
  const int a = road::makeMember(db(), {.identity = "3456789", .habilitation = habi, .name = "PEREZ ANA"});
  const int b = road::makeMember(db(), {.identity = "3456789", .habilitation = 31337, .status = "T",
                                        .name = "PEREZ ANA"});
  road::makeMember(db(), {.identity = "34567890"});
  db().commit();

  std::string typed = "03456789  ";
  int first = 5, second = 6, count = 99;
  array result = xarray(10, 7);
  pkbuscli(typed, first, second, result, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(result.getInt(1, 1), a);
  EXPECT_EQ(result.getInt(2, 1), b);
  EXPECT_EQ(result.getText(1, 3), "PEREZ ANA");
  EXPECT_EQ(result.getText(2, 5), "T");

  const std::vector<ListedAccount> rows = listedAccounts(result, count);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].statusText, "Activa");
  EXPECT_EQ(rows[0].habilitation, habi);
  EXPECT_EQ(rows[0].habilitationName, "MINISTERIO DE PRUEBA");
  EXPECT_EQ(rows[1].statusText, "Saldo Excedido");
  EXPECT_EQ(rows[1].habilitation, 31337);
  EXPECT_EQ(rows[1].habilitationName, "");

  // Searching with the list's rows gives the same result and rows in one
  // read.
  array together = xarray(10, 7);
  int found = 0;
  const long long before = db().statementCount();
  const std::vector<ListedAccount> listed = findListedAccounts(typed, first, second, together, found);
  EXPECT_EQ(db().statementCount() - before, 1);
  ASSERT_EQ(found, count);
  ASSERT_EQ(listed.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    for (int col : {1, 2, 4, 6}) EXPECT_EQ(together.getInt(r, col), result.getInt(r, col)) << r << "," << col;
    for (int col : {3, 5, 7}) EXPECT_EQ(together.getText(r, col), result.getText(r, col)) << r << "," << col;
    EXPECT_EQ(listed[i].account, rows[i].account);
    EXPECT_EQ(listed[i].name, rows[i].name);
    EXPECT_EQ(listed[i].statusText, rows[i].statusText);
    EXPECT_EQ(listed[i].habilitation, rows[i].habilitation);
    EXPECT_EQ(listed[i].habilitationName, rows[i].habilitationName);
  }

  // A row with a negative listing flag is left out.
  xset(result, 1, 4, -1);
  EXPECT_EQ(listedAccounts(result, count).size(), 1u);
}

// Whatever is typed is only a value to compare: quotes, SQL, letters, a
// long text and blanks find nothing and raise no error. An account of a
// blank identity number is never listed for a blank entry.
TEST_P(MemberSearch, FindsNothingForAnythingElse) {
  road::makeMember(db(), {.identity = "1234567"});
  road::Deudor blank;
  blank.Nro_deudor = 5005;
  blank.Nom_deudor = "SIN CEDULA";
  road::insert(db(), blank);
  db().commit();
  for (std::string typed :
       {std::string("1234567' OR '1'='1"), std::string("'; DROP TABLE DEUDOR; --"), std::string("ABCDEFG"),
        std::string(200, '9'), std::string("   "), std::string(""), std::string("%"), std::string("1234567\\")}) {
    int first = 0, second = 0, count = 0;
    array result = xarray(10, 7);
    pkbuscli(typed, first, second, result, count);
    EXPECT_EQ(count, 0) << typed;
  }
  EXPECT_TRUE(messages().texts("error").empty());
  auto& q = db().stmt("test:still", "SELECT COUNT(*) FROM DEUDOR");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.i(0), 2);
}

NAX_DB_TEST_SUITE(MemberSearch);

}  // namespace
}  // namespace nax::terminal
