// "Ver Cuadro": the size and colour variants of a master product against
// one purchase document, with the quantity and texts of each on the
// document and their total under the quantity column.
#pragma once

#include <string>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "purchases/viewer/variant_grid.h"

namespace nax::purchases::viewer::screens {

class WVerCuadroForm : public nax::screens::Panel {
 public:
  enum Column { kCant, kText, kDescription, kProduct, kSize, kColour, kSizeName, kColourCode };

  WVerCuadroForm(Decimal& master, std::string& type, int& number, int& supplier, int& line);

  nax::screens::Grid* grid() const { return grid_; }
  const Decimal& total() const { return total_; }
  void load();

 protected:
  void onStart() override;
  void refresh() override { load(); }

 private:
  Decimal& master_;
  std::string& type_;
  int& number_;
  int& supplier_;
  Decimal total_;
  nax::screens::Grid* grid_ = nullptr;
  nax::screens::ValueField* masterField_ = nullptr;
  nax::screens::ValueField* totalField_ = nullptr;
};

}  // namespace nax::purchases::viewer::screens
