// "Ver Líneas Comprob. Ventas": the lines of one sales document under a
// summary of its header, from which the line report of one line, or of
// every line marked "1", opens.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/option_grid.h"
#include "sales/viewer/sales_lines.h"
#include "sales/viewer/screens/document_parts.h"

namespace nax::sales::viewer::screens {

class WvVerLinForm : public nax::screens::Panel {
 public:
  // Columns of the grid; the second price rides along unseen.
  enum Column { kOp, kLine, kProduct, kDescription, kDepot, kQuantity, kPrice, kProfile, kSeller, kReturnsForeseen,
                kReturned, kPrice2 };

  WvVerLinForm(std::string& type, int& number);

  nax::screens::OptionGrid* grid() const { return grid_; }
  const LinesHeader& header() const { return header_; }
  void load();
  // The Enter action: a report for every row marked "1", "Opción
  // Desconocida" for any other letter, then the list loads again.
  void enterAction();
  // "Mas Informacion": the report of the current row, whatever its letter.
  void moreInformation();

 protected:
  void onStart() override;
  void refresh() override { load(); }
  void confirm() override { enterAction(); }

 private:
  int lineOf(int row) const;

  std::string& type_;
  int& number_;
  LinesHeader header_;
  bool firstLine_ = true;
  nax::screens::FieldLines head_;
  nax::screens::OptionGrid* grid_ = nullptr;
};

}  // namespace nax::sales::viewer::screens
