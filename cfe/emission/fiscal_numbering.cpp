#include "cfe/emission/fiscal_numbering.h"

#include <algorithm>
#include <vector>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "common/station_row.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::cfe::emission {
namespace {

constexpr std::size_t kTypeWidth = 7;
constexpr std::size_t kSalesTypeWidth = 5;

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One range as read under its lock.
struct Range {
  std::string salesType;
  int branch = 0;
  Date from;
  Decimal cae;
  std::string series;
  int first = 0;
  int last = 0;
  int used = 0;
};

// The CFE type code of a sales type (VDocuDGI), 0 for a type that is no CFE
// or has no row.
int cfeTypeOf(const std::string& salesType) {
  auto& q = db::Default().stmt("numbering:cfe", "SELECT VDocuDGI FROM VDTIPO WHERE VDTiTip = ?");
  const int code = q.exec(salesType) == db::kOk ? q.num(0) : 0;
  q.close();
  return code > 0 ? code : 0;
}

// What a sales type numbers with: the CFE type code, and the sales types
// whose documents are CFEs of that same type. A CFE is known to the tax
// authority by its type, series and number alone, whatever sales type or
// branch issued it, so every one of these types draws on one count. A type
// that is no CFE numbers on its own.
struct Numbering {
  int cfeType = 0;
  std::vector<std::string> salesTypes;
};

Numbering numberingOf(const std::string& salesType) {
  Numbering n;
  n.cfeType = cfeTypeOf(salesType);
  n.salesTypes.push_back(salesType);
  if (n.cfeType == 0) return n;
  auto& q = db::Default().stmt("numbering:types", "SELECT VDTiTip FROM VDTIPO WHERE VDocuDGI = ? ORDER BY VDTiTip");
  for (int rc = q.exec(n.cfeType); rc == db::kOk; rc = q.next()) {
    const std::string t = common::fixedWidth(q.s(0), kSalesTypeWidth);
    if (t != salesType) n.salesTypes.push_back(t);
  }
  q.close();
  return n;
}

// The ranges valid at `day` (both bounds inclusive) of the sales type at
// `branch` (`own`, in ascending CAESDFch) and, for a CFE type, those of
// every sales type and branch numbering the same CFE type (`shared`). All
// are locked in one statement in key order (VDTiTip, SucuCod, CAESDFch),
// the order of every locker, so two stations never wait on each other in
// a circle. 0, or the code of the read when the lock could not be had (the
// layer has shown why).
int lockRanges(const char* id, const std::string& salesType, int cfeType, int branch, const Date& day,
               std::vector<Range>& own, std::vector<Range>& shared) {
  own.clear();
  shared.clear();
  if (!common::fitsSmallint(branch)) return db::kOk;
  auto& q = db::Default().stmt(id,
                               "SELECT VDTiTip, SucuCod, CAESDFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
                               "CAESUltNum FROM VTIPSUC WHERE (VDTiTip = ? OR VDTiTip IN (SELECT VDTiTip FROM "
                               "VDTIPO WHERE VDocuDGI = ? AND VDocuDGI > 0)) AND CAESDFch <= ? AND CAESHFch >= ? "
                               "ORDER BY VDTiTip, SucuCod, CAESDFch FOR UPDATE");
  int rc = q.exec(salesType, cfeType, day, day);
  for (; rc == db::kOk; rc = q.next()) {
    Range r{common::fixedWidth(q.s(0), kSalesTypeWidth), q.num(1), q.date(2), q.d(3), common::fixedWidth(q.s(4), 2),
            q.num(5), q.num(6), q.num(7)};
    (r.salesType == salesType && r.branch == branch ? own : shared).push_back(r);
  }
  q.close();
  if (db::Default().workGivenUp()) return db::kLocked;
  return rc == db::kNoMoreRows ? db::kOk : rc;
}

// The last number of `r`'s count: its own, or the highest of the ranges
// that number the same CFE type and series over numbers of its bounds.
int lastOfCount(const Range& r, const std::vector<Range>& shared) {
  int used = r.used;
  for (const Range& s : shared)
    if (s.series == r.series && s.first <= r.last && s.last >= r.first) used = std::max(used, s.used);
  return used;
}

bool countShared(const Range& r, const std::vector<Range>& shared, const Numbering& n) {
  if (n.salesTypes.size() > 1) return true;
  for (const Range& s : shared)
    if (s.series == r.series && s.first <= r.last && s.last >= r.first) return true;
  return false;
}

// The document types of a count: each sales type with the series.
std::vector<std::string> documentTypes(const Numbering& n, const std::string& series) {
  std::vector<std::string> out;
  for (const std::string& t : n.salesTypes) out.push_back(t + series);
  return out;
}

int writeLast(const Range& r, int last) {
  auto& u = db::Default().stmt("VTIPSUC:last",
                               "UPDATE VTIPSUC SET CAESUltNum = ? WHERE VDTiTip = ? AND SucuCod = ? "
                               "AND CAESDFch = ?");
  return u.exec(last, r.salesType, r.branch, r.from);
}

constexpr int kWindow = 64;

// The first number from `from` to `last` that no document of `docTypes`
// uses and no station but `station` holds; last + 1 when there is none.
int firstFree(const std::vector<std::string>& docTypes, const std::string& station, int from, int last) {
  auto& db = db::Default();
  auto& docs = db.stmt("PGetDNum:docs",
                       "SELECT DocuNro FROM DOCUME WHERE DocuTip = ? AND DocuNro >= ? AND DocuNro <= ?");
  auto& held = db.stmt("PGetDNum:held",
                       "SELECT WkstDNro FROM LOGIN WHERE WkstDTip = ? AND WkstDNro >= ? AND WkstDNro <= ? "
                       "AND LogiWkSt <> ?");
  for (int low = std::max(from, 1); low <= last;) {
    const int high = last - low < kWindow ? last : low + kWindow - 1;
    std::vector<bool> taken(static_cast<std::size_t>(high - low + 1), false);
    for (const std::string& docType : docTypes) {
      for (int rc = docs.exec(docType, low, high); rc == db::kOk; rc = docs.next())
        taken[static_cast<std::size_t>(docs.num(0) - low)] = true;
      docs.close();
      for (int rc = held.exec(docType, low, high, station); rc == db::kOk; rc = held.next())
        taken[static_cast<std::size_t>(held.num(0) - low)] = true;
      held.close();
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
      if (!taken[i]) return low + static_cast<int>(i);
    if (high == last) break;
    low = high + 1;
  }
  return last + 1;
}

}  // namespace

int PGetDNum(int& branch, std::string& type, int& number) {
  const std::string padded = common::fixedWidth(type, kTypeWidth);
  const std::string salesType = padded.substr(0, kSalesTypeWidth);
  if (blank(salesType)) return db::kOk;
  type = padded;
  number = 0;
  if (branch == 0) common::PGetSucu(branch);
  if (branch == 100) branch = 99;

  auto& db = db::Default();
  const std::string station = common::stationName();
  // The reservation is what keeps other stations off the number: a station
  // that cannot hold one must not be handed a number at all.
  if (!common::stationHasRow(station)) {
    db.whenNothingPending([] { messages().exclaim(kNoStationText); });
    return db::kOk;
  }

  // A count or a document the engine refused to read (105, 500) is no
  // free number: nothing is reserved from what it left out.
  const long long refused = db.refusals();
  const Numbering numbering = numberingOf(salesType);
  std::vector<Range> ranges, shared;
  if (const int rc = lockRanges("PGetDNum:ranges", salesType, numbering.cfeType, branch, Clock::fiscalToday(), ranges,
                                shared);
      rc != db::kOk) {
    db.rollback();
    return rc;
  }
  int candidate = 0;
  Decimal chosenCae;
  std::string series = "  ";
  int first = 0, last = 0;
  for (const Range& r : ranges) {
    series = r.series;
    first = r.first;
    last = r.last;
    // The count of every type numbering this CFE type and series over
    // these numbers, not the range's alone.
    candidate = std::max(lastOfCount(r, shared) + 1, r.first);
    if (candidate > r.last) {
      candidate = 0;
      continue;
    }
    chosenCae = r.cae;
    break;
  }
  const std::string docType = salesType + series;

  // Start a little below the next number, to fill a gap a failed insert
  // left; never below the range's first number.
  if (candidate > 5) {
    if (candidate % 1000 > 5 && candidate > first + 4) candidate -= 4;
  } else {
    candidate = 1;
  }
  if (!ranges.empty() && candidate < first) candidate = first;

  // The first number from there that no document of the count uses and no
  // other station holds; the search ends at the range's end. Numbers are
  // looked at a window at a time, two reads a window and document type, to
  // keep the ranges held briefly.
  candidate = firstFree(documentTypes(numbering, series), station, candidate, last);
  if (db.refusals() != refused) {
    db.rollback();
    return db::kNoTable;
  }

  if (!ranges.empty() && candidate > 0 && candidate >= first && candidate <= last) {
    // Commits, and with it lets the ranges go. A reservation not stored is
    // no number: another station could take it.
    if (const int rc = common::PReservar(docType, candidate); rc != db::kOk) {
      db.rollback();
      return rc;
    }
    type = docType;
    number = candidate;
    return db::kOk;
  }
  if (const int rc = db::commitPoint(db); rc != db::kOk) return rc;
  // Inside a run that holds its commits (the sales confirmation's
  // cancellation) the box comes once the run is stored or undone.
  const char* told = chosenCae.sign() > 0 ? kCaeAgotadoText : kNoCaeText;
  db.whenNothingPending([told] { messages().exclaim(told); });
  return db::kOk;
}

int PSumDNum(const std::string& type, int number) {
  auto& db = db::Default();
  const std::string padded = common::fixedWidth(type, kTypeWidth);
  const std::string salesType = padded.substr(0, kSalesTypeWidth);
  const std::string series = rtrim(padded.substr(kSalesTypeWidth));
  Date day = Clock::fiscalToday();
  int branch = 0;
  auto& d = db.stmt("PSumDNum:doc", "SELECT DocuFchEmi, SucuCod FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (d.exec(padded, number) == db::kOk) {
    day = d.date(0);
    branch = d.num(1);
  }
  d.close();
  if (branch <= 0) common::PGetSucu(branch);
  if (branch == 100) branch = 99;

  std::vector<Range> ranges, shared;
  if (const int rc = day.empty() ? db::kOk
                                 : lockRanges("PSumDNum:ranges", salesType, cfeTypeOf(salesType), branch, day,
                                              ranges, shared);
      rc != db::kOk) {
    db.rollback();
    return rc;
  }
  for (const Range& r : ranges)
    // Only the document's own series, and never down: a gap filled below
    // the last number leaves the last number where it was.
    if (r.cae.sign() > 0 && rtrim(r.series) == series && number >= r.first && number <= r.last && number > r.used)
      if (const int rc = writeLast(r, number); rc != db::kOk) {
        db.rollback();
        return rc;
      }
  return db::commitPoint(db);
}

int PkGetNro(std::string& type, int& number, int branch) {
  auto& db = db::Default();
  const std::string salesType = common::fixedWidth(type, kSalesTypeWidth);
  type = salesType;
  number = 0;
  auto stop = [&](int rc) {
    db.rollback();
    type = salesType;
    number = 0;
    return rc;
  };
  // A count or a document the engine refused to read (105, 500) is no
  // free number: nothing is reserved from what it left out.
  const long long refused = db.refusals();
  const Numbering numbering = numberingOf(salesType);
  std::vector<Range> ranges, shared;
  if (const int rc = lockRanges("PkGetNro:ranges", salesType, numbering.cfeType, branch, Clock::fiscalToday(), ranges,
                                shared);
      rc != db::kOk)
    return stop(rc);
  for (const Range& r : ranges) {
    if (r.cae.sign() <= 0) continue;
    int next = std::max(lastOfCount(r, shared) + 1, r.first);
    // A count another type numbers too: its documents and the numbers the
    // stations hold for them are passed over, as PGetDNum does, so the two
    // never hand out one number.
    const bool sharedCount = countShared(r, shared, numbering);
    if (next <= r.last && sharedCount) next = firstFree(documentTypes(numbering, r.series), "", next, r.last);
    if (db.refusals() != refused) return stop(db::kNoTable);
    if (next > r.last) continue;
    if (const int rc = writeLast(r, next); rc != db::kOk) return stop(rc);
    // On a shared count the number is also held for this station until
    // its document is stored: PGetDNum of another type starts a little
    // below the count's last number, and would otherwise see this one
    // free until the document's insert commits. Commits.
    if (sharedCount)
      if (const int rc = common::PReservar(salesType + r.series, next); rc != db::kOk) return stop(rc);
    type = salesType + r.series;
    number = next;
    break;
  }
  if (const int rc = db::commitPoint(db); rc != db::kOk) return stop(rc);
  return db::kOk;
}

}  // namespace nax::cfe::emission
