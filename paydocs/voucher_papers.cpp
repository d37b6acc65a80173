/*
 * Answers the document browser's questions with queries on OFMOV and OPFI, handing rows to a
 * callback one at a time. A voucher's key has to be settled first, since its movements may be
 * stored under either number form and a return's under account 0; the list then compares that key
 * exactly. From a listed movement, the paper's type, number and issuer lead to its header and its
 * own movements, and a movement's system and voucher number decide which screen opens. Each query
 * is closed after its last read, also when the callback stops early.
 */
#include "paydocs/voucher_papers.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::paydocs {
namespace {

// Whether at least one movement carries this voucher key.
bool anyMovement(const std::string& type, const std::string& number, int account) {
  // An account outside the range that fitsInteger accepts counts as having no movements, and no
  // query is run.
  if (!common::fitsInteger(account)) return false;
  auto& q = db::Default().stmt("PverDoc2015:1",
                               "SELECT OpFiMovimi FROM OFMOV WHERE OpFiAsocTi = ? AND OpFiAsocNr = ? AND OpFiAsocEm = ? "
                               "LIMIT 1");
  bool found = q.exec(type, number, account) == db::kOk;
  q.close();
  return found;
}

}  // namespace

bool findVoucherKey(const std::string& type, std::string& number, int account, int& accountShown) {
  // Set before any search, so a failed search still leaves the caller with the account it passed
  // in.
  accountShown = account;
  if (anyMovement(type, number, account)) return true;
  if (type.compare(0, 4, "DEVO") == 0 && anyMovement(type, number, 0)) {
    accountShown = 0;
    return true;
  }
  // Either form reads as the same number, so "           777" becomes "         777  ". The
  // caller's own text is overwritten, so a caller that still needs the first form must pass a
  // copy.
  number = voucherNumber12(numberValue(number));
  return anyMovement(type, common::cutChars(number, kNumberWidth), account);
}

bool passesFilter(const VoucherMovement& m, const VoucherFilter& f) {
  // An empty filter date skips the comparison; a movement dated on the filter day itself passes.
  if (!f.fromDate.empty() && !(m.movementDate >= f.fromDate)) return false;
  return typeMatches(m.paperType, f.type);
}

void loadVoucherMovements(const VoucherKey& voucher, const VoucherFilter& filter,
                          const std::function<bool(const VoucherMovement&)>& add) {
  if (!common::fitsInteger(voucher.account)) return;
  // The type is compared padded to its seven characters, the way the
  // matching rule reads it, so that "_" also stands for a trailing blank.
  auto& q = db::Default().stmt(
      "WVerDoc2:1",
      "SELECT M.OpFiTipo, M.OpFiNro, M.OpFiEmitNr, M.OpFiMovimi, M.OpFiMoviFe, P.Cod_moneda, N.Simbolo_mo, "
      "M.OFMvImport, P.OpFiLibrFe, P.OpFiVencFe, M.OpFiStatus "
      "FROM OFMOV M "
      "JOIN OPFI P ON P.OpFiTipo = M.OpFiTipo AND P.OpFiNro = M.OpFiNro AND P.OpFiEmitNr = M.OpFiEmitNr "
      "LEFT JOIN MONEDA N ON N.Cod_moneda = P.Cod_moneda "
      "WHERE M.OpFiAsocTi = ? AND M.OpFiAsocNr = ? AND M.OpFiAsocEm = ? "
      "AND (CAST(? AS INTEGER) = 0 OR M.OpFiMoviFe >= ?) "
      "AND SUBSTR(M.OpFiTipo || '       ', 1, 7) LIKE ? ESCAPE '\\' "
      "ORDER BY M.OpFiAsocTi, M.OpFiAsocNr, M.OpFiAsocEm, M.OpFiTipo, M.OpFiNro, M.OpFiEmitNr, M.OpFiMovimi");
  // The flag switches the date condition off inside the SQL, so one statement text serves both
  // cases and the date parameter is bound either way.
  const int dated = filter.fromDate.empty() ? 0 : 1;
  for (int rc = q.exec(voucher.type, voucher.number, voucher.account, dated, filter.fromDate,
                       sqlLikePattern(typePattern(filter.type)));
       rc == db::kOk; rc = q.next()) {
    VoucherMovement m;
    m.paperType = q.s(0);
    m.paperNumber = q.s(1);
    m.issuer = q.num(2);
    m.movement = q.num(3);
    m.movementDate = q.date(4);
    m.currency = q.isNull(5) ? 0 : q.num(5);
    m.symbol = q.s(6);
    m.amount = q.d(7);
    m.drawn = q.date(8);
    m.due = q.date(9);
    m.status = q.num(10);
    // The same rule is applied again in the program because LIKE ignores case in some databases,
    // SQLite by default among them. Without this check a filter of "CH" could list "cheque "
    // there.
    if (!passesFilter(m, filter)) continue;
    if (!add(m)) break;
  }
  q.close();
}

PaperHeader loadPaperHeader(const PaperKey& paper) {
  PaperHeader h;
  if (!common::fitsInteger(paper.issuer)) return h;
  auto& q = db::Default().stmt(
      "WVerDocu:1",
      "SELECT T.OpFiDesc, P.OpFiEmitNo, P.OpFiBCta, P.Cod_moneda, N.Simbolo_mo, P.OpFiImport, P.OpFiLibrad, "
      "P.OpFiLibrFe, P.OpFiVencFe, P.OpFiEfectF FROM OPFI P "
      "LEFT JOIN OFTIP T ON T.OpFiTipo = P.OpFiTipo "
      "LEFT JOIN MONEDA N ON N.Cod_moneda = P.Cod_moneda "
      "WHERE P.OpFiTipo = ? AND P.OpFiNro = ? AND P.OpFiEmitNr = ?");
  // The type and currency are outer joins, so a paper lacking either row is still found. Without a
  // paper row the defaults stay and found remains false.
  if (q.exec(paper.type, paper.number, paper.issuer) == db::kOk) {
    h.found = true;
    h.typeDescription = q.s(0);
    h.issuerName = q.s(1);
    h.bankAccount = q.s(2);
    h.currency = q.num(3);
    h.symbol = q.s(4);
    h.amount = q.d(5);
    h.drawer = q.s(6);
    h.drawn = q.date(7);
    h.due = q.date(8);
    h.cashed = q.date(9);
  }
  q.close();
  return h;
}

void loadPaperMovements(const PaperKey& paper, const std::function<bool(const PaperMovement&)>& add) {
  if (!common::fitsInteger(paper.issuer)) return;
  auto& q = db::Default().stmt(
      "WVerDocu:2",
      "SELECT M.OpFiMovimi, M.OpFiMoviFe, M.OpFiStatus, S.OpFiStatDe, M.OpFiAsocTi, M.OpFiAsocNr, M.OpFiAsocEm, "
      "M.OFMvImport, M.Cod_imputa, M.SisCod FROM OFMOV M "
      "JOIN OPFI P ON P.OpFiTipo = M.OpFiTipo AND P.OpFiNro = M.OpFiNro AND P.OpFiEmitNr = M.OpFiEmitNr "
      "JOIN OFTIP T ON T.OpFiTipo = M.OpFiTipo "
      "LEFT JOIN OFST S ON S.OpFiStatus = M.OpFiStatus "
      "WHERE M.OpFiTipo = ? AND M.OpFiNro = ? AND M.OpFiEmitNr = ? "
      "ORDER BY M.OpFiTipo, M.OpFiNro, M.OpFiEmitNr, M.OpFiMovimi");
  // Unlike the header, this query requires the OFTIP row: a paper whose type is not registered
  // there yields no movements.
  for (int rc = q.exec(paper.type, paper.number, paper.issuer); rc == db::kOk; rc = q.next()) {
    PaperMovement m;
    m.movement = q.num(0);
    m.date = q.date(1);
    m.status = q.num(2);
    m.statusText = q.s(3);
    m.voucherType = q.s(4);
    m.voucherNumber = q.s(5);
    m.voucherAccount = q.num(6);
    m.amount = q.d(7);
    m.ledgerAccount = q.d(8);
    m.system = q.s(9);
    // PGetStTx leaves the text untouched when no rule fits, so the blanks set here are what the
    // callback then receives. They must be renewed for each row.
    m.caption = std::string(kCaptionWidth, ' ');
    PGetStTx(paper.type, paper.number, paper.issuer, m.movement, m.caption);
    if (!add(m)) break;
  }
  q.close();
}

VoucherScreen voucherScreen(const std::string& system, const std::string& voucherNumber) {
  // Checked before the system, so a text that does not begin with a number, which reads as 0,
  // opens nothing even for a sale.
  if (numberValue(voucherNumber) <= 0) return VoucherScreen::None;
  if (system == kSales) return VoucherScreen::SalesHeader;
  if (system == kPurchases) return VoucherScreen::PurchaseHeader;
  return VoucherScreen::None;
}

}  // namespace nax::paydocs
