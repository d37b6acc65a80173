// What the "Retención Prevista" report of a member prints, computed apart
// from the drawing: the member's header, the previous budget (what the run
// of the month before asked and retained), and the blocks of instalments
// of the retention date (read back from its stored run, or computed without
// writing) and of the next month end (scheduled and negotiable ones).
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

class DebtRecords;

struct ProjectedLine {
  std::string type;            // VT: the instalment type, "CUO" or "VTA" for a consolidated row
  Date issued;                 // Fecha: the document's issue date
  std::string docType;         // Comprobante
  int docNumber = 0;
  std::string affectedType;    // line 2 of Comprobante
  int affectedNumber = 0;
  std::string instalmentRef;   // Cuota, k/n
  std::string reference;       // Referencia
  std::string symbol;          // Mon
  Decimal amount;              // Importe, national currency
  Decimal balance;             // Saldo: what the document owes after this due date
  std::string budgetMonth;     // the month after the due date, "Jun/2022"
  Date due;
};

struct ProjectedBlock {
  int number = 1;                     // 1 the retention date's run, 2 scheduled, 3 negotiable
  std::string title;
  bool heads = true;                  // the column heads print (not over a note alone)
  std::vector<ProjectedLine> lines;
  Decimal total, balanceTotal;        // the total line prints when `total` is above 0
  std::string note;                   // why the block has no instalments, when it is known
};

struct ProjectedRetention {
  std::string company;
  int account = 0;
  std::string name;                   // ClieNom2, else Nom_deudor
  Decimal collectionNumber;           // DeudCobNro
  int habilitation = 0;
  std::string habilitationText;
  int closingCode = 0;
  Decimal monthlyCredit;              // DeudWindMN
  Decimal creditAvailable;            // DeudWindow
  std::string statusText;

  Date retentionDate;                 // D
  Date nextDate;                      // D2: the next month end
  Date previousDate;                  // D0: the previous month end
  std::string budgetMonth;            // the month after D
  std::string previousBudgetMonth;    // D's month

  Decimal requested, retained, pending;  // RETDOC of D0
  std::vector<ProjectedBlock> blocks;    // in print order
  bool cancelled = false;                // Esc answered yes: the report comes out shortened
  std::string user;                      // the station's user name
  DateTime started;
};

// Computes the report's content. `includeScheduled` / `includeNegotiable`
// beginning with "S" ask for blocks 2 and 3. Messages of the computation
// ("No se encontraron Pautas de Cierre", the run rate's) show as they
// arise. `records` (may be null) keeps the member's reads for the caller.
void PRetPrevData(int account, const Date& retentionDate, const std::string& includeScheduled,
                  const std::string& includeNegotiable, ProjectedRetention& out, DebtRecords* records = nullptr);

// "Jun/2022": the first three letters of the Spanish month name and the
// year, of the month after `due`.
std::string budgetMonthOf(const Date& due);

// The two passes of the 'VRK' site over a list: the social quota (types
// "B..." of a "GECT" folder, "C", "D", "F", "G") into one "CUO" row with
// the retained members' pending amounts, and the sale instalments ("B..."
// of other folders, "J", "E") of one document and due date into one "VTA"
// row each.
void consolidateList(array& list, int rows);

}  // namespace nax::retention
