// The export cursor `micursor` and the program-wide export settings: a
// caller opens an export (xbegin), declares its columns (xnewatt), creates
// the cursor (xend), fills rows (xappe + xreplace, or xAppendFrom), and
// hands it to xexport, which writes a delimited text, a table file, a
// worksheet, a printed listing, a browse window or a workbook opened in the
// spreadsheet application; xuse then closes it and forgets the settings.
//
//   nax::xbegin("", "P");                       // totals row below the data
//   nax::xtitle("Retención Prevista");
//   nax::xnewatt("CUENTA", "N", 8, 0);
//   nax::xnewatt("NOMBRE", "C", 30);
//   nax::xnewatt("IMPORTE", "N", 14, 2, "S");   // summed in the totals row
//   nax::xend();
//   nax::xAppendFrom(lista);                    // rows 1..tope of an array
//   nax::xexport("retencion", "MSE");
//   nax::xuse();
//
// One export at a time per program. The cursor keeps its rows in memory;
// numbers are exact decimals, rounded to the column's decimals when stored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kernel/array.h"
#include "kernel/value.h"

namespace nax {

struct CursorField {
  std::string name;  // upper case
  char type = 'C';   // C, N, D, T, L (a table taken over may bring others)
  int width = 0;
  int decimals = 0;
};

// The export settings, alive from xbegin to xuse.
struct ExportSettings {
  array _miarray{1, 4};   // per column: name, type letter, width, decimals
  array _miarrayx{1, 3};  // per column: total operation, freeze flag, number format
  int _mitope = 0;
  std::string _micab, _mitit, _mitxt, _mipie;
  std::string _mitxtcell;
  int _mirow = 0, _micol = 0;
  bool _magic = false;
  std::string _mitot;  // "C", "P" or empty
};

// One row of a cursor seen by name, for conditions and readers.
class RecordView {
 public:
  RecordView(const std::vector<CursorField>& f, const std::vector<Value>& v) : fields_(&f), values_(&v) {}
  // The value of a column by name (case ignored); false when there is none.
  Value operator[](std::string_view name) const;

 private:
  const std::vector<CursorField>* fields_;
  const std::vector<Value>* values_;
};
using RowCondition = std::function<bool(const RecordView&)>;

// --- settings -------------------------------------------------------------

// Opens an export: magic (value-merge mode) when not empty; totals "C"
// above the headings, "P" below the data, empty none.
bool xbegin(const Value& magic = Value(), const std::string& totales = "");
bool xheader(const std::string& texto);
bool xtitle(const std::string& texto);
bool xcomment(const std::string& texto);
bool xfoot(const std::string& texto);
bool xcommentOnCell(const std::string& texto, int fila, int columna);
// Registers a column. decimals omitted gives the number format "0"; 0 gives
// "#,##0"; n gives "#,##0." and n zeros. total: "S" sum, "P" average, any
// other non-empty text sum, empty none. freeze: not empty fixes the columns
// up to this one.
bool xnewatt(const std::string& name, const std::string& type, int width = 0,
             std::optional<int> decimals = std::nullopt, const std::string& total = "",
             const Value& freeze = Value());
// Adds the column to the existing cursor, then registers it.
bool xaddatt(const std::string& name, const std::string& type, int width = 0,
             std::optional<int> decimals = std::nullopt, const std::string& total = "",
             const Value& freeze = Value());
// Creates the cursor from the registered columns (none: no cursor).
bool xend();
// The export settings, or nullptr when no export is open.
const ExportSettings* exportSettings();

// --- the cursor -----------------------------------------------------------

bool cursorOpen();
const std::vector<CursorField>& cursorFields();
int cursorRowCount();
// Orders the cursor by a key: a column name, or names joined by "+" (their
// values as fixed-width texts, one after the other). Direction 0 ascending.
bool xindexon(const std::string& expresion, int direccion = 0);
// Finds the key in the current order (texts by prefix); the row found becomes
// current, else the cursor is left past its last row.
bool xseek(const Value& clave);
bool xgoTop();
bool xskip();
bool xeof();
bool xappe();
// Appends rows 1..tope of the array, its columns in order into the cursor's.
bool xAppendFrom(const array& a);
Value xvalue(const std::string& columna);
bool xreplace(const std::string& columna, const Value& valor);
// Numbers add, texts join.
bool xaddrepl(const std::string& columna, const Value& valor);
// Loads a table file (dBASE) into the cursor: every row, or those the
// condition accepts, or only the structure. False when it cannot be read.
bool xDBFtoCursor(const std::string& archivo, const RowCondition& condicion = nullptr, bool soloEstructura = false);
// The first column whose name contains the fragment (case ignored), or "".
std::string findAtt(const std::string& fragmento);
// A column of exactly that name (case ignored) and type ("" any type).
bool assertAtt(const std::string& nombre, const std::string& tipo);
// Writes the cursor. Codes: TXT (tab), TXB (blank), DAT (fixed width),
// DBF (dBASE III table), PRN (printed listing), SCR (browse window "Reporte"),
// MSE (workbook in the spreadsheet application, archivo naming its data
// sheet), XL5, XLS, WK1, WKS (worksheet files, written as Office Open XML
// workbooks); empty means XL5. campos: column names separated by commas.
bool xexport(const std::string& archivo, const std::string& formato = "", const std::string& campos = "");
// With a table file: opens it as the cursor; without: closes the cursor.
// Both release the export settings and the pivot definitions.
bool xuse(const std::string& archivo = "");
// A column name from a caption: "Fecha Vto." -> "FECHA_VTO_", "1er" -> "X1ER".
std::string xvalatt(const std::string& texto);

// The rows of the cursor in its current order, for the writers.
std::vector<const std::vector<Value>*> cursorRowsInOrder();

}  // namespace nax
