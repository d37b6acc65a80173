// "Ver Papeles de Ticket": the payment papers of one terminal sale, narrowed
// by type; "1" or Visualizar opens a paper. Nothing is ever deleted.
#pragma once

#include <string>

#include "paydocs/screens/paper_list.h"

namespace nax::sales::sideviews::screens {

class WVerKPagoForm : public paydocs::screens::PaperListForm {
 public:
  enum Column { kCurrency = kIssuer + 1, kAmount, kDue };

  WVerKPagoForm(std::string& ticketType, int& ticketNumber);

  void load() override;
  // Refused: a ticket's papers are never deleted here.
  void eliminar() override;

 protected:
  void onShown() override;
  // From a "Tipo" cell of the grid, the topic of the paper types.
  void help() override;

 private:
  void reloadKeepingRow();

  std::string& ticketType_;
  int& ticketNumber_;
  std::string filter_;
};

}  // namespace nax::sales::sideviews::screens
