// What the A4 export CFE shows, computed without drawing: the bilingual
// header with the folder's sale clause, the goods rows (at least 13), the
// folder's expense lines moved into the totals (five shown), the goods
// subtotal and the grand total, and the fiscal footer. RImpCFE2 only
// places it.
#pragma once

#include <string>
#include <vector>

#include "printing/national_cfe.h"

namespace nax::printing {

inline constexpr int kExportMinRows = 13;
inline constexpr int kExpenseRowsShown = 5;

// The CFE type codes printed as export documents.
bool isExportCfeType(int cfeType);

struct ExpenseRow {
  std::string description, value, symbol;
};

struct ExportCfe {
  bool exists = false;
  std::string family;
  Issuer issuer;
  A4Header header;
  std::vector<TableRow> rows;
  bool totalsColumn = true;
  std::string symbol;
  std::string subtotalCaption, subtotal, totalCaption, total;  // CarpDes3 and CarpDes2, right-justified in 60
  ExpenseRow expenses[kExpenseRowsShown];
  Decimal goodsSubtotal, grandTotal;
  FiscalFooter footer;
  std::string comment, adenda;
};

void readExportCfe(const std::string& docuTip, int docuNro, ExportCfe& e, PrintCancel& cancel);

}  // namespace nax::printing
