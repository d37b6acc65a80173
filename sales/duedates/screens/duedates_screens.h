// The due-date screens, each a modal call that leaves its parameters as
// they came: the instalments of a sales document, the instalments that a
// payment-side document paid or affected, the summary of a sales document,
// and the dialog that moves or splits one instalment.
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::sales::duedates::screens {

// "Ver Vencimientos": every instalment row of the document.
void WVerVenc(const std::string& docuTip, int docuNro);

// "Ver Vencim. Afectados": every instalment row whose associated document
// is the given one.
void WVerVAfc(std::string& docuTip, int& docuNro);

// "Resumen del Comprobante": the figures of the document and of its
// instalments, read only.
void wvresumen(std::string& docuTip, int& docuNro);

// "Modificar Vencimiento" on the instalment with this key.
void WModiVto(const std::string& docuTip, int docuNro, const Date& docuFchVto, const std::string& docuAsoTip,
              int docuAsoNro, const std::string& vencTipo);

}  // namespace nax::sales::duedates::screens
