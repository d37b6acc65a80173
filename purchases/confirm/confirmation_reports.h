// The two printouts a confirmation draws while it works: the delivery
// control report "Control Entregas/Stock Compras" of the matching of the
// ordinary sites, and the list of the automatic credit notes of a return
// note. The procedures hand them their rows; the drawn reports live with
// the screens, and only the program's links (apps/program/program_links.cpp)
// give them. Without a report (tests record their own, batch runs have
// none) the work runs all the same.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Date;
using nax::Decimal;

struct DeliveryReportHeader {
  std::string type;
  int number = 0;
  int supplier = 0;
  std::string supplierName;
  Date issueDate;
  std::string affectedType;
  int affectedNumber = 0;
  int currency = 0;
  int depot = 0;
  int branch = 0;
  std::string branchName;
  int sector = 0, section = 0;
  std::string folderType;
  int folderNumber = 0;
  bool invoiceAgainstReceipt = false;
};

// The stock column of a line: the quantity and its mark.
struct StockMark {
  std::string quantity;  // "No Actualiza" when nothing moves
  std::string mark;      // "=", "*" or "!"
};
// |stock| equal to the line's quantity "=", else not 0 "*", else "!".
StockMark stockMark(const Decimal& stock, const Decimal& lineQuantity);

class DeliveryControlReport {
 public:
  virtual ~DeliveryControlReport() = default;
  // False when the print engine cannot start.
  virtual bool open(const DeliveryReportHeader& header) = 0;
  virtual void lineRow(int line, const Decimal& product, const std::string& description, int depot) = 0;
  virtual void assignmentRow(int order, const Decimal& received, const Decimal& invoiced) = 0;
  virtual void stockRow(const Decimal& stock, const Decimal& lineQuantity) = 0;
  // The heading "Detalle de Vencimientos", for the families OR and FC.
  virtual void dueDateHeading() = 0;
  virtual void dueDateRow(int term, const std::string& instalmentType, const Date& due, const Decimal& amount) = 0;
  // "Fin del Reporte", the pages, who asked and where.
  virtual void closing(const std::string& userName, const std::string& station) = 0;
  virtual void close() = 0;
};

class CreditNoteList {
 public:
  virtual ~CreditNoteList() = default;
  // False when the print job cannot start.
  virtual bool open() = 0;
  virtual void header(const std::string& companyName, const std::string& returnType, int returnNumber,
                      const Date& today, const std::string& time) = 0;
  // "Se ha generarado la Nota de Crédito " and its number.
  virtual void created(int creditNote) = 0;
  virtual void close() = 0;
};

struct ConfirmationReportLinks {
  std::function<std::unique_ptr<DeliveryControlReport>()> deliveryControl;
  std::function<std::unique_ptr<CreditNoteList>()> creditNoteList;
};
ConfirmationReportLinks& confirmationReportLinks();

}  // namespace nax::purchases::confirm
