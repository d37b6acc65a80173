// The master entries that the selection lists' Agregar opens: a code and a
// name that add one row of their table, returning when closed.
#include <QHBoxLayout>
#include <QLabel>
#include <QIntValidator>
#include <QPushButton>

#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "products/selection/screens/selection_screens.h"

namespace nax::products::selection::screens {
namespace {

// One dialog serves all four tables, and `list_` tells addMasterRow which one gets the row. It is
// held by reference, so the list must outlive the dialog.
class MasterEntryForm : public nax::screens::Dialog {
 public:
  MasterEntryForm(const SelectionList& list, const char* object, const char* title, bool named)
      : Dialog(object, title), list_(list) {
    auto* line = new QHBoxLayout;
    bodyLayout()->addLayout(line);
    line->addWidget(nax::screens::caption("Código", this));
    code_ = new nax::screens::TextField(3, false, this);
    code_->setObjectName(QStringLiteral("code"));
    code_->setValidator(new QIntValidator(0, 999, code_));
    line->addWidget(code_);
    // Without a name field `name_` stays null, which confirm() tests before reading it.
    if (named) {
      line->addWidget(nax::screens::caption("Nombre", this));
      name_ = new nax::screens::TextField(list.nameWidth, true, this);
      name_->setObjectName(QStringLiteral("name"));
      line->addWidget(name_);
    }
    line->addStretch(1);
    nax::screens::setButtonTips(*this);
  }

 protected:
  void onShown() override { code_->setFocus(); }
  void confirm() override {
    const std::string typed = trimBlanks(code_->value());
    std::string error;
    // A blank code is sent as 0, because std::stoi throws on an empty string; addMasterRow decides
    // whether the row is accepted. On a refusal its `error` text is shown and the dialog stays
    // open with what was typed, ready for another try.
    if (!addMasterRow(list_, typed.empty() ? 0 : std::stoi(typed), name_ ? name_->value() : "", error)) {
      messages().exclaim(error);
      code_->setFocus();
      return;
    }
    // Reached only once the row has been added. The selection list reloads itself when the call
    // returns, however the dialog was closed.
    closeForm(1);
  }

 private:
  const SelectionList& list_;
  nax::screens::TextField* code_ = nullptr;
  nax::screens::TextField* name_ = nullptr;
};

}  // namespace

// The value the VAT list passes is a constant that asks for nothing more.
void tivas(int) { nax::screens::runForm<MasterEntryForm>(selIva(), "tivas", "Ivas", true); }
void tmedida() { nax::screens::runForm<MasterEntryForm>(selMedi(), "tmedida", "Medidas", true); }
// No name is asked for here: an elaboration is stored by its code alone, which is that of an
// existing section.
void telabor() { nax::screens::runForm<MasterEntryForm>(selElab(), "telabor", "Elaboraciones", false); }
void tempaqu() { nax::screens::runForm<MasterEntryForm>(selEmpa(), "tempaqu", "Empaques", true); }

}  // namespace nax::products::selection::screens
