// "Documentos Asociados": the movements of payment papers tied to one
// voucher, filtered by movement date and paper type.
#pragma once

#include <string>

#include "paydocs/voucher_papers.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/option_grid.h"

namespace nax::paydocs {

class WVerDoc2Form : public screens::Panel {
 public:
  enum Column { kOp, kType, kNumber, kIssuer, kSymbol, kAmount, kDrawn, kDue, kStatus, kMovement };

  WVerDoc2Form(std::string& voucherType, std::string& voucherNumber, int& voucherAccount);

  screens::OptionGrid* grid() const { return grid_; }
  screens::DateField* dateFilter() const { return date_; }
  screens::TextField* typeFilter() const { return type_; }

  // Reads the list again with the filters as they stand; the first row
  // becomes current.
  void load();
  // The Enter action: "1" opens the row's paper, any other letter is
  // unknown; the cursor returns to its row and the list loads again.
  void enterAction();
  void visualizar();
  void eliminar();

 protected:
  void onStart() override;
  void refresh() override { load(); }
  void confirm() override { enterAction(); }

 private:
  PaperKey paperOf(int row) const;
  VoucherFilter typedFilter() const;
  void filterLeft();

  std::string& voucherType_;
  std::string& voucherNumber_;
  int& voucherAccount_;
  VoucherFilter filter_;
  screens::OptionGrid* grid_ = nullptr;
  screens::DateField* date_ = nullptr;
  screens::TextField* type_ = nullptr;
};

}  // namespace nax::paydocs
