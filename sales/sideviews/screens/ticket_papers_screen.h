// "Ver Papeles de Ticket": the payment papers of one terminal sale, narrowed
// by type; "1" or Visualizar opens a paper. Nothing is ever deleted.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/option_grid.h"

namespace nax::sales::sideviews::screens {

class WVerKPagoForm : public nax::screens::Panel {
 public:
  enum Column { kOp, kType, kNumber, kIssuer, kCurrency, kAmount, kDue };

  WVerKPagoForm(std::string& ticketType, int& ticketNumber);

  nax::screens::OptionGrid* grid() const { return grid_; }
  nax::screens::TextField* typeFilter() const { return type_; }

  // Reads the papers again with the filter as it stands; the first row
  // becomes current.
  void load();
  // The Enter action: "1" opens the row's paper, any other letter is
  // unknown; the cursor returns to its row and the list loads again.
  void enterAction();
  void visualizar();
  void eliminar();

 protected:
  void onStart() override;
  void onShown() override;
  void refresh() override { load(); }
  void confirm() override { enterAction(); }
  // From a "Tipo" cell of the grid, the topic of the paper types.
  void help() override;

 private:
  void reloadKeepingRow();

  std::string& ticketType_;
  int& ticketNumber_;
  std::string filter_;
  nax::screens::FieldLines head_;
  nax::screens::OptionGrid* grid_ = nullptr;
  nax::screens::TextField* type_ = nullptr;
};

}  // namespace nax::sales::sideviews::screens
