// The demo world: deterministic, free of duplicate keys at scale, loaded
// whole on both engines with rows that agree, and with the accounts the
// newcomer's guide names behaving as it says.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/db/demo.h"
#include "platform/testing/db_fixture.h"
#include "road/testing/fixtures.h"
#include "road/world.h"

using namespace nax;
using namespace nax::road;

namespace {

const Date kToday = Date::ymd(2025, 3, 10);

std::string summary(const MemberWorld& w) {
  std::ostringstream o;
  const Deudor& m = w.member;
  o << m.Nro_deudor << m.Nom_deudor << m.Ruc_deudor << m.HabiCod << m.DeudSusp << m.DeudWindMN << m.DeudCredMN
    << m.DeudAdeuda << m.DeudWindow << m.DeudCapInt << "|";
  for (const auto& d : w.documents) o << d.DocuTip << d.DocuNro << d.DocuFchEmi << d.DocuTotal << d.DocuPend << ";";
  for (const auto& v : w.instalments) o << v.DocuTip << v.DocuNro << v.DocuFchVto << v.DocuAsoTip << v.DocuAsoNro << v.VencTipo << v.DocuMonto << v.DocuPagado << ";";
  for (const auto& r : w.retained) o << r.ReteFEmi << r.VDocNro << r.VenRMonto << r.VenRPagado << ";";
  for (const auto& p : w.papers) o << p.OpFiTipo << p.OpFiNro << p.OpFiImport << ";";
  return o.str();
}

// The same reference date gives the same world, whatever the number of
// accounts asked for beyond the ones compared.
TEST(RoadWorld, IsTheSameForTheSameDate) {
  DemoWorld small(kToday, 50), large(kToday, 80), other(kToday.addDays(1), 50);
  MemberWorld a, b, c;
  int differentDay = 0;
  for (int i = 0; i < 49; ++i) {
    ASSERT_TRUE(small.next(a));
    ASSERT_TRUE(large.next(b));
    ASSERT_TRUE(other.next(c));
    EXPECT_EQ(summary(a), summary(b)) << "account " << a.member.Nro_deudor;
    differentDay += summary(a) != summary(c);
  }
  EXPECT_GT(differentDay, 0);
}

// No two rows of a table share a key, at a scale where chance collisions
// would show, and one person's accounts are the only ones sharing an
// identity number.
TEST(RoadWorld, HasNoDuplicateKeys) {
  DemoWorld world(kToday, 3000);
  MemberWorld w;
  std::set<std::pair<std::string, int>> docs;
  std::set<std::tuple<std::string, int, int>> lines, lineTexts;
  std::set<std::tuple<std::string, int, std::string, std::string, int, std::string>> instalments;
  std::set<std::tuple<std::string, int, int, std::string, int, std::string, std::string, int, std::string>> retained;
  std::set<std::tuple<std::string, int, int>> retentions;
  std::set<std::tuple<std::string, int, int, std::string, int>> retainedDocs;
  std::set<std::tuple<std::string, std::string, int>> papers;
  std::set<std::tuple<std::string, std::string, int, int>> movements;
  std::set<std::pair<std::string, int>> folders, capitalPayments;
  std::map<std::string, std::vector<int>> byIdentity;
  auto unique = [](auto& set, auto key, const char* table) {
    bool fresh = set.insert(key).second;
    EXPECT_TRUE(fresh) << "duplicate key in " << table;
  };
  long long rows = 0;
  while (world.next(w)) {
    byIdentity[w.member.Ruc_deudor].push_back(w.member.Nro_deudor);
    for (const auto& d : w.documents) unique(docs, std::make_pair(d.DocuTip, d.DocuNro), "DOCUME");
    for (const auto& l : w.lines) unique(lines, std::make_tuple(l.DocuTip, l.DocuNro, l.DocuNroLin), "DOCULI");
    for (const auto& l : w.lineTexts)
      unique(lineTexts, std::make_tuple(l.DocuTip + std::to_string(l.DocuNro), l.DocuNroLin, l.LinTNro), "LINT");
    for (const auto& v : w.instalments)
      unique(instalments, std::make_tuple(v.DocuTip, v.DocuNro, v.DocuFchVto.iso(), v.DocuAsoTip, v.DocuAsoNro, v.VencTipo), "VENCIM");
    for (const auto& r : w.retained)
      unique(retained,
             std::make_tuple(r.ReteFEmi.iso(), r.HabiCod, r.CliNro, r.VDocTip, r.VDocNro, r.VenRFVto.iso(), r.VenrATip,
                             r.VenrANro, r.VenRVTip),
             "RETVEN");
    for (const auto& r : w.retentions) unique(retentions, std::make_tuple(r.ReteFEmi.iso(), r.HabiCod, r.CliNro), "RETCLI");
    for (const auto& r : w.retainedDocuments)
      unique(retainedDocs, std::make_tuple(r.ReteFEmi.iso(), r.HabiCod, r.CliNro, r.VDocTip, r.VDocNro), "RETDOC");
    for (const auto& p : w.papers) unique(papers, std::make_tuple(p.OpFiTipo, p.OpFiNro, p.OpFiEmitNr), "OPFI");
    for (const auto& m : w.movements)
      unique(movements, std::make_tuple(m.OpFiTipo, m.OpFiNro, m.OpFiEmitNr, m.OpFiMovimi), "OFMOV");
    for (const auto& f : w.folders) unique(folders, std::make_pair(f.CarpTipo, f.CarpNro), "FOLDER");
    for (const auto& p : w.capitalPayments) unique(capitalPayments, std::make_pair(p.PagoTip, p.PagoNro), "PAGOS");
    rows += static_cast<long long>(w.instalments.size());
    if (HasFailure()) break;
  }
  for (const auto& [identity, accounts] : byIdentity) {
    ASSERT_LE(accounts.size(), 2u) << identity;
    if (accounts.size() == 2) {
      EXPECT_EQ(accounts[1], accounts[0] + 1) << identity;
    }
  }
  EXPECT_GT(rows, 3000 * 10);
}

class RoadDemo : public nax::testing::DbTest {
 protected:
  template <class... A>
  db::Statement& row(const char* id, const char* sql, const A&... args) {
    auto& st = db().stmt(id, sql);
    EXPECT_EQ(st.exec(args...), db::kOk) << sql;
    return st;
  }
};

// Every table of a database with its row count and a checksum of its rows
// that does not depend on their order.
std::map<std::string, std::pair<long long, uint64_t>> tableSums(db::Connection& c) {
  auto& names = c.stmt("T:tables", c.engine() == db::Engine::SQLite
                                       ? "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
                                       : "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                         "current_schema() AND table_type = 'BASE TABLE'");
  std::vector<std::string> tables;
  for (int rc = names.exec(); rc == db::kOk; rc = names.next()) tables.push_back(names.s(0));
  names.close();
  std::map<std::string, std::pair<long long, uint64_t>> sums;
  for (std::string t : tables) {
    for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (t == "NAXSCHEM") continue;  // when each schema file was applied
    auto& q = c.stmt("T:all:" + t, "SELECT * FROM " + t);
    auto& [count, sum] = sums[t];
    for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
      uint64_t h = 1469598103934665603ULL;  // FNV-1a over the row's cells
      for (int col = 0; col < q.columns(); ++col) {
        const std::string cell = q.isNull(col) ? std::string("\\N") : q.text(col);
        for (char ch : cell + '\x1f') h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
      }
      ++count;
      sum += h;
    }
    q.close();
  }
  return sums;
}

// The demo written by the bulk path is the demo written row by row, table
// for table: the same counts and the same rows.
TEST_P(RoadDemo, BulkLoadWritesWhatRowByRowWrites) {
  loadDemo(60, kToday);
  const auto bulk = tableSums(db());

  nax::testing::TestDatabase plain(GetParam(), true);
  auto conn = plain.connect();
  demo::Context ctx{*conn};
  ctx.members = 60;
  ctx.today = kToday;
  ctx.bulk = false;
  demo::runAll(ctx, demo::registered_steps());
  const auto rowByRow = tableSums(*conn);

  EXPECT_GT(bulk.at("DEUDOR").first, 60);
  EXPECT_GT(bulk.at("VENCIM").first, 1000);
  for (const auto& [table, sums] : rowByRow) {
    ASSERT_TRUE(bulk.count(table)) << table;
    EXPECT_EQ(bulk.at(table).first, sums.first) << table << " rows";
    EXPECT_EQ(bulk.at(table).second, sums.second) << table << " checksum";
  }
  EXPECT_EQ(bulk.size(), rowByRow.size());
}

// A bulk load walks a world walked whole before on several threads, each
// chunk generated from where the first walk stood: the same accounts, in
// the same order, as one generator makes them.
TEST_P(RoadDemo, AWorldWalkedAgainOnSeveralThreadsIsTheSameWorld) {
  demo::Context ctx{db()};
  ctx.members = 333;  // five chunks and a short one
  ctx.today = kToday.addDays(3 + static_cast<int>(GetParam()));  // a world of this test alone
  ctx.bulk = true;
  std::vector<std::string> once;
  DemoWorld world(ctx.today, ctx.members);
  for (MemberWorld w; world.next(w);) once.push_back(summary(w));
  auto walk = [&] {
    std::vector<std::string> seen;
    forEachMember(ctx, DollarRates{}, "prueba", [&](const MemberWorld& w) {
      seen.push_back(summary(w));
      return size_t{0};
    });
    return seen;
  };
  const long long before = parallelWalks();
  EXPECT_EQ(walk(), once) << "the first walk";
  EXPECT_EQ(walk(), once) << "the walk from the first one's states";
  if (std::thread::hardware_concurrency() >= 4) {
    EXPECT_EQ(parallelWalks(), before + 1);
  }
}

TEST_P(RoadDemo, LoadsWholeWithRowsThatAgree) {
  loadDemo(60, kToday);

  EXPECT_EQ(checkRoadConsistency(db()), std::vector<std::string>{});

  // The first member, with debts of every kind.
  auto& first = row("T:1", "SELECT Nom_deudor, Ruc_deudor, DeudSusp, DeudAdeuda, CateTip FROM DEUDOR WHERE Nro_deudor = ?", 1001);
  EXPECT_EQ(first.s(0), "PEREZ, MARIA");
  EXPECT_EQ(first.s(1), "1234567");
  EXPECT_EQ(first.s(2), "");
  EXPECT_GT(first.d(3), Decimal(0));
  EXPECT_EQ(first.i(4), 2);
  auto& kinds = row("T:2",
                    "SELECT COUNT(*) FROM DOCUME WHERE Nro_deudor = ? AND DocuMoneda = ? AND DocuStatus = 0", 1001, 2);
  EXPECT_GE(kinds.i(0), 1) << "a dollar document";
  auto& sent = row("T:3",
                   "SELECT COUNT(*) FROM VENCIM V JOIN DOCUME D ON D.DocuTip = V.DocuTip AND D.DocuNro = V.DocuNro "
                   "WHERE D.Nro_deudor = ? AND V.VencTipo LIKE ?",
                   1001, "_R$");
  EXPECT_GE(sent.i(0), 1) << "instalments sent to the latest run take the dollar form";
  auto& deletable = row("T:4",
                        "SELECT COUNT(*) FROM OFMOV M JOIN OPFI P ON P.OpFiTipo = M.OpFiAsocTi AND P.OpFiNro = M.OpFiAsocNr "
                        "AND P.OpFiEmitNr = M.OpFiAsocEm WHERE M.OpFiStatus = ? AND P.OpfiUltSta = ? AND M.OpFiAsocEm = ?",
                        77, 4, 1001);
  EXPECT_EQ(deletable.i(0), 1) << "a movement the voucher panel may delete";

  // One person, two accounts.
  auto& two = db().stmt("T:5", "SELECT COUNT(*) FROM DEUDOR WHERE Ruc_deudor = ?");
  ASSERT_EQ(two.exec("2345678"), db::kOk);
  EXPECT_EQ(two.i(0), 2);

  // 1005 retains through its mother account 1004.
  auto& mother = row("T:6",
                     "SELECT H.HabiTipo, L.HabiSino FROM DEUDOR D JOIN HABILI H ON H.HabiCod = D.HabiCod "
                     "JOIN HABISIN L ON L.HabiCod = D.HabiCod WHERE D.Nro_deudor = ? AND L.SinoTipo = ?",
                     1005, "C");
  EXPECT_EQ(mother.s(0), "2");
  auto& motherHab = row("T:7", "SELECT D.HabiCod, H.HabiTipo FROM DEUDOR D JOIN HABILI H ON H.HabiCod = D.HabiCod WHERE Nro_deudor = ?", 1004);
  EXPECT_EQ(motherHab.i(0), mother.i(1));
  EXPECT_EQ(motherHab.s(1), "1");

  // Suspended, without debts, withdrawn, balance exceeded.
  EXPECT_EQ(row("T:8", "SELECT DeudSusp FROM DEUDOR WHERE Nro_deudor = ?", 1006).s(0), "S");
  auto& none = row("T:9", "SELECT DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ?", 1007);
  EXPECT_EQ(none.d(0), Decimal(0));
  EXPECT_EQ(row("T:10", "SELECT COUNT(*) FROM DOCUME WHERE Nro_deudor = ? AND DocuStatus = 0 AND DocuPend > 0", 1007).i(0), 0);
  auto& gone = db().stmt("T:11", "SELECT CarpStat, CarpCli FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  ASSERT_EQ(gone.exec("BAJA", 1876543), db::kOk);
  EXPECT_EQ(gone.i(0), 2);
  EXPECT_EQ(gone.i(1), 1008);
  auto& exceeded = row("T:12", "SELECT DeudCredMN, DeudAdeuda, DeudSusp FROM DEUDOR WHERE Nro_deudor = ?", 1009);
  EXPECT_LT(exceeded.d(0), exceeded.d(1));
  EXPECT_EQ(exceeded.s(2), "T");

  // The cash-desk member's habilitation has no closing day.
  auto& noClosing = row("T:13",
                        "SELECT C.CierDay FROM DEUDOR D JOIN HABILI H ON H.HabiCod = D.HabiCod JOIN CIERRES C ON "
                        "C.CierCod = H.CierCod WHERE D.Nro_deudor = ?",
                        1010);
  EXPECT_EQ(noClosing.i(0), 0);

  // Little left: 8.50 in the month, 5.00 overall.
  auto& low = row("T:14", "SELECT DeudWindow, DeudCredMN, DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ?", 1012);
  EXPECT_EQ(low.d(0), Decimal("8.5"));
  EXPECT_EQ(low.d(1) - low.d(2), Decimal(5));

  // The runs: twelve month ends, all collected but the latest.
  auto& runs = row("T:15", "SELECT ReteFEmi, ReteFCob FROM RETENC WHERE HabiCod = ? ORDER BY ReteFEmi", 101);
  std::vector<std::pair<Date, Date>> seen;
  for (int rc = db::kOk; rc == db::kOk; rc = runs.next()) seen.push_back({runs.date(0), runs.date(1)});
  ASSERT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen.back().first, Date::ymd(2025, 2, 28));
  EXPECT_TRUE(seen.back().second.empty());
  for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i].second, seen[i].first);

  // The stations of the demo.
  auto& station = db().stmt("T:16", "SELECT WkstUsua, SucuCod FROM LOGIN WHERE LogiWkSt = ?");
  ASSERT_EQ(station.exec("DEMO01"), db::kOk);
  EXPECT_EQ(station.i(0), 1);
  EXPECT_EQ(station.i(1), 1);
  ASSERT_EQ(station.exec("DEMO02"), db::kOk);
  EXPECT_EQ(station.i(0), 2);
}

NAX_DB_TEST_SUITE(RoadDemo);

}  // namespace
