// "Ver Cabezal Comprobante": one sales document's header for reading, and
// the hub of the document's actions.
#pragma once

#include <string>

#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "sales/viewer/sales_header.h"

class QLabel;

namespace nax::sales::viewer::screens {

class WvVerCabForm : public nax::screens::Panel {
 public:
  WvVerCabForm(std::string& type, int& number);

  const HeaderView& view() const { return view_; }
  // Reads the document again and redraws every field.
  void reload();

  // The actions, as their buttons and menu entries run them.
  void verLineas();
  void verVencimientos();
  void imprimirCopia();
  void verAsociado();
  void verXml();
  void adenda();

 protected:
  void onStart() override;
  void refresh() override { reload(); }
  void confirm() override { closeForm(0); }

 private:
  void display();

  std::string& type_;
  int& number_;
  HeaderView view_;
  nax::screens::FieldLines head_;
  QLabel* duaCaption_ = nullptr;
  QLabel* brouCaption_ = nullptr;
  QWidget* dgiLine_ = nullptr;
  QLabel* dgiText_ = nullptr;  // the authority's sentence, wrapped
};

}  // namespace nax::sales::viewer::screens
