// The queue of tasks for the external system and the two commands: a task
// row is written once in its queued state under a key of its own second;
// the commands run from the configured folder only, each argument reaching
// them whole.
#include "products/form/cobol_queue.h"


#include <filesystem>
#include <string>
#include <vector>

#include "kernel/dates_files.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/golden.h"
#include "platform/testing/headless_session.h"
#include "products/form/tests/command_folder.h"
#include "products/form/tests/worked_milk.h"

namespace nax::products::form {
namespace {

namespace fs = std::filesystem;
using testing::CommandFolder;

const Date kToday = Date::ymd(2024, 5, 20);

using testing::milk;

class CobolQueue : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kToday, 10, 30, 15});
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  void useFolder(const std::string& folder) { session().settings.set("cobol.folder", folder); }
  int rows(const std::string& table) {
    auto& q = db().stmt("test:count:" + table, "SELECT COUNT(*) FROM " + table);
    int n = q.exec() == db::kOk ? q.num(0) : -1;
    q.close();
    return n;
  }
};

// Two product tasks of one second: the second is moved to the next second,
// and its stamp, its id and the id its second record ends with agree.
TEST_P(CobolQueue, TwoProductTasksInOneSecondTakeTheLaterSecond) {
  PPasaInfoaCobol3("M", milk(), 0);
  CobolProductRecord other = milk();
  other.product = Decimal("1234567000001");
  PPasaInfoaCobol3("M", other, 0);
  auto& q = db().stmt("test:tasks",
                      "SELECT CoboFech, CoboTStamp, CoboID, CoboParm1, CoboParm2, CoboStat, TaskTipo, TaskUltLin, "
                      "TaskVTipo, TaskVNro, TaskVCuent, TaskVFEmi, TaskPriori, TaskRealiz, TaskUsua, CoboTSProc, "
                      "TaskSuspen FROM COBOL ORDER BY CoboTStamp");
  struct Row {
    std::string stamp, id, parm1, parm2;
  };
  std::vector<Row> got;
  for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
    got.push_back({q.timestamp(1).hms(), q.s(2), q.s(3), q.s(4)});
    const std::string stored = q.text(3);
    EXPECT_TRUE(stored.size() < 95 || stored[94] == ' ') << "a blank collection is no character";
    EXPECT_EQ(q.date(0), kToday);
    EXPECT_EQ(q.num(5), 0);
    EXPECT_EQ(q.s(6), "") << "a product task has a blank kind";
    EXPECT_EQ(q.num(7), 0);
    EXPECT_EQ(q.s(8), "");
    EXPECT_EQ(q.num(9) + q.num(10) + q.num(12) + q.num(13) + q.num(14), 0);
    EXPECT_EQ(q.date(11), Date()) << "a product task has no document day";
    EXPECT_EQ(q.timestamp(15).date, Date());
    EXPECT_EQ(q.timestamp(16).date, Date());
  }
  q.close();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].stamp, "10:30:15");
  EXPECT_EQ(got[0].id, "240520103015");
  EXPECT_EQ(got[0].parm2, milk().second() + "Z240520103015");
  EXPECT_EQ(got[1].stamp, "10:30:16");
  EXPECT_EQ(got[1].id, "240520103016");
  EXPECT_EQ(got[1].parm2, other.second() + "Z240520103016");
  EXPECT_EQ(got[0].parm2.size(), 100u);
  // The first record without its blank collection: 94 characters, the
  // 95th reads back blank.
  EXPECT_EQ(got[0].parm1, milk().first());
  EXPECT_EQ(milk().first().size(), 94u);
}

// A label task carries its document and gets its one line.
TEST_P(CobolQueue, ALabelTaskHasItsOneLine) {
  CobolTask task;
  task.kind = CobolTaskKind::Labels;
  task.docType = "REMI";
  task.docNumber = 77;
  task.account = 40;
  task.lineDocType = "REMI";
  task.lineDocNumber = 77;
  task.lineProduct = Decimal(5000);
  task.lineQuantity = 3;
  QueuedTask first, second;
  queueCobolTask(task, first);
  queueCobolTask(task, second);
  EXPECT_TRUE(first.written && second.written);
  EXPECT_EQ(second.id, "240520103016");
  auto& q = db().stmt("test:etiq", "SELECT TaskTipo, TaskUltLin, TaskVTipo, TaskVNro, TaskVCuent, TaskVFEmi, "
                                   "CoboParm1 FROM COBOL WHERE CoboID = ?");
  ASSERT_EQ(q.exec(first.id), db::kOk);
  EXPECT_EQ(q.s(0), "ETIQ");
  EXPECT_EQ(q.num(1), 1);
  EXPECT_EQ(q.s(2), "REMI");
  EXPECT_EQ(q.num(3), 77);
  EXPECT_EQ(q.num(4), 40);
  EXPECT_EQ(q.date(5), kToday);
  EXPECT_EQ(q.s(6), "");
  q.close();
  auto& l = db().stmt("test:lines", "SELECT TaskLin, TaskLTip, TaskLNro, TaskLProd, TaskLCant, TaskError, "
                                    "TaskMensaj FROM TASKLIN WHERE CoboFech = ? AND CoboTStamp = ?");
  ASSERT_EQ(l.exec(first.date, first.stamp), db::kOk);
  EXPECT_EQ(l.num(0), 1);
  EXPECT_EQ(l.s(1), "REMI");
  EXPECT_EQ(l.num(2), 77);
  EXPECT_EQ(l.d(3), Decimal(5000));
  EXPECT_EQ(l.num(4), 3);
  EXPECT_EQ(l.num(5), 0);
  EXPECT_EQ(l.s(6), "");
  EXPECT_EQ(l.next(), db::kNoMoreRows);
  l.close();
  EXPECT_EQ(rows("TASKLIN"), 2);
}

// A purchase task carries its document and no line.
TEST_P(CobolQueue, APurchaseTaskCarriesItsDocument) {
  CobolTask task;
  task.kind = CobolTaskKind::Purchase;
  task.docType = "FCRE";
  task.docNumber = 1234567;
  task.account = 123456;
  QueuedTask queued;
  queueCobolTask(task, queued);
  auto& q = db().stmt("test:remi", "SELECT TaskTipo, TaskUltLin, TaskVTipo, TaskVNro, TaskVCuent FROM COBOL");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.s(0), "REMI");
  EXPECT_EQ(q.num(1), 0);
  EXPECT_EQ(q.s(2), "FCRE");
  EXPECT_EQ(q.num(3), 1234567);
  EXPECT_EQ(q.num(4), 123456);
  q.close();
  EXPECT_EQ(rows("TASKLIN"), 0);
}

// A refused task row leaves no line and no task; the refusal is shown.
TEST_P(CobolQueue, ARefusedTaskLeavesNoLine) {
  refuseWrites("COBOL", "INSERT");
  CobolTask task;
  task.kind = CobolTaskKind::Labels;
  task.lineProduct = Decimal(5000);
  QueuedTask queued;
  queueCobolTask(task, queued);
  EXPECT_FALSE(queued.written);
  EXPECT_EQ(rows("TASKLIN"), 0);
  EXPECT_FALSE(messages().entries().empty());
}

// Immediate mode starts the command with its three arguments and writes
// no task; the barcode's key reaches its command as one argument, whatever
// characters it holds.
TEST_P(CobolQueue, TheCommandsGetTheirArgumentsWhole) {
  CommandFolder folder;
  folder.recorder("runnax.bat");
  folder.recorder("borrarbar.bat");
  useFolder(folder.path());
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt) VALUES (?, 'LECHE', ' 7790001 ')", Decimal("1234567000000"));
  PPasaInfoaCobol3("I", milk(), 0);
  PBorrarBar(Decimal("1234567000000"), "A B&|;'\"%^$(x)\\");
  const std::string out = "runnax.bat\n" + folder.recorded("runnax.bat") + "borrarbar.bat\n" +
                          folder.recorded("borrarbar.bat");
  EXPECT_TRUE(nax::testing::matchesGolden(out, "products/form/tests/golden/cobol_commands.txt"));
  EXPECT_EQ(rows("COBOL"), 0) << "immediate mode queues nothing";
  EXPECT_TRUE(messages().entries().empty());
}

// Immediate mode for a code without a row sends the code alone as its key.
TEST_P(CobolQueue, AProductWithoutRowSendsItsCodeAlone) {
  CommandFolder folder;
  folder.recorder("runnax.bat");
  useFolder(folder.path());
  PPasaInfoaCobol3("I", milk(), 0);
  const std::string out = folder.recorded("runnax.bat");
  EXPECT_NE(out.find("[1234567000000]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Z999999999999]"), std::string::npos) << out;
}

// Switched off, the records go nowhere, while a barcode removal still
// starts its command; nothing is left pending either way.
TEST_P(CobolQueue, SwitchedOffLeavesNothingButTheBarcodeRemoval) {
  CommandFolder folder;
  folder.recorder("runnax.bat");
  folder.recorder("borrarbar.bat");
  useFolder(folder.path());
  PPasaInfoaCobol3("M", milk(), 1);
  PPasaInfoaCobol3("I", milk(), 1);
  // The named form asks the switch, which is off in this build.
  const CobolProductRecord r = milk();
  PPasaInfoaCobol3("I", r.product, r.description, r.supplier, r.subfamily, r.subfamilyName, r.family, r.cashPrice,
                   r.vatCode, r.open, r.priceCheck, r.decimals, r.quantity, r.sign1, r.stock1, r.sign2, r.stock2,
                   r.sign3, r.stock3, r.averageCost, r.collection, r.lastCost, r.plu);
  PBorrarBar(Decimal(1000), "7790001");
  EXPECT_EQ(folder.recorded("borrarbar.bat"), "[0000000001000" "7790001@@@@@@@@]\n");
  EXPECT_FALSE(folder.ran("runnax.bat"));
  EXPECT_EQ(rows("COBOL"), 0);
}

// Without a folder nothing starts, not even a command of the working
// folder; a folder without the command says so once and goes on.
TEST_P(CobolQueue, NoFolderNoCommandAndAMissingCommandIsTold) {
  const fs::path here = fs::current_path();
  CommandFolder folder;
  folder.recorder("borrarbar.bat");
  fs::current_path(folder.path());
  PBorrarBar(Decimal(1000), "7790001");
  useFolder(".");
  PBorrarBar(Decimal(1000), "7790001");
  fs::current_path(here);
  EXPECT_TRUE(messages().entries().empty());
  CommandFolder empty;
  useFolder(empty.path());
  PBorrarBar(Decimal(1000), "7790001");
  EXPECT_EQ(messages().texts("exclaim"),
            std::vector<std::string>{"No se pudo iniciar " + (fs::path(empty.path()) / "borrarbar.bat").string()});
  // Given time, the planted command in the working folder never ran.
  EXPECT_EQ(folder.recorded("borrarbar.bat", 300), "");
}

TEST(CobolCommands, TheCommandIsAFileOfTheConfiguredFolder) {
  nax::testing::HeadlessSession s;
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"", "", ""},
      {"cobol", "", ""},
      {".", "", ""},
      {"/opt/cobol", "", "/opt/cobol/runnax.bat"},
      {"/opt/cobol/", "", "/opt/cobol/runnax.bat"},
      {"/opt/cobol", "otro.sh", "/opt/cobol/otro.sh"},
      {"/opt/cobol", "../bin/sh", ""},
      {"/opt/cobol", "sub/runnax.bat", ""},
      {"/opt/cobol", "..", ""},
  };
  for (const auto& c : cases) {
    s.session.settings.set("cobol.folder", c.folder);
    s.session.settings.set("cobol.runnax", c.name);
    EXPECT_EQ(cobolCommand("cobol.runnax", "runnax.bat"), c.expected) << c.folder << " " << c.name;
  }
}

NAX_DB_TEST_SUITE(CobolQueue);

}  // namespace
}  // namespace nax::products::form
