// "Ver Ticket desde Nax": a terminal sale's lines under its header values,
// which the lines carry; VerDocu opens its payment papers.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"

namespace nax::sales::sideviews::screens {

class WkVerTickForm : public nax::screens::Panel {
 public:
  enum Column { kProduct, kDescription, kQuantity, kCurrency, kPrice, kNet, kVat, kProfile };

  WkVerTickForm(std::string& ticketType, int& ticketNumber);

  nax::screens::Grid* grid() const { return grid_; }
  // Reads the ticket's lines again; the first becomes current.
  void load();
  // Opens the ticket's payment papers; the grid stays where it was.
  void verDocu();

 protected:
  void onStart() override;
  void refresh() override { load(); }
  // From a "Producto" or a "Descripción" cell, the topic of that column.
  void help() override;

 private:
  std::string& ticketType_;
  int& ticketNumber_;
  nax::screens::FieldLines head_;
  nax::screens::Grid* grid_ = nullptr;
};

}  // namespace nax::sales::sideviews::screens
