// The panels of the invoice assembly: the delivery-note line chooser, the
// chooser of another delivery note of the supplier, and the supplier's
// invoice number prompt. They decide nothing of their own: the rows, the
// hand-back and the number's check live in the assembly library.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"

namespace nax::purchases::assembly::screens {

// "Arma FCRE desde REMI": the list's rows with the quantity to invoice to
// type; "Generar la Factura" hands them back in load order and sets
// `processed` to "S".
void WArmaFCRE(std::string& type, int& number, int& supplier, array& list, int& rows, std::string& processed);

// The supplier's confirmed notes of the type since `from`, newest first;
// `chosen` the number picked, 0 when none. The supplier stays.
void wcseldacr(const std::string& type, int& chosen, Date& from, int& supplier, const std::string& text);

// "pide Nro FCRE": `number` the accepted number, or as passed.
void WpideNroFCRE(int& supplier, int& ok, int& number);

}  // namespace nax::purchases::assembly::screens
