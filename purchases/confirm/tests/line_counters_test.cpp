// The header's line counters: the highest line and the highest text of
// the whole document, the caller's values kept where there is nothing to
// count, and nothing written without a header.
#include "purchases/confirm/line_counters.h"

#include "purchases/confirm/tests/purchase_world.h"

namespace nax::purchases::confirm {
namespace {

class LineCounters : public testing::PurchaseWorld {
 protected:
  struct Line {
    int number = 1;
  };
  void doc(const std::string& type, int number) { header(type, number, 1, -1); }
  void line(const std::string& type, int number, const Line& l) {
    PurchaseWorld::line(type, number, l.number, testing::kProductA, "1");
  }
  void text(const std::string& type, int number, int line, int nr) {
    run("INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) VALUES (?, ?, ?, ?, ?, ?)",
        type, number, testing::kSupplier, line, nr, "TEXTO");
  }
  long long count(const std::string& sql) { return number(sql).toInteger(); }
  // The header's two counters.
  std::pair<int, int> counters(const std::string& type, int number) {
    auto& q = db().stmt("test:counters",
                        "SELECT CDocuUltLi, CLinTUltNr FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
                        "Nro_acreed = ?");
    EXPECT_EQ(q.tryExec(type, number, testing::kSupplier), db::kOk);
    const std::pair<int, int> c{q.num(0), q.num(1)};
    q.close();
    return c;
  }
  std::pair<int, int> fix(int number, int lastLine, int lastText) {
    int result = 9;
    PcFixUlt("FCRE", number, testing::kSupplier, lastLine, lastText, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(counters("FCRE", number), std::make_pair(lastLine, lastText)) << "stored as handed back";
    return {lastLine, lastText};
  }
};

TEST_P(LineCounters, TheHighestLineAndTheHighestTextOfTheDocumentAreStored) {
  doc("FCRE", 1);
  for (int n : {1, 2, 3}) line("FCRE", 1, {.number = n});
  text("FCRE", 1, 1, 1);
  text("FCRE", 1, 1, 2);
  text("FCRE", 1, 3, 3);
  EXPECT_EQ(fix(1, 0, 0), std::make_pair(3, 3));

  // Texts 1, 2 and 5 under line 1, 3 and 4 under line 2: the next text is
  // 6, so 5 is stored, not the 4 of the last line with texts.
  doc("FCRE", 2);
  for (int n : {1, 2}) line("FCRE", 2, {.number = n});
  for (int t : {1, 2, 5}) text("FCRE", 2, 1, t);
  for (int t : {3, 4}) text("FCRE", 2, 2, t);
  EXPECT_EQ(fix(2, 0, 0), std::make_pair(2, 5));

  // Lines without texts, as the invoice assembly writes them.
  doc("FCRE", 3);
  for (int n : {1, 2}) line("FCRE", 3, {.number = n});
  EXPECT_EQ(fix(3, 0, 0), std::make_pair(2, 0));
}

TEST_P(LineCounters, NothingToCountKeepsTheCallersValuesAndDeletedLinesBringTheCounterDown) {
  doc("FCRE", 4);
  EXPECT_EQ(fix(4, 7, 4), std::make_pair(7, 4));

  doc("FCRE", 5);
  for (int n = 1; n <= 5; ++n) line("FCRE", 5, {.number = n});
  EXPECT_EQ(fix(5, 0, 0), std::make_pair(5, 0));
  run("DELETE FROM CDOCUL WHERE CDocuNro = 5 AND CDocuNroLi >= 4");
  EXPECT_EQ(fix(5, 5, 0), std::make_pair(3, 0));
}

TEST_P(LineCounters, AKeyWithoutHeaderWritesNothingAndKeepsTheCounters) {
  line("FCRE", 9, {.number = 4});
  int lastLine = 7, lastText = 4, result = 5;
  PcFixUlt("FCRE", 9, testing::kSupplier, lastLine, lastText, result);
  EXPECT_EQ(lastLine, 7);
  EXPECT_EQ(lastText, 4);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM"), 0);
}

NAX_DB_TEST_SUITE(LineCounters);

}  // namespace
}  // namespace nax::purchases::confirm
