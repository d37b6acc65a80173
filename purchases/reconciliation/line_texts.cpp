/*
 * Stores and reads the free texts under purchase document lines. A writer calls insertLineText
 * once per text, holding the running number itself, and then setLastNumbers to record on the
 * header where line and text numbering ended. Nothing here commits or rolls back; the result codes
 * go back so that the caller can decide.
 */
#include "purchases/reconciliation/line_texts.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::purchases::reconciliation {

int insertLineText(const std::string& type, int number, int supplier, int line, int& lastNumber,
                   const std::string& text) {
  auto& ins = db::Default().stmt("CLTX:1",
                                 "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                                 "VALUES (?, ?, ?, ?, ?, ?)");
  // The number advances before the insert and stays advanced if the insert is refused. Starting
  // from 0, the first text gets number 1.
  ++lastNumber;
  return ins.exec(type, number, supplier, line, lastNumber, common::cutChars(text, kLineTextWidth));
}

std::vector<std::string> lineTexts(const std::string& type, int number, int supplier, int line) {
  auto& q = db::Default().stmt("CLTX:2",
                               "SELECT CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                               "AND CDocuNroLi = ? ORDER BY CLinTNro");
  std::vector<std::string> out;
  for (int rc = q.exec(type, number, supplier, line); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
  return out;
}

std::map<int, std::vector<std::string>> documentTexts(const std::string& type, int number, int supplier) {
  auto& q = db::Default().stmt("CLTX:4",
                               "SELECT CDocuNroLi, CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? "
                               "AND Nro_acreed = ? ORDER BY CDocuNroLi, CLinTNro");
  std::map<int, std::vector<std::string>> out;
  // Only lines that have texts get an entry, so look a line up with find. The query's order keeps
  // each line's texts in number order.
  for (int rc = q.exec(type, number, supplier); rc == db::kOk; rc = q.next()) out[q.num(0)].push_back(q.s(1));
  return out;
}

// An update only: the header row must already exist, so call it after the header is written and
// inside the same transaction.
int setLastNumbers(const std::string& type, int number, int supplier, int lastLine, int lastText) {
  auto& up = db::Default().stmt("CLTX:3",
                                "UPDATE CDOCUM SET CDocuUltLi = ?, CLinTUltNr = ? WHERE CDocuTip = ? "
                                "AND CDocuNro = ? AND Nro_acreed = ?");
  return up.exec(lastLine, lastText, type, number, supplier);
}

}  // namespace nax::purchases::reconciliation
