// "Documentos Asociados": the movements of payment papers tied to one
// voucher, filtered by movement date and paper type.
#pragma once

#include <string>

#include "paydocs/screens/paper_list.h"
#include "paydocs/voucher_papers.h"

namespace nax::paydocs::screens {

class WVerDoc2Form : public PaperListForm {
 public:
  enum Column { kSymbol = kIssuer + 1, kAmount, kDrawn, kDue, kStatus, kMovement };

  WVerDoc2Form(std::string& voucherType, std::string& voucherNumber, int& voucherAccount);

  nax::screens::DateField* dateFilter() const { return date_; }

  void load() override;
  // Deletes the current movement when it may go, after asking.
  void eliminar() override;

 private:
  VoucherFilter typedFilter() const;
  void filterLeft();

  std::string& voucherType_;
  std::string& voucherNumber_;
  int& voucherAccount_;
  VoucherFilter filter_;
  nax::screens::DateField* date_ = nullptr;
};

}  // namespace nax::paydocs::screens
