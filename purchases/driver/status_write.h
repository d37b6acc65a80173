// PcPutZer, the final status write of a purchase confirmation: the header
// confirmed (status 0, flag 1) with its confirmer stamp, the lines dated
// for stock and given the header's depot by preference, an import folder
// taken by the order that opens it, then the follow-ups the document's
// type and site call for (the supplier's PDF mail and the event notice of
// purchases/output, the delivery visit, the invoice-versus-delivery credit
// note and the closing of a delivery note of purchases/reconciliation, the
// invoice assembled from a delivery note of purchases/assembly, the
// external system's task) and the audit line "Confirma: ...". The
// confirmation driver (PcPrint) is its one caller, and runs it in two
// halves: inside its run the status write (writeConfirmedStatus) and the
// follow-ups it calls for (followUpsOf) written due with it
// (documents/steps_due.h), stored by the run's one commit; after that
// commit the follow-ups (doFollowUps), each done with its row, so that
// none is lost to a station cut after the commit and none is done twice.
#pragma once

#include <string>
#include <vector>

#include "documents/steps_due.h"
#include "platform/money/date.h"

namespace nax::purchases::driver {

// What the status write read (the station's user, the site's flag, the
// document under its lock and its folder), for the follow-ups after it.
struct StatusWrite {
  struct Header {
    std::string folderType;
    int folderNumber = 0;
    Date issueDate;
    int depot = 0;
    std::string affectedType;
    int affectedNumber = 0;
    int currency = 0;
    std::string vale;  // as read, or "N" once an order takes its folder
    bool hasFolder = false;
    int folderStatus = 0;
  };
  int user = 0, pilu = 0;
  Header header;
};

// The status write up to the stamp's commit point (PGrbCrCo), which the
// driver's run holds: the run's commit stores it with the claim, the
// matching and the entry. False when it did not stand: there is no
// header, or a lock was not granted or a write refused (the layer has told
// the person), and everything pending is rolled back.
bool writeConfirmedStatus(const std::string& type, int number, int supplier, StatusWrite& w);

// The printout of a confirmation, drawn inside its run, as the first of
// the steps it leaves due.
inline constexpr const char* kPrintStep = "IMPRESION";

// The key of a purchase document's follow-ups due (documents/steps_due.h).
documents::DueKey dueKeyOf(const std::string& type, int number, int supplier);

// The follow-ups a status write that stood calls for, in their order, as
// the steps a confirmation leaves due: the supplier's PDF mail, the event
// notice, the following work (the delivery visit, the invoice-versus-
// delivery credit note, the closing of a delivery note, the invoice
// assembled from a delivery note, the external system's task) and the
// "Confirma: " line.
std::vector<std::string> followUpsOf(const std::string& type, const StatusWrite& w);

// The status write read back for the follow-ups of a document confirmed
// earlier: the header's values as it left them, the site's flag and
// `user`, who confirmed.
void readStatusWrite(const std::string& type, int number, int supplier, int user, StatusWrite& w);

// Does `steps` (of followUpsOf), each committing on its own with its row
// due (the mail and the event reach the network): they run with nothing
// of a held run pending. Each row goes with its step's own work, so that
// a station cut among them leaves due only what it did not do; `again`,
// for a document confirmed earlier, has the event recognised when it was
// raised already. Answers what was done, in the system's words ("la tarea
// del sistema externo"); a step that could not be done (told) stays due.
// The row of `after`, a step done just before them that writes nothing
// (the printout sent), goes with the first one's.
std::vector<std::string> doFollowUps(const std::string& type, int number, int supplier, const StatusWrite& w,
                                     const std::vector<std::string>& steps, bool again,
                                     const std::string& after = "");

// What a step due is, in the system's words, for the box of a
// confirmation that completed it ("la impresión", "la línea de
// auditoría").
std::string stepText(const std::string& step);

}  // namespace nax::purchases::driver
