// The selection rules apart from their panels: the name pattern of each
// member, the browser a confirm of the account selection opens and what it
// hands back, and the automatic account of a posting purpose.
#include <gtest/gtest.h>

#include "common/fixed_text.h"

#include "platform/testing/db_fixture.h"
#include "products/selection/account_selection.h"
#include "products/selection/automatic_account.h"
#include "products/selection/selection_lists.h"

namespace nax::products::selection {
namespace {

// Trailing blanks cut, "%" up to the member's width; leading blanks, "%"
// and "_" stay as typed.
TEST(SelectionRules, NamePatternFillsTheMembersWidth) {
  struct Case { const SelectionList& list; std::string filter, pattern; };
  const std::vector<Case> cases = {
      {selIva(), "AB", "AB" + std::string(8, '%')},
      {selIva(), "AB   ", "AB" + std::string(8, '%')},
      {selMedi(), "", std::string(10, '%')},
      {selElab(), "   ", std::string(20, '%')},
      {selEmpa(), "AB", "AB" + std::string(28, '%')},
      {selIva(), "BASICO1234", "BASICO1234"},
      {selIva(), " B", " B" + std::string(8, '%')},
      {selEmpa(), "B_L%", "B_L%" + std::string(26, '%')},
      {selElab(), "PANADERÍA", "PANADERÍA" + std::string(11, '%')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::nameFilterPattern(c.filter, static_cast<size_t>(c.list.nameWidth)), c.pattern) << c.list.object << " '" << c.filter << "'";
}

// A heading above 0 wins; an account alone opens the account browser;
// zero or negative counts as not given.
TEST(SelectionRules, TheConfirmOpensTheBrowserOfWhatWasGiven) {
  struct Case { long long heading; const char* account; AccountBrowser opens; };
  for (const Case& c : std::vector<Case>{{411, "4111.010", AccountBrowser::Heading},
                                         {411, "0", AccountBrowser::Heading},
                                         {0, "4111.010", AccountBrowser::Account},
                                         {-1, "4111.010", AccountBrowser::Account},
                                         {0, "0", AccountBrowser::Heading},
                                         {-5, "0", AccountBrowser::Heading}})
    EXPECT_EQ(accountBrowserFor(c.heading, Decimal(c.account)), c.opens) << c.heading << " " << c.account;
}

// A browser left without a choice on nothing typed hands the caller's
// account back, so the prompt key and Esc never clear a subfamily's account;
// anything else comes back as the browser leaves it.
TEST(SelectionRules, NoChoiceHandsTheCallersAccountBack) {
  EXPECT_EQ(accountHandedBack(Decimal("4111.010"), Decimal(0)), Decimal("4111.010"));
  EXPECT_EQ(accountHandedBack(Decimal("4111.010"), Decimal("5121.001")), Decimal("5121.001"));
  EXPECT_EQ(accountHandedBack(Decimal(0), Decimal(0)), Decimal(0));
}

class AutomaticAccount : public nax::testing::DbTest {};

// Only Con_pre 0 counts, even where another Con_pre names the purpose.
TEST_P(AutomaticAccount, OnlyConPreZeroCounts) {
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (1, 29, ?)", Decimal("6199.001"));
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (2, 30, ?)", Decimal("6199.001"));
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (0, 30, ?)", Decimal("1142.001"));
  Decimal account("9.9");
  PTraImPC(29, account);
  EXPECT_EQ(account, Decimal(0)) << "no row of Con_pre 0 for 29";
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa) VALUES (0, 29, ?)", Decimal("5121.001"));
  PTraImPC(29, account);
  EXPECT_EQ(account, Decimal("5121.001"));
  PTraImPC(30, account);
  EXPECT_EQ(account, Decimal("1142.001"));
  PTraImPC(31, account);
  EXPECT_EQ(account, Decimal(0)) << "a purpose without a row";
}

NAX_DB_TEST_SUITE(AutomaticAccount);

}  // namespace
}  // namespace nax::products::selection
