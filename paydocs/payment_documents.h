// Payment documents (cheques, transfers and other papers, table OPFI) and
// their movements (OFMOV), each movement tied to the voucher that caused it:
// the status codes the system acts on, the two ways a voucher number is
// written into a movement, the type filter's matching rule, and the three
// small lookups: the caption of a movement, the currency of a paper and the
// symbol of a currency. Everything here only reads and shows no message.
#pragma once

#include <string>
#include <string_view>

#include "platform/money/decimal.h"

namespace nax::paydocs {

// Payment paper status (OFMOV.OpFiStatus, OPFI.OpfiUltSta).
inline constexpr int kReceived = 1;         // received from a customer ("VEN")
inline constexpr int kReceivedOrDelivered = 3;  // received ("VEN") or delivered to a supplier ("COM")
inline constexpr int kIssuedForPayee = 4;   // issued for a payee
inline constexpr int kInGuarantee = 7;      // held in guarantee at a bank
inline constexpr int kDiscounted = 8;       // discounted at a bank
inline constexpr int kForCollection = 9;    // sent for collection at a bank
inline constexpr int kDelivered = 10;       // delivered to a supplier ("COM")
inline constexpr int kDeletable = 77;       // the only movement the voucher panel deletes

// System code of a movement's voucher.
inline constexpr const char* kSales = "VEN";
inline constexpr const char* kPurchases = "COM";

// Widths of the texts of a paper and of its voucher.
inline constexpr int kTypeWidth = 7;
inline constexpr int kNumberWidth = 14;
inline constexpr int kCaptionWidth = 50;

// The payment paper a movement belongs to.
struct PaperKey {
  std::string type;    // OpFiTipo, 7
  std::string number;  // OpFiNro, 14, as stored
  int issuer = 0;      // OpFiEmitNr
};

// The voucher of a movement: document type, its number as a 14-character
// text and its customer, supplier or bank.
struct VoucherKey {
  std::string type;    // OpFiAsocTi
  std::string number;  // OpFiAsocNr
  int account = 0;     // OpFiAsocEm
};

// A voucher number as the movements store it: right-aligned in all 14
// characters, or right-aligned in the first 12 and followed by two blanks.
std::string voucherNumber14(long long number);
std::string voucherNumber12(long long number);

// The numeric value of a number text, to the nearest whole number: leading
// blanks are skipped, then an optional sign, digits and decimals are read;
// a text that does not then begin with a number reads 0. Both stored forms
// of a voucher number read alike.
long long numberValue(std::string_view text);

// The type filter of the voucher panel: what was typed, without trailing
// blanks, followed by "%". In the pattern "%" stands for any run of
// characters (none too), "_" for exactly one, and every other character must
// be equal, case included; a pattern matches only when it accounts for the
// whole type, which is compared as stored: 7 characters, trailing blanks
// included. A blank filter admits every type.
std::string typePattern(std::string_view typed);
bool likeMatches(std::string_view value, std::string_view pattern);
bool typeMatches(std::string_view paperType, std::string_view typed);
// The pattern as the database's LIKE ... ESCAPE '\' must receive it, so that
// a typed backslash is a plain character there as it is in likeMatches.
std::string sqlLikePattern(std::string_view pattern);

// The caption of a movement ("Recibido de " and the customer's name, "En
// Garantía en " and the bank's name, ...) into `caption`, which is left as
// passed when the movement or its paper does not exist or its status and
// system code carry no caption.
void PGetStTx(const std::string& paperType, const std::string& paperNumber, int issuer, int movement,
              std::string& caption);

// The currency (Cod_moneda) of a paper; left as passed without the paper.
void Pgetopfimone(const std::string& paperType, const std::string& paperNumber, int issuer, int& currency);

// The symbol (Simbolo_mo) of a currency; "" when MONEDA has no such code.
void PgetSimb(int currency, std::string& symbol);

}  // namespace nax::paydocs
