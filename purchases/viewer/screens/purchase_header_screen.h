// "Ver Cabezal Comprobante" of a purchase document: every header field
// read-only, the status sentence at the foot, and the actions that lead to
// the document's due dates, lines, addenda, printed copy and associated
// document. Enter ("Confirmar") closes it.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "purchases/viewer/purchase_header.h"

class QComboBox;
class QLabel;

namespace nax::purchases::viewer::screens {

class WcVerCabForm : public nax::screens::Panel {
 public:
  WcVerCabForm(std::string& type, int& number, int& supplier);

  const PurchaseHeader& header() const { return header_; }
  int heldStatus() const { return heldStatus_; }
  QLabel* statusSentence() const { return sentence_; }

  // The header read: the document's fields, and the status sentence of the
  // status read, after the opening and after each Renovar.
  void reload();
  void dueDates();
  void lines();
  void addenda();
  void printCopy();
  void associated();

 protected:
  void onStart() override;
  void refresh() override { reload(); }
  void confirm() override { closeForm(); }

 private:
  void display();

  std::string& type_;
  int& number_;
  int& supplier_;
  PurchaseHeader header_;
  int heldStatus_ = 0;
  nax::screens::FieldLines head_;
  QComboBox* marginBasis_ = nullptr;
  QLabel* sentence_ = nullptr;
};

}  // namespace nax::purchases::viewer::screens
