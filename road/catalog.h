// The fixed catalogue of the demo world: habilitations and their closing
// codes, grades, products, names and places, with the small helpers the
// generator and the master rows share.
#pragma once

#include <string>
#include <vector>

#include "road/rows.h"

namespace nax::road::catalog {

Decimal dec(const char* s);
Decimal r2(const Decimal& d);
// Uruguayan identity-card check digit of a number of up to seven digits.
int checkDigit(long long number);
// An EAN-13 code for a product code.
std::string ean13(long long code);
// An amount right-aligned in 12 characters with two decimals.
std::string amount12(const Decimal& d);
std::string padRight(std::string s, size_t n);
// The dollar form of a blank-form instalment type: "J R" becomes "JR$".
std::string dollarForm(const std::string& t);

struct Habilitation {
  int code;
  const char* name;
  int closing;
  int area;
  const char* ceilingPct;
  const char* kind;
};
const std::vector<Habilitation>& habilitations();
const Habilitation& habilitation(int code);
bool payroll(int habilitation);
bool pensioner(int habilitation);
// The habilitation's place in habilitations(), from 1.
int habilitationIndex(int code);

struct ClosingCode {
  int code, day, monthOffset, ceilingPct;
};
const std::vector<ClosingCode>& closingCodes();
const ClosingCode& closingCode(int code);
std::vector<Ciefch> closingExceptions(const Date& today);
// The exception day of a closing code for a month end; 0 when none.
int exceptionDay(const std::vector<Ciefch>& exceptions, int code, const Date& monthEnd);

struct Grade {
  int code;
  const char* name;
  int factor, min, max;
  int creditLo, creditHi;  // monthly credit range, in steps of 500
  int cuota;               // monthly social quota
};
const std::vector<Grade>& grades();
const Grade& grade(int code);
Decimal areaCeiling(int area, int gradeCode);

struct Product {
  long long code;
  const char* name;
  int family, sub;
  const char* price;
  int vat;
  int currency;
  bool weighed;
  bool container = false;  // a returnable container: lent with its goods, never sold by itself
};
const std::vector<Product>& products();
const Product& product(long long code);
constexpr long long kInterestProduct = 80001000, kLateInterestProduct = 80002000, kRoundingProduct = 80009000;
constexpr long long kQuotaProduct = 90001000, kCapitalProduct = 90002000;
// The beer and the returnable crate that goes out with it.
constexpr long long kBeerProduct = 20102000, kBeerCrate = 20109000;
Decimal vatRate(int vat);
int billingIndicator(int vat);

extern const std::vector<const char*> kFemale, kMale, kSurnames, kStreets;
struct Place {
  int dep, loc;
  const char* postal;
};
extern const std::vector<Place> kPlaces;

}  // namespace nax::road::catalog
