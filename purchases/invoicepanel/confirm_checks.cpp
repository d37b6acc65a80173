/*
 * Answers the confirm chain's questions by reading the database or asking the user, and hands
 * results back through reference parameters. The procedures keep no state of their own; pcmatado
 * builds on the balance that psaldoacreed computes. Statements are closed before their procedure
 * returns, so the shared default connection is left without an open read.
 */
#include "purchases/invoicepanel/confirm_checks.h"

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::invoicepanel {

// The inventory test comes first and returns at once, so a document failing both tests reports
// kLaterInventory. An inventory dated on the issue date itself does not count, because the
// comparison is strict.
void pvrkvalinf(const std::string& type, int number, int supplier, int& check) {
  auto& db = db::Default();
  check = kChecksOk;
  auto& later = db.stmt("pvrkvalinf:1",
                        "SELECT L.CDocuNroLi FROM CDOCUL L "
                        "JOIN CDOCUM D ON D.CDocuTip = L.CDocuTip AND D.CDocuNro = L.CDocuNro AND "
                        "D.Nro_acreed = L.Nro_acreed "
                        "JOIN INVFIS I ON I.Cod_prod = L.Cod_prod AND I.Cod_deposi = 0 AND I.InvFFch > D.CDocuFchEm "
                        "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? LIMIT 1");
  const bool inventory = later.exec(type, number, supplier) == db::kOk;
  later.close();
  if (inventory) {
    check = kLaterInventory;
    return;
  }
  // The lots of every lot-kept line with the line's quantity, in one read.
  auto& lots = db.stmt("pvrkvalinf:2",
                       "SELECT L.CDocuCanti, (SELECT SUM(K.StkLCant) FROM STKLOT K WHERE K.SisCod = 'COM' AND "
                       "K.StkMTipo = L.CDocuTip AND K.StkMNro = L.CDocuNro AND K.StkMCuen = L.Nro_acreed AND "
                       "K.StkMLin = L.CDocuNroLi AND K.StkLStat < 0) FROM CDOCUL L "
                       "JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
                       "JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                       "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? AND S.LoteActua = 'S'");
  // One differing line settles the answer. A line of 10 with pending lots of 6 and 4 passes, with
  // 6 and 3 it stops the loop.
  for (int rc = lots.exec(type, number, supplier); rc == db::kOk; rc = lots.next())
    if (lots.d(0) != lots.d(1)) {
      check = kLotsDiffer;
      break;
    }
  lots.close();
}

// The caller must preset status, since a missing folder leaves it untouched.
void pgetcarpstat(const std::string& folderType, int folder, int& status) {
  auto& q = db::Default().stmt("pgetcarpstat:1", "SELECT CarpStat FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (q.exec(folderType, folder) == db::kOk) status = q.num(0);
  q.close();
}

void psaldoacreed(int supplier, Decimal& balance) {
  auto& q = db::Default().stmt("psaldoacreed:1",
                               "SELECT CDocuTip, SUM(CDocuPend) FROM CDOCUM WHERE Nro_acreed = ? AND CDocuStatu >= 0 "
                               "GROUP BY CDocuTip");
  // Pending debits of 100 and credits of 130 give -30, from which pcmatado reports 30 owing.
  Decimal sum = 0;
  for (int rc = q.exec(supplier); rc == db::kOk; rc = q.next()) {
    int debit = 0;
    confirm::PCEsDeb(q.s(0), debit);
    sum = debit == 1 ? sum + q.d(1) : sum - q.d(1);
  }
  q.close();
  balance = sum;
}

// Only the supplier matters to the result; the other parameters are unnamed because nothing reads
// them.
void pcmatado(const std::string&, int, int supplier, const Date&, const std::string&, Decimal& owed) {
  Decimal balance = 0;
  psaldoacreed(supplier, balance);
  owed = balance < Decimal(0) ? Decimal(0) - balance : Decimal(0);
}

void wconfdoc(int& printRequest) {
  printRequest = messages().ask(kConfirmQuestionTitle, kConfirmQuestionText) ? 1 : 0;
}

// InvoicePanel installs these two as defaults for calls its caller leaves empty.
void trddncr(std::string&, int&, int&) {}
void pnewresg(int, std::string&, int&, int&, int) {}

}  // namespace nax::purchases::invoicepanel
