#include "purchases/output/supplier_notes.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::purchases::output {

namespace {
constexpr int kLastNoteLine = 98;
}

void PAudiAcr(int supplier, const std::string& text) {
  auto& db = db::Default();
  // The lock orders the stations of one supplier: the second reads the last
  // line once the first has committed its own.
  // Not granted (the layer has told the person): no note line is written
  // beside another station's.
  if (const int rc = db.stmt("PAudiAcr:1", "SELECT Acr_ult_li FROM ACREED WHERE Nro_acreed = ? FOR UPDATE").exec(supplier);
      rc != db::kOk && rc != db::kNoMoreRows) {
    db.rollback();
    return;
  }
  auto& last = db.stmt("PAudiAcr:2", "SELECT MAX(Acr_linea) FROM ACRLIN WHERE Nro_acreed = ?");
  int line = last.exec(supplier) == db::kOk ? last.num(0) : 0;
  if (line < kLastNoteLine) {
    ++line;
    int rc = db.stmt("PAudiAcr:3", "INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (?, ?, ?)")
                 .exec(supplier, line, common::cutChars(text, 70));
    if (rc == db::kOk || rc == db::kDuplicate)
      rc = db.stmt("PAudiAcr:4", "UPDATE ACREED SET Acr_ult_li = ? WHERE Nro_acreed = ?").exec(line, supplier);
    if (rc != db::kOk) {
      db.rollback();
      return;
    }
  }
  if (db.commit() != db::kOk) db.rollback();
}

}  // namespace nax::purchases::output
