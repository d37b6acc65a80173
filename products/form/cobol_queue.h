// What crosses to the external COBOL system: the task queue every writer
// shares (COBOL and TASKLIN), the product records sent at once or queued,
// and the barcode removal. The two commands run from the folder the
// settings name, never from the working folder or the PATH:
//   cobol.folder     absolute folder of the commands; unset: nothing starts
//   cobol.runnax     the command that takes a product's records ("runnax.bat")
//   cobol.borrarbar  the command that takes a deleted barcode ("borrarbar.bat")
// Each argument reaches the command as one argument, its characters as
// built; the program does not wait for the command.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "products/form/cobol_records.h"

namespace nax::products::form {

// TaskTipo of a queued task.
enum class CobolTaskKind {
  Product,   // blank: a product's two records in CoboParm1 and CoboParm2
  Purchase,  // "REMI": a confirmed purchase document to process
  Labels,    // "ETIQ": deferred label printing, with its one TASKLIN line
};
std::string taskTipo(CobolTaskKind kind);

struct CobolTask {
  CobolTaskKind kind = CobolTaskKind::Product;
  // Product tasks: the two records; the second gets "Z" and the task's id.
  std::string firstRecord, secondRecord;
  // Document tasks: the document the task is about.
  std::string docType;
  int docNumber = 0;
  int account = 0;
  // Label tasks: what their one line carries.
  std::string lineDocType;
  int lineDocNumber = 0;
  Decimal lineProduct;
  Decimal lineQuantity;  // whole labels
};

struct QueuedTask {
  Date date;
  DateTime stamp;
  std::string id;  // the stamp as yymmddhhmmss
  bool written = false;
};

// Writes one task in its queued state and does not commit. The key is the
// day and the moment to the second; a key another task holds moves the
// stamp to the later of the clock and the tried second plus one, so that
// two writers in one second both get a row without waiting on the clock.
// A missing table or a refused row is shown by the data layer and leaves
// no task (and no line).
void queueCobolTask(const CobolTask& task, QueuedTask& queued);

// The commands as they start: the folder's path of the named command, or
// "" when no absolute folder is set.
std::string cobolCommand(const std::string& settingKey, const std::string& defaultName);

// Sends (mode "I") or queues (any other mode) a product's records, when
// the external interface is switched on, and commits in every case. The
// named form asks PesApagon; the working form takes its answer.
void PPasaInfoaCobol3(const std::string& mode, const Decimal& product, const std::string& description,
                      int supplier, int subfamily, const std::string& subfamilyName, int family,
                      const Decimal& cashPrice, int vatCode, const std::string& open, const std::string& priceCheck,
                      const std::string& decimals, int quantity, const std::string& sign1, const Decimal& stock1,
                      const std::string& sign2, const Decimal& stock2, const std::string& sign3,
                      const Decimal& stock3, const Decimal& averageCost, const std::string& collection,
                      const Decimal& lastCost, int plu);
void PPasaInfoaCobol3(const std::string& mode, const CobolProductRecord& record, int switchedOff);

// Tells the external system that a barcode of the product was deleted.
// Reads and writes nothing, whatever the switch says.
void PBorrarBar(const Decimal& product, const std::string& barcode);

}  // namespace nax::products::form
