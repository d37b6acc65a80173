// "Modificar Vencimiento": one or two new lines of type, date and amount
// for a sales instalment, tested against the instalment and its document
// and handed to the rewrite.
#include "common/rights.h"
#include "platform/core/session.h"
#include "sales/duedates/instalment_rewrite.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::sales::duedates::screens {
namespace {

// Supplies the sales side of the shared change form: the right to open, the instalment as read,
// the test of the new lines and the rewrite. The key is fixed for the life of the dialog.
class WModiVtoForm : public InstalmentChangeForm {
 public:
  // The base is built from the parameter and not from key_, because a base class is constructed
  // before the members and key_ does not exist yet at that point.
  explicit WModiVtoForm(const InstalmentKey& key)
      : InstalmentChangeForm("WModiVto", "Modificar Vencimiento",
                             {{key.docuTip, Picture::text(7, true), 7}, {key.docuNro, Picture::integer(false), 7}},
                             {{key.docuFchVto, Picture::date(), 10},
                              {key.docuAsoTip, Picture::text(7, true), 7},
                              {key.docuAsoNro, Picture::integer(false), 7},
                              {key.vencTipo, Picture::text(3, true), 3}},
                             key.vencTipo, nax::screens::columnLimit("VENCIM", "DocuMonto").upTo(9)),
        key_(key) {
    setHelpTopic(262985);
  }

 protected:
  // The right starts at 0 and only an exact 1 opens the dialog. It is a different menu and option
  // from the ones dueDateModifyRight tests.
  bool mayOpen() override {
    int right = 0;
    common::PTienePermiso(kModifyMenu, kModifyOption, right);
    if (right != 1) messages().exclaim(kNoRightText);
    return right == 1;
  }
  // The qualified name is needed because this method hides the free function of the same name. A
  // missing row arrives as amount 0 and an empty date.
  void readInstalment(Decimal& amount, Date& issued) override { duedates::readInstalment(key_, amount, issued); }
  std::string problem(const Decimal& amount, const Date& issued, const NewInstalments& in) override {
    return checkNewInstalments(key_, amount, issued, in);
  }
  // An empty text means the rewrite is already committed, since PModiVto commits by itself. It
  // tests the lines again under lock, so it can still refuse what problem accepted.
  std::string apply(const NewInstalments& in) override {
    ModiVtoResult result = ModiVtoResult::Failed;
    PModiVto(key_, in, result);
    return result == ModiVtoResult::Done ? "" : modiVtoText(result);
  }

 private:
  InstalmentKey key_;
};

}  // namespace

void WModiVto(const std::string& docuTip, int docuNro, const Date& docuFchVto, const std::string& docuAsoTip,
              int docuAsoNro, const std::string& vencTipo) {
  // The values follow the field order of InstalmentKey; two texts or two numbers swapped here
  // would still compile.
  nax::screens::runForm<WModiVtoForm>(
      InstalmentKey{docuTip, docuNro, docuFchVto, docuAsoTip, docuAsoNro, vencTipo});
}

}  // namespace nax::sales::duedates::screens
