// Whether an instalment stands in a retention run: a RETVEN row of its own
// document, due date and associated document, of a run issued after its
// collection (or not collected at all), whose type shares the first letter.
#include "retention/sent_to_retention.h"

#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

class SentToRetention : public RetentionTest {};

TEST_P(SentToRetention, AnswersOverTheRunStates) {
  struct Case {
    const char* name;
    bool withRun;
    Date collected;
    const char* storedType;
    bool ownAssociated;
    bool otherMember;
    int sent;
  };
  const Date run = d(30, 4, 2024);
  const Case cases[] = {
      {"not collected", true, Date(), "BR$", true, false, 1},
      {"collected the day before", true, d(29, 4, 2024), "BR$", true, false, 1},
      {"collected on its date", true, run, "BR$", true, false, 0},
      {"collected later", true, d(31, 5, 2024), "BR$", true, false, 0},
      {"first letter only", true, Date(), "B P", true, false, 1},
      {"another first letter", true, Date(), "JR$", true, false, 0},
      {"another associated document", true, Date(), "BR$", false, false, 0},
      {"another member", true, Date(), "BR$", true, true, 1},
      {"no run", false, Date(), "BR$", true, false, 0},
  };
  const int habi = road::makeHabilitation(db());
  const int member = road::makeMember(db(), {.habilitation = habi});
  const int other = road::makeMember(db(), {.habilitation = habi});
  int n = 0;
  for (const Case& c : cases) {
    const int runHabi = 100 + ++n;
    auto sale = road::postSale(db(), {.account = member, .date = d(1, 1, 2024), .total = Decimal(100),
                                      .instalmentType = "BR$", .firstDue = d(31, 3, 2024)});
    if (c.withRun) road::makeRetentionRun(db(), {runHabi, run, Decimal(40), c.collected});
    road::Retven r{.ReteFEmi = run, .HabiCod = runHabi, .CliNro = c.otherMember ? other : member,
                   .VDocTip = sale.key.type, .VDocNro = sale.key.number, .VenRFVto = d(31, 3, 2024),
                   .VenrATip = c.ownAssociated ? sale.key.type : "PAGO",
                   .VenrANro = c.ownAssociated ? sale.key.number : 1, .VenRVTip = c.storedType,
                   .VenRMonto = Decimal(100)};
    road::insert(db(), r);
    commit();
    int sent = 0;
    PVtoEnviado(sale.key.type, sale.key.number, d(31, 3, 2024), "BR$", sent);
    EXPECT_EQ(sent, c.sent) << c.name;
    // Another due date has no row; the flag keeps what was passed.
    int kept = 5;
    PVtoEnviado(sale.key.type, sale.key.number, d(30, 4, 2024), "BR$", kept);
    EXPECT_EQ(kept, 5) << c.name;
  }
}

NAX_DB_TEST_SUITE(SentToRetention);

}  // namespace
