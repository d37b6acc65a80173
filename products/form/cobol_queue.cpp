/*
 * Hands product data, document tasks and barcode removals to the external COBOL system by two
 * routes: a row in the COBOL table or a command started at once. PPasaInfoaCobol3 builds both
 * records and picks the route by mode, going through queueCobolTask or startCommand; PBorrarBar
 * always takes the command. Command paths come from cobolCommand, where an empty path means that
 * nothing starts and no message is shown. queueCobolTask leaves its rows pending, while
 * PPasaInfoaCobol3 ends with a commit.
 */
#include "products/form/cobol_queue.h"

#include <filesystem>

#include "common/site_flags.h"
#include "kernel/dates_files.h"
#include "kernel/process.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::products::form {
namespace {

const char* const kRunnax = "runnax.bat";
const char* const kBorrarbar = "borrarbar.bat";

// The retry in queueCobolTask compares stamps, so leftover milliseconds would make two equal
// seconds look different.
DateTime toTheSecond(DateTime t) {
  t.millisecond = 0;
  return t;
}

// Carries through minute, hour and day: 23:59:59 on 31 December becomes 00:00:00 on 1 January.
DateTime nextSecond(DateTime t) {
  if (++t.second < 60) return t;
  t.second = 0;
  if (++t.minute < 60) return t;
  t.minute = 0;
  if (++t.hour < 24) return t;
  t.hour = 0;
  t.date = t.date.addDays(1);
  return t;
}

// Starts a command without waiting; one message when it cannot start.
void startCommand(const std::string& settingKey, const char* defaultName, const std::vector<std::string>& args) {
  const std::string path = cobolCommand(settingKey, defaultName);
  if (path.empty()) return;
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  if (runProgram(argv, false).exitCode != 0) messages().exclaim("No se pudo iniciar " + path);
}

}  // namespace

std::string taskTipo(CobolTaskKind kind) {
  switch (kind) {
    case CobolTaskKind::Purchase: return "REMI";
    case CobolTaskKind::Labels: return "ETIQ";
    case CobolTaskKind::Product: break;
  }
  return "";
}

void queueCobolTask(const CobolTask& task, QueuedTask& queued) {
  auto& db = db::Default();
  const Date today = Clock::today();
  const bool product = task.kind == CobolTaskKind::Product;
  const bool labels = task.kind == CobolTaskKind::Labels;
  auto& insert = db.stmt("queueCobolTask:1",
                         "INSERT INTO COBOL (CoboFech, CoboTStamp, CoboStat, CoboID, TaskTipo, TaskUltLin, TaskVTipo, "
                         "TaskVNro, TaskVCuent, TaskVFEmi, CoboParm1, CoboParm2, CoboTSProc, TaskSuspen, TaskPriori, "
                         "TaskRealiz, TaskUsua) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
  DateTime stamp = toTheSecond(Clock::now());
  int rc = db::kOk;
  std::string id;
  // Only a duplicate key goes round again; success or any other failure ends the loop. If 10:15:07
  // is taken and the clock still says 10:15:07, the next try is 10:15:08; if the clock has reached
  // 10:15:09, it is that. The stamp rises at each turn, so no key is tried twice.
  for (;;) {
    // Rebuilt at each try, because the id also ends the second record and must match the stamp
    // finally stored.
    id = xttoc(stamp);
    const std::string parm2 = product ? task.secondRecord + "Z" + id : "";
    // The 1 for labels goes to TaskUltLin and matches the TaskLin 1 inserted below.
    rc = insert.exec(today, stamp, id, taskTipo(task.kind), labels ? 1 : 0, product ? "" : task.docType,
                     product ? 0 : task.docNumber, product ? 0 : task.account, product ? Date() : today,
                     product ? task.firstRecord : "", parm2, db::Null{}, db::Null{});
    if (rc != db::kDuplicate) break;
    const DateTime now = toTheSecond(Clock::now());
    stamp = now > stamp ? now : nextSecond(stamp);
  }
  queued = {today, stamp, id, rc == db::kOk};
  if (!queued.written || !labels) return;
  auto& line = db.stmt("queueCobolTask:2",
                       "INSERT INTO TASKLIN (CoboFech, CoboTStamp, TaskLin, TaskLTip, TaskLNro, TaskLProd, TaskLCant, "
                       "TaskLTSIni, TaskLTSFin, TaskError, TaskMensaj) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, 0, '')");
  // Uses the stamp the loop settled on, not the first one tried, so that the line carries the same
  // key as its task.
  line.exec(today, stamp, task.lineDocType, task.lineDocNumber, task.lineProduct, task.lineQuantity,
            toTheSecond(Clock::now()), db::Null{});
}

std::string cobolCommand(const std::string& settingKey, const std::string& defaultName) {
  const std::string folder = settings().get("cobol.folder");
  if (folder.empty()) return "";
  const std::filesystem::path dir(folder);
  if (!dir.is_absolute()) return "";
  std::string name = settings().get(settingKey);
  if (name.empty()) name = defaultName;
  // The setting names a file of the folder, not a path of its own.
  const std::filesystem::path file = std::filesystem::path(name).filename();
  // "runnax.bat" equals its own file name and passes; "bin/runnax.bat" is cut to "runnax.bat",
  // differs and gives "".
  if (file.empty() || file == "." || file == ".." || file != std::filesystem::path(name)) return "";
  return (dir / file).string();
}

void PPasaInfoaCobol3(const std::string& mode, const Decimal& product, const std::string& description,
                      int supplier, int subfamily, const std::string& subfamilyName, int family,
                      const Decimal& cashPrice, int vatCode, const std::string& open, const std::string& priceCheck,
                      const std::string& decimals, int quantity, const std::string& sign1, const Decimal& stock1,
                      const std::string& sign2, const Decimal& stock2, const std::string& sign3,
                      const Decimal& stock3, const Decimal& averageCost, const std::string& collection,
                      const Decimal& lastCost, int plu) {
  // Starts as switched off, so nothing is sent unless PesApagon changes it.
  int off = 1;
  common::PesApagon(off);
  // The record is filled by position: two neighbouring Decimals swapped here would still compile.
  PPasaInfoaCobol3(mode,
                   CobolProductRecord{product, description, supplier, subfamily, subfamilyName, family, cashPrice,
                                      vatCode, open, priceCheck, decimals, quantity, sign1, stock1, sign2, stock2,
                                      sign3, stock3, averageCost, collection, lastCost, plu},
                   off);
}

void PPasaInfoaCobol3(const std::string& mode, const CobolProductRecord& record, int switchedOff) {
  auto& db = db::Default();
  if (switchedOff != 1) {
    const std::string first = record.first();
    const std::string second = record.second();
    if (mode == "I") {
      std::string key = cobolNumber(record.product, 13);
      auto& q = db.stmt("PPasaInfoaCobol3:1", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ?");
      if (q.exec(record.product) == db::kOk) key = CobolCodeKey(record.product, q.s(0));
      q.close();
      // Twelve nines take the place of the task id, as a direct send has no row in the queue.
      startCommand("cobol.runnax", kRunnax, {first, second + "Z" + std::string(12, '9'), key});
    } else {
      CobolTask task;
      task.firstRecord = first;
      task.secondRecord = second;
      QueuedTask queued;
      queueCobolTask(task, queued);
    }
  }
  // Also stores whatever the caller had pending on this connection, even when the interface is
  // off.
  db.commit();
}

void PBorrarBar(const Decimal& product, const std::string& barcode) {
  startCommand("cobol.borrarbar", kBorrarbar, {CobolCodeKey(product, barcode)});
}

}  // namespace nax::products::form
