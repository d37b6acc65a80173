/*
 * Writes straight into the tables the rows a posting needs, then reads back what the posting
 * stored and compares its totals with its lines. A case seeds through helpers such as
 * purchaseDay() and purchase(), runs the posting, and looks at the result through entry(), lines()
 * and balance(). Both halves work on the fixture's own connection, and date defaults come from the
 * shared Clock, so the clock has to be fixed before rows that rely on it are written. Of the
 * helpers that seed rows, station() alone commits. The threaded helpers at the end hold a second
 * station's transaction open, to make a posting wait.
 */
#include "ledger/testing/ledger_fixtures.h"

#include <chrono>
#include <map>
#include <tuple>

namespace nax::ledger::testing {

void LedgerTest::SetUp() {
  DbTest::SetUp();
  // A skip or fatal failure in the base SetUp() returns only from that function, so it is tested
  // here before anything touches the database.
  if (IsSkipped() || HasFailure()) return;
  station(nax::testing::kTestStation, 5, 1);
}

void LedgerTest::TearDown() {
  // The clock outlives the test object; without the reset a date fixed by one case would carry
  // into the next.
  Clock::reset();
  DbTest::TearDown();
}

void LedgerTest::purchaseDay(const Date& today, const Decimal& supplierAccount, const Decimal& vat22Account) {
  // The clock comes first, so that whatever is seeded afterwards with a default date falls on
  // `today`. The one dollar rate starts on 2026-03-01: a case set on an earlier day has to add its
  // own with dollarRate().
  Clock::setFixed({today, 10, 0, 0});
  dollarRate(Date::ymd(2026, 3, 1), Decimal(40));
  group(1, 1);
  group(3, 1, "PROV");
  account(supplierAccount, 3);
  vatCode(1, vat22Account, Decimal(22));
}

void LedgerTest::station(const std::string& name, int user, int branch) {
  // Deleting first lets a case call this again for the station SetUp() already wrote, to change
  // its user or branch, and still leave one row.
  run("DELETE FROM LOGIN WHERE LogiWkSt = ?", name);
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, ?)", name, user, branch);
  // Committed at once, so other connections can see the row as well. A failed assertion ends this
  // helper only; the calling case runs on unless it checks.
  ASSERT_EQ(db().commit(), db::kOk);
}

void LedgerTest::dollarRate(const Date& from, const Decimal& rate) {
  auto& has = db().stmt("fx:has", "SELECT Cod_moneda FROM MONEDA WHERE Cod_moneda = ?");
  for (int c : {1, 2}) {
    // Each currency is added only when absent, so a case can call this several times to build a
    // history of rates. The check is closed inside the loop because the same statement runs again
    // for currency 2.
    if (has.exec(c) != db::kOk) run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (?, ?)", c, c == 1 ? "PESOS" : "DOLARES");
    has.close();
  }
  // Only currency 2 gets a rate, and the same figure goes into all three rate columns, so a case
  // cannot tell from the amount which column was read.
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, ?, ?)", from,
      rate, rate, rate);
}

void LedgerTest::group(int code, int currency, const std::string& folderType) {
  run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip) VALUES (?, ?, ?, ?)", code,
      "RUBRO " + std::to_string(code), currency, folderType);
}

void LedgerTest::account(const Decimal& code, int groupCode) {
  run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", code, groupCode);
}

void LedgerTest::automatic(int purpose, const Decimal& acc, int sector, int section) {
  run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa, Cod_sector, Cod_seccio) VALUES (0, ?, ?, ?, ?)", purpose,
      acc, sector, section);
}

void LedgerTest::lockDate(const Date& date) {
  // The whole table is emptied, so a second call replaces the date instead of adding a row.
  run("DELETE FROM CONPRE");
  run("INSERT INTO CONPRE (Con_pre, DeFecAS) VALUES (0, ?)", date);
}

void LedgerTest::siteFlag(const std::string& type) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, 1)", type);
}

void LedgerTest::vatCode(int code, const Decimal& purchaseAccount, const Decimal& rate) {
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", code, "IVA " + std::to_string(code));
  // A zero account writes no 'IC' row: the code then has a name and a rate but no purchase
  // account, which is how a case sets up that situation.
  if (!purchaseAccount.isZero())
    run("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (?, 'IC', ?)", code, purchaseAccount);
  // One rate in force from 2000-01-01, equal in all three percentage columns, covers any later
  // document date.
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (?, ?, ?, ?, ?)", code,
      Date::ymd(2000, 1, 1), rate, rate, rate);
}

void LedgerTest::subfamily(int family, int sub, const Decimal& purchaseAccount, const Decimal& salesAccount, int vat) {
  run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Com_imputa, Ven_Imputa, ProdIva) VALUES (?, ?, ?, ?, ?)", family, sub,
      purchaseAccount, salesAccount, vat);
}

void LedgerTest::product(const Decimal& code, const std::string& description, int family, int sub) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, ?, ?)", code, description, family,
      sub);
}

void LedgerTest::supplier(int number, const std::string& name, const Decimal& acc, int separateVat) {
  run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa, PrTrIVA) VALUES (?, ?, ?, ?)", number, name, acc,
      separateVat);
}

void LedgerTest::purchase(const PurchaseDoc& d) {
  // An empty issue date becomes the clock's today, so fix the clock before calling. `posted` goes
  // to C_NCRF_Nro, and a value other than 0 makes a document that already carries an entry number;
  // the investment number and the last date start out empty.
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMoned, CDocuFchEm, SucuCod, CDocuDto1, CDocuDto2, "
      "CDocuAfcFc, CDocuAfFcC, CDocuFcCot, CarpTipo, CarpNro, CDocuMerca, CDocuIva, CDocuTotal, CDocuComet, "
      "CDocuCodIv, Cod_sector, Cod_seccio, cDocuDeven, C_NCRF_Nro, DREL_Inver, CDocuFcCon) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
      d.type, d.number, d.supplier, d.currency, d.issued.empty() ? Clock::today() : d.issued, d.branch, d.dto1, d.dto2,
      d.affected, d.affectedRate, d.rateDate, d.folderType, d.folderNumber, d.merchandise, d.vat, d.total, d.rounding,
      d.vatCode, d.sector, d.section, d.accrual, d.posted, Date());
}

void LedgerTest::purchaseLine(const PurchaseDoc& d, int line, const Decimal& prod, const Decimal& net, int vat) {
  // Only type, number and supplier are taken from `d`, to tie the line to its document. The
  // document's amounts are not recalculated: a case gives merchandise, VAT and total that agree
  // with its lines, or differ on purpose.
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuNetoL, CDocuIvaLi) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      d.type, d.number, d.supplier, line, prod, net, vat);
}

void LedgerTest::folder(const std::string& type, int number, const Date& date, const Decimal& acc,
                        const std::string& assocType, int assocNumber, int member) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpFch2, Carpimputa, AsoCarpTip, AsoCarpNro, CarpCli) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      type, number, date, acc, assocType, assocNumber, member);
}

void LedgerTest::folderType(const std::string& type, const Decimal& acc, const Decimal& capitalProduct) {
  run("INSERT INTO CARPTI (CarpTipo, CTipImputa, CTiPrC1) VALUES (?, ?, ?)", type, acc, capitalProduct);
}

void LedgerTest::header(int number, const Date& date, int journal, int user, int branch, const std::string& kind,
                        int lastLine, int nroAsAn) {
  // Totals are 0 and no line or footer row is written, even with `lastLine` above 0, which sets
  // just the stored last line number. The last two arguments are bound in the reverse of their
  // parameter order, to follow the column list.
  run("INSERT INTO CABAST (Nro_asient, Fecha_asie, Tipo_diari, UltPie, UsuaCod, CSucuCod, Asto_actua, NroAsAn, "
      "AnNroAs, CajaUlti, Tmn_debe, Tmn_haber, Tda_debe, Tda_haber, Cult_numer) "
      "VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?)",
      number, date, journal, user, branch, kind, nroAsAn, lastLine);
}

EntryRow LedgerTest::entry(int number) {
  EntryRow e;
  auto& q = db().stmt("fx:entry",
                      "SELECT Nro_asient, Fecha_asie, Tipo_diari, UsuaCod, CSucuCod, Asto_actua, Cult_numer, "
                      "Tmn_debe, Tmn_haber, Tda_debe, Tda_haber FROM CABAST WHERE Nro_asient = ?");
  // Without a header the fields keep their defaults, so number 0 means the entry does not exist.
  // Footers are counted separately and would show even then.
  if (q.exec(number) == db::kOk) {
    e.number = q.num(0);
    e.date = q.date(1);
    e.journal = q.num(2);
    e.user = q.num(3);
    e.branch = q.num(4);
    e.kind = q.s(5);
    e.lastLine = q.num(6);
    e.debitMn = q.d(7);
    e.creditMn = q.d(8);
    e.debitUs = q.d(9);
    e.creditUs = q.d(10);
  }
  q.close();
  auto& f = db().stmt("fx:footers", "SELECT COUNT(*) FROM PIEAST WHERE Nro_asient = ?");
  if (f.exec(number) == db::kOk) e.footers = f.num(0);
  f.close();
  return e;
}

std::vector<int> LedgerTest::entries() {
  std::vector<int> out;
  auto& q = db().stmt("fx:entries", "SELECT Nro_asient FROM CABAST ORDER BY Nro_asient");
  for (int rc = q.exec(); rc == db::kOk; rc = q.next()) out.push_back(q.num(0));
  q.close();
  return out;
}

std::vector<LineRow> LedgerTest::lines(int entryNumber) {
  std::vector<LineRow> out;
  auto& q = db().stmt("fx:lines",
                      "SELECT Nro_renglo, Cod_imputa, Debe_haber, Imp_mn, Imp_me, Dol_ajusta, Fec_cotiza, FechaAsien, "
                      "Line_conce, Asto_compr, RengSucu, CarpTipo, CarpNro, Cod_sector, Cod_seccio, AstoDeveng "
                      "FROM LINAST WHERE Nro_asient = ? ORDER BY Nro_renglo");
  for (int rc = q.exec(entryNumber); rc == db::kOk; rc = q.next()) {
    LineRow l;
    l.number = q.num(0);
    l.account = q.d(1);
    l.side = q.s(2);
    l.mn = q.d(3);
    l.me = q.d(4);
    l.us = q.d(5);
    l.rateDate = q.date(6);
    l.entryDate = q.date(7);
    l.text = q.s(8);
    // Trailing blanks are cut from the voucher so that cases can compare it with a plain literal;
    // leading and inner blanks stay, as part of what the posting composed.
    l.voucher = q.text(9);
    while (!l.voucher.empty() && l.voucher.back() == ' ') l.voucher.pop_back();
    l.branch = q.num(10);
    l.folderType = q.s(11);
    l.folderNumber = q.num(12);
    l.sector = q.num(13);
    l.section = q.num(14);
    l.accrual = q.s(15);
    out.push_back(l);
  }
  q.close();
  return out;
}

BalanceRow LedgerTest::balance(const Decimal& acc, const Date& monthEnd, int branch) {
  BalanceRow b;
  auto& q = db().stmt("fx:balance",
                      "SELECT RubMnD, RubMnC, RubMeD, RubMeC, RubDaD, RubDaC FROM COSAME "
                      "WHERE Cod_imputa = ? AND RubFecha = ? AND SucuCod = ?");
  // `found` separates a missing balance row from one whose amounts are all 0.
  if (q.exec(acc, monthEnd, branch) == db::kOk) {
    b.found = true;
    b.mnD = q.d(0);
    b.mnC = q.d(1);
    b.meD = q.d(2);
    b.meC = q.d(3);
    b.usD = q.d(4);
    b.usC = q.d(5);
  }
  q.close();
  return b;
}

std::vector<std::string> LedgerTest::audit() {
  std::vector<std::string> out;
  auto& q = db().stmt("fx:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiFecha, AudiHora");
  for (int rc = q.exec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
  q.close();
  return out;
}

long long LedgerTest::counter() {
  auto& q = db().stmt("fx:counter", "SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0");
  // -1 stands for a missing counter row, as distinct from a counter at 0. The value is read before
  // close().
  long long v = q.exec() == db::kOk ? q.i(0) : -1;
  q.close();
  return v;
}

std::thread LedgerTest::commitLater(db::Connection& other) {
  // The thread keeps a reference to the connection, which must outlive it, and it must be joined
  // before its std::thread is destroyed, or the program terminates. The 150 ms give the caller
  // time to reach the held row and start waiting.
  return std::thread([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other.commit();
  });
}

void LedgerTest::drawMeanwhile(const std::string& lockSql, const std::string& bumpSql, Meanwhile& other) {
  // The station is stored in the caller's struct, not in a local, because its connection is still
  // used by the thread after this function returns.
  other.station = openStation("CAJA02");
  db::Connection& desk = *other.station->conn;
  auto& lock = desk.stmt("t:lock", lockSql);
  auto& bump = desk.stmt("t:bump", bumpSql);
  // If either assertion fails, the function returns before the thread starts; `other.commit` is
  // then not joinable, so a case should check for a fatal failure before joining.
  ASSERT_EQ(lock.tryExec(), db::kOk);
  lock.close();
  ASSERT_EQ(bump.tryExec(), db::kOk);
  other.commit = commitLater(desk);
}

void LedgerTest::expectTotalsMatchLines(int entryNumber, bool balanced) {
  const EntryRow e = entry(entryNumber);
  // Any side other than "D" counts as credit. Lines of D 122, then 100 and 22 on the other side,
  // give 122 and 122. A number with neither header nor lines compares zeros with zeros, so the
  // entry's existence is for the case to check.
  Decimal dMn = 0, cMn = 0, dUs = 0, cUs = 0;
  for (const LineRow& l : lines(entryNumber)) {
    (l.side == "D" ? dMn : cMn) += l.mn;
    (l.side == "D" ? dUs : cUs) += l.us;
  }
  EXPECT_EQ(e.debitMn, dMn) << "entry " << entryNumber;
  EXPECT_EQ(e.creditMn, cMn) << "entry " << entryNumber;
  EXPECT_EQ(e.debitUs, dUs) << "entry " << entryNumber;
  EXPECT_EQ(e.creditUs, cUs) << "entry " << entryNumber;
  if (balanced) { EXPECT_EQ(e.debitMn, e.creditMn) << "entry " << entryNumber << " is not balanced"; }
}

void LedgerTest::expectBalancesMatchLines() {
  using Key = std::tuple<std::string, Date, int>;
  std::map<Key, BalanceRow> fromLines;
  auto& q = db().stmt("fx:allLines",
                      "SELECT Cod_imputa, FechaAsien, RengSucu, Debe_haber, Imp_mn, Imp_me, Dol_ajusta FROM LINAST");
  for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
    // Lines lacking an account, a date or a branch belong to no monthly balance and are left out
    // of the sums.
    if (q.d(0).isZero() || q.date(1).empty() || q.i(2) == 0) continue;
    // Lines dated 2026-03-10 and 2026-03-25 share the key of 2026-03-31 when account and branch
    // agree. The account becomes text through the same str(3) call in both maps, so that the keys
    // can meet.
    BalanceRow& b = fromLines[{q.d(0).str(3), q.date(1).monthEnd(), q.num(2)}];
    b.found = true;
    const bool debit = q.s(3) == "D";
    (debit ? b.mnD : b.mnC) += q.d(4);
    (debit ? b.meD : b.meC) += q.d(5);
    (debit ? b.usD : b.usC) += q.d(6);
  }
  q.close();
  std::map<Key, BalanceRow> stored;
  auto& s = db().stmt("fx:allBalances",
                      "SELECT Cod_imputa, RubFecha, SucuCod, RubMnD, RubMnC, RubMeD, RubMeC, RubDaD, RubDaC FROM COSAME");
  for (int rc = s.exec(); rc == db::kOk; rc = s.next()) {
    // The stored date is used as it is: a balance row not dated at its month's end finds no
    // partner among the keys built from the lines.
    BalanceRow& b = stored[{s.d(0).str(3), s.date(1), s.num(2)}];
    b = {true, s.d(3), s.d(4), s.d(5), s.d(6), s.d(7), s.d(8)};
  }
  s.close();
  // The loop below walks only the keys that come from lines, so a stored balance with no lines
  // behind it shows up in this count alone, even if its amounts are 0.
  EXPECT_EQ(stored.size(), fromLines.size()) << "monthly balances without lines, or lines without balance";
  for (const auto& [key, b] : fromLines) {
    auto it = stored.find(key);
    if (it == stored.end()) {
      ADD_FAILURE() << "no monthly balance for account " << std::get<0>(key) << " " << std::get<1>(key);
      // Going on after a missing balance lets one run report every account that disagrees.
      continue;
    }
    const BalanceRow& c = it->second;
    // All six amounts are compared but the message prints only the national ones; equal figures in
    // it mean that the difference lies in the `me` or `us` amounts.
    EXPECT_TRUE(c.mnD == b.mnD && c.mnC == b.mnC && c.meD == b.meD && c.meC == b.meC && c.usD == b.usD &&
                c.usC == b.usC)
        << "account " << std::get<0>(key) << " " << std::get<1>(key) << " branch " << std::get<2>(key) << ": stored "
        << c.mnD << "/" << c.mnC << " lines " << b.mnD << "/" << b.mnC;
  }
}

}  // namespace nax::ledger::testing
