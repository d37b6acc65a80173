/*
 * Small helpers over the session's messages and a form's widgets, independent of each other.
 */
#include "platform/screens/panel_notes.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/form.h"

namespace nax::screens {

void notAvailable() { messages().exclaim(kNotAvailableText); }

void showCompanyName(Form& form, const std::string& companyName) {
  // An empty or all-blank name gives npos, which must not reach the `end + 1` below.
  const size_t end = companyName.find_last_not_of(' ');
  form.setCompanyName(end == std::string::npos ? std::string() : companyName.substr(0, end + 1));
}

std::string fieldText(QWidget* form, const char* name) {
  // A line edit wins over a label of the same name.
  if (auto* f = form->findChild<QLineEdit*>(QString::fromLatin1(name))) return us(f->text());
  if (auto* l = form->findChild<QLabel*>(QString::fromLatin1(name))) return us(l->text());
  return "";
}

}  // namespace nax::screens
