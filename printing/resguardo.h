// What the A4 e-Resguardo shows, computed without drawing: one row per
// withheld item with its code, rate, amount subject to withholding and
// withheld value, the item's texts, at least 14 rows, the total withheld
// (negative on a reversal) and the fiscal footer. RImpCFE4 only places it.
#pragma once

#include <string>
#include <vector>

#include "printing/national_cfe.h"

namespace nax::printing {

struct Resguardo {
  bool exists = false;
  Issuer issuer;
  A4Header header;
  std::vector<TableRow> rows;
  Decimal totalWithheld;
  std::string total;
  FiscalFooter footer;
  std::string comment, adenda;
};

void readResguardo(const std::string& docuTip, int docuNro, Resguardo& r, PrintCancel& cancel);

}  // namespace nax::printing
