// A member's capital: on an ordinary site the opening capital of the
// member-capital folder ("GECT", numbered by the account) plus the capital
// instalments invoiced on it, the capital product sold or credited to the
// member and the payments charged to the folder, all dated after the
// folder's start and up to a date limit; and whether the member asked to
// withdraw (a "BAJA" folder numbered by the identity number). On the 'PILU'
// site the figures come from the member account row. Reads only.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

void PGetCapi(const std::string& folderType, int folderNumber, Date& startDate, Decimal& openingCapital,
              Decimal& capitalInstalments, Decimal& capitalLines, Decimal& totalCapital, std::string& withdrawal,
              Date& withdrawalDate, std::string& withdrawalDocType, int& withdrawalDocNumber, const Date& dateLimit);

// Subscribed, integrated and instalment capital of the account the folder
// names (CarpCli).
void PGetcapisoc(const std::string& folderType, int folderNumber, Decimal& subscribed, Decimal& integrated,
                 Decimal& instalment);

// The leading number of an identity text ("4123456-7" gives 4123456); 0
// when it holds none or the number does not fit an account key.
int leadingNumber(const std::string& text);

}  // namespace nax::retention
