// The CFE type code, CAE ranges and payment form of a sales document.
#include "cfe/model/fiscal_lookups.h"

#include "platform/core/esc_check.h"
#include "platform/db/connection.h"

namespace nax::cfe::model {
namespace {

// Characters `from`..`from+n` of a type code taken as char(7): a short code
// reads padded with blanks.
std::string typePart(const std::string& docuTip, size_t from, size_t n) {
  std::string t = docuTip;
  if (t.size() < from + n) t.resize(from + n, ' ');
  return t.substr(from, n);
}

std::string padded(std::string s, size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

std::string rtrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A range covers a document when it has an expiry date on or after the
// issue date, holds the number (both ends included) and carries the same
// series, blanks counting. The expiry day itself is covered: the numbering
// gives numbers from a range up to and including that day, so a stricter
// test would leave a number given on the last day without its CAE.
bool covers(const Date& expiry, const Date& issued, int number, int first, int last,
            const std::string& rangeSeries, const std::string& series) {
  if (expiry.empty() || expiry < issued) return false;
  if (number < first || number > last) return false;
  return padded(rangeSeries, 2) == padded(series, 2);
}

// The VDTIPO row of the type: false without one.
bool typeCode(const std::string& docuTip, int& code) {
  auto& st = db::Default().stmt("PgetE2:1", "SELECT VDocuDGI FROM VDTIPO WHERE VDTiTip = ?");
  if (st.exec(typePart(docuTip, 0, 5)) != db::kOk) return false;
  code = st.num(0);
  return true;
}

// The branch ranges of a type, in ascending valid-from date; with
// `withCaeOnly` a range without a CAE number covers nothing.
void scanBranchRanges(const std::string& docuTip, int branch, const Date& issued, int number,
                      bool withCaeOnly, CaeData& cae, EscCheck& esc) {
  auto& st = db::Default().stmt("PgetCAE:3",
      "SELECT CAESHFch, CAESInicio, CAESFinal, CAESSerie, CAESNro FROM VTIPSUC "
      "WHERE VDTiTip = ? AND SucuCod = ? ORDER BY CAESDFch");
  for (int rc = st.exec(typePart(docuTip, 0, 5), branch); rc == db::kOk; rc = st.next()) {
    Date expiry = st.date(0);
    int first = st.num(1), last = st.num(2);
    Decimal nro = st.d(4);
    if ((!withCaeOnly || nro > Decimal(0)) &&
        covers(expiry, issued, number, first, last, st.s(3), cae.series)) {
      cae.caeNro = nro;
      cae.first = first;
      cae.last = last;
      cae.expiry = expiry;
    }
    if (esc.afterRow()) break;
  }
}

}  // namespace

void PgetE2(const std::string& docuTip, int& code) { typeCode(docuTip, code); }

void PgetCAE(const std::string& docuTip, int docuNro, CaeData& cae) {
  cae.series = rtrimmed(typePart(docuTip, 5, 2));
  Date issued;
  int branch = 0;
  auto& doc = db::Default().stmt("PgetCAE:1",
      "SELECT DocuFchEmi, SucuCod FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (doc.exec(padded(docuTip, 7), docuNro) == db::kOk) {
    issued = doc.date(0);
    branch = doc.num(1);
  }
  if (!typeCode(docuTip, cae.cfeType)) return;
  EscCheck esc;
  auto& st = db::Default().stmt("PgetCAE:2",
      "SELECT CAETHFch, CAETInicio, CAETFinal, CAETSerie, CAETNro FROM CAETIPO "
      "WHERE VDTiTip = ? ORDER BY CAETDFch");
  for (int rc = st.exec(typePart(docuTip, 0, 5)); rc == db::kOk; rc = st.next()) {
    Date expiry = st.date(0);
    int first = st.num(1), last = st.num(2);
    if (covers(expiry, issued, docuNro, first, last, st.s(3), cae.series)) {
      cae.caeNro = st.d(4);
      cae.first = first;
      cae.last = last;
      cae.expiry = expiry;
    }
    if (esc.afterRow()) return;
  }
  if (cae.caeNro == Decimal(0)) scanBranchRanges(docuTip, branch, issued, docuNro, false, cae, esc);
}

void PkgetCAE(const std::string& kventip, int kvennro, CaeData& cae) {
  cae.series = rtrimmed(typePart(kventip, 5, 2));
  Date issued;
  int branch = 0;
  auto& sale = db::Default().stmt("PkgetCAE:1",
      "SELECT kvenTimeSt, kvensucu FROM KVENTA WHERE kventip = ? AND kvennro = ?");
  if (sale.exec(padded(kventip, 7), kvennro) == db::kOk) {
    issued = sale.timestamp(0).date;
    branch = sale.num(1);
  }
  if (!typeCode(kventip, cae.cfeType)) return;
  EscCheck esc;
  scanBranchRanges(kventip, branch, issued, kvennro, true, cae, esc);
}

void PgetCAE(const std::string& docuTip, int docuNro, int& cfeType, Decimal& caeNro, int& first,
             int& last, std::string& series, Date& expiry) {
  CaeData cae{cfeType, caeNro, first, last, series, expiry};
  PgetCAE(docuTip, docuNro, cae);
  cfeType = cae.cfeType, caeNro = cae.caeNro, first = cae.first, last = cae.last;
  series = cae.series, expiry = cae.expiry;
}

void PkgetCAE(const std::string& kventip, int kvennro, int& cfeType, Decimal& caeNro, int& first,
              int& last, std::string& series, Date& expiry) {
  CaeData cae{cfeType, caeNro, first, last, series, expiry};
  PkgetCAE(kventip, kvennro, cae);
  cfeType = cae.cfeType, caeNro = cae.caeNro, first = cae.first, last = cae.last;
  series = cae.series, expiry = cae.expiry;
}

void PGetForma(const std::string& docuTip, int docuNro, int& form, std::string& text) {
  auto& doc = db::Default().stmt("PGetForma:1",
      "SELECT DocuAfcTip, DocuAfcNro, DocuFchEmi FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  std::string affTip;
  int affNro = 0;
  Date ownIssue;
  bool own = doc.exec(padded(docuTip, 7), docuNro) == db::kOk;
  if (own) {
    affTip = doc.text(0);
    affNro = doc.num(1);
    ownIssue = doc.date(2);
  }
  form = kPaymentCash;
  std::string kind = typePart(docuTip, 0, 2);
  std::string tip;
  int nro = 0;
  Date issued;
  if (kind == "NC") {
    tip = affTip;
    nro = affNro;
    if (doc.exec(padded(tip, 7), nro) != db::kOk) return;
    issued = doc.date(2);
  } else if (kind == "FC" || kind == "DC") {
    if (!own) return;
    tip = docuTip;
    nro = docuNro;
    issued = ownIssue;
  } else {
    return;
  }
  text.clear();
  EscCheck esc;
  auto& st = db::Default().stmt("PGetForma:2",
      "SELECT DocuFchVto, VencTipo, DocuMonto FROM VENCIM "
      "WHERE DocuTip = ? AND DocuNro = ? AND DocuMonto > 0 ORDER BY DocuFchVto");
  for (int rc = st.exec(padded(tip, 7), nro); rc == db::kOk; rc = st.next()) {
    Date due = st.date(0);
    std::string amount = st.d(2).str(2);
    text += due.dmy2() + " " + padded(st.s(1), 3) + std::string(amount.size() < 13 ? 13 - amount.size() : 0, ' ') +
            amount + "\r\n";
    if (due > issued) form = kPaymentCredit;
    if (esc.afterRow()) break;
  }
}

}  // namespace nax::cfe::model
