// What the document views say and show the same way: the note of an
// unknown option letter and of an action whose subsystem is not installed,
// the company's name in the title band, and the text of a named field for
// tests and screenshots.
#pragma once

#include <string>

class QWidget;

namespace nax::screens {

class Form;

inline constexpr const char* kUnknownOptionText = "Opción Desconocida";
inline constexpr const char* kNotAvailableText = "Función no disponible en esta versión";

// The note of an action that leads to a subsystem not installed here.
void notAvailable();

// The company's name as the station's lookup gives it (trailing blanks
// off) in the form's title band; a blank name leaves the band blank.
void showCompanyName(Form& form, const std::string& companyName);

// The text of the field (line edit or label) of that object name; "" when
// the form has none.
std::string fieldText(QWidget* form, const char* name);

}  // namespace nax::screens
