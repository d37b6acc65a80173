// The matching of a purchase document that is being confirmed against the
// supplier's open purchase orders: the invoiced quantity of an order line,
// the first-in first-out assignment of a receipt or invoice line, the
// spread of a return or credit line over what its affected document
// recorded, the matching with the delivery control report of the ordinary
// sites and the two-pass site edition of the VRK site.
//
// Orders: the lines of an order by line number, the open orders oldest
// first (issue date, then number), a named order's open lines in key order,
// a document's lines by line number.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Date;
using nax::Decimal;

// Records `quantity` as invoiced on the order line (families OR add it,
// others replace it) and gives an order the status of its covered lines: 2
// all, 1 some, otherwise as it was. An order below status 0 stays as it
// is. Does not commit: the matching's work is committed with the
// confirmation. Answers 0 (also without such an order), or the code of the
// lock or write that failed, with everything pending rolled back.
NAX_EXAMINED int PCantFact(const std::string& type, int number, int supplier, int line, const Decimal& quantity);

// The assignment table of one document line: slots 1 to 199 an order line
// each, slot 200 what no order line took (its received quantity).
struct AssignmentTable {
  static constexpr int kSlots = 200;
  std::array<int, kSlots> order{};
  std::array<int, kSlots> line{};
  std::array<Decimal, kSlots> received{};
  std::array<Decimal, kSlots> invoiced{};
  void clear() { *this = AssignmentTable{}; }
  // Slot n, 1 to 200.
  int& orderOf(int n) { return order[n - 1]; }
  int& lineOf(int n) { return line[n - 1]; }
  Decimal& receivedOf(int n) { return received[n - 1]; }
  Decimal& invoicedOf(int n) { return invoiced[n - 1]; }
};

// Assigns one line of a receipt (RE) or invoice (FC) to the named order's
// lines and, when none of them takes it whole, to the supplier's open
// orders issued up to `date`. error: 3 received left over, 2 invoiced left
// over, else as passed. The "No se encontró ORDC para ..." text goes to
// `deferred` when given (the caller shows it after its commit), else it is
// shown at once. Reads only.
void PCaPedi3(const std::string& type, int number, int supplier, int line, int namedOrder, AssignmentTable& table,
              const Date& date, const std::string& affectedType, int affectedNumber, int& error,
              std::vector<std::string>* deferred = nullptr);

// Spreads one line of a return or credit note (type beginning "N") over the
// order lines its affected document recorded deliveries on, as negative
// quantities; slot 200 takes the whole line when none is found. Reads only.
void PCaPedi2(const std::string& type, int number, int supplier, int line, int namedOrder, AssignmentTable& table,
              const Date& date, const std::string& affectedType, int affectedNumber);

// The matching of the ordinary sites, with the delivery control report:
// delivery records, invoiced quantities, stock, list prices and the lines'
// postings. Never refuses; ok comes back 0. stockFlag "S" moves stock and
// turns "N" for a document of an import folder. A report that cannot open
// leaves the run without its report. Commits nothing: its work is stored
// with the confirmation's status write by the run's commit (the lots,
// containers and list prices of its lines end at db::commitWork, which
// the confirmation's frame holds). Answers 0, or the code of
// a lock not granted or a write refused: then nothing of it is pending,
// the layer has told the person and the confirmation stops. The lines no
// order covered ("No se encontró ORDC para ...") are told at the end of
// the run; the report goes out once the caller's run is stored
// (db::HeldRun::afterStore). Inside the confirmation's run its boxes are
// kept until the run is stored or given back.
NAX_EXAMINED int PCaPedid(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag);

// One candidate order line of the site edition, with what the document
// line takes of it.
struct CandidateRow {
  std::string orderType;
  int orderNumber = 0;
  int orderSupplier = 0;
  int orderLine = 0;
  Decimal expected, receivedTotal, invoicedTotal;
  Decimal receivedNow, invoicedNow;
  int documentLine = 0;
  Decimal product;
  // The line of the named order the document line refers to.
  bool named = false;
};

// Distributes one document line over the supplier's open order lines of
// its product, the named order line first; rows are appended to `rows`
// (one table for the whole document). unplaced: the receipt quantity no
// row took. Writes nothing.
void PAuxCaP2018(const std::string& type, int number, int supplier, int line, const std::string& namedType,
                 int namedNumber, std::vector<CandidateRow>& rows, Decimal& unplaced);

// The site edition: every line distributed first; the document refused
// (ok 0, its message shown, nothing written) when a line leaves 0.5 or
// more uncovered and the preferences do not accept it; otherwise delivery
// records, invoiced quantities, stock, list prices, the receipt lines'
// VAT and price from their order, and ok 1. Commits nothing itself.
// Answers 0, or the code of a lock not granted or a write refused: then ok
// is 0 and nothing of the matching is pending. The refusal's box is shown
// before anything is written (inside the confirmation's run, which keeps
// it, once the document is given back).
NAX_EXAMINED int PCaPedi2018c(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag);
// The matching where both site markers stand: the site edition's contract
// and working.
NAX_EXAMINED int pcapedi2018b(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag);

}  // namespace nax::purchases::confirm
