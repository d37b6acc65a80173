// A document's life: the statuses of a sales document (DocuStatus) and of a
// purchase document (CDocuStatu, with its claim CDocuFlag), the moves
// between them as one declared table, and one function per move holding
// its statement. No other code writes these columns (the tree's guard,
// tests/include_layers_test.cpp, reads every SET list and INSERT column
// list against documents/README.md). Each move runs in its caller's
// transaction and commits nothing of its own: the caller's commit point,
// run or form decides when it is stored, as it did when the statement
// stood in the caller.
//
// A move's from-state is checked in its statement only where a move from
// another state is a fault: a sales document is held unconfirmed only
// while it is not confirmed (a confirmed one held at -8 would read as never
// confirmed, and be confirmed, posted and emitted again), and a purchase
// document is claimed only while it is unconfirmed and unclaimed. Every
// other move writes from any state, as its caller decides (the
// confirmation step reopens a closed document and clears a refused DGI
// status, so that the document can be signed again).
#pragma once

#include <string>
#include <vector>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::documents {

using nax::Date;
using nax::DateTime;
using nax::Decimal;

// DocuStatus.
inline constexpr int kSalesHeld = -9;             // waits for the external interface
inline constexpr int kSalesKeptUnconfirmed = -8;  // printed, held back from confirming
inline constexpr int kSalesNotConfirmed = -1;
inline constexpr int kSalesConfirmed = 0;
inline constexpr int kSalesClosed = 2;  // settled: an order delivered whole, a document cancelled

// CDocuStatu.
inline constexpr int kPurchaseNotConfirmed = -1;
inline constexpr int kPurchaseFullyPending = 0;  // confirmed, owed whole
inline constexpr int kPurchasePartlyPending = 1;
inline constexpr int kPurchaseSettled = 2;

// CDocuFlag: the claim a purchase confirmation takes before it writes.
inline constexpr int kPurchaseFree = 0;
inline constexpr int kPurchaseClaimed = 1;

// The moves, one function each below.
enum class Move {
  // Sales documents.
  KeepUnconfirmed,        // the driver's hold at -8
  ConfirmSale,            // the confirmation step
  SettleOrder,            // an order closed or opened again by what was delivered
  CloseSale,              // a document cancelled
  OpenCollectionOrder,    // a collection order made
  OpenSalesCancellation,  // a cancellation document made
  // Purchase documents.
  ClaimPurchase,             // the confirmation's claim
  ConfirmPurchase,           // the final status write
  RestatePurchase,           // the totals and pending amount worked out again
  InvoiceOrder,              // an order's status by its invoiced lines
  SettlePurchase,            // the automatic cancellation
  CloseDeliveryNote,         // a delivery note closed by its debit note
  AnnulPurchase,             // a document closed with nothing left of its amounts
  CreatePurchase,            // a new document written by the system
  OpenPurchaseCancellation,  // a cancellation document made
};

// Which document a move writes, and from where to where.
enum class From {
  Any,          // whatever the status (the caller decides)
  Unconfirmed,  // a status below 0; another leaves the row as it is
  Unclaimed,    // unconfirmed and unclaimed (purchases)
  Nothing,      // a new row
};

struct MoveRule {
  Move move;
  bool sales;  // DOCUME; else CDOCUM
  const char* name;
  From from;
  // The statuses it leaves: one, or those its caller chooses among. A
  // claim leaves the status as it is (`to` empty) and the flag claimed.
  std::vector<int> to;
  int flag = -2;  // CDocuFlag it leaves; -2: as it was
};

// The declared table of moves, both sides.
const std::vector<MoveRule>& moves();
const MoveRule& ruleOf(Move move);

// ---- Sales documents

// A sales document header, the columns the confirmation and posting read.
struct DocumeRow {
  std::string DocuTip;
  int DocuNro = 0;
  Date DocuFchEmi;
  std::string DocuAfcTip;
  int DocuAfcNro = 0;
  Date DocuAfcFch;
  int DocuMoneda = 0;
  int Nro_deudor = 0;
  int DocuStatus = 0;
  std::string DocuComent;
  int SucuCod = 0;
  Decimal DocuMerca, DocuPend, DocuTotal;
  int DocuCorr = 0;
  int DocuDeposi = 0;
  int DocuForm = 0;
  Decimal DocuDto1, DocuDto2, DocuNeto, DocuIva, DocuRecarg;
  int DocuSCli = 0;
  int Cod_sector = 0, Cod_seccio = 0;
  std::string CarpTipo;
  int CarpNro = 0;
  std::string DocuRango, DocuDUA;
  int DocuNAsie = 0;
  int DocuStatDG = 0;
  int DocuCodIva = 0;
  Decimal DocuPorIva, DocuCotiza;
  Date PediFch;
  int PediNro = 0;
};

// A plain read, no lock: false when the row is missing (`out` then holds
// defaults).
bool readDocume(const std::string& type, int number, DocumeRow& out);

// -8 while the document is not confirmed, under the row's lock: `kept`
// tells whether it was (false: no row, or one confirmed already, left as
// it is).
NAX_EXAMINED int keepUnconfirmed(const std::string& type, int number, bool& kept);

// What the confirmation step stamps on the header with its status.
struct SaleConfirmation {
  int statDG = 0, form = 0, branch = 0, salesman = 0;
};
// 0 (confirmed) with the stamps, from any status: `confirmed` tells
// whether the header was there.
NAX_EXAMINED int confirmSale(const std::string& type, int number, const SaleConfirmation& c, bool& confirmed);

// An order's status and pending amount as its deliveries leave them: 2
// with nothing pending once every line is delivered, 0 with its total
// pending again once one is not.
NAX_EXAMINED int settleOrder(const std::string& type, int number, int status, const Decimal& pending);

// 2 with nothing pending.
NAX_EXAMINED int closeSale(const std::string& type, int number);

// A collection order against an associated document's instalments, at 0.
struct NewCollectionOrder {
  std::string type;
  int number = 0;
  Date issued;
  std::string assocType;
  int assocNumber = 0;
  Date assocDate;
  int currency = 0, account = 0, branch = 0;
  std::string comment;
  Decimal amount;       // its net, goods and total
  std::string refusal;  // the addenda: the note of an order refused
};
NAX_EXAMINED int openCollectionOrder(const NewCollectionOrder& o);

// The cancellation document of a document's pending amount: 2 with
// nothing pending when the cancelled document is confirmed, -1 with the
// amount pending otherwise.
struct NewSalesCancellation {
  std::string type;
  int number = 0;
  Date issued;
  std::string cancelledType;
  int cancelledNumber = 0;
  int currency = 0, customer = 0, branch = 0, salesman = 0;
  std::string comment;
  Decimal amount;
  bool closed = false;
};
NAX_EXAMINED int openSalesCancellation(const NewSalesCancellation& c);

// ---- Purchase documents

// The header as the confirmation reads it.
struct PurchaseHead {
  std::string folderType;
  int folderNumber = 0;
  Date issueDate;
  int depot = 0;
  std::string affectedType;
  int affectedNumber = 0;
  int currency = 0;
  std::string vale;
  int status = 0, flag = 0;
  Decimal pending;
};
// 0 with the header, 101 without; `lock`: FOR UPDATE (any other code is a
// lock not granted).
NAX_EXAMINED int readPurchaseHead(const std::string& type, int number, int supplier, bool lock, PurchaseHead& out);
// Whether the document is there, unconfirmed and unclaimed.
bool purchaseClaimable(const std::string& type, int number, int supplier);

// The claim: the flag 1 while the document is unconfirmed and unclaimed;
// `claimed` tells whether it was taken here.
NAX_EXAMINED int claimPurchase(const std::string& type, int number, int supplier, bool& claimed);

// 0 and claimed, with its "vale".
NAX_EXAMINED int confirmPurchase(const std::string& type, int number, int supplier, const std::string& vale);

// The pending amount, the status it gives (0, 1 or 2) and the total.
NAX_EXAMINED int restatePurchase(const std::string& type, int number, int supplier, const Decimal& pending, int status,
                                 const Decimal& total);

// An order's status as its invoiced lines leave it.
NAX_EXAMINED int invoiceOrder(const std::string& type, int number, int supplier, int status);

// 2 with nothing pending.
NAX_EXAMINED int settlePurchase(const std::string& type, int number, int supplier);

// 2: a delivery note its debit note settled.
NAX_EXAMINED int closeDeliveryNote(const std::string& type, int number, int supplier);

// 2 with its goods, VAT and total 0.
NAX_EXAMINED int annulPurchase(const std::string& type, int number, int supplier);

// The header of a new purchase document, at the status its maker gives.
struct NewPurchase {
  std::string type;
  int number = 0, supplier = 0;
  Date issueDate;
  int status = kPurchaseNotConfirmed;
  std::string affectedType;
  int affectedNumber = 0;
  Date affectedDate;
  int currency = 0, depot = 0;
  Decimal discount1, discount2, net, goods, pending;
  std::string notes;
  int branch = 0, sector = 0, section = 0;
  std::string folderType;
  int folderNumber = 0;
  int creator = 0;
  DateTime created;
  std::string vale;
  int orderProfile = 0;
};
NAX_EXAMINED int createPurchase(const NewPurchase& p);

// The cancellation document (CCDO) of a purchase document's pending
// amount, at 2.
struct NewPurchaseCancellation {
  int number = 0, supplier = 0;
  Date issued;
  std::string cancelledType;
  int cancelledNumber = 0;
  int currency = 0, branch = 0;
  Decimal amount;
};
NAX_EXAMINED int openPurchaseCancellation(const NewPurchaseCancellation& c);

}  // namespace nax::documents
