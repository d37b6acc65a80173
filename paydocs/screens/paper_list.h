// What the lists of payment papers share, a voucher's ("Documentos
// Asociados") and a terminal ticket's ("Ver Papeles de Ticket"): no menu
// bar, the station's context over the line that names whose papers they
// are, the "Tipo ::" filter, an option grid whose first columns are the
// option and the paper's type, number and issuer, and the buttons
// Confirmar, Eliminar and Visualizar. "1" (Confirmar, Enter, a double
// click) or Visualizar opens the paper in "Ver Documento".
#pragma once

#include <string>
#include <vector>

#include "paydocs/payment_documents.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/option_grid.h"

class QHBoxLayout;

namespace nax::paydocs::screens {

class PaperListForm : public nax::screens::Panel {
 public:
  // The first columns of every list; a list's own columns follow.
  enum PaperColumn { kOp, kType, kNumber, kIssuer };

  nax::screens::OptionGrid* grid() const { return grid_; }
  nax::screens::TextField* typeFilter() const { return type_; }

  // Reads the list again with the filters as they stand; the first row
  // becomes current.
  virtual void load() = 0;
  // The Enter action: "1" opens the row's paper, any other letter is
  // unknown; the cursor returns to its row and the list loads again.
  void enterAction();
  // Opens the current row's paper whatever its option, then loads again.
  void visualizar();
  virtual void eliminar() = 0;

 protected:
  PaperListForm(const char* objectName, const char* title);

  // The station's context, then a line captioned `caption` that the list
  // ends with its voucher's key fields.
  void addHead(const char* caption);
  // "Tipo ::" and its field on `filters`.
  void addTypeFilter(QHBoxLayout* filters);
  // The grid under the filters, named `objectName`, with these columns
  // (the first four are the paper's); a double click runs enterAction.
  void addGrid(const char* objectName, const std::vector<nax::screens::Grid::Column>& columns);

  void onStart() override;
  void refresh() override { load(); }
  void confirm() override { enterAction(); }

  // The paper of a grid row, its type as the 7-character code it is.
  PaperKey paperOf(int row) const;

  nax::screens::FieldLines head_;
  nax::screens::OptionGrid* grid_ = nullptr;
  nax::screens::TextField* type_ = nullptr;
};

}  // namespace nax::paydocs::screens
