#include "purchases/duedates/instalment_replacement.h"

#include <vector>

#include "common/fixed_text.h"
#include "common/rights.h"
#include "platform/db/connection.h"

namespace nax::purchases::duedates {
namespace {

// A text as its char(n) column compares it: without trailing blanks.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string upperType(const std::string& type) {
  std::string t = common::cutChars(type, 3);
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return trimmed(t);
}

// Writes one new row, or adds to the row that already holds its key.
bool writeRow(const PurchaseInstalmentKey& key, const std::string& type, const Date& due, const Decimal& amount,
              const Decimal& paid, int profile) {
  auto& ins = db::Default().stmt(
      "PcModVto:3",
      "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
      "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const std::string code = upperType(type);
  int rc = ins.exec(key.docuTip, key.docuNro, key.acreed, due, key.asoTip, key.asoNro, code, amount, paid, profile,
                    Decimal(0), Decimal(0), Decimal(0));
  if (rc == db::kOk) return true;
  if (rc != db::kDuplicate) return false;
  auto& add = db::Default().stmt(
      "PcModVto:4",
      "UPDATE CVENCI SET CDocuMonto = COALESCE(CDocuMonto, 0) + ?, CDocuPagad = COALESCE(CDocuPagad, 0) + ? "
      "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuFchVt = ? AND CDocuAsoTi = ? "
      "AND CDocuAsoNr = ? AND CVencTipo = ?");
  rc = add.exec(amount, paid, key.docuTip, key.docuNro, key.acreed, due, key.asoTip, key.asoNro, code);
  return rc == db::kOk && add.affected() == 1;
}

}  // namespace

bool instalmentModifyRight() {
  int granted = 0;
  common::PTienePermiso(kModifyMenu, kModifyOption, granted);
  return granted == 1;
}

bool readInstalment(const PurchaseInstalmentKey& key, Decimal& amount, Date& issueDate) {
  amount = Decimal(0);
  issueDate = Date();
  auto& q = db::Default().stmt(
      "WcModVto:1",
      "SELECT V.CDocuMonto, D.CDocuFchEm FROM CVENCI V "
      "JOIN CDOCUM D ON D.CDocuTip = V.CDocuTip AND D.CDocuNro = V.CDocuNro AND D.Nro_acreed = V.Nro_acreed "
      "WHERE V.CDocuTip = ? AND V.CDocuNro = ? AND V.Nro_acreed = ? AND V.CDocuFchVt = ? AND V.CDocuAsoTi = ? "
      "AND V.CDocuAsoNr = ? AND V.CVencTipo = ?");
  bool found = q.exec(key.docuTip, key.docuNro, key.acreed, key.fchVt, key.asoTip, key.asoNro,
                      upperType(key.vencTipo)) == db::kOk;
  if (found) {
    amount = q.d(0);
    issueDate = q.date(1);
  }
  q.close();
  return found;
}

std::string checkNewInstalments(const PurchaseInstalmentKey& key, const Decimal& amount, const Date& issueDate,
                                const NewInstalments& in) {
  return documents::changeProblem(key.fchVt, amount, issueDate, in);
}

std::string modVtoText(ModVtoResult result) {
  switch (result) {
    case ModVtoResult::Done:
      return "";
    case ModVtoResult::Blocked:
      return kBlockedText;
    case ModVtoResult::Gone:
      return documents::kGoneText;
    case ModVtoResult::Changed:
      return documents::kChangedText;
    case ModVtoResult::Refused:
      return documents::kRefusedText;
    case ModVtoResult::Failed:
      break;
  }
  return documents::kFailedText;
}

void PcModVto(const PurchaseInstalmentKey& key, const NewInstalments& in, ModVtoResult& result) {
  PcModVto(key.docuTip, key.docuNro, key.acreed, key.fchVt, key.asoTip, key.asoNro, key.vencTipo, in.type1, in.type2,
           in.date1, in.date2, in.amount1, in.amount2, result);
}

void PcModVto(const std::string& docuTip, int docuNro, int acreed, const Date& fchVt, const std::string& asoTip,
              int asoNro, const std::string& vencTipo, const std::string& tipo1, const std::string& tipo2,
              const Date& fch1, const Date& fch2, const Decimal& monto1, const Decimal& monto2, ModVtoResult& result) {
  const PurchaseInstalmentKey key{trimmed(docuTip), docuNro, acreed, fchVt, trimmed(asoTip), asoNro,
                                  upperType(vencTipo)};
  const NewInstalments in{tipo1, tipo2, fch1, fch2, monto1, monto2};
  if (!documents::shapeProblem(key.fchVt, in).empty()) {
    result = ModVtoResult::Refused;
    return;
  }
  db::Connection& db = db::Default();

  // Every row of the document under lock, in key order, before anything is
  // tested or written: the test of the payment orders and the replacement
  // see the same rows, and two stations that change instalments of one
  // document (a swap of two dates, each writing into the key the other
  // deleted) take the document one after the other instead of each holding
  // a row the other waits for.
  auto& rows = db.stmt("PcModVto:1",
                       "SELECT CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, "
                       "CVencAPaga FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                       "ORDER BY CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo FOR UPDATE");
  bool blocked = false, found = false;
  Decimal amount, paid;
  int profile = 0;
  int rc = rows.exec(key.docuTip, key.docuNro, key.acreed);
  for (; rc == db::kOk; rc = rows.next()) {
    if (rows.date(0) != key.fchVt || trimmed(rows.s(3)) != key.vencTipo) continue;
    // A payment order on any row of the due date and type, whatever its
    // associated document, covers the instalment.
    if (rows.d(7) > Decimal(0)) blocked = true;
    if (trimmed(rows.s(1)) == key.asoTip && rows.num(2) == key.asoNro) {
      found = true;
      amount = rows.d(4);
      paid = rows.d(5);
      profile = rows.num(6);
    }
  }
  rows.close();
  if (rc != db::kNoMoreRows) {
    db.rollback();
    result = ModVtoResult::Failed;
    return;
  }
  const bool second = !fch2.empty();
  if (blocked)
    result = ModVtoResult::Blocked;
  else if (!found)
    result = ModVtoResult::Gone;  // another station replaced it meanwhile
  else if (monto1 + (second ? monto2 : Decimal(0)) != amount)
    result = ModVtoResult::Changed;
  else
    result = ModVtoResult::Done;
  if (result != ModVtoResult::Done) {
    // Ends the read and its locks; nothing was written, so a commit that
    // fails loses nothing.
    if (db.commit() != db::kOk) db.rollback();
    return;
  }

  const documents::Shares paidShares = documents::spreadInDueDateOrder(paid, in);
  auto& del = db.stmt("PcModVto:2",
                      "DELETE FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuFchVt = ? "
                      "AND CDocuAsoTi = ? AND CDocuAsoNr = ? AND CVencTipo = ?");
  bool ok = del.exec(key.docuTip, key.docuNro, key.acreed, key.fchVt, key.asoTip, key.asoNro, key.vencTipo) ==
                db::kOk &&
            del.affected() == 1;
  ok = ok && writeRow(key, tipo1, fch1, monto1, paidShares.first, profile);
  if (ok && second) ok = writeRow(key, tipo2, fch2, monto2, paidShares.second, profile);
  // Half a replacement would lose an instalment or count it twice: a write
  // that failed takes the whole change back.
  if (!ok || db.commit() != db::kOk) {
    db.rollback();
    result = ModVtoResult::Failed;
  }
}

bool mayModifyFromDocument(const std::string& docuTip, const std::string& asoTip) {
  if (common::fixedWidth(docuTip, 7) == common::fixedWidth(asoTip, 7)) return true;
  return common::cutChars(asoTip, 4) == "ORDC";
}

bool mayModifyFromAffected(const std::string& docuTip, const std::string& asoTip) {
  return common::cutChars(common::fixedWidth(docuTip, 7), 4) == common::cutChars(common::fixedWidth(asoTip, 7), 4);
}

}  // namespace nax::purchases::duedates
