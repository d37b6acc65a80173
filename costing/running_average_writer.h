// The stock movement writers that keep the running weighted average: as
// PStock they write one document line's movement, and they also store the
// average after the movement on the movement row and the product's total
// stock and average on the product row. They live with the costing, whose
// cost history gives the average before a movement.
//
// No step of the program calls them: each takes PStock's arguments, in
// PStock's order, and stands in for PStock where a site keeps the running
// average on the product row (PStockN) or, with it, the stock per depot
// (PStockC).
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::costing {

// The arguments of PStock. The stock before the movement is the stock at
// its date over depots 1 to 999, the average before it the "POND" cost at
// that date; the average after it is (stock x average + cost x quantity) /
// new stock while the stock before is not negative and the new one
// positive, else 0. A cost given as exactly 0 comes back as the new
// average; the depot and currency are written as passed. A line moved to
// its parent hands its unit price back in the parent's unit. Commits
// nothing itself: the lots and containers it calls end at db::commitWork
// (which commits outside a held run or a bulk load), after the product
// row is written back.
//
// Answers 0, or the code of the lock not granted or the write refused that
// stopped it, with everything pending rolled back and the arguments as
// they came (as PStock).
NAX_EXAMINED int PStockN(int line, const std::string& system, const std::string& criterion, const Decimal& product,
                         Decimal& unitPrice, int currency, const Date& date, int depot, const Decimal& quantity,
                         int packages, const std::string& docType, int docNumber, int account, Decimal& costNational,
                         Decimal& costOrigin, Decimal& costDollars);

// The same line posted with the product's stock per depot (STKDEP) and the
// running average kept from the product row itself: the new average is
// (stock x average + cost x quantity) / new stock, restarting from the
// movement's cost while the stored average is 0 or the stock not positive,
// and 0 when the new stock is not. A line valued at average (a sale, a
// transfer, no price) without costs goes out at the history average when
// it is dated before today, at the stored average otherwise. Writes no
// holder transfer; commits nothing itself (the lots it calls end at
// db::commitWork, after the product row is written back). Answers as
// PStockN.
NAX_EXAMINED int PStockC(int line, const std::string& system, const std::string& criterion, const Decimal& product,
                         const Decimal& unitPrice, int currency, const Date& date, int depot, const Decimal& quantity,
                         int packages, const std::string& docType, int docNumber, int account, Decimal& costNational,
                         Decimal& costOrigin, Decimal& costDollars);

}  // namespace nax::costing
