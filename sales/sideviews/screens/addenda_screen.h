// "Ver Adenda": one sales document's addenda, read-only, and its copy.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "sales/sideviews/addenda.h"

class QLabel;
class QPlainTextEdit;

namespace nax::sales::sideviews::screens {

class WVerAdendaForm : public nax::screens::Panel {
 public:
  WVerAdendaForm(std::string& type, int& number);

  // Reads the document again.
  void load();
  // "Imprimir Copia": the copy in the layout the dispatch names.
  void imprimirCopia();
  const AddendaView& view() const { return view_; }
  // The status the next copy hands the confirm driver.
  int keptStatus() const { return status_; }
  QPlainTextEdit* adenda() const { return adenda_; }

 protected:
  void onStart() override;
  void refresh() override { load(); }
  void confirm() override { closeForm(); }

 private:
  std::string& type_;
  int& number_;
  AddendaView view_;
  int status_ = 0;
  int site_ = 0;
  bool impactHidden_ = false;
  nax::screens::FieldLines head_;
  QPlainTextEdit* adenda_ = nullptr;
  QWidget* impactLine_ = nullptr;
};

}  // namespace nax::sales::sideviews::screens
