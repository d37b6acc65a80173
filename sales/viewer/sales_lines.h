// The lines of one sales document for the lines screen, and the summary of
// its header shown above them. The header is read from its own row, so a
// document without lines still shows its totals. Read only, without locks.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::viewer {

struct LinesHeader {
  bool found = false;
  int DocuMoneda = 0;
  std::string CarpTipo;
  int DocuStatus = 0;
  Date DocuFchEmi;
  std::string DocuSimbMo;
  std::string DocuAfcTip;
  int DocuAfcNro = 0;
  Date DocuAfcFch;
  int Nro_deudor = 0;
  std::string Nom_deudor;
  int Cod_corred = 0;  // the account's salesman, not the document's
  Decimal DocuNeto, DocuMerca, DocuIva, DocuDto1, DocuDto2, DocuRecarg, DocuTotal, DocuPend;
  std::string DocuComent;
  int stat = 0;  // the status shown
};
LinesHeader loadLinesHeader(const std::string& type, int number);

// A folder type beginning "CE" is an export folder: the price is FOB and the
// second price CIF.
bool exportFolder(const std::string& folderType);

// One line of the document.
struct SalesLine {
  int DocuNroLin = 0;
  Decimal Cod_prod;
  std::string Des_prod;  // blank without a product row
  int Cod_deposi = 0;
  Decimal DocuCantid, Precio;
  int DLinPlazo = 0, DLinVend = 0;
  Decimal DLinDevoPr, DLinDevoRe, Precio2;
};

// The lines of the document whose header exists, in line order, handed to
// `add` until it answers false.
void loadSalesLines(const std::string& type, int number, const std::function<bool(const SalesLine&)>& add);

}  // namespace nax::sales::viewer
