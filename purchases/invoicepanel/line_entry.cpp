/*
 * Turns each save on an unconfirmed purchase document into one transaction on the default
 * connection. A writer first locks the document's CDOCUM row through lockOpenHeader, then makes
 * its checks while nothing is written yet, then writes and ends in finish, which commits or rolls
 * back. A check that refuses ends in endRead instead, so the lock does not outlive the call. The
 * header row read under the lock supplies the issue date for the VAT rate and the counters for new
 * numbers. Line, text and counter parameters handed back to the caller are set only after the
 * commit succeeded, so a refused save leaves them untouched. The plain reads take no lock of their
 * own.
 */
#include "purchases/invoicepanel/line_entry.h"

#include "common/fixed_text.h"
#include "documents/lifecycle.h"
#include "platform/db/column_size.h"
#include "platform/db/connection.h"
#include "prices/vat_rate.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::invoicepanel {

namespace {

// Ends a refused change: nothing was written, so a commit that fails loses
// nothing, and nothing of it stays pending.
void endRead() {
  auto& db = db::Default();
  if (db.commit() != db::kOk) db.rollback();
}

// What a writer needs from the header while it holds the lock: the issue date that prices the VAT,
// and the last line and text numbers the header has counted. The values hold only until that
// transaction ends.
struct OpenHeader {
  Date issued;
  int lastLine = 0, lastText = 0;
};

// The header under its lock; "" when it stands unconfirmed. A refusal
// commits at once, which frees the row: nothing was written. A lock not
// granted (the wait ended, or Esc) is no missing header: nothing of the
// transaction stays pending, and the person may save again.
std::string lockOpenHeader(const InvoiceKey& key, OpenHeader& h) {
  auto& db = db::Default();
  auto& q = db.stmt("WvrkCFactur:lock",
                    "SELECT CDocuStatu, CDocuFchEm, CDocuUltLi, CLinTUltNr FROM CDOCUM WHERE CDocuTip = ? AND "
                    "CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  // The missing header is the starting assumption; only a row that was read replaces it, so a
  // query that ends with no rows keeps this refusal without a branch of its own.
  std::string refusal = kNoDocumentText;
  const int rc = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed);
  if (rc == db::kOk) {
    refusal = q.num(0) == documents::kPurchaseNotConfirmed ? "" : kConfirmedText;
    h.issued = q.date(1);
    h.lastLine = q.num(2);
    h.lastText = q.num(3);
  }
  q.close();
  if (rc != db::kOk && rc != db::kNoMoreRows) {
    db.rollback();
    return kNotGrantedText;
  }
  // Only a refusal ends the transaction here. With an empty answer the row stays locked, and the
  // caller must reach finish, endRead or a rollback, or other stations keep waiting for the
  // document.
  if (!refusal.empty()) endRead();
  return refusal;
}

bool productExists(const Decimal& product) {
  // Product 0 marks a line without product, which may be saved, so it passes without a lookup.
  if (product.isZero()) return true;
  auto& q = db::Default().stmt("WvrkCFactur:product", "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = ?");
  const bool found = q.exec(product) == db::kOk;
  q.close();
  return found;
}

// The line's net, as the document's recompute prices it.
Decimal netOf(const LineEntry& e) {
  // Rounded once, after the multiplication, so the discount works on the unrounded amount. With a
  // price of 12.35, a quantity of 3 and a discount factor of 0.9, 37.05 becomes 33.345 before the
  // rounding to two decimals.
  return (e.CPrecio * e.CDocuCanti * confirm::discountFactor(e.CDocuDescL, e.CDocuBoniL)).round(2);
}

// The line's VAT rate at the issue date and its net, as the document's
// recompute prices them.
void price(const LineEntry& e, const Date& issued, Decimal& rate, Decimal& net) {
  // A VAT code of 0 or below has no rate to look up and keeps 0. For the others the issue date is
  // given for both dates, so the rate follows the document's date and not the day of the save.
  rate = 0;
  if (e.CDocuIvaLi > 0) prices::PGetIva(e.CDocuIvaLi, issued, issued, rate);
  net = netOf(e);
}

// The size of the lines' net column, read once for a save.
std::optional<db::DecimalSize> netColumn() { return db::decimalSizeOf(db::Default(), "CDOCUL", "CDocuNetoL"); }

// Whether the line's net fits its column (`size`, of netColumn): a
// quantity and a price that each fit theirs may still make a net that
// does not, and that write would end the program.
bool netFits(const LineEntry& e, const std::optional<db::DecimalSize>& size) { return !size || size->holds(netOf(e)); }

// Inserts the line under `number`, priced.
bool insertLine(const InvoiceKey& key, int number, const LineEntry& e, const Date& issued) {
  // The rate and net are worked out here, so new lines from the line transaction, the size grid
  // and the bonus are all priced alike. The caller must hold the header lock, choose a free number
  // and store the counter afterwards, all before the commit.
  Decimal rate, net;
  price(e, issued, rate, net);
  auto& ins = db::Default().stmt(
      "WvrkCFactur:insertLine",
      "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuDescL, "
      "CDocuBoniL, CDocuIvaLi, CPor_iva, CDocuNetoL, Cod_deposi, CLinFlag, CDocuCantF, CDocuCantB, cLinMargen, "
      "cLinMModo, cLinPerfil, OrdcTip, OrdcNro, OrdcLin, CLogCantid, CLogCosMN, CLogCosMO, CLogCosUS, CLogCriter) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ' ', 0, '', 0, 0, 0, 0, 0, 0, '')");
  return ins.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, number, e.Cod_prod, e.CDocuCanti, e.CPrecio,
                  e.CDocuDescL, e.CDocuBoniL, e.CDocuIvaLi, rate, net, e.Cod_deposi, confirm::kLineWritten) == db::kOk;
}

bool storeLastLine(const InvoiceKey& key, int lastLine) {
  auto& up = db::Default().stmt("WvrkCFactur:lastLine",
                                "UPDATE CDOCUM SET CDocuUltLi = ? WHERE CDocuTip = ? AND CDocuNro = ? AND "
                                "Nro_acreed = ?");
  return up.exec(lastLine, key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk;
}

// Commits the work, or leaves none of it.
bool finish(bool ok) {
  auto& db = db::Default();
  if (!ok) {
    db.rollback();
    return false;
  }
  return db.commit() == db::kOk;
}

// The highest line number stored: the header's counter may lag behind a
// line written elsewhere.
int highestLine(const InvoiceKey& key, int counter) {
  auto& q = db::Default().stmt("WvrkCFactur:highestLine",
                               "SELECT MAX(CDocuNroLi) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND "
                               "Nro_acreed = ?");
  int highest = counter;
  if (q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk && !q.isNull(0) && q.num(0) > highest)
    highest = q.num(0);
  q.close();
  return highest;
}

constexpr const char* kNotStoredText = "No se pudo grabar";

}  // namespace

// For writers outside this unit. An empty answer leaves the lock held and the transaction open, so
// the caller has to commit or roll back itself.
std::string lockOpenDocument(const InvoiceKey& key) {
  OpenHeader h;
  return lockOpenHeader(key, h);
}

// When no line is found the entry keeps the values it came with.
bool readLineEntry(const InvoiceKey& key, int line, LineEntry& e) {
  auto& q = db::Default().stmt("WvrkCFactur:readLine",
                               "SELECT Cod_prod, CDocuCanti, CPrecio, CDocuDescL, CDocuBoniL, CDocuIvaLi, Cod_deposi "
                               "FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ?");
  const bool found = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, line) == db::kOk;
  if (found) {
    e.Cod_prod = q.d(0);
    e.CDocuCanti = q.d(1);
    e.CPrecio = q.d(2);
    e.CDocuDescL = q.d(3);
    e.CDocuBoniL = q.d(4);
    e.CDocuIvaLi = q.num(5);
    e.Cod_deposi = q.num(6);
  }
  q.close();
  return found;
}

std::string saveLine(const InvoiceKey& key, const std::string& mode, int& line, const LineEntry& e) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  if (!productExists(e.Cod_prod)) {
    endRead();
    return kNoProductText;
  }
  // Tested before any write, so the refusal has nothing to undo and endRead is enough.
  if (!netFits(e, netColumn())) {
    endRead();
    return kNetTooLargeText;
  }
  // Any mode other than "INS" takes the update path below.
  if (mode == "INS") {
    const int number = highestLine(key, h.lastLine) + 1;
    if (!finish(insertLine(key, number, e, h.issued) && storeLastLine(key, number))) return kNotStoredText;
    line = number;
    return "";
  }
  Decimal rate, net;
  price(e, h.issued, rate, net);
  auto& up = db::Default().stmt(
      "WvrkCFactur:updateLine",
      "UPDATE CDOCUL SET Cod_prod = ?, CDocuCanti = ?, CPrecio = ?, CDocuDescL = ?, CDocuBoniL = ?, CDocuIvaLi = ?, "
      "CPor_iva = ?, CDocuNetoL = ?, Cod_deposi = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
      "CDocuNroLi = ?");
  const bool ok = up.exec(e.Cod_prod, e.CDocuCanti, e.CPrecio, e.CDocuDescL, e.CDocuBoniL, e.CDocuIvaLi, rate, net,
                          e.Cod_deposi, key.CDocuTip, key.CDocuNro, key.Nro_acreed, line) == db::kOk &&
                  up.affected() == 1;
  if (!finish(ok)) return kNoLineText;
  return "";
}

bool readHeaderEntry(const InvoiceKey& key, HeaderEntry& e) {
  auto& q = db::Default().stmt("WvrkCFactur:readHeader",
                               "SELECT CDocuFchEm, CDocuDto1, CDocuDto2, CDocuDepos, CDocuComen, CDocuCom2 FROM CDOCUM "
                               "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  const bool found = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk;
  if (found) {
    e.CDocuFchEm = q.date(0);
    e.CDocuDto1 = q.d(1);
    e.CDocuDto2 = q.d(2);
    e.CDocuDepos = q.num(3);
    e.CDocuComen = q.s(4);
    e.CDocuCom2 = q.s(5);
  }
  q.close();
  return found;
}

std::string saveHeader(const InvoiceKey& key, const HeaderEntry& e) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  auto& up = db::Default().stmt("WvrkCFactur:updateHeader",
                                "UPDATE CDOCUM SET CDocuFchEm = ?, CDocuDto1 = ?, CDocuDto2 = ?, CDocuDepos = ?, "
                                "CDocuComen = ?, CDocuCom2 = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  // The notes are cut to 60 and 110 characters before they are bound, so longer input is shortened
  // instead of refused.
  const bool ok = up.exec(e.CDocuFchEm, e.CDocuDto1, e.CDocuDto2, e.CDocuDepos, common::cutChars(e.CDocuComen, 60),
                          common::cutChars(e.CDocuCom2, 110), key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk;
  return finish(ok) ? "" : kNotStoredText;
}

std::vector<LineText> readLineTexts(const InvoiceKey& key, int line) {
  auto& q = db::Default().stmt("WvrkCFactur:texts",
                               "SELECT CLinTNro, CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND "
                               "Nro_acreed = ? AND CDocuNroLi = ? ORDER BY CLinTNro");
  std::vector<LineText> texts;
  for (int rc = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, line); rc == db::kOk; rc = q.next())
    texts.push_back({q.num(0), q.s(1)});
  q.close();
  return texts;
}

std::string addLineText(const InvoiceKey& key, int line, const std::string& text, int limit, int& lastLine,
                        int& lastText) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  LineEntry probe;
  if (!readLineEntry(key, line, probe)) {
    endRead();
    return kNoLineText;
  }
  auto& q = db::Default().stmt("WvrkCFactur:highestText",
                               "SELECT MAX(CLinTNro) FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  int highest = h.lastText;
  if (q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk && !q.isNull(0) && q.num(0) > highest)
    highest = q.num(0);
  q.close();
  const int number = highest + 1;
  // The limit is held against the new number, not against a count of the texts present. With a
  // limit of 10, number 10 is still written and 11 is refused.
  if (number > limit) {
    endRead();
    return "No se pueden ingresar más de " + std::to_string(limit) + " textos";
  }
  auto& ins = db::Default().stmt("WvrkCFactur:insertText",
                                 "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                                 "VALUES (?, ?, ?, ?, ?, ?)");
  auto& up = db::Default().stmt("WvrkCFactur:lastText",
                                "UPDATE CDOCUM SET CLinTUltNr = ? WHERE CDocuTip = ? AND CDocuNro = ? AND "
                                "Nro_acreed = ?");
  const bool ok = ins.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, line, number,
                           common::cutChars(text, kTextWidth)) == db::kOk &&
                  up.exec(number, key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk;
  if (!finish(ok)) return kNotStoredText;
  lastText = number;
  lastLine = h.lastLine;
  return "";
}

std::string changeLineText(const InvoiceKey& key, int line, int textNumber, const std::string& text) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  auto& up = db::Default().stmt("WvrkCFactur:changeText",
                                "UPDATE CLTX SET CLinTexto = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                                "AND CDocuNroLi = ? AND CLinTNro = ?");
  const bool ok = up.exec(common::cutChars(text, kTextWidth), key.CDocuTip, key.CDocuNro, key.Nro_acreed, line,
                          textNumber) == db::kOk;
  return finish(ok) ? "" : kNotStoredText;
}

// The header's text counter is not lowered, so a deleted number is not reused: after text 5, the
// highest, is deleted, the next one added is 6.
std::string deleteLineText(const InvoiceKey& key, int line, int textNumber) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  auto& del = db::Default().stmt("WvrkCFactur:deleteText",
                                 "DELETE FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
                                 "CDocuNroLi = ? AND CLinTNro = ?");
  const bool ok = del.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, line, textNumber) == db::kOk;
  return finish(ok) ? "" : kNotStoredText;
}

std::string saveVariantLines(const InvoiceKey& key, const std::vector<VariantQuantity>& wanted, const Decimal& price,
                             int vatCode, int depot, int& lastLine) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  int number = highestLine(key, h.lastLine);
  bool ok = true;
  const std::optional<db::DecimalSize> size = netColumn();
  // Lines are gathered and tested first and inserted in a second pass, so one net that is too
  // large refuses the whole grid before anything is written.
  std::vector<LineEntry> lines;
  for (const VariantQuantity& v : wanted) {
    if (!(v.quantity > Decimal(0))) continue;
    LineEntry e;
    e.Cod_prod = v.Cod_prod;
    e.CDocuCanti = v.quantity;
    e.CPrecio = price;
    e.CDocuIvaLi = vatCode;
    e.Cod_deposi = depot;
    if (!netFits(e, size)) {
      endRead();
      return kNetTooLargeText;
    }
    lines.push_back(e);
  }
  // Once an insert fails, the && skips the later ones and the counter, and finish rolls back. With
  // 4 as the highest line and quantities 3, 0 and 5, the lines written are 5 and 6 and lastLine
  // comes back as 6.
  for (const LineEntry& e : lines) ok = ok && insertLine(key, ++number, e, h.issued);
  ok = ok && storeLastLine(key, number);
  if (!finish(ok)) return kNotStoredText;
  lastLine = number;
  return "";
}

std::string saveBonusLine(const InvoiceKey& key, int line, const Decimal& quantity, int& newLine) {
  OpenHeader h;
  if (std::string refusal = lockOpenHeader(key, h); !refusal.empty()) return refusal;
  LineEntry of;
  if (!readLineEntry(key, line, of)) {
    endRead();
    return kNoLineText;
  }
  LineEntry e;
  e.Cod_prod = of.Cod_prod;
  e.CDocuCanti = quantity;
  // At price 0 the net is 0 whatever the quantity, so no test against the net column is needed
  // here.
  e.CPrecio = 0;
  e.CDocuIvaLi = of.CDocuIvaLi;
  e.Cod_deposi = of.Cod_deposi;
  const int number = highestLine(key, h.lastLine) + 1;
  if (!finish(insertLine(key, number, e, h.issued) && storeLastLine(key, number))) return kNotStoredText;
  newLine = number;
  return "";
}

}  // namespace nax::purchases::invoicepanel
