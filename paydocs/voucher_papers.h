// What the document browser reads: under which key a voucher's movements
// are registered, the movements of a voucher with the panel's two filters,
// and one payment paper with all its movements. Read only, without locks.
#pragma once

#include <functional>
#include <string>

#include "paydocs/payment_documents.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::paydocs {

// Finds the key under which the movements of a voucher are registered:
// first the number as given, then (for a return voucher, type beginning
// "DEVO") the same number under account 0, and last the number right-aligned
// in 12 characters with two blanks after it under the given account. True
// when some movement was found; `accountShown` is then the account of the
// key found. When the first searches find nothing, `number` becomes the
// 12-character form, whatever the last search finds.
bool findVoucherKey(const std::string& type, std::string& number, int account, int& accountShown);

// One movement of a voucher's list.
struct VoucherMovement {
  std::string paperType;    // OpFiTipo
  std::string paperNumber;  // OpFiNro, as stored
  int issuer = 0;           // OpFiEmitNr
  int movement = 0;         // OpFiMovimi
  Date movementDate;        // OpFiMoviFe
  int currency = 0;         // the paper's Cod_moneda
  std::string symbol;       // its Simbolo_mo; "" without a MONEDA row
  Decimal amount;           // the movement's OFMvImport
  Date drawn;               // the paper's OpFiLibrFe
  Date due;                 // the paper's OpFiVencFe
  int status = 0;           // the movement's OpFiStatus
};

struct VoucherFilter {
  Date fromDate;     // movements dated on or after it; empty admits all
  std::string type;  // the typed paper type pattern; blank admits all
};

// True when a movement passes both filters: its movement date (not the
// paper's issue date) is on or after the filter date, and its paper type
// matches the type pattern.
bool passesFilter(const VoucherMovement& m, const VoucherFilter& f);

// The movements of the voucher that pass the filters, each joined to its
// paper (a movement without its paper is not listed), handed to `add` in
// list order until it answers false.
void loadVoucherMovements(const VoucherKey& voucher, const VoucherFilter& filter,
                          const std::function<bool(const VoucherMovement&)>& add);

// The header of one payment paper, read from its own row.
struct PaperHeader {
  bool found = false;
  std::string typeDescription;  // OFTIP.OpFiDesc
  std::string issuerName;       // OpFiEmitNo
  std::string bankAccount;      // OpFiBCta
  int currency = 0;             // the paper's own Cod_moneda
  std::string symbol;           // its Simbolo_mo
  Decimal amount;               // OpFiImport
  std::string drawer;           // OpFiLibrad
  Date drawn, due, cashed;      // OpFiLibrFe, OpFiVencFe, OpFiEfectF
};
PaperHeader loadPaperHeader(const PaperKey& paper);

// One movement of a paper, with its caption.
struct PaperMovement {
  int movement = 0;            // OpFiMovimi
  Date date;                   // OpFiMoviFe
  int status = 0;              // OpFiStatus
  std::string statusText;      // OFST.OpFiStatDe; blank without a row
  std::string voucherType;     // OpFiAsocTi
  std::string voucherNumber;   // OpFiAsocNr, as stored
  int voucherAccount = 0;      // OpFiAsocEm
  Decimal amount;              // OFMvImport
  Decimal ledgerAccount;       // Cod_imputa
  std::string system;          // SisCod
  std::string caption;         // PGetStTx; blank when no caption applies
};

// The movements of a paper whose paper row and type row exist, handed to
// `add` in movement order until it answers false.
void loadPaperMovements(const PaperKey& paper, const std::function<bool(const PaperMovement&)>& add);

// Where a movement's voucher opens: the sales header for "VEN", the
// purchase header for "COM", nothing for any other system or for a voucher
// number that is not above 0.
enum class VoucherScreen { None, SalesHeader, PurchaseHeader };
VoucherScreen voucherScreen(const std::string& system, const std::string& voucherNumber);

}  // namespace nax::paydocs
