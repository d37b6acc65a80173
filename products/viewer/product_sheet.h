// The product sheet's values: one read of a product's PRODUC row with every
// name its codes and its subfamily refer to (73 columns through outer
// joins, so a missing lookup row never hides the product), the supplier's
// and the master's names beside them, and how the sheet's coded check boxes
// and drop-down lists show a stored code.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/money/decimal.h"

namespace nax::products::viewer {

struct ProductSheet {
  // The 73 columns by their names (PRODUC's and the lookups', and the
  // accounts' groups as Com_Rubro, Com_NRubro, ... and the section as
  // ElabDes): texts without trailing blanks, integers, decimals, dates.
  std::map<std::string, db::Value> values;
  std::string supplierName;  // of DSTK_PROVE, 30 characters
  std::string masterName;    // MastDes of ProdMastCo, 15 characters
  bool found = false;        // the last load found the product

  const db::Value& at(const std::string& column) const { return values.at(column); }
  std::string text(const std::string& column) const;
  Decimal number(const std::string& column) const;
};

// The values of a sheet without product: texts blank, numbers 0, dates
// empty, the names blank, and the codes that default: DSTK_COLEC "G",
// DSTK_DECIM "S", DSTK_TIPET "N", ProdReUT "S", the subfamily flags "N"
// and PiezActua blank.
void resetProductSheet(ProductSheet& sheet);

// The product load: the one statement by the product code, no locks, the
// first row only; ProdComent is cut at its first NUL. No product: the
// reset values. The names are not read here.
void loadProductSheet(const Decimal& product, ProductSheet& sheet);

// The names as the sheet opens: the supplier's through PGetProvNom, the
// master's by the ProdMastCo that a read of its own finds (0 when the
// product is missing; a MASTER row of code 0 is named too).
void readOpeningNames(const Decimal& product, ProductSheet& sheet);

// The names again by the codes the sheet shows, after a reload: a supplier
// or master another station changed is named beside its own number, never
// beside the one read at opening. Blank when the load found no product.
void readShownNames(ProductSheet& sheet);

// A coded check box: ticked when the value, trailing blanks ignored, is the
// checked code exactly (case included); any other value shows it unticked,
// so a reload never leaves the flags of an earlier product on show.
bool checkBoxTicked(const std::string& value, const std::string& checkedCode);

// A coded drop-down list: the first entry whose code equals the value
// (trailing blanks ignored, exactly); when none does, the entry shown
// before (`shown`) stays.
using CodeList = std::vector<std::pair<std::string, std::string>>;
int comboEntry(const CodeList& list, const std::string& value, int shown);

// The sheet's lists, code and text in list order.
const CodeList& labelKindList();   // DSTK_TIPET
const CodeList& decimalsList();    // DSTK_DECIM
const CodeList& collectionList();  // DSTK_COLEC
const CodeList& prodReUTList();    // ProdReUT

}  // namespace nax::products::viewer
