// What the purchase confirmation reaches above itself: the printout, the
// supplier's PDF mail and the event notice, and the follow-ups that a
// confirmed receipt, invoice, return note or shipment starts (delivery
// visit, invoice-versus-receipt credit note, closing of a receipt,
// invoice assembled from a receipt). Only the program's links
// (apps/program/program_links.cpp) fill these slots. An empty slot is a
// program without that subsystem: the confirmation completes all the same,
// and one message after it names every step it could not run.
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Decimal;

struct ConfirmLinks {
  // Prints the document: status (not read), print mode (0 one copy per copy
  // description of the purchase preferences, other values the copies of the
  // type at the document's branch), 1 = without amounts, "S" = margin
  // detail on orders, output device ("PRN" the printer).
  std::function<void(const std::string& type, int number, int supplier, int status, int printMode,
                     int withoutAmounts, const std::string& marginDetail, const std::string& device)>
      PCImpDoc;
  // Renders the document to PDF and, with action "SND", mails it to the
  // supplier; fileName comes back as the file produced. Tells the outcome
  // itself.
  std::function<void(const std::string& type, int number, int supplier, int withoutAmounts,
                     const std::string& action, std::string& fileName)>
      PSendPDF;
  // Raises an event about a document: event code, user (0: the station's),
  // the document's type, number and account, memo and attachment name.
  std::function<void(const std::string& eventCode, int user, const std::string& type, int number, int account,
                     const std::string& memo, const std::string& attachment)>
      PEvento;
  // Schedules an automatic delivery visit: origin kind (4 = purchase
  // document), addressee, contact, address, deliver-to, phone, department,
  // locality, zone, the document's type, number and account, line,
  // product, line information, two remarks, two guarantee codes, hour slot.
  std::function<void(int originKind, const std::string& addressee, const std::string& contact,
                     const std::string& address, const std::string& deliverTo, const std::string& phone,
                     int department, int locality, const std::string& zone, const std::string& type, int number,
                     int account, int line, const Decimal& product, int lineInfo, const std::string& remark1,
                     const std::string& remark2, int guaranteeCode1, const std::string& guaranteeCode2,
                     int hourSlot)>
      PGenPVAut;
  // The credit note for the differences between an invoice and the
  // receipt (affected type and number) it refers to.
  std::function<void(const std::string& type, int number, int supplier, const std::string& affectedType,
                     int affectedNumber)>
      PcCargaFC;
  // Closes the receipt (affected type and number) a return note refers to
  // when nothing of it is left to deliver.
  std::function<void(const std::string& type, int number, int supplier, const std::string& affectedType,
                     int affectedNumber)>
      PCancelaRemi;
  // Assembles the invoice of a confirmed receipt.
  std::function<void(const std::string& type, int number, int supplier)> PArmaFCRE;
};
ConfirmLinks& confirmLinks();

}  // namespace nax::purchases::confirm
