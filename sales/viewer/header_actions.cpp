/*
 * Decides from a document's type prefix, CFE type code and folder where each header action leads,
 * keeping no state between calls. A control code from copyControlCode is what copyMayConfirm
 * judges, and salesTypeDgiCode, which alone reads the database, fetches the kind of code that
 * copyRoute tests.
 */
#include "sales/viewer/header_actions.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::sales::viewer {
namespace {

bool startsWithAny(std::string_view s, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes)
    if (s.starts_with(p)) return true;
  return false;
}

}  // namespace

// "NCRF" is spelled out so that other "NC" types still have lines; instalmentsView takes the
// shorter "NC" and so covers both.
bool hasLines(std::string_view type) {
  return !startsWithAny(type, {"PA", "SE", "CC", "OC", "DC", "DE", "NCRF"});
}

InstalmentsView instalmentsView(std::string_view type) {
  return startsWithAny(type, {"PA", "SE", "CC", "OC", "NC"}) ? InstalmentsView::Paid : InstalmentsView::Own;
}

AssociatedView associatedView(std::string_view associatedType) {
  // Trailing blanks go first, so a type of blanks counts as none and gives None.
  std::string_view kind = rtrimBlanks(associatedType.substr(0, 4));
  if (kind.empty()) return AssociatedView::None;
  if (kind == "NCRF") return AssociatedView::PaidInstalments;
  if (kind == "TICK") return AssociatedView::Ticket;
  return AssociatedView::Lines;
}

CopyRoute copyRoute(std::string_view type, int dgiCode) {
  if (type.starts_with("PA")) return CopyRoute::PaymentReceipt;
  const bool electronic = type.size() >= 5 && type[4] != ' ';
  if (!electronic || dgiCode == 0) return CopyRoute::ConfirmDriver;
  // The length test above guarantees five characters here. This check precedes the export codes,
  // so a "?CD" type with code 121 is still a Ticket.
  if (type.substr(1, 2) == "CD") return CopyRoute::Ticket;
  switch (dgiCode) {
    case 121: case 122: case 123: case 124: case 221: case 224: return CopyRoute::ExportCfe;
    default: break;
  }
  if (type.starts_with("ER")) return CopyRoute::Resguardo;
  return CopyRoute::NationalCfe;
}

int copyControlCode(std::string_view type, std::string_view folderType) {
  return folderType.starts_with("CE") && type.starts_with("FC") ? 4 : 5;
}

bool copyMayConfirm(int controlCode, int docuStatus) { return controlCode == 5 && docuStatus == -1; }

void salesTypeDgiCode(const std::string& type, int& code) {
  auto& q = db::Default().stmt("WvVerCab:3", "SELECT VDocuDGI FROM VDTIPO WHERE VDTiTip = ?");
  if (q.exec(common::cutChars(type, 5)) == db::kOk) code = q.num(0);
  q.close();
}

}  // namespace nax::sales::viewer
