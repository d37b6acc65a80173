#include "purchases/confirm/line_counters.h"

#include "platform/db/connection.h"

namespace nax::purchases::confirm {

void PcFixUlt(const std::string& type, int number, int supplier, int& lastLine, int& lastText, int& result) {
  auto& db = db::Default();
  auto& header = db.stmt("PcFixUlt:1",
                         "SELECT CDocuUltLi, CLinTUltNr FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
                         "Nro_acreed = ? FOR UPDATE");
  const int headerRc = header.exec(type, number, supplier);
  const bool found = headerRc == db::kOk;
  header.close();
  // A lock not granted is no missing header: nothing is counted and the
  // result stays as it came (the layer has told the person).
  if (!found && headerRc != db::kNoMoreRows) {
    db.rollback();
    return;
  }
  if (found) {
    // The highest text of the whole document, not of its last line with
    // texts: an earlier line may hold a higher number, and the next text
    // taken from a lower counter would meet a duplicate key.
    auto& highest = db.stmt("PcFixUlt:2",
                            "SELECT (SELECT MAX(CDocuNroLi) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND "
                            "Nro_acreed = ?), (SELECT MAX(CLinTNro) FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? "
                            "AND Nro_acreed = ?)");
    if (highest.exec(type, number, supplier, type, number, supplier) == db::kOk) {
      if (!highest.isNull(0)) lastLine = highest.num(0);
      if (!highest.isNull(1)) lastText = highest.num(1);
    }
    highest.close();
    auto& store = db.stmt("PcFixUlt:3",
                          "UPDATE CDOCUM SET CDocuUltLi = ?, CLinTUltNr = ? WHERE CDocuTip = ? AND CDocuNro = ? AND "
                          "Nro_acreed = ?");
    if (store.exec(lastLine, lastText, type, number, supplier) != db::kOk) {
      db.rollback();
      return;
    }
  }
  if (db.commit() != db::kOk) {
    db.rollback();
    return;
  }
  result = 0;
}

}  // namespace nax::purchases::confirm
