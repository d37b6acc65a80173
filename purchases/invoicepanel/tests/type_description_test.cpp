// The type description of a purchase document, from the type catalogue.
#include "purchases/invoicepanel/type_description.h"

#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel {
namespace {

class TypeDescription : public testing::InvoicePanelTest {};

// The catalogue is read by the type's first five characters; a type not
// in it keeps the blanks passed.
TEST_P(TypeDescription, ComesFromTheFirstFiveCharacters) {
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('FCREA', 'FACTURA ELECTRONICA'), ('FCREA01', 'OTRA')");
  const std::string blank(20, ' ');
  struct Case { const char* type; std::string description; };
  for (const Case& c : {Case{"FCRE", "FACTURA REMITOS"}, Case{"FCREA01", "FACTURA ELECTRONICA"},
                        Case{"FCREB01", blank}, Case{"XXXX", blank}}) {
    std::string d(20, ' ');
    PGetCDes(c.type, d);
    EXPECT_EQ(d, c.description) << c.type;
  }
}

NAX_DB_TEST_SUITE(TypeDescription);

}  // namespace
}  // namespace nax::purchases::invoicepanel
