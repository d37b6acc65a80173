// What the purchase due-date viewers show, computed apart from the screens:
// the rows of one purchase document with its header values, and the rows
// that a payment document created or paid; each with the totals of the
// rows listed.
#pragma once

#include <string>
#include <vector>

#include "purchases/duedates/instalment_replacement.h"

namespace nax::purchases::duedates {

// The most rows a viewer lists.
inline constexpr int kListRowLimit = 10000;
// The status line of a row whose profile has no description.
inline constexpr const char* kUndefinedProfileText = "Indefinido";

// One CVENCI row as the viewers list it.
struct InstalmentRow {
  PurchaseInstalmentKey key;
  Decimal CDocuMonto, CDocuPagad, CVencDocum, CVencAPaga;
  int CVencPlazC = 0;
  std::string CVencPlazD;  // PlazDesc of the profile; blank without a PERFIL row
};

// The rows of one document, and the document's header values read with
// them (left empty when no row is read).
struct DocumentInstalments {
  std::vector<InstalmentRow> rows;  // at most the limit asked for
  bool limitExceeded = false;       // more rows stood in the database
  Decimal TotMon, TotPag, TotDoc;   // over the rows listed only
  std::string CDocuDes;             // the type's description (CDOCUT)
  Date CDocuFchEm;                  // the document's issue date
  std::string Nom_acreed;           // the supplier's name
};

// The rows a payment document created or paid.
struct PaidInstalments {
  std::vector<InstalmentRow> rows;
  bool limitExceeded = false;
  Decimal TotMont, TotPaga, TotOrd;  // TotOrd sums what " Ordenado " shows: CVencDocum
  std::string Nom_acreed;
};

// The CVENCI rows of document (docuTip, docuNro, acreed) whose type,
// supplier and header exist, by due date, associated document and type.
DocumentInstalments loadDocumentInstalments(const std::string& docuTip, int docuNro, int acreed,
                                            int limit = kListRowLimit);

// The CVENCI rows whose associated document is (asoTip, asoNro) of supplier
// `acreed`, when the supplier exists, by document and due date.
PaidInstalments loadPaidInstalments(const std::string& asoTip, int asoNro, int acreed, int limit = kListRowLimit);

// The status line of a row of the payment's viewer: its profile's
// description, or "Indefinido" when that is blank.
std::string paidRowStatus(const InstalmentRow& row);

// "No se Permite Modificar " and the type in all its seven characters.
std::string notAllowedText(const std::string& type);

}  // namespace nax::purchases::duedates
