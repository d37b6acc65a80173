// The authority's cross-field rules of a CFE's totals, read from the CFE as
// it stands (the format's field codes): every item's amount from its
// quantity, price, discount and surcharge (B-C24); the exempt, export and
// net amounts per rate from the items of their indicator less the global
// discounts and plus the global surcharges assigned to them, divided by one
// plus the rate when the items carry VAT (A-C112, A-C113, A-C116, A-C117);
// each VAT from its net and rate (A-C121, A-C122), with its rate stated when
// its net is (A-C119, A-C120); the total (A-C124), the non-billable amount
// (A-C129), the amount to pay (A-C130), the number of lines (A-C126) and the
// withholdings (A-C125, A-C128). A check of what the authority validates,
// for the tests and for anyone who reads a CFE the system did not build.
#pragma once

#include <string>
#include <vector>

#include "platform/money/decimal.h"

namespace nax::cfe::model {

// One rule broken: the format's code ("A-C117"), the element it names, what
// the CFE states and what the rule gives.
struct TotalsBreach {
  std::string code;
  std::string field;
  Decimal stated, expected;
};

// The rules of the totals that a CFE breaks, in the format's order; none
// for a CFE that keeps them all. `cfe` is the CFE element or the envelope
// that holds it; a text without a CFE breaks the rule "CFE".
std::vector<TotalsBreach> cfeTotalsBreaches(const std::string& cfe);

// The breaches one a line: "A-C117 MntNetoIVATasaBasica: 855 stated, 731.1 by the rule".
std::string describe(const std::vector<TotalsBreach>& breaches);

}  // namespace nax::cfe::model
