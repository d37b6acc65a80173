// PcPutZer, the final status write of a purchase confirmation: the header
// confirmed (status 0, flag 1) with its confirmer stamp, the lines dated
// for stock and given the header's depot by preference, an import folder
// taken by the order that opens it. The confirmation driver (PcPrint) is
// its one caller, and runs it inside its run; the follow-ups the status
// write calls for (the supplier's PDF mail, the event and its notice, the
// delivery visit, the invoice-versus-delivery credit note, the closing of
// a delivery note, the invoice assembled from a delivery note, the
// external system's task, the "Confirma: " line) are steps of the
// confirmation's table (confirmation_steps.h), written due with the status
// and done once the run is stored.
#pragma once

#include <string>
#include <vector>

#include "documents/lifecycle.h"

namespace nax::purchases::driver {

// What the status write read (the station's user, the site's flag, the
// document under its lock and its folder), for the follow-ups after it.
struct StatusWrite {
  // The header as read under its lock (its "vale" turns "N" once an order
  // takes its folder), and its folder.
  struct Header : documents::PurchaseHead {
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

// The status write read back for the steps of a document confirmed
// earlier: the header's values as it left them, the site's flag and
// `user`, who confirmed. Answers the stored status (below 0 without a
// header).
int readStatusWrite(const std::string& type, int number, int supplier, int user, StatusWrite& w);

}  // namespace nax::purchases::driver
