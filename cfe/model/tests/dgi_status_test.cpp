// The DGI state and signature time-stamp corrections, on both engines: the
// audit texts to the character, a long stamp's text kept whole over
// successive audit lines, a document not confirmed or missing left alone,
// and a row another station holds waited for.
#include "cfe/model/dgi_status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/testing/db_fixture.h"

namespace nax::cfe::model {
namespace {

class DgiStatus : public nax::testing::DbTest {
 protected:
  void document(const std::string& tip, int nro, int status, int statDg, const std::string& stamp) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatus, DocuStatDG, DocuFirmaT) VALUES (?, ?, ?, ?, ?)", tip, nro,
        status, statDg, stamp);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::pair<int, std::string> stored(const std::string& tip, int nro) {
    auto& q = db().stmt("t:stored", "SELECT DocuStatDG, DocuFirmaT FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    EXPECT_EQ(q.exec(tip, nro), db::kOk);
    auto out = std::make_pair(q.num(0), q.s(1));
    q.close();
    return out;
  }
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    auto& q = db().stmt("t:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiFecha, AudiHora");
    for (int rc = q.exec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    q.close();
    return out;
  }
};

// The state text is 51 characters and the new state as passed; the
// procedure neither compares the states nor checks the new one.
TEST_P(DgiStatus, TheStateIsStoredAndToldWhateverItWas) {
  document("FCCRTA ", 1234, 0, 2, "");
  document("FCCRTB ", 7, 0, -3, "");
  std::string message = "untouched";
  PStatusDGI("FCCRTA ", 1234, "2", message);
  EXPECT_EQ(message, "DGI: Ajuste de Estado DGI de FCCRTA     1234  2 -> 2");
  EXPECT_EQ(message.size(), 52u);
  PStatusDGI("FCCRTB ", 7, "-1", message);
  EXPECT_EQ(message, "DGI: Ajuste de Estado DGI de FCCRTB        7 -3 -> -1");
  EXPECT_EQ(stored("FCCRTA ", 1234).first, 2);
  EXPECT_EQ(stored("FCCRTB ", 7).first, -1);
  EXPECT_EQ(audit(), (std::vector<std::string>{"DGI: Ajuste de Estado DGI de FCCRTA     1234  2 -> 2",
                                               "DGI: Ajuste de Estado DGI de FCCRTB        7 -3 -> -1"}));
}

// Two 25-character stamps make a 107-character text: the trail keeps it
// whole in two lines, the column takes 25 characters of a longer stamp,
// and an empty old stamp leaves the number's blank before " -> ".
TEST_P(DgiStatus, AStampTextPastOneAuditLineGoesOnInTheNext) {
  const std::string oldStamp = "2026-12-01T10:15:30-03:00", newStamp = "2026-12-01T10:17:45-03:00";
  document("FCCRTA ", 55, 0, 1, oldStamp);
  document("FCCRTA ", 56, 0, 1, "");
  std::string message;
  PFixDocuTS("FCCRTA ", 55, newStamp, message);
  const std::string whole =
      "DGI: Ajuste de TimeStamp de Firma de FCCRTA       55 " + oldStamp + " -> " + newStamp;
  EXPECT_EQ(message, whole);
  EXPECT_EQ(whole.size(), 107u);
  EXPECT_EQ(audit(), (std::vector<std::string>{whole.substr(0, 80), whole.substr(80)}));
  EXPECT_EQ(stored("FCCRTA ", 55).second, newStamp);

  PFixDocuTS("FCCRTA ", 56, newStamp + "Z99", message);
  EXPECT_EQ(message, "DGI: Ajuste de TimeStamp de Firma de FCCRTA       56  -> " + newStamp + "Z99");
  EXPECT_EQ(stored("FCCRTA ", 56).second, newStamp);
  auto lines = audit();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2] + lines[3], message);
}

// A document not confirmed keeps both columns and tells nothing; a key
// without a row writes nothing; both still commit the caller's work.
TEST_P(DgiStatus, ANotConfirmedOrMissingDocumentIsLeftAlone) {
  document("FCCRTA ", 9, -1, 0, "2026-12-01T10:15:30-03:00");
  run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatus, DocuStatDG) VALUES ('PENDING', 1, 0, 0)");
  std::string message = "as passed";
  PStatusDGI("FCCRTA ", 9, "2", message);
  PFixDocuTS("FCCRTA ", 9, "2027-01-01T00:00:00-03:00", message);
  PStatusDGI("NOEXIST", 1, "2", message);
  PFixDocuTS("NOEXIST", 1, "2027-01-01T00:00:00-03:00", message);
  EXPECT_EQ(message, "as passed");
  EXPECT_EQ(stored("FCCRTA ", 9), std::make_pair(0, std::string("2026-12-01T10:15:30-03:00")));
  EXPECT_TRUE(audit().empty());
  auto other = openStation("OTRA");
  auto& q = other->conn->stmt("t:pending", "SELECT COUNT(*) FROM DOCUME WHERE DocuTip = 'PENDING'");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.i(0), 1);
  q.close();
}

// While another station holds the document's row, the correction waits
// and then writes; what the other station stored stays.
TEST_P(DgiStatus, ARowAnotherStationHoldsIsWaitedFor) {
  document("FCCRTA ", 70, 0, 1, "");
  auto other = openStation("OTRA");
  auto& lock = other->conn->stmt("t:lock", "SELECT DocuStatDG FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  auto& write = other->conn->stmt("t:write", "UPDATE DOCUME SET DocuFirmaT = ? WHERE DocuTip = ? AND DocuNro = ?");
  ASSERT_EQ(lock.tryExec("FCCRTA ", 70), db::kOk);
  ASSERT_EQ(write.tryExec("2026-12-01T10:15:30-03:00", "FCCRTA ", 70), db::kOk);
  std::thread desk([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other->conn->commit();
  });
  std::string message;
  PStatusDGI("FCCRTA ", 70, "2", message);
  desk.join();
  EXPECT_EQ(message, "DGI: Ajuste de Estado DGI de FCCRTA       70  1 -> 2");
  EXPECT_EQ(stored("FCCRTA ", 70), std::make_pair(2, std::string("2026-12-01T10:15:30-03:00")));
}

NAX_DB_TEST_SUITE(DgiStatus);

}  // namespace
}  // namespace nax::cfe::model
