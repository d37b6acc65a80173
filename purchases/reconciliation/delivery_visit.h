// The automatic delivery visit: the visit day (the next working day, today
// on the 'PILU' site), the run of the origin's truck in its hour slot, a
// shipment line for the addressee (on the member and sales side the
// addressee's open line is reused) and the document line the visit
// carries, unless its product is one that never travels.
//
// Numbering between stations: the run is opened first and then read under
// its row lock, so the stations that add a line to one run take turns; the
// new line and the run's counter are written before the carried line,
// whose recomputation commits.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::reconciliation {

using nax::Date;
using nax::Decimal;

// The origin systems: the member and sales side and the purchase side.
inline constexpr int kOriginSales = 1;
inline constexpr int kOriginPurchases = 4;

// The longest day search: past it no visit is written.
inline constexpr int kVisitDaySearchLimit = 366;

// Books the visit and commits. Writes back the address, department and
// locality taken from the addressee's card, the document line and product
// read from a purchase document (its highest-numbered line) and the hour
// slot (1 for 0 or below). Shows nothing, except when no working day lies
// within a year of today: then nothing is written and the station is told.
void PGenPVAut(int originSystem, const std::string& addressee, const std::string& deliveryCe, std::string& address,
               const std::string& deliveryEn, const std::string& deliveryTe, int& department, int& locality,
               const std::string& zone, const std::string& docType, int docNumber, int account, int& docLine,
               Decimal& product, const Decimal& amount, const std::string& remark1, const std::string& remark2,
               int handlingCode, const std::string& handlingValue, int& hourSlot);

// The delivery audit: one AUDITO line with the run, the new line's number
// and the text, written in the caller's transaction (no commit), so the run
// stays locked while it is numbered.
void paudipv(const Date& runDay, int truck, int hourSlot, int line, const std::string& text);

// The visit day from `today`: the first following day that is no Sunday,
// no Saturday (except for origin 1) and no DIFEPE holiday; the empty date
// when none lies within the search limit.
Date visitDay(const Date& today, int originSystem);

// The remarks text: "r1. r2.", "r1.", "r2." or "".
std::string visitRemarks(const std::string& remark1, const std::string& remark2);

}  // namespace nax::purchases::reconciliation
