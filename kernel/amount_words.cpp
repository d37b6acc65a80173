// One word table for the three variants; every word ends in a blank except
// "veinti", which joins the units word.
#include "kernel/amount_words.h"

#include <cctype>
#include <cstdio>

#include "kernel/text.h"

namespace nax {
namespace {

// Turns an amount into Spanish words by cutting its whole part into five groups of three digits
// and spelling them from the highest down. The public functions pick a variant and leave the rest
// to words(), which drops the sign and adds the cents as a fraction. 1234.05 gives "un mil
// doscientos treinta y cuatro con  5/100."
enum class Variant { Plain, Accented, Upper };

const char* const kHundreds[] = {"", "ciento ", "doscientos ", "trescientos ", "cuatrocientos ", "quinientos ",
                                 "seiscientos ", "setecientos ", "ochocientos ", "novecientos "};
// The digit is the index; entries 0 to 2 stay empty because words() handles those digits itself.
const char* const kTens[] = {"", "", "", "treinta ", "cuarenta ", "cincuenta ", "sesenta ", "setenta ", "ochenta ", "noventa "};
const char* const kTeens[] = {"", "once ", "doce ", "trece ", "catorce ", "quince ", "dieciseis ", "diecisiete ", "dieciocho ", "diecinueve "};
const char* const kUnits[] = {"", "", "dos ", "tres ", "cuatro ", "cinco ", "seis ", "siete ", "ocho ", "nueve "};

std::string words(const Decimal& numero, Variant v) {
  // Whole cents first: an amount of more than two decimals never shows a
  // fraction of 100.
  Decimal amount = numero.abs().round(2);
  Decimal whole = amount.trunc(0);
  long long cents = ((amount - whole) * Decimal(100)).round(0).toInteger();
  std::string digits = whole.str();
  // The group offsets count from the left, 0 for group 5 and 12 for group 1, so they hold only on
  // a text of exactly 15 digits.
  if (digits.size() < 15) digits = std::string(15 - digits.size(), '0') + digits;
  digits = digits.substr(digits.size() - 15);
  auto group = [&](int g) { return digits.substr(static_cast<size_t>((5 - g) * 3), 3); };
  bool upperCase = v == Variant::Upper;
  auto w = [&](const char* s) { return upperCase ? toUpper(s) : std::string(s); };
  // The hex escape ends at the n, which is no hex digit; a letter from a to f there would be read
  // into it.
  const std::string million = v == Variant::Upper ? "MILLON, " : (v == Variant::Accented ? "mill\xA2n, " : "millon, ");
  const std::string billion = v == Variant::Upper ? "BILLON, " : (v == Variant::Accented ? "bill\xA2n, " : "billon, ");
  const std::string millions = upperCase ? "MILLONES, " : "millones, ";
  const std::string billions = upperCase ? "BILLONES, " : "billones, ";

  std::string out;
  for (int g = 5; g >= 1; --g) {
    std::string grp = group(g);
    int c = grp[0] - '0', t = grp[1] - '0', u = grp[2] - '0';
    if (c == 1) out += w(t == 0 && u == 0 ? "cien " : "ciento ");
    else if (c > 1) out += w(kHundreds[c]);
    if (t == 1) {
      if (u == 0) out += w("diez ");
    } else if (t == 2) {
      out += w(u == 0 ? "veinte " : "veinti");
    } else if (t >= 3) {
      out += w(kTens[t]);
      if (u != 0) out += "y ";
    }
    if (t == 1) {
      if (u != 0) out += w(kTeens[u]);
    } else if (u == 0) {
      // Zeros inside a number stay silent, as in 1000; zero itself is spelled once, in the last
      // group.
      if (g == 1 && numero.isZero()) out += w("cero ");
    } else if (u == 1) {
      // 21 ends in "veintiuno", but 21000 reads "veintiun mil".
      out += w(g == 1 ? "uno " : "un ");
    } else {
      out += w(kUnits[u]);
    }
    if (g == 2 && grp != "000") out += w("mil ");
    // Groups 4 and 3 share this word: 5000000000 splits into 005 and 000 and reads "cinco mil
    // millones", so an empty group 3 still needs it.
    if (g == 3 && (grp != "000" || group(4) != "000")) out += grp == "001" ? million : millions;
    if (g == 4 && grp != "000") out += w("mil ");
    if (g == 5 && grp != "000") out += grp == "001" ? billion : billions;
  }
  if (out.empty()) return "";
  while (!out.empty() && out.back() == ' ') out.pop_back();
  char frac[8];
  std::snprintf(frac, sizeof frac, "%2lld", cents);
  return out + " con " + frac + "/100.";
}

}  // namespace

std::string xLetra(const Decimal& numero) { return words(numero, Variant::Plain); }

bool xLetter(const Decimal& numero, std::string& retorno) {
  retorno = words(numero, Variant::Accented);
  return true;
}

bool xUpperLetter(const Decimal& numero, std::string& retorno) {
  retorno = words(numero, Variant::Upper);
  return true;
}

}  // namespace nax
