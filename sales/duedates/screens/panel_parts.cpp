#include "sales/duedates/screens/panel_parts.h"

#include <QPushButton>

#include <cstdio>

#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "paydocs/screens/paydocs_screens.h"
#include "retention/instalment_reference.h"
#include "sales/duedates/credit_reference.h"

namespace nax::duedates::screens {
namespace {

std::string trimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void setUpPanel(Form& form) {
  form.button(Form::Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  form.button(Form::Button::Close)->setToolTip(QStringLiteral("Vuelve al Dialogo Anterior"));
  form.button(Form::Button::Refresh)->setToolTip(QStringLiteral("Refrescar Pantalla"));
  form.button(Form::Button::Help)->setToolTip(QStringLiteral("Ayuda sobre este Dialogo"));
  // Without a company row the title stays blank.
  std::string company(40, ' ');
  common::PGetNemp(company);
  form.setCompanyName(trimmedRight(company));
}

ValueField* valueField(QWidget* parent, const Picture& picture, int chars) {
  auto* f = new ValueField(picture, parent);
  f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('9')) * chars + 12);
  f->setMaximumWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars + 16);
  return f;
}

Picture amountPicture() { return Picture::decimal(2, false); }

void StatusLine::show(const std::string& text) {
  showingEmpty_ = false;
  messages().status(text);
}

void StatusLine::empty(bool isEmpty) {
  if (isEmpty) {
    showingEmpty_ = true;
    messages().status(kNoRowsText);
  } else if (showingEmpty_) {
    clear();
  }
}

void StatusLine::clear() {
  showingEmpty_ = false;
  messages().status("");
}

void openPaymentDocuments(const std::string& voucherType, std::string& voucherNumber, int account) {
  paydocs::PverDoc2015(voucherType, voucherNumber, account);
}

std::string instalmentReferenceText(const InstalmentKey& key, int profile) {
  // Credit-side documents are referenced by the due dates' own count.
  if (!retention::creditReferenceInstalled()) retention::setCreditReference(PVCuota2);
  std::string reference;
  retention::PVCuota(key.docuTip, key.docuNro, key.docuAsoTip, key.docuAsoNro, profile, key.vencTipo, key.docuFchVto,
                     reference);
  int number = 0;
  retention::PNrodeCuota(key.docuTip, key.docuNro, key.docuFchVto, key.vencTipo, number);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", number);
  return reference + buf;
}

}  // namespace nax::duedates::screens
