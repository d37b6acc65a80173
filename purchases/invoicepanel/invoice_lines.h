// The lines of one purchase invoice or credit note as its panel's grid
// shows them, in one statement ordered by the sequence value ("Seq"), with
// the header values every row carries, and the bookkeeping of a load: the
// first and last line numbers in grid order and whether a line has no
// product. Read without locks.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::invoicepanel {

using nax::Date;
using nax::Decimal;

struct InvoiceKey {
  std::string CDocuTip;
  int CDocuNro = 0;
  int Nro_acreed = 0;
};

inline constexpr int kMaxGridLines = 10000;
inline constexpr const char* kTooManyLinesText = "Número de lineas excedió el límite de10000";

// One row of the grid: the fourteen shown values and the four hidden ones.
struct InvoiceLineRow {
  int CDocuNroLi = 0;
  Decimal Cod_prod;
  std::string Des_prod;
  Decimal CDocuCanti, CPrecio, CDocuBoniL, CDocuDescL, CPor_iva, CDocuNetoL;
  Decimal subtotal;  // net × (1 + VAT rate / 100), two decimals
  Decimal ProdMargen, cLinMargen;
  int Cod_deposi = 0;
  Decimal CDocuCantF;  // "Seq"
  int CDocuIvaLi = 0;
  Decimal ProdMastCo;
  std::string Des_famili, SFamDesc;
};

// What every row brings of its document; a load without rows leaves it as
// it stood.
struct InvoiceHeader {
  int CDocuUltLi = 0, CLinTUltNr = 0;
  Decimal CDocuTotal, CDocuComet, CDocuMerca, CDocuIva, CDocuNeto, CDocuDto1, CDocuDto2;
  std::string CDocuAfcTi;
  int CDocuAfcNr = 0;
  int CDocuMoned = 0;
  std::string Simbolo_mo, Nom_acreed;
  Date CDocuFchEm;
  int CDocuDepos = 0;
  std::string CDocuComen, CDocuCom2;
  int SucuCod = 0, Cod_sector = 0, Cod_seccio = 0;
  std::string CarpTipo;
  int CarpNro = 0;
  int CDocuStatu = -1;
};

struct LoadBookkeeping {
  int firstLine = 0;  // the first row's line number that is not 0
  int lastLine = 0;   // the last row's line number, also of a row past the limit
  bool lineWithoutProduct = false;
  bool overflow = false;  // a row past kMaxGridLines was met (and not added)
};

// net × (1 + rate / 100), rounded to two decimals.
Decimal lineSubtotal(const Decimal& net, const Decimal& vatRate);

// Walks the document's lines in "Seq" order, updating header and
// bookkeeping at every row and handing the rows to `add` up to the limit;
// the row past the limit still counts for the bookkeeping, then the load
// ends. One statement.
void loadInvoiceLines(const InvoiceKey& key, InvoiceHeader& header, LoadBookkeeping& kept,
                      const std::function<void(const InvoiceLineRow&)>& add);

}  // namespace nax::purchases::invoicepanel
