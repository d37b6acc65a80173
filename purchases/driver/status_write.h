// The final status write of a confirmation: the header confirmed (status
// 0, flag 1) with its confirmer stamp, the lines dated for stock and given
// the header's depot by preference, an import folder taken by the order
// that opens it, one commit, then the follow-ups the document's type and
// site call for (the supplier's PDF mail and the event notice of
// purchases/output, the delivery visit, the invoice-versus-delivery credit
// note and the closing of a delivery note of purchases/reconciliation, the
// invoice assembled from a delivery note of purchases/assembly) and the
// audit line "Confirma: ...".
#pragma once

#include <string>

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

// The status write up to the stamp's commit point, which stores the run's
// pending work (the claim and the matching) with it, or inside a held run
// leaves it to the run's commit. False when it did not stand: there is no
// header, or a lock was not granted or a write refused (the layer has told
// the person), and everything pending is rolled back.
bool writeConfirmedStatus(const std::string& type, int number, int supplier, StatusWrite& w);

// The follow-ups of a status write that stood: the supplier's PDF mail,
// the event notice, the following work and the "Confirma: " line. Each
// commits on its own (the mail and the event reach the network): they run
// with nothing of a held run pending.
void followStatusWrite(const std::string& type, int number, int supplier, const StatusWrite& w);

// Both of the above in turn. status: 0 once the document is confirmed; -1 when it is not: there is no
// header, or a lock was not granted or a write refused (the layer has told
// the person), and then nothing of the run's pending work stands (the
// matching's before it included), no follow-up runs and no "Confirma: "
// line is written.
void PcPutZer(const std::string& type, int number, int supplier, int& status);

}  // namespace nax::purchases::driver
