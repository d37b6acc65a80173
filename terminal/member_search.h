// Finding a person's member accounts by the identity number typed at the
// terminal, and the rows of the terminal's account list.
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"

namespace nax::terminal {

// Width of the identity number as the terminal takes it.
inline constexpr int kIdentityWidth = 20;

// The accounts whose identity number (Ruc_deudor) is the one typed, in
// account order: into `result` (created by the caller, it grows as needed)
// rows 1..count with column 1 the account, 2 its category, 3 the name (30),
// 4 the listing flag (0: listed), 5 the status letter, 6 the habilitation
// and 7 the identity number. Blanks around the text, leading zeros of a
// number and the card's dots and check digit do not count (identityKey).
// Whatever is typed reaches the database only as a bound value; a text
// that no identity number can be (empty, longer than 20 characters, a
// check digit that is not the number's own) finds nothing. `first` and
// `second` are the caller's and are not read.
void pkbuscli(const std::string& identity, int first, int second, array& result, int& count);

// The identity number as it is looked up: trimmed, leading zeros of a
// number removed, and the card's dots and check digit taken off a number
// written as the card prints it ("1.234.567-2"); empty when it cannot be
// one (a check digit that is not the number's own).
std::string identityKey(const std::string& typed);

// One row of the terminal's account list.
struct ListedAccount {
  int account = 0;
  std::string name;         // up to 30 characters
  std::string statusText;   // the list's caption of the status letter
  int habilitation = 0;     // 0 when the account has no DEUDOR row
  std::string habilitationName;
};

// The listed rows of a search result (rows with a listing flag of 0 or
// more), each with its habilitation and description read afresh.
std::vector<ListedAccount> listedAccounts(const array& result, int count);

// pkbuscli and the listed rows of what it found, from its one read: each
// row with the habilitation and description read with the search.
std::vector<ListedAccount> findListedAccounts(const std::string& identity, int first, int second, array& result,
                                              int& count);

}  // namespace nax::terminal
