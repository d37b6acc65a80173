// "Ver Líneas Comprobante": the lines of one purchase document under a
// short header, each with its texts, family and subfamily in the status
// line; the line report of the current line or of every line marked "1",
// the size and colour grid of its master product, its yearly flow and its
// short product form.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/option_grid.h"
#include "purchases/viewer/purchase_lines.h"

class QComboBox;

namespace nax::purchases::viewer::screens {

inline constexpr const char* kNoMasterText = "El producto no tiene Maestro/Raiz";

class WcVerLinForm : public nax::screens::Panel {
 public:
  // Columns of the grid; those after the price ride along unseen.
  enum Column { kOp, kLine, kProduct, kAssigned, kDescription, kDepot, kQuantity, kPrice, kText, kMaster,
                kFamily, kSubfamily, kInvoiced, kLineFlag };

  WcVerLinForm(std::string& type, int& number, int& supplier);

  nax::screens::OptionGrid* grid() const { return grid_; }
  const LinesDocument& document() const { return document_; }
  void load();
  // The Enter action: a report for every row marked "1", "Opción
  // Desconocida" for any other letter, then the lines load again.
  void enterAction();
  void moreInformation();
  void flow();
  void sizeGrid();
  void product();

 protected:
  void onStart() override;
  void refresh() override { load(); }
  void confirm() override { enterAction(); }
  // The exit event clears the status line the rows wrote.
  bool canClose() override;

 private:
  int lineOf(int row) const;
  Decimal productOf(int row) const;
  void showRowMessage(int row);

  std::string& type_;
  int& number_;
  int& supplier_;
  std::string typeStart_;
  LinesDocument document_;
  nax::screens::FieldLines head_;
  QComboBox* status_ = nullptr;
  nax::screens::OptionGrid* grid_ = nullptr;
};

}  // namespace nax::purchases::viewer::screens
