// Small read-only lookups for the reports, printouts and computations of
// other subsystems: each answers one question from one or two tables. The
// key comes first and the result second; where a key has no row the result
// keeps what the caller passed, unless said otherwise. Texts come back
// without their trailing blanks.
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::common {

// The name of a person by identity number: the account of category 2 whose
// tax number is that number written as plain digits, else the sub-client
// with that identity number; the empty text when neither has one.
void PGetNoPa(long long identityNumber, std::string& name);

// The payment-term text of a profile: code, blank, description, blank,
// observation (at most 95 characters); the empty text without a profile.
void Pplazobs(int profileCode, std::string& text);

// The type (PlazTip) of a payment profile.
void PgetPlazTip(int profileCode, std::string& profileType);

// A depot's name (Des_deposi).
void PGetDepo(int depotCode, std::string& depotName);

// The issue date of the member's newest retention run that has been
// collected.
void PGetLastCobF(int account, Date& issueDate);

// An account's tax number (Ruc_deudor); for a person of category 2 the
// identity-card number as plain digits.
void PTraCedSoc(int account, std::string& taxNumber);

}  // namespace nax::common
