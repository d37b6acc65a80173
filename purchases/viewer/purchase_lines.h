// The lines of one purchase document as its lines grid shows them: each
// line with its product, family and subfamily, and its free texts joined
// into one text of 100 characters; with every line, the document's date,
// status, supplier name and currency symbol. Read without locks; the texts
// of the whole document come in one statement, in line and text order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "purchases/viewer/purchase_header.h"

namespace nax::purchases::viewer {

inline constexpr int kLineTextWidth = 100;

struct PurchaseLineRow {
  int CDocuNroLi = 0;
  Decimal Cod_prod;
  std::string DSTK_COD_P, Des_prod;  // blank without a product row
  int Cod_deposi = 0;
  Decimal CDocuCanti, CPrecio;
  std::string texto;  // always kLineTextWidth characters
  Decimal ProdMastCo;  // 0: no master, or no product row
  std::string Des_famili, SFamDesc;
  Decimal CDocuCantF;
  int CLinFlag = 0;
};

// What every line brings of its document; a load without lines leaves it
// as it stood (a new one: empty date, status -1, blank name and symbol).
struct LinesDocument {
  Date CDocuFchEm;
  int CDocuStatu = -1;
  std::string Nom_acreed, Simbolo_mo;
  int CDocuMoned = 0;
};

// The lines of the document in line order, each with its texts, handed to
// `add` until it answers false (the grid is full). After each text the Esc
// check runs; a cancel adds the line in hand with the texts read so far and
// ends the load. Answers true when the load was cancelled.
bool loadPurchaseLines(const PurchaseKey& key, LinesDocument& document,
                       const std::function<bool(const PurchaseLineRow&)>& add);

// The texts of a line joined as the grid keeps them: each at its full 60
// characters and a blank, the whole cut or padded to 100 characters.
std::string joinedLineText(const std::vector<std::string>& texts);

// The status line of a row: its text, family and subfamily at their full
// widths (100, 30, 30), one blank between each.
std::string rowMessage(const PurchaseLineRow& row);

// The colour rules of the grid: an inactive line ("#" and the description
// maroon on silver), and a quantity partly invoiced below 1000 on a
// receipt or invoice ("Cantidad" green on white). `typeStart` is the first
// two characters of the document type.
bool inactiveLine(int lineFlag);
bool partlyInvoiced(const Decimal& invoicedQuantity, const std::string& typeStart);

}  // namespace nax::purchases::viewer
