// The selection lists, the account selection with its chart-of-accounts
// browsers, and the small master entries that Agregar opens. Each call
// creates its panel, runs it modally and returns when it has closed.
#pragma once

#include <string>

#include "platform/money/decimal.h"
#include "products/selection/account_selection.h"
#include "products/selection/selection_lists.h"

namespace nax::products::selection::screens {

// The one selection list, given one member: `code` comes in as the
// caller's code and goes back as the confirmed row's code (0 on an empty
// list), or unchanged when the user leaves without choosing.
void WSelList(const SelectionList& list, int& code);
void WSelIva(int& code);
void WSelMedi(int& code);
void WSelElab(int& code);
void WSelEmpa(int& code);

// The master entries: a code and a name that add one row of their table
// (for telabor, an elaboration of an existing section's code).
void tivas(int value);
void tmedida();
void telabor();
void tempaqu();

// The account selection: the confirm opens wrplan or wiplan and hands back
// the account the browser left, or `code` as it came when it left none;
// leaving hands `code` back unchanged.
void WSelImpu(Decimal& code);
// The same with the browsers given (the panel's tests record them).
void WSelImpu(Decimal& code, const PlanBrowser& byHeading, const PlanBrowser& byAccount);

// The chart-of-accounts browsers: the accounts with their headings from the
// heading (wrplan) or the account (wiplan) received; Enter leaves the
// chosen row's account, heading and heading name, Esc leaves them as
// received.
void wrplan(long long& heading, Decimal& account, std::string& headingName);
void wiplan(long long& heading, Decimal& account, std::string& headingName);

}  // namespace nax::products::selection::screens
