// The account selection's rules apart from its panel: which chart-of-accounts
// browser a confirm opens, what the panel hands back, and the accounts the
// browsers list.
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::products::selection {

enum class AccountBrowser { Heading, Account };  // wrplan, wiplan

// A heading above 0 opens the heading browser, even beside an account; an
// account above 0 alone the account browser; neither, the heading browser.
AccountBrowser accountBrowserFor(long long heading, const Decimal& account);

// What a confirm hands back: the account the browser left, or the caller's
// code when it left none (nothing typed, nothing chosen), so that a prompt
// key followed by Esc in the browser never clears the caller's account.
Decimal accountHandedBack(const Decimal& callerCode, const Decimal& leftByBrowser);

// The browsers' two calls: heading code, account code and heading name by
// reference; the account to hand back is left in the second.
using PlanBrowser = std::function<void(long long& heading, Decimal& account, std::string& headingName)>;

struct PlanAccount {
  Decimal account;
  long long heading = 0;
  std::string headingName;
};

// The accounts with their heading names, read without a lock: from the
// heading `heading` on in heading and account order (Heading), or from the
// account `account` on in account order (Account).
void readPlanAccounts(AccountBrowser by, long long heading, const Decimal& account,
                      const std::function<bool(const PlanAccount&)>& take);

}  // namespace nax::products::selection
