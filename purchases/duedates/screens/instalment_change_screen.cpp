// "Modificar Vto Compras": one or two new lines of type, date and amount
// for a purchase instalment, tested against the instalment and its
// document and handed to PcModVto. The panel can be reached by name, so it
// tests the right to change instalments itself before anything is shown.
#include "documents/screens/instalment_panels.h"
#include "platform/core/session.h"
#include "purchases/duedates/instalment_replacement.h"
#include "purchases/duedates/screens/duedates_screens.h"

namespace nax::purchases::duedates::screens {
namespace {

using namespace nax::screens;
using documents::screens::InstalmentChangeForm;

class WcModVtoForm : public InstalmentChangeForm {
 public:
  explicit WcModVtoForm(const PurchaseInstalmentKey& key)
      : InstalmentChangeForm("WcModVto", "Modificar Vto Compras",
                             {{key.docuTip, Picture::text(7, true), 7},
                              {key.docuNro, Picture::integer(false), 7},
                              {key.acreed, Picture::integer(true), 7}},
                             {{key.fchVt, Picture::date(), 10},
                              {key.asoTip, Picture::text(7, true), 7},
                              {key.asoNro, Picture::integer(false), 7},
                              {key.vencTipo, Picture::text(3, true), 3}},
                             key.vencTipo, nax::screens::columnLimit("CVENCI", "CDocuMonto").upTo(9)),
        key_(key) {
    setHelpTopic(262398);
  }

 protected:
  bool mayOpen() override {
    if (instalmentModifyRight()) return true;
    messages().exclaim(kNoRightText);
    return false;
  }
  void readInstalment(Decimal& amount, Date& issued) override { duedates::readInstalment(key_, amount, issued); }
  std::string problem(const Decimal& amount, const Date& issued, const NewInstalments& in) override {
    return checkNewInstalments(key_, amount, issued, in);
  }
  std::string apply(const NewInstalments& in) override {
    ModVtoResult result = ModVtoResult::Failed;
    PcModVto(key_, in, result);
    return modVtoText(result);
  }

 private:
  PurchaseInstalmentKey key_;
};

}  // namespace

void WcModVto(const std::string& docuTip, int docuNro, int acreed, const Date& fchVt, const std::string& asoTip,
              int asoNro, const std::string& vencTipo) {
  nax::screens::runForm<WcModVtoForm>(
      PurchaseInstalmentKey{docuTip, docuNro, acreed, fchVt, asoTip, asoNro, vencTipo});
}

}  // namespace nax::purchases::duedates::screens
