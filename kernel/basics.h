// The kernel's small helpers that any object calls by name: rounding and
// truncation, type tests, number and text formatting, word wrap, date texts,
// period arithmetic, the key=value settings kept program-wide, the local
// mode of the SQL pass-through, the password scrambler, the status line and
// raw printer output. Apart from the settings nothing here keeps state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/array.h"
#include "kernel/value.h"

namespace nax {

class DiasEnPeriodo;

// The library's do-nothing error handler.
void nop(const Value& = Value());

// Rounded to 4 decimals, halves away from zero: 1.23456 -> 1.2346.
Decimal xround(const Decimal& numero);
// Cut toward zero to 2 decimals: -1.239 -> -1.23, 1.999 -> 1.99.
Decimal xtrunc(const Decimal& numero);
// The one-letter type code; no argument counts as false ("L").
std::string xtype(const Value& v = Value());
bool xisNull(const Value& v);

// The number in a field of `width` with `decimals`, trimmed, with the
// trailing zeros of its decimal part (and a bare point) removed:
// strx(12.5, 10, 2) = "12.5", strx(100, 10) = "100".
std::string strx(const Decimal& numero, int width, int decimals = 0);
// Trimmed; longer than `length`: the first length-3 characters and "..."
// when length > 5, else the first `length` characters.
std::string truncx(const std::string& texto, int length);
// "yyyy-mm-dd" with the year right-aligned in 4 places ("   0-00-00" empty).
std::string dtosx(const Date& fecha);
// The date day/month/year, a blank and hh:mm.
std::string ttocx(const DateTime& t);
// Wraps at `width` characters into lineas from its first place; the count.
// The list only grows; places beyond the count keep what they held.
int applyWordWrap(const std::string& texto, int width, std::vector<std::string>& lineas);

// The weeks of a period: no week crosses a month end or the period's end.
// primerDia: the first weekday, 1 Sunday .. 7 Saturday. semanas gets a new
// array of two columns (start, end), n the number of weeks.
void semanasPeriodo(const Date& desde, const Date& hasta, int primerDia, array& semanas, int& n);
// The overlap of two periods; an empty start is earlier than any date, an
// empty end an open end. Both results empty when they do not overlap.
void periodoEnPeriodo(const Date& desde1, const Date& hasta1, const Date& desde2, const Date& hasta2,
                      Date& desde, Date& hasta);
std::shared_ptr<DiasEnPeriodo> diasEnPeriodo(const Date& desde, const Date& hasta, const Value& sumar = Value());
bool agregarPeriodo(DiasEnPeriodo& contador, const Date& desde, const Date& hasta);
long long diasPeriodo(const DiasEnPeriodo& contador);

// Program-wide settings variables (names ignore case). A text is stored in
// upper case; getLocals of a key never set answers the empty text.
bool setLocals(const std::string& clave, const Value& valor);
bool loadLocals(const std::string& archivo);
Value getLocals(const std::string& clave);

// The SQL pass-through connection: this system never opens one, so the
// helpers always work in local mode: isdbf() is true and the statement
// helpers answer -1 without running anything.
bool isdbf();
int prepareSQL(const std::string& sentencia);
int execSQL(const std::string& sentencia = "");
void beginWork(const Value& readCommitted = Value());

// The character scrambler of stored passwords: its own inverse over blanks
// and printable ASCII, so one call scrambles and a second restores.
std::string xencripta(const std::string& texto);
// Padded with blanks or cut to exactly 10 characters, then scrambled.
std::string encripta(const std::string& texto);

// Shows the text on the status line; answers 0.
int msgnw(const std::string& texto);
// Sends the text to the printer as raw characters: through the station's raw
// printer (KernelLinks::printRaw) when the program has one, else to the
// default spooler queue; false when it could not.
bool lpr(const std::string& texto);

}  // namespace nax
