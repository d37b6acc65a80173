// Pivot tables over the exported rows, computed here and written as sheets
// of their own in front of the data sheet: row, column, page and data
// fields, captions, hidden items and fields, number formats, blank lines,
// page breaks, grand totals, the export's texts above and frozen panes.
//
//   nax::xBeginTable("Por sucursal");
//   nax::xRowField("SUCURSAL");
//   nax::xColField("MES");
//   nax::xDataField("IMPORTE");               // sum; 1 average, 2 count, 3 max, 4 min
//   nax::xNumberFormat("data", "#,##0.00");
//   nax::xexport("datos", "MSE");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/array.h"
#include "kernel/sheet_model.h"

namespace nax {

// The definitions: one row per table (name, autoformat code, field entries,
// their count, grand totals, freeze, autofit rows, header column), and the
// number of tables. nullptr / 0 before the first xBeginTable.
const naxarray* pivotDefinitions();
int pivotCount();
void releasePivotDefinitions();

bool xBeginTable(const std::string& nombre = "", const Value& autoformato = Value(), int totales = 0,
                 const std::string& congelar = "", int autoajuste = 0, int columnaTitulo = 0);
bool xNewField(const std::string& campo, int orientacion, const Value& valor = Value(), const Value& subtotales = Value(),
               const Value& diseno = Value(), const Value& tipo = Value(), const Value& item = Value());
bool xRowField(const std::string& campo, const Value& subtotales = Value(), const Value& saltoPagina = Value());
bool xColField(const std::string& campo, const Value& subtotales = Value(), int orden = 0);
bool xPageField(const std::string& campo);
bool xDataField(const std::string& campo, const Value& funcion = Value());
bool xNumberFormat(const std::string& campo, const std::string& formato, int modo = 0);
bool xFieldText(const std::string& campo, const std::string& texto);
bool xItemText(const std::string& campo, const std::string& item, const std::string& texto);
bool xItemHidden(const std::string& campo, const std::string& item);
bool xFieldHidden(const std::string& campo);
bool xFieldBlankLine(const std::string& campo, const Value& flag);
bool xFieldAlign(const std::string& campo, const std::string& alineacion);

// Builds every defined table over the cursor's rows, last to first, with the
// status line counting "Creando tabla dinámica k/N"; the sheets come back in
// definition order.
std::vector<SheetModel> createPivotTables();

}  // namespace nax
