/*
 * Holds the matching, number and lookup rules that the payment paper screens and loaders share,
 * with no state beyond the named statements of the default connection. Numbers are turned into the
 * two stored text forms and read back by numberValue; the type filter runs from typePattern to
 * likeMatches in memory, or through sqlLikePattern for the database. The three lookups first
 * reject key values their columns cannot hold, then read, and each has its own rule for what its
 * output holds when no row is found.
 */
#include "paydocs/payment_documents.h"

#include <cctype>

#include "common/fixed_text.h"
#include "platform/db/neighbour_tables.h"
#include "platform/db/connection.h"

namespace nax::paydocs {
namespace {

// A row of an account table whose ledger account is -8 counts as absent.
bool removedAccount(const Decimal& ledgerAccount) { return ledgerAccount == Decimal(-8); }

// The key values a column can hold; any other names no row.
bool keyFits(int issuer, int movement) {
  return common::fitsInteger(issuer) && common::fitsSmallint(movement);
}

}  // namespace

// For 1234 the first form is ten blanks and "1234"; the second is eight blanks, "1234" and two
// blanks. As texts they differ, so a search by equality must try each one, while numberValue gives
// 1234 for both.
std::string voucherNumber14(long long number) { return common::rightAligned(number, 14); }
std::string voucherNumber12(long long number) { return common::rightAligned(number, 12) + "  "; }

long long numberValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string n;
  if (i < text.size() && text[i] == '-') n += text[i++];
  else if (i < text.size() && text[i] == '+') ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    n += text[i++];
    ++digits;
  }
  // Decimals are kept so that the rounding below sees them: "12.7" gives 13, not 12. Reading stops
  // at the first other character, which is how the two trailing blanks of the 12-character form
  // drop out.
  if (i < text.size() && text[i] == '.') {
    n += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      n += text[i++];
      ++digits;
    }
  }
  // A lone sign or point, as in "-" or ".", has put something in n but no digit, so it must end
  // here as 0.
  if (digits == 0) return 0;
  auto v = Decimal::parse(n);
  if (!v) return 0;
  // A number too long for any document number names no document.
  if (v->abs() > Decimal(999999999999999999LL)) return 0;
  // The limit above leaves at most 18 digits, so the rounded value fits a long long.
  return v->round(0).toInteger();
}

std::string typePattern(std::string_view typed) {
  size_t n = typed.size();
  while (n > 0 && typed[n - 1] == ' ') --n;
  // "CH  " becomes "CH%", and a blank filter becomes "%" alone.
  return std::string(typed.substr(0, n)) + "%";
}

bool likeMatches(std::string_view value, std::string_view pattern) {
  // Iterative wildcard matching with backtracking to the last "%".
  size_t v = 0, p = 0, starP = std::string_view::npos, starV = 0;
  while (v < value.size()) {
    // The wildcard is tested before equality, so a "%" in the pattern never counts as a plain
    // character, even where the value has a "%" at that place.
    if (p < pattern.size() && pattern[p] == '%') {
      starP = p++;
      starV = v;
    } else if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == value[v])) {
      ++p;
      ++v;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last "%" takes in one more character and matching resumes just after it.
      // With "ABAC" and "%AC", A matches but B is not C; the "%" then swallows "A", then "AB", and
      // "AC" matches the rest. Going back to the last "%" is enough, since an earlier one could
      // gain nothing by taking more.
      p = starP + 1;
      v = ++starV;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

bool typeMatches(std::string_view paperType, std::string_view typed) {
  // The type is padded first, so "_" can match a padding blank: a typed "CH_" also admits the type
  // "CH".
  return likeMatches(common::fixedWidth(paperType, kTypeWidth), typePattern(typed));
}

std::string sqlLikePattern(std::string_view pattern) {
  std::string out;
  for (char c : pattern) {
    // Only the backslash is doubled; "%" and "_" pass unchanged because they must stay wildcards
    // in the database too.
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void PGetStTx(const std::string& paperType, const std::string& paperNumber, int issuer, int movement,
              std::string& caption) {
  if (!keyFits(issuer, movement)) return;
  auto& q = db::Default().stmt(
      "PGetStTx:1",
      "SELECT M.SisCod, M.OpFiStatus, M.OpFiAsocEm, P.OpFiAcrNom FROM OFMOV M "
      "JOIN OPFI P ON P.OpFiTipo = M.OpFiTipo AND P.OpFiNro = M.OpFiNro AND P.OpFiEmitNr = M.OpFiEmitNr "
      "WHERE M.OpFiTipo = ? AND M.OpFiNro = ? AND M.OpFiEmitNr = ? AND M.OpFiMovimi = ?");
  if (q.exec(paperType, paperNumber, issuer, movement) != db::kOk) return;
  // The row is copied out before its statement closes; the name lookups below run on statements of
  // their own.
  const std::string system = q.s(0);
  const long long status = q.i(1);
  const long long party = q.i(2);
  const std::string payee = q.s(3);
  q.close();

  enum class Name { None, Customer, Supplier, Bank } name = Name::None;
  std::string text;
  // Status 3 does not tell the direction, so the system code decides: with "VEN" it reads as
  // received, with "COM" as delivered, and with any other code it gets no caption.
  if ((status == kReceived || status == kReceivedOrDelivered) && system == kSales) {
    text = "Recibido de ";
    name = Name::Customer;
  } else if ((status == kReceivedOrDelivered || status == kDelivered) && system == kPurchases) {
    text = "Entregado a ";
    name = Name::Supplier;
  } else if (status == kIssuedForPayee) {
    // The payee comes from the paper itself, so no name lookup follows. This is the longest
    // caption, 13 + 30 = 43 characters, within kCaptionWidth.
    text = "Emitido para " + common::fixedWidth(payee, 30);
  } else if (status == kInGuarantee) {
    text = "En Garantía en ";
    name = Name::Bank;
  } else if (status == kDiscounted) {
    text = "Descontado en ";
    name = Name::Bank;
  } else if (status == kForCollection) {
    text = "Al Cobro en ";
    name = Name::Bank;
  } else {
    return;
  }

  // A party of 0, or one whose row is absent or removed, still gets a caption: the bare opening
  // words, such as "Al Cobro en ".
  if (party > 0 && common::fitsInteger(party)) {
    if (name == Name::Customer) {
      auto& d = db::Default().stmt("PGetStTx:2",
                                   "SELECT Nom_deudor, Cod_imputa FROM DEUDOR WHERE Nro_deudor = ?");
      if (d.exec(party) == db::kOk && !removedAccount(d.d(1))) text += common::fixedWidth(d.s(0), 30);
      d.close();
    } else if (name == Name::Supplier) {
      auto& a = db::Default().stmt("PGetStTx:3",
                                   "SELECT Nom_acreed, Cod_imputa FROM ACREED WHERE Nro_acreed = ?");
      if (db::readNeighbour(a, party) == db::kOk && !removedAccount(a.d(1))) text += common::fixedWidth(a.s(0), 30);
      a.close();
    } else if (name == Name::Bank && common::fitsSmallint(party)) {
      auto& b = db::Default().stmt("PGetStTx:4", "SELECT Bco_des FROM DBBANC WHERE Bco_cod = ?");
      if (b.exec(party) == db::kOk) text += common::fixedWidth(b.s(0), 25);
      b.close();
    }
  }
  // The text is assigned only here, so each earlier return leaves the caller's caption as it was.
  caption = text;
}

void Pgetopfimone(const std::string& paperType, const std::string& paperNumber, int issuer, int& currency) {
  if (!common::fitsInteger(issuer)) return;
  auto& q = db::Default().stmt("Pgetopfimone:1",
                               "SELECT Cod_moneda FROM OPFI WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ?");
  // Written only when the row is found; the caller must give currency a starting value if it needs
  // to recognise a missing paper.
  if (q.exec(paperType, paperNumber, issuer) == db::kOk) currency = q.num(0);
  q.close();
}

void PgetSimb(int currency, std::string& symbol) {
  // Cleared before the range check, so a code the column cannot hold also gives "" and not the
  // symbol of an earlier call.
  symbol.clear();
  if (!common::fitsSmallint(currency)) return;
  auto& q = db::Default().stmt("PgetSimb:1", "SELECT Simbolo_mo FROM MONEDA WHERE Cod_moneda = ?");
  if (q.exec(currency) == db::kOk) symbol = q.s(0);
  q.close();
}

}  // namespace nax::paydocs
