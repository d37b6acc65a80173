// The side views of a sales document, each a plain call that returns when
// the screen closes and hands its parameters back unchanged.
#pragma once

#include <string>

namespace nax::sales::sideviews::screens {

// "Ver Adenda": the document's addenda, delivery data and impact note, and
// "Imprimir Copia" in the layout its type, fiscal kind and origin ask for.
void WVerAdenda(std::string& type, int& number);

// "Ver Ticket desde Nax": a terminal sale's lines, each with its net.
void WkVerTick(std::string& ticketType, int& ticketNumber);

// "Ver Papeles de Ticket": the payment papers of a terminal sale.
void WVerKPago(std::string& ticketType, int& ticketNumber);

}  // namespace nax::sales::sideviews::screens
