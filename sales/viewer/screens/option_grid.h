// What the document views keep of their own beside the shared panel pieces
// (platform/screens: the option grid, the empty-list note, display fields,
// the button tips): the note of an unknown option letter and of an action
// whose subsystem is not installed, and the company's name in the title
// band.
#pragma once

#include <string>

#include "platform/screens/form.h"

class QWidget;

namespace nax::sales_viewer {

inline constexpr const char* kUnknownOptionText = "Opción Desconocida";
inline constexpr const char* kNotAvailableText = "Función no disponible en esta versión";

// The note of an action that leads to a subsystem not installed here.
void notAvailable();

// The company's name (PGetNemp, trailing blanks off) in the form's title
// band; without a company row the band stays blank.
void showCompanyName(screens::Form& form);

// The texts a screen shows, for tests and screenshots: the field of that
// object name.
std::string fieldText(QWidget* form, const char* name);

}  // namespace nax::sales_viewer
