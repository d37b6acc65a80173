// The start event the viewer's panels share: the company name of PGetNemp
// in the title band, with its tooltip, and the tooltips of Salir, Renovar
// and Ayuda.
#pragma once

#include <QLabel>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/screens/form.h"

namespace nax::products::viewer::screens {

inline void startViewerPanel(nax::screens::Form& form,
                             nax::screens::TipSpelling spelling = nax::screens::TipSpelling::Plain) {
  std::string company(40, ' ');
  common::PGetNemp(company);
  form.setCompanyName(trimBlanks(company));
  form.titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));
  nax::screens::setButtonTips(form, spelling);
}

}  // namespace nax::products::viewer::screens
