#include "sales/viewer/screens/option_grid.h"

#include <QLabel>
#include <QLineEdit>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"

namespace nax::sales_viewer {

using screens::us;

void notAvailable() { messages().exclaim(kNotAvailableText); }

void showCompanyName(screens::Form& form) {
  std::string company(40, ' ');
  common::PGetNemp(company);
  form.setCompanyName(std::string(rtrimBlanks(company)));
}

std::string fieldText(QWidget* form, const char* name) {
  if (auto* f = form->findChild<QLineEdit*>(QString::fromLatin1(name))) return us(f->text());
  if (auto* l = form->findChild<QLabel*>(QString::fromLatin1(name))) return us(l->text());
  return "";
}

}  // namespace nax::sales_viewer
