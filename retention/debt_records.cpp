/*
 * Serves documents, lines, retained rows and profiles from memory, running a statement when the
 * answer is not there yet. openDocuments loads an account and enters its documents in byKey_. That
 * index steers the rest: document looks there first, and cachedRows uses it to choose between one
 * read for the whole account and one for a single document. Calling openDocuments first is
 * therefore what keeps the number of statements low. Empty results are remembered too, so a
 * missing document or profile is not asked for again.
 */
#include "retention/debt_records.h"

#include "platform/db/connection.h"
#include "retention/instalment_list.h"

namespace nax::retention {
namespace {

// The columns the document reads share: header, catalogues, instalments.
constexpr const char* kDocumentColumns =
    "SELECT D.DocuTip, D.DocuNro, D.Nro_deudor, D.DocuStatus, D.DocuMoneda, D.DocuFchEmi, D.DocuAfcTip, "
    "D.DocuAfcNro, D.CarpTipo, D.CarpNro, D.DocuRango, D.DocuComent, C.CarpTipoDe, G.RangCod, G.RangDes, "
    "V.VencTipo, V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.DocuMonto, V.DocuPagado, V.VencPlazCo "
    "FROM DOCUME D "
    "LEFT JOIN CARPTI C ON C.CarpTipo = D.CarpTipo "
    "LEFT JOIN RANGOS G ON G.RangCod = D.DocuRango "
    "LEFT JOIN VENCIM V ON V.DocuTip = D.DocuTip AND V.DocuNro = D.DocuNro ";
// readDocuments compares each row with the last document alone, so the rows of one document must
// be adjacent; type and number right after the issue date ensure that. The remaining columns order
// the instalments.
constexpr const char* kDocumentOrder =
    " ORDER BY D.DocuFchEmi, D.DocuTip, D.DocuNro, V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.VencTipo";

// Reads the rows of an executed document query into documents.
void readDocuments(db::Statement& st, int rc, std::vector<DocumentRecord>& out) {
  for (; rc == db::kOk; rc = st.next()) {
    std::string type = st.s(0);
    int number = st.num(1);
    // The join repeats the header on each instalment row: a document with three instalments
    // arrives as three rows, of which the first creates the record and all three add to its rows.
    if (out.empty() || out.back().type != type || out.back().number != number) {
      DocumentRecord d;
      d.type = type;
      d.number = number;
      d.account = st.num(2);
      d.status = st.num(3);
      d.currency = st.num(4);
      d.issued = st.date(5);
      d.affectedType = st.s(6);
      d.affectedNumber = st.num(7);
      d.folderType = st.s(8);
      d.folderNumber = st.num(9);
      d.range = st.s(10);
      d.comment = st.s(11);
      d.folderTypeText = st.s(12);
      // RangCod is null when the join found no RANGOS row. Testing it, and not the text, keeps a
      // missing row (nullopt) apart from a row whose description is blank.
      if (!st.isNull(13)) d.rangeText = st.s(14);
      out.push_back(std::move(d));
    }
    if (st.isNull(15)) continue;  // a document without instalment rows
    InstalmentRecord r;
    r.type = VencTipo(st.text(15)).str();
    r.due = st.date(16);
    r.asoType = st.s(17);
    r.asoNumber = st.num(18);
    r.amount = st.d(19);
    r.paid = st.d(20);
    r.profile = st.num(21);
    out.back().rows.push_back(std::move(r));
  }
}

// first is the column where the line's own data begin: 2 in the account statement, whose rows
// start with the document key, and 0 in the single-document one. Both statements must list these
// columns in the same order.
LineRecord readLine(const db::Statement& st, int first) {
  LineRecord l;
  l.profile = st.num(first);
  l.family = st.num(first + 1);
  l.familyText = st.s(first + 2);
  return l;
}

// Reads nine consecutive columns from first, under the same arrangement as readLine. Reordering
// the select list of one statement without the other would fill the wrong fields.
RetainedRecord readRetained(const db::Statement& st, int first) {
  RetainedRecord r;
  r.due = st.date(first);
  r.asoType = st.s(first + 1);
  r.asoNumber = st.num(first + 2);
  r.type = VencTipo(st.text(first + 3)).str();
  r.asked = st.d(first + 4);
  r.interest = st.d(first + 5);
  r.paid = st.d(first + 6);
  r.runDate = st.date(first + 7);
  r.collected = st.date(first + 8);
  return r;
}

}  // namespace

// Trailing blanks are dropped so that a type padded by the database and the same type without
// padding reach one entry: "AB " and "AB" give the same key.
DebtRecords::Key DebtRecords::key(const std::string& type, int number) {
  return {std::string(rtrimBlanks(type)), number};
}

const std::vector<DocumentRecord>& DebtRecords::openDocuments(int account) {
  auto found = accounts_.find(account);
  if (found != accounts_.end()) return found->second;
  auto& st = db::Default().stmt("DebtRecords:1", std::string(kDocumentColumns) +
                                                     "WHERE D.Nro_deudor = ? AND D.DocuStatus = 0" + kDocumentOrder);
  ++reads_;
  // The entry exists from here on, even if no row follows, so an account without open documents is
  // found by the lookup above the next time.
  auto& docs = accounts_[account];
  readDocuments(st, st.exec(account), docs);
  st.close();
  // The pointers are taken once the vector is complete, because an insertion during the read could
  // move its elements. The vector must not grow or shrink afterwards, or byKey_ would dangle.
  for (const auto& d : docs) byKey_[key(d.type, d.number)] = &d;
  return docs;
}

const DocumentRecord* DebtRecords::loadOne(const std::string& type, int number) {
  auto& st = db::Default().stmt("DebtRecords:2", std::string(kDocumentColumns) +
                                                     "WHERE D.DocuTip = ? AND D.DocuNro = ?" + kDocumentOrder);
  ++reads_;
  std::vector<DocumentRecord> docs;
  readDocuments(st, st.exec(type, number), docs);
  st.close();
  // The slot is created whether or not a row came back. For a missing document it stays null, and
  // document() then returns nullptr from single_ without another statement.
  auto& slot = single_[key(type, number)];
  if (!docs.empty()) slot = std::make_unique<DocumentRecord>(std::move(docs.front()));
  return slot.get();
}

// Loaded accounts come first, so an open document of such an account is the same object that
// openDocuments handed out, not a second copy.
const DocumentRecord* DebtRecords::document(const std::string& type, int number) {
  Key k = key(type, number);
  if (auto f = byKey_.find(k); f != byKey_.end()) return f->second;
  if (auto f = single_.find(k); f != single_.end()) return f->second.get();
  return loadOne(type, number);
}

// Common path of lines and retained. The statements arrive as callables, so the one that is not
// needed is never prepared, and read turns a row into a Row starting at the given column.
template <class Row, class ByAccount, class ByDocument, class Read>
const std::vector<Row>& DebtRecords::cachedRows(RowCache<Row>& cache, const std::string& type, int number,
                                                ByAccount byAccount, ByDocument byDocument, Read read) {
  Key k = key(type, number);
  auto f = byKey_.find(k);
  if (f != byKey_.end()) {
    int account = f->second->account;
    // With 40 open documents in a loaded account, the first call runs one statement and spreads
    // its rows over their keys; calls for the other 39 run none.
    if (!cache.accountRead[account]) {
      cache.accountRead[account] = true;
      db::Statement& st = byAccount();
      ++reads_;
      for (int rc = st.exec(account); rc == db::kOk; rc = st.next())
        cache.rows[key(st.s(0), st.num(1))].push_back(read(st, 2));
      st.close();
    }
  } else if (!cache.documentRead[k]) {
    // Marked per document and not judged by the rows, since a document may have none and would
    // otherwise be read at each call.
    cache.documentRead[k] = true;
    db::Statement& st = byDocument();
    ++reads_;
    for (int rc = st.exec(type, number); rc == db::kOk; rc = st.next()) cache.rows[k].push_back(read(st, 0));
    st.close();
  }
  // Indexing creates an empty vector for a document without rows, so the returned reference is
  // valid in that case too.
  return cache.rows[k];
}

const std::vector<LineRecord>& DebtRecords::lines(const std::string& type, int number) {
  return cachedRows(
      lines_, type, number,
      []() -> db::Statement& {
        // The status condition has to stay the same as in openDocuments: a document indexed there
        // but left out here would appear to have no lines.
        return db::Default().stmt(
            "DebtRecords:3",
            "SELECT L.DocuTip, L.DocuNro, L.DLinPlazo, P.Cod_famili, F.Des_famili FROM DOCUME D "
            "JOIN DOCULI L ON L.DocuTip = D.DocuTip AND L.DocuNro = D.DocuNro "
            "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod LEFT JOIN FAMILI F ON F.Cod_famili = P.Cod_famili "
            "WHERE D.Nro_deudor = ? AND D.DocuStatus = 0 AND L.DLinPlazo > 0 "
            "ORDER BY L.DocuTip, L.DocuNro, L.DocuNroLin");
      },
      []() -> db::Statement& {
        return db::Default().stmt(
            "DebtRecords:4",
            "SELECT L.DLinPlazo, P.Cod_famili, F.Des_famili FROM DOCULI L "
            "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod LEFT JOIN FAMILI F ON F.Cod_famili = P.Cod_famili "
            "WHERE L.DocuTip = ? AND L.DocuNro = ? AND L.DLinPlazo > 0 ORDER BY L.DocuNroLin");
      },
      readLine);
}

const std::vector<RetainedRecord>& DebtRecords::retained(const std::string& type, int number) {
  return cachedRows(
      retained_, type, number,
      []() -> db::Statement& {
        // Neither this statement nor the next one sorts, so callers cannot count on an order of
        // the retained rows. The inner join to RETENC supplies the collection date.
        return db::Default().stmt(
            "DebtRecords:5",
            "SELECT R.VDocTip, R.VDocNro, R.VenRFVto, R.VenrATip, R.VenrANro, R.VenRVTip, R.VenRMonto, "
            "R.VenRIntere, R.VenRPagado, R.ReteFEmi, E.ReteFCob FROM DOCUME D "
            "JOIN RETVEN R ON R.VDocTip = D.DocuTip AND R.VDocNro = D.DocuNro "
            "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
            "WHERE D.Nro_deudor = ? AND D.DocuStatus = 0");
      },
      []() -> db::Statement& {
        return db::Default().stmt(
            "DebtRecords:6",
            "SELECT R.VenRFVto, R.VenrATip, R.VenrANro, R.VenRVTip, R.VenRMonto, R.VenRIntere, R.VenRPagado, "
            "R.ReteFEmi, E.ReteFCob FROM RETVEN R "
            "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
            "WHERE R.VDocTip = ? AND R.VDocNro = ?");
      },
      readRetained);
}

const std::optional<ProfileRecord>& DebtRecords::profile(int code) {
  if (auto f = profiles_.find(code); f != profiles_.end()) return f->second;
  // Starts as nullopt and stays so when no row is found or the code is out of range, which makes a
  // missing profile a cached answer.
  auto& slot = profiles_[code];
  auto& st = db::Default().stmt("DebtRecords:7",
                                "SELECT PlazGracia, PlazMoraPc, PlazMoraDo FROM PERFIL WHERE PlazCod = ?");
  ++reads_;
  // A code a smallint cannot hold has no row, and must not reach the engine.
  if (code >= -32768 && code <= 32767 && st.exec(code) == db::kOk) {
    slot = ProfileRecord{st.num(0), st.d(1), st.d(2)};
  }
  return slot;
}

}  // namespace nax::retention
