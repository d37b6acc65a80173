// The automatic credit notes of a return note.
#include "purchases/confirm/return_credits.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/document_totals.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace {

// Turns the quantities a return note took back into credit notes against the invoices that charged
// them. PcCarga3 reads the note's delivery records, and PcCarga4 splits each quantity over the
// invoicing records of its order line, adding portions to a shared list and counting in a shared
// map what each record has given. PcCarga3 then sorts the list, cuts it into one group per
// invoice, and for each group takes a number and writes lines, header and totals in that order.
// Numbers are padded to a fixed width because the keys are cut by position.
std::string right(long long n, int width) { return formatField(Decimal(n), width, 0); }

}  // namespace

void PcCarga4(const std::string& orderType, int orderNumber, int supplier, int orderLine, Decimal& quantity,
              std::vector<CreditEntry>& list, InvoicedGiven& given) {
  if (quantity <= Decimal(0)) return;
  // L and H are joined on the order's own key, so product, depot, price, VAT, folder and currency
  // come from the order, not from the invoice.
  auto& q = db::Default().stmt(
      "PcCarga4:1",
      "SELECT E.CEntrAsoTi, E.CEntrAsoNr, E.CEntrAsoLi, E.CEntrFecha, E.CEntrRemit, E.CEntrFactu, L.Cod_prod, "
      "L.Cod_deposi, L.CPrecio, L.CDocuIvaLi, L.CPor_iva, H.CarpTipo, H.CarpNro, H.CDocuMoned FROM CENTRELE E "
      "JOIN CDOCUM H ON H.CDocuTip = E.CDocuTip AND H.CDocuNro = E.CDocuNro AND H.Nro_acreed = E.Nro_acreed "
      "JOIN CDOCUL L ON L.CDocuTip = E.CDocuTip AND L.CDocuNro = E.CDocuNro AND L.Nro_acreed = E.Nro_acreed "
      "AND L.CDocuNroLi = E.CDocuNroLi WHERE E.CDocuTip = ? AND E.CDocuNro = ? AND E.Nro_acreed = ? "
      "AND E.CDocuNroLi = ? ORDER BY E.CEntrFecha, E.CEntrAsoTi, E.CEntrAsoNr, E.CEntrAsoLi");
  for (int rc = q.exec(orderType, orderNumber, supplier, orderLine); rc == db::kOk && quantity > Decimal(0);
       rc = q.next()) {
    const std::string invoiceType = q.s(0);
    const int invoiceNumber = q.num(1);
    // Only records that charge without receiving count: an invoice record that also received
    // goods, one that invoiced zero or less, or a record of another family is passed over.
    if (family(invoiceType) != "FC" || !q.d(4).isZero() || q.d(5) <= Decimal(0)) continue;
    const Date date = q.date(3);
    const std::string record = orderType + "|" + std::to_string(orderNumber) + "|" + std::to_string(orderLine) + "|" +
                               date.iso() + "|" + invoiceType + "|" + std::to_string(invoiceNumber) + "|" +
                               std::to_string(q.num(2));
    // With 10 invoiced, 7 given and 5 to place, the portion is min(5, 10 - 7) = 3; the record then
    // stands at 10 and 2 go on to the next one. The reference writes into the map, so later calls
    // see it.
    Decimal& spent = given[record];
    const Decimal portion = std::min(quantity, q.d(5) - spent);
    if (portion <= Decimal(0)) continue;
    spent += portion;
    quantity -= portion;
    CreditEntry e;
    e.product = q.d(6);
    e.depot = q.num(7);
    e.quantity = portion;
    e.price = q.d(8);
    e.vatCode = q.num(9);
    e.vatRate = q.d(10);
    e.date = date;
    e.key = common::fixedWidth(invoiceType, 7) + right(invoiceNumber, 7) + right(orderLine, 3);
    e.folderType = q.s(11);
    e.folderNumber = q.num(12);
    e.currency = q.num(13);
    list.push_back(std::move(e));
  }
}

bool PcCarga3(const std::string& type, int number, int supplier) {
  auto& conn = db::Default();
  // A list that cannot open leaves the notes without their list.
  std::unique_ptr<CreditNoteList> printed;
  if (auto& make = confirmationReportLinks().creditNoteList; make) {
    printed = make();
    if (printed && !printed->open()) printed.reset();
  }
  messages().status("Imprimiendo...");
  bool whole = true;
  // The returns below all go through here, so an opened list is closed on each of them. A refused
  // commit turns the answer false; a good one never clears an earlier false.
  auto finish = [&] {
    if (conn.commit() != db::kOk) {
      conn.rollback();
      whole = false;
    }
    if (printed) printed->close();
    return whole;
  };
  if (kind(type) != "NDRE") return finish();

  int user = 0, branch = 0;
  std::string userName, station, branchName, company;
  common::PUsPuSu(user, userName, station, branch, branchName, company);
  const DateTime now = Clock::now();
  const Date today = now.date;

  std::vector<CreditEntry> list;
  InvoicedGiven given;
  auto& records = conn.stmt("PcCarga3:1",
                            "SELECT CDocuTip, CDocuNro, CDocuNroLi, CEntrRemit FROM CENTRELE WHERE CEntrAsoTi = ? "
                            "AND CEntrAsoNr = ? AND Nro_acreed = ? ORDER BY CDocuTip, CDocuNro, CDocuNroLi, CEntrFecha, "
                            "CEntrAsoLi");
  struct Returned {
    std::string type;
    int number, line;
    Decimal quantity;
  };
  std::vector<Returned> returned;
  // Returned goods stand as negative receipts, so the sign is turned: -4 becomes 4. A record that
  // comes out at zero or less places nothing in PcCarga4.
  for (int rc = records.exec(type, number, supplier); rc == db::kOk; rc = records.next())
    returned.push_back({records.s(0), records.num(1), records.num(2), -records.d(3)});
  // One map serves all the calls, so two records on the same order line cannot draw the same
  // invoiced units twice. What is left in r.quantity gets no credit note.
  for (Returned& r : returned) PcCarga4(r.type, r.number, supplier, r.line, r.quantity, list, given);
  if (list.empty()) return finish();

  // The grouping below takes only neighbours with the same first 14 characters. Unsorted, an
  // invoice could fall into two groups, and the second would find the note made for the first and
  // be skipped with its lines.
  std::stable_sort(list.begin(), list.end(),
                   [](const CreditEntry& a, const CreditEntry& b) { return a.key < b.key; });
  if (printed) printed->header(company, type, number, today, now.hms());

  auto& insertLine = conn.stmt(
      "PcCarga3:2",
      "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CLinFlag, Cod_deposi, "
      "CDocuIvaLi, CPor_iva, CPrecio, CLogFecha, CDocuCantF, CDocuCantB, CDocuBoniL, CDocuDescL, CDocuNetoL, "
      "CLogCantid, CLogCosMN, CLogCosMO, CLogCosUS, OrdcNro, OrdcLin, cLinMargen, cLinPerfil, CLogCriter, OrdcTip, "
      "cLinMModo) VALUES ('NCRE', ?, ?, ?, ?, ?, -1, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '')");
  char text[80];
  // This text is also the mark by which a later run knows its own notes: with other wording, notes
  // already made would not be found and would be made again.
  std::snprintf(text, sizeof text, "Automatico por Diferencias de Facturas contra Remito %7d", number);
  const std::string notes = text;
  auto& existing = conn.stmt("PcCarga3:3",
                             "SELECT CDocuNro, CDocuComen FROM CDOCUM WHERE CDocuTip = 'NCRE' AND Nro_acreed = ? "
                             "AND CDocuAfcTi = ? AND CDocuAfcNr = ? ORDER BY CDocuNro");

  std::size_t at = 0;
  while (at < list.size()) {
    const std::string group = list[at].key.substr(0, 14);
    std::size_t end = at;
    while (end < list.size() && list[end].key.substr(0, 14) == group) ++end;
    const CreditEntry& last = list[end - 1];
    const std::string invoiceType = std::string(rtrimBlanks(group.substr(0, 7)));
    const int invoiceNumber = std::stoi(group.substr(7, 7));
    // A note this return note made already (a confirmation cut after it and
    // run again) is not made twice; its totals are brought up to date, in
    // case the cut came before them.
    int made = 0;
    for (int rc = existing.exec(supplier, invoiceType, invoiceNumber); rc == db::kOk && made == 0; rc = existing.next())
      if (rtrimBlanks(existing.s(1)) == notes) made = existing.num(0);
    existing.close();
    if (made > 0) {
      Decimal net, vat, goods, rounding, total;
      // The call stands left of && so that it runs even when whole is already false; the other way
      // round, one failure would leave later notes without their totals.
      whole = PCAjust("NCRE", made, supplier, Decimal(0), Decimal(0), net, vat, goods, rounding, total) && whole;
      at = end;
      continue;
    }
    int note = 0;
    PCSumDNu("NCRE", branch, note);
    if (note <= 0) {
      // No number (none at the branch, or its counter not granted): a run
      // again tries once more.
      whole = false;
      messages().info("Nax Compras", "Sin numeración de NCRE en la Sucursal " + right(branch, 3) +
                                         ": no se generó la Nota de Crédito contra " + invoiceType + " " +
                                         right(invoiceNumber, 7));
      at = end;
      continue;
    }
    int lineNumber = 0;
    bool written = true;
    // Lines count from 1, one per portion, so an order line that the invoice charged in two
    // records gives two lines.
    for (std::size_t i = at; i < end && written; ++i) {
      const CreditEntry& e = list[i];
      written = insertLine.exec(note, supplier, ++lineNumber, e.product, e.quantity, e.depot, e.vatCode, e.vatRate,
                                e.price, today) == db::kOk;
    }
    // A line not written (the layer has told the person) leaves no note
    // short of it: the note's lines go, and no further note is made.
    if (!written) {
      conn.rollback();
      whole = false;
      break;
    }
    Decimal discount1, discount2;
    std::string flag = "?";
    bool ok = false;
    // The lines go back with a header that cannot be written.
    PnewCDoc("NCRE", note, supplier, invoiceType, invoiceNumber, last.date, last.currency, today, Decimal(0),
             Decimal(0), documents::kPurchaseNotConfirmed, notes, branch, last.folderType, last.folderNumber,
             last.depot, discount1, discount2, flag, 0, ok);
    if (!ok) {
      // Not written: a header of that number stands already, or its write
      // was refused; a run again tries once more.
      whole = false;
      messages().info("Nax Compras", "La Nota de Crédito NCRE " + right(note, 7) +
                                         " ya existe: no se generó la Nota de Crédito contra " + invoiceType + " " +
                                         right(invoiceNumber, 7));
      at = end;
      continue;
    }
    Decimal net, vat, goods, rounding, total;
    whole = PCAjust("NCRE", note, supplier, Decimal(0), Decimal(0), net, vat, goods, rounding, total) && whole;
    // Only notes made in this run are listed; one found from an earlier run has already gone on
    // above.
    if (printed) printed->created(note);
    at = end;
  }
  return finish();
}

}  // namespace nax::purchases::confirm
