// Deleting a line: refused on a confirmed document, kept on No, its texts
// and delivery records gone with it on Yes, the question's texts, and a
// refused delete that leaves all three.
#include "purchases/invoicepanel/line_delete.h"

#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel {
namespace {

class LineDelete : public testing::InvoicePanelTest {
 protected:
  void world(int status) {
    product(123456789012, "CAMISA MANGA LARGA");
    doc("FCRE", 1, status);
    line("FCRE", 1, {.number = 1, .product = 123456789012, .qty = "2.5"});
    line("FCRE", 1, {.number = 2});
    text("FCRE", 1, 1, 1);
    text("FCRE", 1, 1, 2);
    text("FCRE", 1, 2, 3);
    delivery("FCRE", 1, 1);
  }
  // Texts, delivery records and lines of line 1, then all lines.
  std::vector<long long> held() {
    return {count("SELECT COUNT(*) FROM CLTX WHERE CDocuNroLi = 1"),
            count("SELECT COUNT(*) FROM CENTRELE WHERE CDocuNroLi = 1"),
            count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuNroLi = 1"), count("SELECT COUNT(*) FROM CDOCUL")};
  }
};

TEST_P(LineDelete, AConfirmedDocumentRefusesWithoutAsking) {
  for (int status : {0, 1, 2}) {
    world(status);
    std::string ask = "S";
    PcDelLin("FCRE", 1, testing::kSupplier, 1, ask);
    EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kConfirmedLineText}) << status;
    EXPECT_TRUE(messages().texts("ask").empty());
    EXPECT_EQ(ask, "S");
    EXPECT_EQ(held(), (std::vector<long long>{2, 1, 1, 2}));
    run("DELETE FROM CLTX");
    run("DELETE FROM CENTRELE");
    run("DELETE FROM CDOCUL");
    run("DELETE FROM CDOCUM");
    run("DELETE FROM PRODUC");
    messages().clear();
  }
}

TEST_P(LineDelete, NoKeepsAllAndYesRemovesTextsDeliveriesAndTheLine) {
  world(-1);
  std::string ask = "S";
  messages().queueAnswer(false);
  PcDelLin("FCRE", 1, testing::kSupplier, 1, ask);
  EXPECT_EQ(ask, "S");
  EXPECT_EQ(held(), (std::vector<long long>{2, 1, 1, 2}));
  ASSERT_EQ(messages().entries().size(), 1u);
  EXPECT_EQ(messages().entries()[0].title, kDeleteLineTitle);
  EXPECT_EQ(messages().entries()[0].text, "Confirma Eliminación de Línea ?\r123456 789 012 " +
                                              std::string("CAMISA MANGA LARGA") + std::string(22, ' ') +
                                              "\rCantidad:       2.500");

  messages().queueAnswer(true);
  PcDelLin("FCRE", 1, testing::kSupplier, 1, ask);
  EXPECT_EQ(ask, "N");
  EXPECT_EQ(held(), (std::vector<long long>{0, 0, 0, 1}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM CLTX"), 1) << "the other line's text stays";
  EXPECT_EQ(counters("FCRE", 1), std::make_pair(0, 0)) << "the counters are not touched";
}

TEST_P(LineDelete, WithoutAskingTheLineGoesAndAMissingLineIsLeftAlone) {
  world(-1);
  std::string ask = "N";
  PcDelLin("FCRE", 1, testing::kSupplier, 7, ask);
  EXPECT_TRUE(messages().entries().empty());
  PcDelLin("FCRE", 1, testing::kSupplier, 2, ask);
  EXPECT_EQ(ask, "N");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CLTX WHERE CDocuNroLi = 2"), 0);
  // A line without product shows a blank description.
  EXPECT_EQ(deleteLineQuestion(Decimal(0), "", Decimal("1")),
            "Confirma Eliminación de Línea ?\r" + std::string(13, ' ') + "0 " + std::string(40, ' ') +
                "\rCantidad:       1.000");
}

// The three deletes stand or fall together: a line whose own delete is
// refused keeps its texts and delivery records too.
TEST_P(LineDelete, ARefusedDeleteKeepsAll) {
  world(-1);
  ASSERT_EQ(db().commit(), db::kOk);
  refuseWrites("CDOCUL", "DELETE");
  std::string ask = "N";
  PcDelLin("FCRE", 1, testing::kSupplier, 1, ask);
  EXPECT_EQ(ask, "N") << "passed in";
  std::string yes = "S";
  messages().queueAnswer(true);
  PcDelLin("FCRE", 1, testing::kSupplier, 1, yes);
  EXPECT_EQ(yes, "S");
  EXPECT_EQ(held(), (std::vector<long long>{2, 1, 1, 2}));
}

NAX_DB_TEST_SUITE(LineDelete);

}  // namespace
}  // namespace nax::purchases::invoicepanel
