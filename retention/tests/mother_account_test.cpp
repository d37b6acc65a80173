// The accounts of one tax number and the mother account of a member: the
// account of the person in the habilitation of the member's first "C" link,
// when that habilitation is of type "1", whatever the account's status.
#include "retention/mother_account.h"

#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

class MotherAccount : public RetentionTest {};

TEST_P(MotherAccount, FindsTheAccountOfTheLinkedTypeOneHabilitation) {
  const int m1 = road::makeHabilitation(db(), {.kind = "1"});
  const int m2 = road::makeHabilitation(db(), {.kind = "1"});
  const int notMother = road::makeHabilitation(db(), {.kind = "2"});
  const int own = road::makeHabilitation(db(), {.kind = "2"});
  const int unlinked = road::makeHabilitation(db(), {.kind = "4"});
  const int toNonMother = road::makeHabilitation(db(), {.kind = "2"});
  // Links are followed by the lowest linked habilitation of kind "C".
  road::linkHabilitation(db(), own, m2, "C");
  road::linkHabilitation(db(), own, m1, "C");
  road::linkHabilitation(db(), own, 1, "P");
  road::linkHabilitation(db(), unlinked, m1, "P");
  road::linkHabilitation(db(), toNonMother, notMother, "C");

  const int member = road::makeMember(db(), {.identity = "1234567", .habilitation = own});
  const int inM2 = road::makeMember(db(), {.identity = "1234567", .habilitation = m2});
  const int firstInM1 = road::makeMember(db(), {.identity = "1234567", .habilitation = m1, .status = "E"});
  const int secondInM1 = road::makeMember(db(), {.identity = "1234567", .habilitation = m1, .status = "B"});
  const int mothersOwn = road::makeMember(db(), {.identity = "1234567", .habilitation = m1});
  const int noLink = road::makeMember(db(), {.identity = "1234567", .habilitation = unlinked});
  const int typeOne = road::makeMember(db(), {.identity = "7654321", .habilitation = m1});
  road::makeMember(db(), {.identity = "5555555", .habilitation = notMother});
  const int wrongType = road::makeMember(db(), {.identity = "5555555", .habilitation = toNonMother});
  commit();
  (void)inM2;
  (void)firstInM1;
  (void)secondInM1;

  struct Case {
    int account;
    int mother;
  };
  // The last qualifying account in account order wins, deleted or withdrawn
  // ones included.
  for (const Case& c : {Case{member, mothersOwn}, Case{noLink, 0}, Case{typeOne, 0}, Case{wrongType, 0},
                        Case{424242, 0}}) {
    int mother = 55;
    PCuentaMadre(c.account, mother);
    EXPECT_EQ(mother, c.mother) << c.account;
  }
}

// Mode "S" lists every account of the tax number, "V" the active ones of a
// type "1" habilitation, any other mode the active ones; always in account
// order, with as many rows as there are accounts.
TEST_P(MotherAccount, ListsTheAccountsOfATaxNumberByMode) {
  const int one = road::makeHabilitation(db(), {.kind = "1", .area = 7});
  const int two = road::makeHabilitation(db(), {.kind = "2", .area = 8});
  const int a = road::makeMember(db(), {.identity = "3000001", .habilitation = one});
  const int b = road::makeMember(db(), {.identity = "3000001", .habilitation = one, .status = "S"});
  const int c = road::makeMember(db(), {.identity = "3000001", .habilitation = two});
  const int e = road::makeMember(db(), {.identity = "3000001", .habilitation = one, .status = "A"});
  const int lost = road::makeMember(db(), {.identity = "3000001", .habilitation = 424242});
  road::makeMember(db(), {.identity = "3000002", .habilitation = one});
  commit();

  struct Case {
    const char* mode;
    std::vector<int> accounts;
  };
  for (const Case& k : {Case{"S", {a, b, c, e, lost}}, Case{"V", {a, e}}, Case{" ", {a, c, e, lost}}}) {
    std::vector<AccountRow> list(3, AccountRow{9, 9, 9});
    int count = -1;
    PTabCli("3000001", k.mode, list, count);
    ASSERT_EQ(count, static_cast<int>(k.accounts.size())) << k.mode;
    ASSERT_EQ(list.size(), k.accounts.size()) << k.mode;
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].account, k.accounts[i]) << k.mode;
  }
  std::vector<AccountRow> list;
  int count = 0;
  PTabCli("3000001", "S", list, count);
  EXPECT_EQ(list[0].area, 7);
  EXPECT_EQ(list[0].habilitation, one);
  EXPECT_EQ(list[2].area, 8);
  EXPECT_EQ(list[4].area, 0);  // a habilitation without its row
  PTabCli("9999999", "S", list, count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(list.empty());
}

// A person with more accounts than the old fixed list held: all are seen,
// and the mother account is found past the 99th.
TEST_P(MotherAccount, SeesEveryAccountOfAPersonWithManyAccounts) {
  const int mother = road::makeHabilitation(db(), {.kind = "1"});
  const int other = road::makeHabilitation(db(), {.kind = "2"});
  const int own = road::makeHabilitation(db(), {.kind = "2"});
  road::linkHabilitation(db(), own, mother, "C");
  const int member = road::makeMember(db(), {.identity = "2000000", .habilitation = own});
  for (int i = 0; i < 120; ++i) road::makeMember(db(), {.identity = "2000000", .habilitation = other});
  const int last = road::makeMember(db(), {.identity = "2000000", .habilitation = mother});
  commit();
  std::vector<AccountRow> list;
  int count = 0;
  PTabCli("2000000", "S", list, count);
  ASSERT_EQ(count, 122);
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].account, list[i].account);
  int found = 0;
  PCuentaMadre(member, found);
  EXPECT_EQ(found, last);
}

NAX_DB_TEST_SUITE(MotherAccount);

}  // namespace
