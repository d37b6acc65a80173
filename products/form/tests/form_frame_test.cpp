// The form frame without widgets: what the sweep validates and where the
// cursor lands, and the order of the transaction end.
#include "products/form/form_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace nax::products::form {
namespace {

// A key that never takes the cursor, two fields, a hidden field whose
// validation is the save, and a grid one level down.
class Frame : public ::testing::Test {
 protected:
  Frame()
      : frame({control("code", 0, false), control("alt", 0, true), control("desc", 0, true),
               control("panel", 0, false), control("grid", 1, true)}) {
    frame.commit = [this] {
      log.push_back("commit");
      return stores;
    };
    frame.afterTransaction = [this](FrameMode m) { log.push_back("after " + modeText(m)); };
    frame.leaveLower = [this] { log.push_back("leave"); };
  }
  FrameControl control(const std::string& name, int level, bool input) {
    return {name, level, [input] { return input; }, [this, name] {
              log.push_back(name);
              return !refusing.count(name);
            }};
  }
  std::vector<std::string> log;
  std::set<std::string> refusing;
  bool stores = true;  // whether the commit stores the form's writes
  FormFrame frame;
};

TEST_F(Frame, TheSweepValidatesWhatLiesBetweenTheMarkAndTheTarget) {
  frame.setSweepMarkBefore("code");
  EXPECT_EQ(frame.moveTo(frame.firstInput()), MoveResult::Moved);
  EXPECT_EQ(log, std::vector<std::string>{"code"}) << "entering the first field reads the key";
  EXPECT_EQ(frame.moveNext(), MoveResult::Moved);
  EXPECT_EQ(frame.moveNext(), MoveResult::Moved) << "the hidden field is passed over";
  EXPECT_EQ(frame.control(frame.cursor()).name, "grid");
  EXPECT_EQ(frame.level(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"code", "alt", "desc", "panel"})) << "the save runs on the way down";
  // Back in the upper level by Shift+Tab: the sweep starts again at the key.
  log.clear();
  EXPECT_EQ(frame.movePrevious(), MoveResult::Moved);
  EXPECT_EQ(frame.control(frame.cursor()).name, "desc");
  EXPECT_EQ(log, (std::vector<std::string>{"leave", "code", "alt"}));
  // Moving back and forward again validates the control passed again.
  log.clear();
  frame.movePrevious();
  frame.moveNext();
  EXPECT_EQ(log, std::vector<std::string>{"alt"});
}

TEST_F(Frame, ARefusalStopsTheCursorOnTheFieldOrClosesTheForm) {
  struct Case {
    const char* refusing;
    MoveResult result;
    const char* cursorAt;
  } cases[] = {
      {"desc", MoveResult::Refused, "desc"},
      {"panel", MoveResult::Refused, "desc"},  // the save refused: back to the last field
      {"code", MoveResult::Close, ""},         // nothing before the key takes the cursor
  };
  for (const auto& c : cases) {
    FormFrame f({control("code", 0, false), control("alt", 0, true), control("desc", 0, true),
                 control("panel", 0, false), control("grid", 1, true)});
    refusing = {c.refusing};
    f.setSweepMarkBefore("code");
    const MoveResult r = f.moveTo(f.index("grid"));
    EXPECT_EQ(r, c.result) << c.refusing;
    if (r == MoveResult::Refused) { EXPECT_EQ(f.control(f.cursor()).name, c.cursorAt) << c.refusing; }
    EXPECT_EQ(f.level(), 0) << c.refusing;
  }
}

TEST_F(Frame, TheTransactionEndCommitsBeforeItsAfterStep) {
  frame.setSweepMarkBefore("code");
  frame.moveTo(frame.index("grid"));
  frame.transactionEnd();
  EXPECT_EQ(std::count(log.begin(), log.end(), "commit"), 0) << "nothing written, nothing committed";
  frame.setMode(FrameMode::Insert);
  frame.noteWrite(FrameMode::Insert);
  frame.setMode(FrameMode::Update);  // the grid's row decides the mode meanwhile
  log.clear();
  frame.moveTo(frame.index("alt"));
  EXPECT_EQ(log, (std::vector<std::string>{"leave", "commit", "after Insertar", "code"}));
  EXPECT_FALSE(frame.pendingWrite());
  // A write in delete mode keeps the mode; a dropped write ends nothing.
  frame.setMode(FrameMode::Delete);
  frame.noteWrite(FrameMode::Update);
  log.clear();
  frame.transactionEnd();
  EXPECT_EQ(log, (std::vector<std::string>{"commit", "after Modificar"}));
  EXPECT_EQ(frame.mode(), FrameMode::Delete);
  frame.noteWrite(FrameMode::Update);
  frame.dropWrite();
  log.clear();
  frame.transactionEnd();
  EXPECT_TRUE(log.empty());
  // A commit that stored nothing (its refusal told) ends the transaction
  // without the after step.
  stores = false;
  frame.noteWrite(FrameMode::Update);
  frame.transactionEnd();
  EXPECT_EQ(log, std::vector<std::string>{"commit"});
  EXPECT_FALSE(frame.pendingWrite());
}

TEST_F(Frame, UnsavedMarksLastUntilAWrite) {
  EXPECT_FALSE(frame.anyUnsaved());
  frame.markChanged("desc");
  frame.markChanged("grid");
  EXPECT_TRUE(frame.unsaved("desc"));
  EXPECT_FALSE(frame.unsaved("alt"));
  frame.markAllSaved();
  EXPECT_FALSE(frame.anyUnsaved());
  EXPECT_EQ(modeText(FrameMode::Insert), "Insertar");
  EXPECT_EQ(modeText(FrameMode::Update), "Modificar");
  EXPECT_EQ(modeText(FrameMode::Delete), "Eliminar");
}

}  // namespace
}  // namespace nax::products::form
