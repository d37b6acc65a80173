// The stock movement writer: one confirmed document line becomes its
// STKMOV row with both order keys and its unit cost in national currency,
// origin currency and US dollars; the product's last purchase is kept, the
// line's lots are activated and returnable containers that change hands
// at price 0 are recorded per customer and supplier.
//
// It commits nothing itself: the lot activation and the holder transfer
// commit the connection, and the product row read under its lock is
// written back before either runs.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::stock {

// 1 when the site keeps colour variants as products of their own: the
// FOLDER marker row "COLR" 1. Without it (the default) a variant's stock
// moves with its base product on the 'VRK' site.
void phaycolor(int& colours);

// Writes the movement of one document line. `system` is "VEN", "COM",
// "STK" or "STI"; the criterion is accepted and not used. The three costs
// are per unit of the named product, 0 or less when not given; they come
// back as passed, except that a credit or debit note (or a stock document
// on an intake) gets the unit costs of the affected document's movement of
// the same product. A depot or currency of 0 is taken as 1; the quantity
// is rounded to 3 decimals, prices and costs to 4. `product` comes back
// cut to its base product only when the site rule cut it and the line
// moved nothing.
//
// Answers 0 when the line is written (or moves nothing). A lock of a
// product row not granted is no missing product, and a refused write no
// success: the line stops with that code and everything pending on the
// connection is rolled back (the caller's work too, which it would have
// committed with the line), the costs go back as they came, and the
// caller stops its run. The lots and containers commit the connection as
// they go: a line cut after them is completed by writing it again (the
// movement, the transfer rows and the activated lots are not written
// twice). The layer has told the person already.
NAX_EXAMINED int PStock(int line, const std::string& system, const std::string& criterion, Decimal& product,
                        const Decimal& unitPrice, int currency, const Date& date, int depot, const Decimal& quantity,
                        int packages, const std::string& docType, int docNumber, int account, Decimal& costNational,
                        Decimal& costOrigin, Decimal& costDollars);
// The same; PStock hands its call to it unchanged.
NAX_EXAMINED int PStock2015(int line, const std::string& system, const std::string& criterion, Decimal& product,
                            const Decimal& unitPrice, int currency, const Date& date, int depot,
                            const Decimal& quantity, int packages, const std::string& docType, int docNumber,
                            int account, Decimal& costNational, Decimal& costOrigin, Decimal& costDollars);

}  // namespace nax::stock
