// The small procedures of the confirm chain: whether a document may be
// confirmed (later physical inventories, lots that do not add up), the
// status of its folder, the supplier's creditor balance and what the
// supplier stays owing, and the two steps that do nothing in this build.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::invoicepanel {

using nax::Date;
using nax::Decimal;

// 0 the document may be confirmed; 1 a physical inventory (depot 0) of a
// line's product is dated after the issue date; 2 a lot-kept line's
// pending lots (system "COM", the document's key) add up to another
// quantity than the line's. Reads only.
inline constexpr int kChecksOk = 0;
inline constexpr int kLaterInventory = 1;
inline constexpr int kLotsDiffer = 2;
void pvrkvalinf(const std::string& type, int number, int supplier, int& check);

// CarpStat of the folder; left as passed when there is none. 2: closed.
inline constexpr int kFolderClosed = 2;
void pgetcarpstat(const std::string& folderType, int folder, int& status);

// The pending amount of the supplier's confirmed debit documents less
// that of its confirmed credit documents.
void psaldoacreed(int supplier, Decimal& balance);

// What the supplier stays owing: minus its creditor balance when that is
// below 0, else 0.
void pcmatado(const std::string& type, int number, int supplier, const Date& issued, const std::string& mode,
              Decimal& owed);

// The question before a credit note is confirmed and printed: 1 on yes,
// else 0.
inline constexpr const char* kConfirmQuestionTitle = "Confirmar Comprobante";
inline constexpr const char* kConfirmQuestionText = "Confirma e Imprime el Comprobante ?";
void wconfdoc(int& printRequest);

// The credit note's own follow-up and the withholding certificate of an
// invoice: neither is kept in this build, so both leave everything as it
// stands.
void trddncr(std::string& type, int& number, int& supplier);
void pnewresg(int mode, std::string& type, int& number, int& supplier, int result);

}  // namespace nax::purchases::invoicepanel
