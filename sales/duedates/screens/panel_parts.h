// What the two due-date panels share: the grid of instalment rows, the
// header and totals fields, the tooltips of the shared layout, the status
// line of the current row, and the entries into other subsystems' screens.
#pragma once

#include <functional>
#include <string>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "sales/duedates/due_dates.h"

namespace nax::duedates::screens {

using namespace nax::screens;

inline constexpr const char* kNotAvailableText = "Función no disponible en esta versión";

// The tooltips of the shared buttons and the company name in the title.
void setUpPanel(Form& form);

// A display field of `chars` characters under a picture.
ValueField* valueField(QWidget* parent, const Picture& picture, int chars);

// The amounts as the panels show them: "999999999.99".
Picture amountPicture();

// The status line of a panel: the text of the current row, or "No hay
// registros que cumplan la condición" over an empty grid.
class StatusLine {
 public:
  void show(const std::string& text);
  void empty(bool isEmpty);
  void clear();

 private:
  bool showingEmpty_ = false;
};

// The payment documents tied to a voucher (type, number right-aligned in 14
// characters, account).
void openPaymentDocuments(const std::string& voucherType, std::string& voucherNumber, int account);

// The reference of an instalment ("2/6") followed by its number
// right-aligned in three places ("2/6  2"), for the debug action.
std::string instalmentReferenceText(const InstalmentKey& key, int profile);

}  // namespace nax::duedates::screens
