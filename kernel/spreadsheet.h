// The workbook built from the export cursor and the export settings: texts
// above the table, headings, formatted data, a totals row with SUBTOTAL
// formulas, frozen panes, filter, the named range "rango_tabla" and the
// pivot sheets in front of the data sheet. It is written as an Office Open
// XML file in this user's temporary folder and handed to the desktop's
// spreadsheet application, unsaved in the user's eyes.
#pragma once

#include <string>
#include <vector>

#include "kernel/export_cursor.h"
#include "kernel/sheet_model.h"

namespace nax {

// Builds the workbook and opens it; shows "Imposible abrir aplicación
// Microsoft Excel" when it cannot be written or opened.
bool toExcel(const std::string& hoja = "", const std::string& campos = "");
// Builds the workbook of the current export into the file `ruta`.
bool toExcelOld(const std::string& hoja, const std::string& campos, const std::string& ruta);
// The last workbook file toExcel wrote ("" before the first).
const std::string& lastWorkbookPath();
// Lays the data sheet out; the heading row, first and last data rows come
// back for the pivot builder and the tests.
struct DataSheetLayout {
  int headingRow = 0;
  int firstDataRow = 0;
  int lastDataRow = 0;  // the heading row when there are no rows
  int lastColumn = 0;
  int totalsRow = 0;    // 0 without totals
};
DataSheetLayout layoutDataSheet(SheetModel& sheet);

// A worksheet file of the cursor's columns and rows (a heading row, then one
// row per record: numbers, dates and texts as such).
bool writeWorksheetFile(const std::string& ruta, const std::vector<CursorField>& fields,
                        const std::vector<const std::vector<Value>*>& rows);

// The four-call sequence over one program-wide workbook `oleapp`.
bool xcreate();
bool xceldas(int fila, int columna, const Value& valor);
bool xshow();
bool xquit();

}  // namespace nax
