// The stock movement writer: one confirmed document line becomes its
// STKMOV row with both order keys and its unit cost in national currency,
// origin currency and US dollars; the product's last purchase is kept, the
// line's lots are activated and returnable containers that change hands
// at price 0 are recorded per customer and supplier.
//
// It commits nothing itself: outside a MovementBatch the lot activation and
// the holder transfer commit the connection, and the product row read
// under its lock is written back before either runs; inside one nothing of
// the lines commits before the caller's own commit point.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/held_commits.h"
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
// twice). Inside a MovementBatch nothing commits (see there). The layer has
// told the person already.
NAX_EXAMINED int PStock(int line, const std::string& system, const std::string& criterion, Decimal& product,
                        const Decimal& unitPrice, int currency, const Date& date, int depot, const Decimal& quantity,
                        int packages, const std::string& docType, int docNumber, int account, Decimal& costNational,
                        Decimal& costOrigin, Decimal& costDollars);
// The same; PStock hands its call to it unchanged.
NAX_EXAMINED int PStock2015(int line, const std::string& system, const std::string& criterion, Decimal& product,
                            const Decimal& unitPrice, int currency, const Date& date, int depot,
                            const Decimal& quantity, int packages, const std::string& docType, int docNumber,
                            int account, Decimal& costNational, Decimal& costOrigin, Decimal& costDollars);

// The stock lines of one document as one unit of work. While one is open,
// PStock reads the site rule, each product's behaviour and row, the origin
// currencies, the affected document and its movements once for the batch,
// and holds the movements and the products' last purchases until write(),
// which writes them in a few statements (the movements in multi-row
// inserts, the last purchases that moved in one update) and commits
// nothing. The lots and containers of its lines are written as the lines
// come and are not committed either: everything the lines wrote stands or
// falls with the caller's commit point, so a run cut anywhere before it
// leaves none of it, and a run again writes it whole. lockProducts() locks
// the stock products of the lines to come in key order in one read (two
// stations take shared products one after the other); a line of a product
// not named there is read and locked when it comes. Once a line failed the
// connection is rolled back, every later line and write() answer that
// code, and nothing is held. A batch closed with lines not written rolls
// the connection back. Every conversion of the lines reads its rates once
// (common::RatesReadOnce). A batch opened while another is open joins it:
// its lines are the outer batch's, and its write() only answers whether a
// line has failed. Outside a batch PStock writes each line on its own, as
// it always has; both give the same rows and the same codes.
//
//   stock::MovementBatch batch;
//   if (int rc = batch.lockProducts(products); rc != db::kOk) return rc;
//   for (...) if (int rc = stock::PStock(...); rc != db::kOk) return rc;
//   if (int rc = batch.write(); rc != db::kOk) return rc;
//   ... the caller's own writes, then its commit
class MovementBatch {
 public:
  MovementBatch();
  ~MovementBatch();
  MovementBatch(const MovementBatch&) = delete;
  MovementBatch& operator=(const MovementBatch&) = delete;

  // Reads the behaviour of the products named by the lines to come (as the
  // site rule cuts them) and locks the products whose stock they move, in
  // key order, in one read each. 0, or the code of the lock not granted
  // (then nothing is pending).
  NAX_EXAMINED int lockProducts(const std::vector<Decimal>& products);
  // Writes what the lines hold; commits nothing. 0, or the failure's code
  // (a line's, or that of the write) with nothing pending.
  NAX_EXAMINED int write();
  // The code of the first line that failed, 0 while none has.
  int failure() const { return outer_ ? outer_->failure_ : failure_; }

  // The batch open on the program's connection, nullptr when none.
  static MovementBatch* open();

  struct Pending;

 private:
  friend int PStock2015(int, const std::string&, const std::string&, Decimal&, const Decimal&, int, const Date&, int,
                        const Decimal&, int, const std::string&, int, int, Decimal&, Decimal&, Decimal&);
  MovementBatch& root();
  // Rolls back, drops what is held, and makes the batch fail with `rc`.
  int fail(int rc);
  std::unique_ptr<Pending> pending_;
  int failure_ = 0;
  bool done_ = true;  // nothing held since the last write()
  MovementBatch* outer_ = nullptr;
  // While the batch is open the lots' and containers' own commits store
  // nothing: the caller's commit point stores them with the movements.
  std::optional<db::HeldCommits> held_;
};

}  // namespace nax::stock
