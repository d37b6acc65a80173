// What the panel's transactions write into an unconfirmed purchase
// document: a line, the header's dates, discounts, depot and notes, a
// line's texts, the lines of a size grid and a bonus line. Every writer
// takes the header under its lock first and refuses when the document is
// confirmed (whoever confirmed it, here or at another station) or when no
// header holds the key; each commits its own work or leaves nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "purchases/invoicepanel/invoice_lines.h"

namespace nax::purchases::invoicepanel {

inline constexpr const char* kConfirmedText = "El Comprobante está Confirmado";
inline constexpr const char* kNoDocumentText = "No existe el Comprobante";
inline constexpr const char* kNoProductText = "No existe el Producto";
inline constexpr const char* kNetTooLargeText =
    "El Neto de la Línea (Cantidad por Precio) no cabe en el Comprobante: no se grabó";
// The header's lock not granted: another station holds the document.
inline constexpr const char* kNotGrantedText =
    "Otro puesto tiene reservado el Comprobante: no se grabó ningún cambio. Inténtelo de nuevo.";
inline constexpr int kTextWidth = 60;

// The header under its lock: "" while the document stands unconfirmed,
// else the refusal (committed at once, which frees the row), or
// kNotGrantedText when the lock was not granted (nothing left pending; the
// transaction stays open to be saved again). Whoever writes into the
// document calls it first.
std::string lockOpenDocument(const InvoiceKey& key);

// The values of a line that its transaction edits.
struct LineEntry {
  Decimal Cod_prod;  // 0: a line without product
  Decimal CDocuCanti, CPrecio, CDocuDescL, CDocuBoniL;
  int CDocuIvaLi = 0;
  int Cod_deposi = 0;
};

// The line as stored; false when there is none.
bool readLineEntry(const InvoiceKey& key, int line, LineEntry& entry);

// "INS" numbers the line after the header's CDocuUltLi (read under its
// lock, so two stations never share a number) and raises the counter;
// "UPD" rewrites the line `line`. The line's net and VAT rate are priced
// as the document's recompute prices them. Answers "" when written, else
// the refusal, nothing written.
std::string saveLine(const InvoiceKey& key, const std::string& mode, int& line, const LineEntry& entry);

// The header values its transaction edits; never the key.
struct HeaderEntry {
  Date CDocuFchEm;
  Decimal CDocuDto1, CDocuDto2;
  int CDocuDepos = 0;
  std::string CDocuComen, CDocuCom2;
};
bool readHeaderEntry(const InvoiceKey& key, HeaderEntry& entry);
std::string saveHeader(const InvoiceKey& key, const HeaderEntry& entry);

// The texts of a line in text order.
struct LineText {
  int CLinTNro = 0;
  std::string CLinTexto;
};
std::vector<LineText> readLineTexts(const InvoiceKey& key, int line);

// A new text of the line: the document's highest text number + 1, under
// the header's lock, cut at 60 characters; refused past `limit`. The
// counters come back as stored on the header.
std::string addLineText(const InvoiceKey& key, int line, const std::string& text, int limit, int& lastLine,
                        int& lastText);
std::string changeLineText(const InvoiceKey& key, int line, int textNumber, const std::string& text);
std::string deleteLineText(const InvoiceKey& key, int line, int textNumber);

// A variant of the master product and the quantity wanted of it.
struct VariantQuantity {
  Decimal Cod_prod;
  Decimal quantity;
};
// Each quantity above 0 becomes a new line of its variant at `price` and
// `vatCode` in `depot`; lastLine comes back as stored.
std::string saveVariantLines(const InvoiceKey& key, const std::vector<VariantQuantity>& wanted, const Decimal& price,
                             int vatCode, int depot, int& lastLine);

// A bonus: a new line of the product, depot and VAT code of line `line`,
// the quantity given, at price 0.
inline constexpr const char* kNoLineText = "No existe la Línea del Comprobante";
std::string saveBonusLine(const InvoiceKey& key, int line, const Decimal& quantity, int& newLine);

}  // namespace nax::purchases::invoicepanel
