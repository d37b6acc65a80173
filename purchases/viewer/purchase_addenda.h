// The addenda of one purchase document with the short header that names
// it. The supplier must exist: a document without its supplier row reads
// as not found. Read without locks.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "purchases/viewer/purchase_header.h"

namespace nax::purchases::viewer {

inline constexpr int kAddendaWidth = 2500;

struct PurchaseAddenda {
  bool found = false;
  int CDocuMoned = 0;
  std::string cDocuSimbM;
  Date CDocuFchEm;
  std::string Nom_acreed;
  std::string cDocuAdend;  // cut at its first NUL and to 2500 characters
};

PurchaseAddenda readPurchaseAddenda(const PurchaseKey& key);

// The text as the box shows it: up to its first NUL, at most 2500
// characters.
std::string addendaShown(const std::string& stored);

}  // namespace nax::purchases::viewer
