// The invoice assembly from delivery notes. Mended against the naive road:
// a number taken between the prompt and the header writes nothing, an
// invoice without lines opens no panel, the copied due dates keep nothing
// of what paid the delivery note, two of them meeting on one key add up,
// and the due dates are committed before the panel opens.
#include "purchases/assembly/invoice_assembly.h"

#include <cstdio>
#include <map>
#include <utility>

#include "common/fixed_text.h"
#include "common/small_lookups.h"
#include "documents/lifecycle.h"
#include "platform/core/esc_check.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/document_stamps.h"
#include "purchases/confirm/document_totals.h"
#include "purchases/confirm/line_counters.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::assembly {
namespace {

// Reads the delivery note's lines and appends a row for each with a
// quantity to invoice; the Esc check, when given, runs after each line.
void appendPendingLines(const std::string& type, int number, int supplier, array& list, int& rows, EscCheck* esc) {
  auto& q = db::Default().stmt(
      "PArmaFCRE:2",
      "SELECT L.CDocuNroLi, L.Cod_prod, P.Des_prod, L.CDocuCanti, L.CPrecio, L.Cod_deposi, L.CDocuIvaLi, "
      "L.CPor_iva, L.CDocuBoniL, L.CDocuDescL, L.OrdcTip, L.OrdcNro, L.OrdcLin "
      "FROM CDOCUL L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? ORDER BY L.CDocuNroLi");
  for (int rc = q.exec(type, number, supplier); rc == db::kOk; rc = q.next()) {
    const Decimal pending = pendingQuantity(q.d(3), q.s(10), q.num(11), supplier, q.num(12));
    if (pending > Decimal(0)) {
      ++rows;
      xassign(list, rows, q.d(1), common::fixedWidth(q.s(2), 40), pending, q.d(4), Decimal(0), q.num(0), q.num(5),
              q.num(6), q.d(7), q.d(8), q.d(9), common::fixedWidth(type, 7), number);
    }
    if (esc && esc->afterRow()) break;
  }
}

struct GivenNote {
  int branch = 0, currency = 0, depot = 0, orderProfile = 0;
  Date issued;
  Decimal discount1, discount2;
};

bool readGivenNote(const std::string& type, int number, int supplier, GivenNote& n) {
  auto& q = db::Default().stmt("PArmaFCRE:1",
                               "SELECT SucuCod, CDocuMoned, CDocuFchEm, CDocuDto1, CDocuDto2, CDocuDepos, cOrdPerfil "
                               "FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (q.exec(type, number, supplier) != db::kOk) return false;
  n.branch = q.num(0);
  n.currency = q.num(1);
  n.issued = q.date(2);
  n.discount1 = q.d(3);
  n.discount2 = q.d(4);
  n.depot = q.num(5);
  n.orderProfile = q.num(6);
  return true;
}

// What an invoice line copies of its delivery-note line.
struct NoteLine {
  Decimal product, price, vatRate, bonus, discount;
  int depot = 0, vatCode = 0;
};

// The lines of one delivery note as they stand when the invoice is written,
// read once per note.
const std::map<int, NoteLine>& noteLines(std::map<std::pair<std::string, int>, std::map<int, NoteLine>>& read,
                                         const std::string& type, int number, int supplier) {
  auto [at, fresh] = read.try_emplace({type, number});
  if (!fresh) return at->second;
  auto& q = db::Default().stmt("PArmaFCRE:3",
                               "SELECT CDocuNroLi, Cod_prod, CPrecio, Cod_deposi, CDocuIvaLi, CPor_iva, CDocuBoniL, "
                               "CDocuDescL FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  for (int rc = q.exec(type, number, supplier); rc == db::kOk; rc = q.next())
    at->second[q.num(0)] = {q.d(1), q.d(2), q.d(5), q.d(6), q.d(7), q.num(3), q.num(4)};
  return at->second;
}

// Writes the invoice lines from the rows handed back; answers how many line
// numbers were used and leaves the current delivery note in type/number.
int writeLines(const array& list, int rows, int invoice, int supplier, const Date& today, std::string& currentType,
               int& currentNumber, EscCheck& esc) {
  auto& conn = db::Default();
  auto& insert = conn.stmt(
      "PArmaFCRE:4",
      "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CPrecio, Cod_deposi, CDocuIvaLi, "
      "CPor_iva, CDocuBoniL, CDocuDescL, CDocuCanti, CLinFlag, CLogFecha, CDocuCantF, CDocuCantB, CDocuNetoL, "
      "CLogCantid, CLogCosMN, CLogCosMO, CLogCosUS, cLinMargen, cLinPerfil, CLogCriter, cLinMModo, OrdcTip, OrdcNro, "
      "OrdcLin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 0, 0)");
  std::map<std::pair<std::string, int>, std::map<int, NoteLine>> read;
  int used = 0;
  for (int i = 1; i <= rows; ++i) {
    const Decimal quantity = list.getDecimal(i, 5);
    const int line = static_cast<int>(list.getInt(i, 6));
    currentType = list.getText(i, 12);
    currentNumber = static_cast<int>(list.getInt(i, 13));
    if (quantity <= Decimal(0)) continue;
    const auto& lines = noteLines(read, currentType, currentNumber, supplier);
    const auto found = lines.find(line);
    if (found == lines.end()) continue;
    const NoteLine& l = found->second;
    ++used;
    // A duplicate key keeps its number used and the walk goes on; any other
    // refusal (the layer has told the person) ends the assembly with
    // nothing of it pending.
    const int rc = insert.exec(kInvoiceType, invoice, supplier, used, l.product, l.price, l.depot, l.vatCode,
                               l.vatRate, l.bonus, l.discount, quantity, confirm::kLineWritten, today);
    if (rc != db::kOk && rc != db::kDuplicate) {
      db::Default().rollback();
      return -1;
    }
    if (esc.afterRow()) break;
  }
  return used;
}

// The due dates of the current delivery note under the invoice, moved by
// `shift` days but for profiles of type "P". What paid the delivery note
// starts at 0, and a row meeting another on the invoice's key adds to it.
// False when a write failed (the work is then rolled back).
bool copyDueDates(const std::string& noteType, int noteNumber, int supplier, int invoice, long long shift,
                  EscCheck& esc) {
  auto& conn = db::Default();
  auto& q = conn.stmt("PArmaFCRE:5",
                      "SELECT Nro_acreed, CDocuFchVt, CVencTipo, CDocuMonto, CVencPlazC, CVencDocum, CVencEfect "
                      "FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                      "ORDER BY CDocuFchVt, CVencTipo, CDocuAsoTi, CDocuAsoNr");
  auto& insert = conn.stmt("PArmaFCRE:6",
                           "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, "
                           "CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?)");
  auto& add = conn.stmt("PArmaFCRE:7",
                        "UPDATE CVENCI SET CDocuMonto = CDocuMonto + ?, CVencDocum = CVencDocum + ?, "
                        "CVencEfect = CVencEfect + ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                        "AND CDocuFchVt = ? AND CDocuAsoTi = ? AND CDocuAsoNr = ? AND CVencTipo = ?");
  for (int rc = q.exec(noteType, noteNumber, supplier); rc == db::kOk; rc = q.next()) {
    std::string profileType;
    common::PgetPlazTip(q.num(4), profileType);
    Date due = q.date(1);
    if (profileType != "P") due = due.addDays(shift);
    const int owner = q.num(0);
    const std::string kind = q.s(2);
    int w = insert.exec(kInvoiceType, invoice, owner, due, kInvoiceType, invoice, kind, q.d(3), q.num(4), q.d(5),
                        q.d(6));
    if (w == db::kDuplicate)
      w = add.exec(q.d(3), q.d(5), q.d(6), kInvoiceType, invoice, owner, due, kInvoiceType, invoice, kind);
    if (w != db::kOk) {
      conn.rollback();
      return false;
    }
    if (esc.afterRow()) break;
  }
  return true;
}

}  // namespace

AssemblyLinks& assemblyLinks() {
  static AssemblyLinks links;
  return links;
}

void PCSumEnt(const std::string& type, int number, int supplier, int line, Decimal& expected, Decimal& received,
              Decimal& invoiced) {
  expected = received = invoiced = Decimal(0);
  auto& q = db::Default().stmt("PCSumEnt:1",
                               "SELECT SUM(CEntrPrevi), SUM(CEntrRemit), SUM(CEntrFactu) FROM CENTRELE "
                               "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ?");
  if (q.exec(type, number, supplier, line) != db::kOk) return;
  expected = q.d(0);
  received = q.d(1);
  invoiced = q.d(2);
}

Decimal pendingQuantity(const Decimal& quantity, const std::string& orderType, int orderNumber, int supplier,
                        int orderLine) {
  if (orderLine <= 0) return quantity;
  Decimal expected, received, invoiced;
  PCSumEnt(orderType, orderNumber, supplier, orderLine, expected, received, invoiced);
  return received - invoiced;
}

std::string deliveryNoteRefusal(const std::string& type, int number, int supplier) {
  auto& q = db::Default().stmt("PArmaFCRE:8",
                               "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  const bool found = q.exec(type, number, supplier) == db::kOk;
  const int status = found ? q.num(0) : 0;
  q.close();
  if (!found) return "no existe";
  if (!confirm::typeIs(type, "RE")) return "no es un Remito";
  return status >= 0 ? "" : "no es un Remito Confirmado";
}

std::string assemblyComment(const std::string& type, int number) {
  char digits[16];
  if (number > 9999999 || number < -999999)
    std::snprintf(digits, sizeof digits, "*******");
  else
    std::snprintf(digits, sizeof digits, "%7d", number);
  return "Nueva FCRE contra " + common::fixedWidth(type, 7) + " " + digits;
}

void PArmaFCRE(const std::string& givenType, int givenNumber, int givenSupplier) {
  auto& links = assemblyLinks();
  auto& conn = db::Default();
  const Date today = Clock::today();
  array list = xarray(900, kListColumns);
  int rows = 0;
  int supplier = givenSupplier;
  int invoice = 0;
  bool opened = false;
  EscCheck esc;
  GivenNote note;
  auto end = [&] {
    messages().status("");
    if (opened && links.WvrkCFactur) links.WvrkCFactur(kInvoiceType, invoice, supplier);
    if (conn.commit() != db::kOk) conn.rollback();
  };
  if (!readGivenNote(givenType, givenNumber, supplier, note)) return end();
  appendPendingLines(givenType, givenNumber, supplier, list, rows, &esc);
  if (rows == 0) return end();

  // The chooser and the prompt each clear a pending Esc answer.
  std::string processed = "N";
  // The chooser stands over a status line of its own: the confirmation's
  // printout before it has ended, and its "Imprimiendo..." is no longer
  // true (it stayed behind the chooser until the assembly's end).
  messages().status("");
  if (links.WArmaFCRE) {
    std::string t = givenType;
    int n = givenNumber;
    links.WArmaFCRE(t, n, supplier, list, rows, processed);
  }
  esc = EscCheck();
  if (processed != "S") return end();
  int ok = 0;
  if (links.WpideNroFCRE) links.WpideNroFCRE(supplier, ok, invoice);
  esc = EscCheck();
  if (invoice <= 0) return end();

  std::string currentType = givenType;
  int currentNumber = givenNumber;
  const int written = writeLines(list, rows, invoice, supplier, today, currentType, currentNumber, esc);
  if (written <= 0) {
    conn.rollback();
    return end();
  }
  // The due dates are written before the header, so that the header's
  // commit stores the lines, the due dates and the header together: an
  // assembly cut before it leaves nothing, one cut after it a draft whose
  // totals, counters and stamp the invoice panel completes.
  const long long shift = today.daysSince(note.issued);
  if (!copyDueDates(currentType, currentNumber, supplier, invoice, shift, esc)) return end();
  Decimal d1 = note.discount1, d2 = note.discount2;
  std::string mark;
  bool created = false;
  confirm::PnewCDoc(kInvoiceType, invoice, supplier, currentType, currentNumber, note.issued, note.currency, today,
                    Decimal(0), Decimal(0), documents::kPurchaseNotConfirmed,
                    assemblyComment(currentType, currentNumber), note.branch, "", 0, note.depot, d1, d2, mark,
                    note.orderProfile, created);
  if (!created) {
    // Another station took the number after the prompt: the lines went back
    // with the refused header.
    conn.rollback();
    messages().exclaim(kNumberTakenText);
    return end();
  }
  Decimal net, vat, goods, rounding, total;
  confirm::PCAjust(kInvoiceType, invoice, supplier, Decimal(0), Decimal(0), net, vat, goods, rounding, total);
  int lastLine = 0, lastText = 0, result = 0;
  confirm::PcFixUlt(kInvoiceType, invoice, supplier, lastLine, lastText, result);
  // A stamp not stored (the layer has told the person) ends the assembly
  // there: the draft stands without its creator, whom the totals of the
  // panel's confirmation stamp.
  if (confirm::PGrbCrCo(kInvoiceType, invoice, supplier, "C", "I") != db::kOk) return end();
  // A success is told in a message box, not under the warning icon.
  messages().info("Nax Compras", "Se ha creado la FCRE " + std::to_string(invoice) + " contra el REMI " +
                                     std::to_string(currentNumber));
  opened = true;
  end();
}

void parmafcre2(const std::string& type, int number, int& supplier, array& list, int& rows) {
  const std::string key = common::fixedWidth(type, 7);
  for (int i = 1; i <= rows; ++i) {
    if (common::fixedWidth(list.getText(i, 12), 7) == key && list.getInt(i, 13) == number) {
      messages().exclaim("El Remito " + std::to_string(number) + " ya está en la lista");
      return;
    }
  }
  appendPendingLines(type, number, supplier, list, rows, nullptr);
}

std::vector<DeliveryNote> confirmedDeliveryNotes(const std::string& type, int supplier, const Date& from) {
  auto& q = db::Default().stmt("wcseldacr:1",
                               "SELECT CDocuNro, CDocuFchEm, CDocuTotal FROM CDOCUM WHERE Nro_acreed = ? "
                               "AND CDocuTip = ? AND CDocuStatu >= 0 AND CDocuFchEm >= ? "
                               "ORDER BY CDocuFchEm DESC, CDocuNro DESC");
  std::vector<DeliveryNote> out;
  for (int rc = q.exec(supplier, type, from); rc == db::kOk; rc = q.next())
    out.push_back({q.num(0), q.date(1), q.d(2)});
  return out;
}

}  // namespace nax::purchases::assembly
