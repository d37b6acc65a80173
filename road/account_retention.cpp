// The month-end retention runs of an account: the first run of a document,
// the payroll's active months, each run and the month-by-month walk.
#include "road/account_builder.h"

namespace nax::road::detail {

// The month end of the run that takes a document's first instalments:
// the closing of the issue month (its exception day, else the month's
// end), moved by the closing code's month offset, one month more when the
// document comes after that closing.
Date AccountBuilder::firstRetention(const Date& e) const {
  Date e1 = e.monthEnd();
  int d = exceptionDay(s_.exceptions, closing_, e1);
  Date c = (d == 0 || d >= 28) ? e1 : Date::ymd(e.year(), e.month(), d);
  return e1.addMonths(e <= c ? monthOffset_ : monthOffset_ + 1).monthEnd();
}

bool AccountBuilder::payrollActive(const Date& run) const {
  if (!payroll(p_.habilitation)) return false;
  return !(p_.payrollStops && run > p_.stop);
}

void AccountBuilder::run(const Date& run) {
  if (!payrollActive(run)) return;
  struct Item {
    size_t d, i;
    Decimal asked, paid;
  };
  std::vector<Item> items;
  for (size_t d = 0; d < debits_.size(); ++d) {
    const Debit& deb = debits_[d];
    if (deb.doc.DocuMoneda != 1 || deb.doc.DocuFchEmi > run || deb.prepaid) continue;
    for (size_t i = 0; i < deb.inst.size(); ++i) {
      const Inst& in = deb.inst[i];
      char cls = in.type[2];
      if (pending(in) <= Decimal(0)) continue;
      if ((cls == 'R' && in.due <= run) || (cls == 'P' && in.due == run)) items.push_back({d, i, pending(in), {}});
    }
  }
  if (items.empty()) return;
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    const Date& x = debits_[a.d].inst[a.i].due;
    const Date& y = debits_[b.d].inst[b.i].due;
    return x != y ? x < y : a.d < b.d;
  });
  Decimal asked;
  for (const auto& it : items) asked += it.asked;
  const bool collected = run < lastRun_;
  Decimal paid;
  if (collected) {
    Decimal can = asked;
    if (p_.partialRuns && run >= today_.addMonths(-4).monthEnd()) can = r2(asked / 2);
    else if (!p_.noDebts && rng_.chance(2)) can = r2(asked * 6 / 10);
    for (auto& it : items) {
      Decimal a = std::min(it.asked, can - paid);
      if (a <= Decimal(0)) break;
      it.paid = a;
      paid += a;
    }
    if (paid > Decimal(0)) {
      Credit c;
      c.collection = true;
      c.doc = collectionReceipt(run, p_.habilitation, Decimal());
      for (const auto& it : items)
        if (it.paid > Decimal(0)) apply(c, it.d, it.i, it.paid);
      credits_.push_back(std::move(c));
    }
  } else {
    for (const auto& it : items) debits_[it.d].inst[it.i].sent = true;
  }
  if (run < firstStoredRun_) return;
  w_.retentions.push_back({run, p_.habilitation, p_.account, asked, paid});
  std::map<size_t, Retdoc> perDoc;
  for (const auto& it : items) {
    const Debit& deb = debits_[it.d];
    const Inst& in = deb.inst[it.i];
    Retven r;
    r.ReteFEmi = run;
    r.HabiCod = p_.habilitation;
    r.CliNro = p_.account;
    r.VDocTip = deb.doc.DocuTip;
    r.VDocNro = deb.doc.DocuNro;
    r.VenRFVto = in.due;
    r.VenrATip = deb.doc.DocuTip;
    r.VenrANro = deb.doc.DocuNro;
    r.VenRVTip = in.type;
    r.VenRMonto = it.asked;
    r.VenRPagado = it.paid;
    r.VenROrig = in.amount;
    r.VenRMone = 1;
    r.VenRCTip = deb.doc.CarpTipo;
    r.VenRCNro = deb.doc.CarpNro;
    r.VenRPlaz = in.profile;
    w_.retained.push_back(r);
    Retdoc& rd = perDoc[it.d];
    rd.ReteFEmi = run;
    rd.HabiCod = p_.habilitation;
    rd.CliNro = p_.account;
    rd.VDocTip = deb.doc.DocuTip;
    rd.VDocNro = deb.doc.DocuNro;
    rd.RetDMonto += it.asked;
    rd.RetDPagado += it.paid;
    rd.RetDOrig += it.paid;
    if (it.paid > Decimal(0)) rd.RetDPrior = in.type;
  }
  for (auto& [d, rd] : perDoc) w_.retainedDocuments.push_back(rd);
}

// Month by month from the oldest document: the returns of the month, the
// cash-desk visit, then the month end's retention run.
void AccountBuilder::simulate() {
  if (debits_.empty()) return;
  Date first = debits_.front().doc.DocuFchEmi;
  for (const auto& d : debits_) first = std::min(first, d.doc.DocuFchEmi);
  std::vector<std::pair<Date, size_t>> returns;
  for (size_t d = 0; d < debits_.size(); ++d)
    if (debits_[d].withReturn) {
      Date r = debits_[d].doc.DocuFchEmi.addDays(rng_.between(2, 20));
      if (r <= today_) returns.push_back({r, d});
    }
  std::sort(returns.begin(), returns.end());
  for (Date m = first.monthStart(); m <= today_; m = m.addMonths(1)) {
    for (auto [date, d] : returns)
      if (date >= m && date <= m.monthEnd()) creditNote(d, date);
    cashVisit(m);
    if (m.monthEnd() <= lastRun_) run(m.monthEnd());
  }
}

}  // namespace nax::road::detail
