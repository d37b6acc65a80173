// What the purchase document header shows: the document with its supplier,
// currency and users, its status sentence, and where its due dates lead.
// Read only and without locks; every value is bound.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::viewer {

// The key of a purchase document.
struct PurchaseKey {
  std::string CDocuTip;
  int CDocuNro = 0;
  int Nro_acreed = 0;
};

struct PurchaseHeader {
  bool found = false;  // the document with its supplier
  int CDocuMoned = 0;
  int CDocuStatu = 0;
  Date CDocuFchEm;
  std::string Simbolo_mo;
  Date CDocuFcCot;
  std::string CDocuAfcTi;
  int CDocuAfcNr = 0;
  Date CDocuAfcFc, CDocuAfFcC;
  int C_NCRF_Nro = 0;
  std::string Nom_acreed, Ruc_acreed;
  int SucuCod = 0, CDocuDepos = 0, Cod_sector = 0, Cod_seccio = 0;
  Decimal CDocuNeto, CDocuMerca, CDocuDto1, CDocuDto2, CDocuComet;
  int CDocuCodIv = 0;
  Decimal CDocuPorIv, CDocuIva;
  std::string cOrdMModo;
  Decimal cOrdMargen, CDocuTotal, CDocuPend;
  std::string CarpTipo;
  int CarpNro = 0;
  std::string CDocuComen, CDocuCom2;
  DateTime CDocuCrFec, CDocuCoFec, CDocuApFec;
  int CDocuCrUsu = 0, CDocuCoUsu = 0, CDocuApUsu = 0;
  std::string creatorName, confirmerName, approverName;
  int cDocuNCNro = 0;
  Date CDocuFcCon;
  Decimal DREL_Inver;
};

// The header read: the document joined to its supplier (which must exist),
// its currency and its three users; every value cleared when not found.
PurchaseHeader readPurchaseHeader(const PurchaseKey& key);

// The status read, which does not join the supplier: false when the
// document does not exist (`status` is then left as it was).
bool readPurchaseStatus(const PurchaseKey& key, int& status);

// The bottom line of the header: the sentence of a status, or "Status" for
// a value without one.
inline constexpr const char* kStatusLineText = "Status";
std::string statusLine(int status);

// The margin basis list of the header: blank, "O", "P", "N". False for any
// other code, which leaves the list where it stood.
bool marginBasisItem(const std::string& code, int& item);
inline constexpr const char* kMarginBasisTexts[] = {"Utilidad del Producto", "Utilidad de la Orden",
                                                    "Utilidad de la Política", "No Calcular Utilidad"};

// Which screen the due dates of a type open: the instalments a payment-side
// document paid (kinds PA, NC, SEÑA, CCDO, DEVO, RESG), or the document's
// own. Cut by characters.
enum class DueDatesScreen { Paid, Own };
DueDatesScreen dueDatesScreen(const std::string& type);

// A time stamp as the header shows it: day/month/two-digit year and the
// time, with or without the seconds; blank when empty.
std::string stampText(const DateTime& stamp, bool seconds);

}  // namespace nax::purchases::viewer
