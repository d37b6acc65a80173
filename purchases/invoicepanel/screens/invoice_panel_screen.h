// "Facturas y Notas de Crédito": the header of one purchase invoice or
// credit note above and below its line grid, the action buttons, keys and
// menu entries handed to the panel's working (invoice_panel.h), which
// decides and says everything; this form only draws what it holds.
#pragma once

#include <memory>
#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "purchases/invoicepanel/invoice_panel.h"

class QComboBox;
class QPushButton;

namespace nax::screens {
class Grid;
}

namespace nax::purchases::invoicepanel::screens {

class WvrkCFacturForm : public nax::screens::Panel {
 public:
  enum Column { kLine, kProduct, kDescription, kQuantity, kPrice, kBonus, kDiscount, kVat, kNet, kSubtotal,
                kProductMargin, kLineMargin, kDepot, kSeq, kVatCode, kMaster, kFamily, kSubfamily };

  // `calls` in place of the panel's own components (tests); empty slots
  // take the panel's own.
  WvrkCFacturForm(std::string& type, int& number, int& supplier, InvoicePanelCalls calls = {});

  InvoicePanel& logic() { return *logic_; }
  nax::screens::Grid* grid() const { return grid_; }
  QPushButton* actionButton(const std::string& name) const;
  // Runs a command by its name: the panel's actions first, then the
  // toolkit's own; false for any other name.
  bool runByName(const std::string& name);

 protected:
  void onStart() override;
  void refresh() override { reload(false); }

 private:
  void reload(bool keepPosition);
  void act(void (InvoicePanel::*action)());
  void show();
  void fillRows();

  std::string& type_;
  int& number_;
  int& supplier_;
  std::unique_ptr<InvoicePanel> logic_;
  nax::screens::FieldLines head_;
  nax::screens::FieldLines lower_;
  QComboBox* status_ = nullptr;
  nax::screens::Grid* grid_ = nullptr;
  std::vector<std::pair<std::string, QPushButton*>> buttons_;
  bool filling_ = false;
};

}  // namespace nax::purchases::invoicepanel::screens
