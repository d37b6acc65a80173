// What confirming a document sets going besides its own row: the salesman of
// a management folder, the collection order of an invoice's cash instalment
// with its terminal sale header, and the campaign calls that pass to an
// order. Each writing one ends at a commit point (db::commitPoint).
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::confirm {

// The CarpCor of the folder (0 included); without the folder the salesman
// keeps what was passed.
void PGetCorCar(const std::string& folderType, int folderNumber, int& salesman);

// Orders `amount` of the associated document's instalments due up to the
// due date for collection on the collection order `orderType`/`orderNumber`
// (number 0: a new order, numbered here). ok 1: ordered and recorded as
// VencOrden; ok 0: refused, amount 0, and the refusal note (associated key,
// date, "Aborta. Posible = ", the orderable amount, " y Monto = ", the
// amount) written on the order's DocuAdenda. An associated "PEDI" dates the
// order today. Two orders against one document are serialised on its
// header's lock. Ends at a commit point. Answers 0, or the code of the lock not granted
// or the write or commit point that failed: then ok is 0, nothing is stored, and
// what the caller had pending is rolled back with it.
NAX_EXAMINED int PNewOCOB(std::string& orderType, int& orderNumber, int account, Date& dueDate, const std::string& assocType,
              int assocNumber, const Date& assocDate, std::string& vencTipo, int currency, Decimal& amount, int& ok,
              std::string& note);

// The refusal note of a collection order.
std::string refusalNote(const std::string& assocType, int assocNumber, const Date& dueDate, const Decimal& possible,
                        const Decimal& amount);

// Inserts the terminal sale header (KVENTA) with the values passed and the
// empty fiscal columns; an existing header of that key stays as it is. The
// station's document reservation is released in every case. Ends at a
// commit point. Answers 0, or the code of the write or commit point that failed: then no
// header is stored and what the caller had pending is rolled back.
NAX_EXAMINED int PnaxkVenta(const std::string& saleType, int saleNumber, int status, int account, int subClient,
                const std::string& buyerName, const std::string& buyerAddress, const std::string& buyerIdentity,
                const std::string& session, const std::string& station, int currency, const std::string& comment,
                const std::string& affectedType, int affectedNumber, const Decimal& paidNational,
                const Decimal& paidDollars, int branch);

// Points the campaign call at the document, with the document's currency
// and total (0 and 0 without its header); a call that does not exist is
// created with its key and the link only. Ends at a commit point. Answers
// 0, or the code of the write or commit point that failed, with everything pending rolled back.
NAX_EXAMINED int PFixCall(const std::string& campaign, const std::string& card, int callNumber, const std::string& docType,
              int docNumber);

}  // namespace nax::sales::confirm
