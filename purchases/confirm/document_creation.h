// The purchase documents the system makes by itself: the next number of a
// type at a branch, the header row of a new document and the branch,
// sector and section of an existing one.
//
// Numbers: the counter CDocuLast of CDSUC is read under its row lock and
// stored back in the same commit, so two stations numbering one type at
// one branch take turns; a number that any supplier's document of the type
// already carries is skipped.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Date;
using nax::Decimal;

// `number` 0 or below: the next free number of the type at the branch, 0
// when the type has no CDSUC row there ("no number"). Above 0: a number the
// caller brings; the station's own reservation (LOGIN.WkstDTip/WkstDNro)
// comes back with nothing touched, any other number comes back as brought
// and only ever raises the counter. Commits.
void PCSumDNu(const std::string& type, int branch, int& number);

// Writes the header of a new purchase document and commits. Discounts and
// flag come back as 0, 0 and "" when the flag is "?". `ok` is false when a
// document of that key already exists (the row is left as it was) or the
// write failed: the caller must not write lines under that key. The work
// the caller left pending (the new document's lines) goes back with it,
// so no line ends under another document's header.
void PnewCDoc(const std::string& type, int number, int supplier, const std::string& affectedType,
              int affectedNumber, const Date& affectedDate, int currency, const Date& issueDate,
              const Decimal& net, const Decimal& goods, int status, const std::string& notes, int branch,
              const std::string& folderType, int folderNumber, int depot, Decimal& discount1, Decimal& discount2,
              std::string& flag, int orderProfile, bool& ok);

// Branch, sector and section of a purchase document; 0, 0, 0 when none.
void PGetSSS(const std::string& type, int number, int supplier, int& branch, int& sector, int& section);

}  // namespace nax::purchases::confirm
