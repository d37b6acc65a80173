// The payments of an account: receipts and what they apply, and the
// papers a cash-desk payment came with and their movements.
#include "road/account_builder.h"

namespace nax::road::detail {

// Books an amount on one instalment and records it in the credit. A second amount for the same
// instalment is added to the existing entry, so a credit has one entry per instalment. The amount
// is not compared with what is pending; callers pass at most that.
void AccountBuilder::apply(Credit& c, size_t d, size_t i, const Decimal& amount) {
  Inst& in = debits_[d].inst[i];
  in.paid += amount;
  for (auto& a : c.apps)
    if (a.debit == d && a.inst == i) {
      a.amount += amount;
      return;
    }
  c.apps.push_back({d, i, amount, in.type});
}

// The reference points into credits_ and is good only until another credit is pushed there, so
// callers finish with one payment before they open the next.
Credit&AccountBuilder::newPayment(const Date& date, int currency, const std::string& note) {
  Credit c;
  c.doc = header(kPayment, date, currency);
  c.doc.DocuComent = note;
  c.doc.DocuCorr = 0;
  credits_.push_back(std::move(c));
  return credits_.back();
}

void AccountBuilder::closePayment(Credit& c, const Decimal& total) {
  c.doc.DocuTotal = c.doc.DocuMerca = c.doc.DocuNeto = total;
}

// The paper a cash-desk payment came with, if any.
void AccountBuilder::paper(const Credit& c) {
  // One draw picks the paper: 1 to 4 a deferred cheque, 5 to 22 a cheque, 23 to 32 a card, 33 to
  // 36 a transfer, above that none. An account marked for a cheque gets a plain one at its first
  // peso payment, whatever the draw.
  int r = static_cast<int>(rng_.between(1, 100));
  bool cheque = p_.cheque && !chequeDone_ && c.doc.DocuMoneda == 1;
  if (!cheque && r > 36) return;
  Opfi o;
  o.OpFiImport = c.doc.DocuTotal;
  o.Cod_moneda = c.doc.DocuMoneda;
  o.OpFiLibrad = p_.person.name;
  o.OpFiLibrFe = c.doc.DocuFchEmi;
  o.OpFiVencFe = c.doc.DocuFchEmi;
  int bank = static_cast<int>(rng_.between(1, 6));
  static const char* banks[] = {"", "BANCO REPUBLICA (BROU)", "BANCO SANTANDER", "BANCO ITAU", "BBVA URUGUAY",
                                "SCOTIABANK", "BANCO HIPOTECARIO"};
  bool deposit = false;
  if (cheque || r <= 22) {
    chequeDone_ = chequeDone_ || cheque;
    bool deferred = !cheque && r <= 4;
    o.OpFiTipo = deferred ? "CHEQDIF" : "CHEQUE ";
    char nro[16];
    std::snprintf(nro, sizeof nro, "%08d", ++s_.chequeNo);
    o.OpFiNro = nro;
    o.OpFiEmitNr = bank;
    o.OpFiEmitNo = banks[bank];
    o.OpFiBCta = "CC " + std::to_string(rng_.between(100000, 9999999));
    if (deferred) o.OpFiVencFe = c.doc.DocuFchEmi.addDays(30);
    // A cheque is cashed one to three days after it falls due. A deferred one received ten days
    // ago is due in twenty, so it gets no deposit movement and keeps status 1.
    Date cash = o.OpFiVencFe.addDays(rng_.between(1, 3));
    deposit = cash <= today_;
    if (deposit) o.OpFiEfectF = cash;
    o.OpfiUltSta = deposit ? 9 : 1;
  } else if (r <= 32) {
    o.OpFiTipo = "TARJETA";
    o.OpFiNro = std::to_string(++s_.cardNo);
    o.OpFiEmitNr = static_cast<int>(rng_.between(11, 13));
    o.OpFiEmitNo = o.OpFiEmitNr == 11 ? "OCA" : o.OpFiEmitNr == 12 ? "VISA" : "MASTERCARD";
    o.OpfiUltSta = 1;
  } else {
    o.OpFiTipo = "TRANSF ";
    o.OpFiNro = std::to_string(++s_.transferNo);
    o.OpFiEmitNr = bank;
    o.OpFiEmitNo = banks[bank];
    o.OpFiEfectF = c.doc.DocuFchEmi;
    o.OpfiUltSta = 1;
  }
  bool deletable = p_.deletableMovement && !deletableDone_ && cheque;
  Ofmov m;
  // The movement repeats the paper's type, number and issuer, so it can be filled only after the
  // branches above have set them.
  m.OpFiTipo = o.OpFiTipo, m.OpFiNro = o.OpFiNro, m.OpFiEmitNr = o.OpFiEmitNr, m.OpFiMovimi = 1;
  m.OpFiMoviFe = c.doc.DocuFchEmi;
  m.OpFiStatus = deletable ? 77 : 1;
  m.SisCod = "VEN";
  m.OpFiAsocTi = c.doc.DocuTip;
  m.OpFiAsocNr = voucherNumber14(c.doc.DocuNro);
  m.OpFiAsocEm = p_.account;
  m.OFMvImport = c.doc.DocuTotal;
  m.Cod_imputa = dec("1112.001");
  w_.movements.push_back(m);
  if (deposit && !deletable) {
    Ofmov dep = m;
    dep.OpFiMovimi = 2;
    dep.OpFiMoviFe = o.OpFiEfectF;
    dep.OpFiStatus = 9;
    dep.SisCod = "CON";
    dep.OpFiAsocTi = "DEPOSIT";
    dep.OpFiAsocNr = voucherNumber14(++s_.depositNo);
    dep.OpFiAsocEm = o.OpFiEmitNr;
    dep.Cod_imputa = dec("1113.001");
    w_.movements.push_back(dep);
  }
  if (deletable) {
    // The receipt was registered as an order issued for the member too:
    // the movement booked against it may be deleted from the voucher's
    // panel, which takes its amount off that order.
    deletableDone_ = true;
    // Takes back the deposit state the cheque branch may have set, since no deposit movement is
    // written for this paper.
    o.OpfiUltSta = 1;
    o.OpFiEfectF = Date();
    Opfi order;
    order.OpFiTipo = kPayment;
    order.OpFiNro = voucherNumber14(c.doc.DocuNro);
    order.OpFiEmitNr = p_.account;
    order.OpFiEmitNo = p_.person.name;
    order.OpFiImport = c.doc.DocuTotal;
    order.Cod_moneda = 1;
    order.OpFiLibrad = "COOPERATIVA NAX DE CONSUMO";
    order.OpFiLibrFe = c.doc.DocuFchEmi;
    order.OpFiVencFe = c.doc.DocuFchEmi;
    order.OpFiAcrNom = p_.person.name;
    order.OpfiUltSta = 4;
    w_.papers.push_back(order);
  }
  w_.papers.push_back(o);
}

void AccountBuilder::cashVisit(const Date& monthStart) {
  Date v = Date::ymd(monthStart.year(), monthStart.month(), static_cast<int>(rng_.between(3, 26)));
  if (v > today_) v = today_;
  if (v < monthStart) return;
  if (p_.payrollStops && v > p_.stop) return;
  const Date monthEnd = monthStart.monthEnd();
  // Prepaid documents: everything at once, on the issue date.
  for (size_t d = 0; d < debits_.size(); ++d) {
    Debit& deb = debits_[d];
    if (!deb.prepaid || deb.doc.DocuFchEmi < monthStart || deb.doc.DocuFchEmi > monthEnd) continue;
    Credit& c = newPayment(deb.doc.DocuFchEmi, deb.doc.DocuMoneda, "PAGO ADELANTADO CUOTA SOCIAL");
    Decimal total;
    for (size_t i = 0; i < deb.inst.size(); ++i)
      if (pending(deb.inst[i]) > Decimal(0)) {
        // The pending amount is added before apply(), which raises the paid amount and would leave
        // zero to add.
        total += pending(deb.inst[i]);
        apply(c, d, i, pending(deb.inst[i]));
      }
    closePayment(c, total);
  }
  for (int currency = 1; currency <= 2; ++currency) {
    std::vector<std::pair<size_t, size_t>> pay;
    size_t lateItem = SIZE_MAX, lateDebit = SIZE_MAX;
    for (size_t d = 0; d < debits_.size(); ++d) {
      Debit& deb = debits_[d];
      if (deb.doc.DocuMoneda != currency || deb.doc.DocuFchEmi > v || deb.prepaid) continue;
      for (size_t i = 0; i < deb.inst.size(); ++i) {
        const Inst& in = deb.inst[i];
        // The third letter of the type is the class. The cash desk takes "N" while run() takes "R"
        // and "P", so the two never pay the same instalment.
        if (in.type[2] != 'N' || pending(in) <= Decimal(0) || in.due > monthEnd) continue;
        if (deb.neverPaid && i > 0) continue;
        bool thisMonth = in.due >= monthStart;
        int chance = p_.noDebts ? 100 : thisMonth ? (p_.late ? 55 : 88) : (p_.late ? 25 : 50);
        // A document marked neverPaid has its first instalment paid for certain and its later ones
        // skipped, so the debt stays open from the second on.
        if (deb.neverPaid && i == 0) chance = 100;
        if (!rng_.chance(chance)) continue;
        pay.push_back({d, i});
        if (currency == 1 && v.daysSince(in.due) > 30) lateItem = i, lateDebit = d;
      }
    }
    if (pay.empty()) continue;
    Credit& c = newPayment(v, currency, "PAGO EN CAJA");
    Decimal total;
    for (auto [d, i] : pay) {
      Decimal a = pending(debits_[d].inst[i]);
      total += a;
      apply(c, d, i, a);
    }
    if (currency == 1 && !p_.noDebts && v >= today_.addDays(-90) && rng_.chance(8)) {
      // Rounds up to the next hundred: 1234.50 is cut to 1200 and becomes 1300, while an exact
      // 1300 stays as it is.
      Decimal up = (total / 100).round(0, Rounding::Truncate) * 100;
      if (up < total) up += 100;
      total = up;  // the change stays on the account as a credit
    }
    closePayment(c, total);
    // The paper copies the receipt's total, so closePayment() must come first.
    paper(credits_.back());
    if (lateDebit != SIZE_MAX && rng_.chance(35)) lateInterest(lateDebit, lateItem, v);
  }
}

}  // namespace nax::road::detail
