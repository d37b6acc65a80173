// The costing criterion of the installation and the currency of a ledger
// account. Both read afresh on every call and write nothing; a run that
// asks for many accounts keeps their currencies in an AccountCurrencies.
#pragma once

#include <map>
#include <string>

#include "platform/money/decimal.h"

namespace nax::common {

// The criterion of the stock preferences row 0 (PrefCriter) exactly as
// stored; "POND" when it is blank. Without the row the value passed in
// stays (callers pass four blanks, which also give "POND").
void PGetCrit(std::string& criterion);

// The currency of an account: the Cod_moneda of its group (RUBROS of the
// IMPUTA row's Cod_rubro, group 0 when the account has no row); 1 when the
// group has no row.
void PGetMone(const Decimal& account, int& currency);

// The currencies of accounts as PGetMone gives them, each account read once
// for as long as the object lives (a posting's or a stock run's memo).
class AccountCurrencies {
 public:
  int of(const Decimal& account);

 private:
  std::map<Decimal, int> known_;
};

}  // namespace nax::common
