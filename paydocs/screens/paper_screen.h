// "Ver Documento": one payment paper, read from its own row, with every one
// of its movements and the caption of the current one.
#pragma once

#include <string>

#include "paydocs/voucher_papers.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"

namespace nax::paydocs {

class WVerDocuForm : public screens::Panel {
 public:
  enum Column { kMovement, kDate, kStatus, kStatusText, kVoucherType, kVoucherNumber, kVoucherAccount, kAmount,
                kLedgerAccount, kSystem, kCaption };

  WVerDocuForm(std::string& paperType, std::string& paperNumber, int& issuer);

  screens::Grid* grid() const { return grid_; }
  const PaperHeader& header() const { return header_; }
  // Reads the paper and its movements again; the first row becomes current.
  void load();
  // Opens the sales or purchase header of the current movement's voucher.
  void visualizar();

 protected:
  void onStart() override;
  void refresh() override { load(); }

 private:
  void showCaption(int row);

  std::string& paperType_;
  std::string& paperNumber_;
  int& issuer_;
  PaperHeader header_;
  screens::FieldLines head_;
  screens::Grid* grid_ = nullptr;
  screens::ValueField* caption_ = nullptr;
};

}  // namespace nax::paydocs
