// The documents of an account: headers with their CFE fields and totals,
// the instalment schedules, the invoices and the yearly capital invoices,
// the returns and the late-interest debit notes.
#include "road/account_builder.h"

namespace nax::road::detail {

Docume AccountBuilder::header(const std::string& type, const Date& e, int currency) {
  Docume d;
  d.DocuTip = type;
  d.DocuNro = s_.take(type);
  d.DocuFchEmi = e;
  d.DocuMoneda = currency;
  d.Nro_deudor = p_.account;
  d.SucuCod = rng_.chance(80) ? 1 : 2;
  d.DocuDeposi = d.SucuCod;
  d.DocuCorr = rng_.chance(75) ? w_.member.Cod_corred : (d.SucuCod == 2 ? 7 : 1);
  return d;
}

// CFE fields of an electronic document: signed and accepted, or only
// signed when it is of today. A document is never signed after the moment
// the demo is loaded: one of today whose hour has not come yet is signed
// at that moment.
void AccountBuilder::signedFields(Docume& d, int cfeType) {
  if (d.DocuTip.size() < 5 || d.DocuTip[4] == ' ') return;
  d.DocuStatDG = d.DocuFchEmi >= today_ ? 1 : 2;
  d.DocuFirmaF = d.DocuFchEmi;
  // Drawn second, minute, hour, the order the demo has always drawn them in.
  const int64_t s = rng_.between(0, 59), m = rng_.between(0, 59), h = rng_.between(9, 19);
  int64_t second = h * 3600 + m * 60 + s;  // of the day, in Montevideo's zone
  // The stamps' clock and zone: Montevideo's, -03:00. On the load's own
  // day, never after the moment of the load.
  const DateTime now = Clock::fiscalNow();
  if (now.date == d.DocuFchEmi) second = std::min<int64_t>(second, now.hour * 3600 + now.minute * 60 + now.second);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%sT%02d:%02d:%02d-03:00", d.DocuFchEmi.iso().c_str(),
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  d.DocuFirmaT = stamp;
  d.DocuIdResp = Decimal(static_cast<long long>(cfeType) * 10000000LL + d.DocuNro);
}

Doculi AccountBuilder::line(const Docume& d, int number, const Product& pr, const Decimal& qty,
                            const Decimal& priceWithVat, int profile) {
  Doculi l;
  l.DocuTip = d.DocuTip;
  l.DocuNro = d.DocuNro;
  l.DocuNroLin = number;
  l.Cod_prod = Decimal(pr.code);
  l.Cod_deposi = d.DocuDeposi;
  l.DocuCantid = qty;
  l.Por_iva = vatRate(pr.vat);
  l.Precio = (priceWithVat / (Decimal(1) + l.Por_iva / 100)).round(5);
  if (pr.family < 80 && rng_.chance(10)) l.DocuDescLi = rng_.chance(50) ? Decimal(5) : Decimal(10);
  l.DocuNetoLi = r2(qty * l.Precio * (Decimal(1) - l.DocuDescLi / 100));
  l.DLinIndFac = billingIndicator(pr.vat);
  l.DLinPlazo = profile;
  l.DLinVend = d.DocuCorr;
  if (pr.family < 80) {
    l.LogCantida = qty.round(3);
    l.LogCriteri = "POND";
  }
  return l;
}

// Totals of a header from its lines: lines net, the header discount, VAT.
void AccountBuilder::totals(Docume& d, const std::vector<size_t>& lines) {
  Decimal net, vat;
  int vatCode = 1;
  for (size_t i : lines) {
    const Doculi& l = w_.lines[i];
    net += l.DocuNetoLi;
    vat += l.DocuNetoLi * l.Por_iva / 100;
    if (l.Por_iva == Decimal(22)) vatCode = 3;
    else if (l.Por_iva == Decimal(10) && vatCode == 1) vatCode = 2;
  }
  Decimal d1 = d.DocuDto1, d2 = d.DocuDto2;
  Decimal factor = Decimal(1) - (d1 + d2) / 100 + d1 * d2 / 10000;
  d.DocuNeto = net;
  d.DocuMerca = r2(net * factor);
  d.DocuIva = r2(vat * factor);
  d.DocuTotal = d.DocuMerca + d.DocuIva;
  d.DocuCodIva = vatCode;
  d.DocuPorIva = vatRate(vatCode);
}

std::vector<Inst> AccountBuilder::schedule(const Decimal& total, int count, const std::string& type, int profile, Date first) {
  std::vector<Inst> v;
  Decimal part = (total / count).trunc(2);
  for (int i = 0; i < count; ++i) {
    Inst in;
    in.due = first.addMonths(i).monthEnd();
    in.type = type;
    in.amount = i + 1 < count ? part : total - part * (count - 1);
    in.profile = profile;
    v.push_back(in);
  }
  return v;
}

// One social-quota invoice a year, on the member's capital folder, with
// one "B" instalment a month from its first retention to December.
void AccountBuilder::capitalInvoices() {
  Date since = p_.memberSince;
  for (int y = start_.year(); y <= today_.year(); ++y) {
    Date issue = Date::ymd(y, 1, 5);
    if (since > issue) issue = since;
    // Only documents of the history window: an older quota invoice is as
    // far back as the older invoices, which the world does not hold.
    if (issue < start_ || issue > today_ || issue.year() != y || !mayBuy(issue)) continue;
    Date first = payroll(p_.habilitation) ? firstRetention(issue) : issue.monthEnd();
    if (first.year() != y) continue;
    int months = 12 - first.month() + 1;
    Debit deb;
    deb.doc = header(kCapitalInvoice, issue, 1);
    deb.doc.DocuCorr = 1;
    deb.doc.SucuCod = 1;
    deb.doc.DocuDeposi = 1;
    deb.doc.CarpTipo = "GECT";
    deb.doc.CarpNro = p_.account;
    deb.doc.DocuComent = "CUOTA SOCIAL " + std::to_string(y);
    w_.lines.push_back(line(deb.doc, 1, product(kQuotaProduct), Decimal(months), cuota_, 12));
    deb.lines.push_back(w_.lines.size() - 1);
    totals(deb.doc, deb.lines);
    std::string type = payroll(p_.habilitation) ? "B R" : "B N";
    deb.inst = schedule(deb.doc.DocuTotal, months, type, 12, first);
    for (auto& in : deb.inst) in.amount = cuota_;
    deb.prepaid = p_.noDebts;
    if (capitalStart_.empty()) capitalStart_ = issue.addDays(-1);
    capitalInvoiced_ += deb.doc.DocuMerca;
    debits_.push_back(std::move(deb));
  }
}

void AccountBuilder::invoices() {
  Date from = std::max(start_, p_.memberSince);
  Date to = p_.stop.empty() ? today_ : std::min(today_, p_.stop.addDays(-1));
  if (p_.noDebts) to = std::min(to, today_.addMonths(-5));
  if (to < from) return;
  int count = p_.invoices;
  std::vector<Date> dates;
  long long span = to.dayNumber() - from.dayNumber();
  for (int i = 0; i < count; ++i) dates.push_back(from.addDays(rng_.between(0, span)));
  std::sort(dates.begin(), dates.end());
  bool dollarsDone = false, overdueDone = false, returnDone = false;
  for (size_t i = 0; i < dates.size(); ++i) {
    const Date e = dates[i];
    bool dollarsOk = e >= today_.addDays(-360);
    int kind;  // 0 grocery, 1 textiles, 2 pharmacy, 3 appliances, 4 appliances in dollars
    if (p_.forceDollars && !dollarsDone && dollarsOk && i + 1 == dates.size()) {
      kind = 4;
    } else {
      int r = static_cast<int>(rng_.between(1, 100));
      kind = r <= 45 ? 0 : r <= 60 ? 1 : r <= 70 ? 2 : r <= 92 ? 3 : 4;
      if (kind == 4 && (!dollarsOk || p_.noDebts)) kind = 0;
    }
    if ((p_.dgiVariety || p_.bigPurchase) && i == 0) kind = 3;
    if (p_.noDebts) kind = rng_.chance(50) ? 0 : 2;
    if (kind == 4) dollarsDone = true;
    bool negotiable = !payroll(p_.habilitation) || kind == 4 || p_.cashDesk;
    bool overdue = false;
    if (p_.overdue && !overdueDone && !negotiable && kind != 3 && e < today_.addMonths(-6)) {
      negotiable = overdue = overdueDone = true;
    }
    invoice(e, kind, negotiable, overdue, p_.creditNote && !returnDone && kind != 4 && kind != 3
                                               ? (returnDone = true)
                                               : rng_.chance(6));
  }
}

void AccountBuilder::invoice(const Date& e, int kind, bool negotiable, bool overdue, bool withReturn) {
  int currency = kind == 4 ? 2 : 1;
  std::string type = rng_.chance(90) ? kInvoice : kPaperInvoice;
  Debit deb;
  deb.doc = header(type, e, currency);
  int profile;
  auto pickProfile = [&](std::initializer_list<std::pair<int, int>> ws) {
    int r = static_cast<int>(rng_.between(1, 100));
    for (auto [p, w] : ws) {
      if (r <= w) return p;
      r -= w;
    }
    return 3;
  };
  std::vector<std::pair<const Product*, Decimal>> items;  // product, quantity
  auto fromFamilies = [&](std::initializer_list<int> fams, bool dollars) {
    std::vector<const Product*> v;
    for (const auto& pr : products())
      if (!pr.container && (pr.currency == 2) == dollars && std::find(fams.begin(), fams.end(), pr.family) != fams.end())
        v.push_back(&pr);
    return v;
  };
  auto addItems = [&](const std::vector<const Product*>& pool, int lo, int hi, int qtyHi) {
    int n = static_cast<int>(rng_.between(lo, hi));
    for (int k = 0; k < n; ++k) {
      const Product* pr = rng_.pick(pool);
      bool dup = false;
      for (auto& it : items) dup = dup || it.first == pr;
      if (dup) continue;
      Decimal qty = pr->weighed ? Decimal::fromMantissa(rng_.between(400, 3500), 3)
                                : Decimal(rng_.between(1, qtyHi));
      items.push_back({pr, qty});
    }
  };
  std::string note;
  switch (kind) {
    case 0:
      addItems(fromFamilies({10, 20, 30, 40}, false), 3, 8, 4);
      profile = pickProfile({{2, 50}, {3, 50}});
      note = "COMPRA DE ALMACEN";
      if (rng_.chance(20)) deb.doc.DocuRango = "CANAST";
      if (rng_.chance(6)) deb.doc.DocuDto1 = Decimal(5);
      break;
    case 1:
      addItems(fromFamilies({60}, false), 1, 3, 2);
      profile = pickProfile({{3, 50}, {6, 50}});
      note = "COMPRA DE TEXTILES";
      if (e.month() == 2 || e.month() == 3) deb.doc.DocuRango = "ESCOLA";
      break;
    case 2:
      addItems(fromFamilies({70}, false), 1, 3, 2);
      profile = pickProfile({{2, 60}, {3, 40}});
      note = "COMPRA EN FARMACIA";
      break;
    case 3:
      addItems(fromFamilies({50}, false), 1, 2, 1);
      profile = pickProfile({{6, 40}, {12, 60}});
      note = "PLAN ELECTRO " + std::to_string(profile) + " CUOTAS";
      if (profile == 12) deb.doc.DocuRango = "ELEC12";
      break;
    default:
      addItems(fromFamilies({50}, true), 1, 1, 1);
      profile = pickProfile({{3, 50}, {6, 50}});
      note = "COMPRA EN DOLARES";
      break;
  }
  if (overdue) profile = 6;
  if (p_.noDebts) profile = std::min(profile, 3);
  deb.doc.DocuComent = note;
  if (p_.subClients && kind == 2) deb.doc.DocuSCli = 1;

  int number = 0;
  Decimal merchandise;
  for (auto& [pr, qty] : items) {
    Doculi l = line(deb.doc, ++number, *pr, qty, dec(pr->price), profile);
    if (pr->family == 70 && rng_.chance(50)) {
      l.DLinPacien = deb.doc.DocuSCli == 1 ? 4987654 : static_cast<int>(std::stoll(p_.person.identity));
      l.MediCod = static_cast<int>(rng_.between(1001, 1008));
      w_.lineTexts.push_back({l.DocuTip, l.DocuNro, l.DocuNroLin, 1,
                              "[RECETA NRO " + std::to_string(rng_.between(100000, 999999))});
    }
    if (pr->family == 50) {
      w_.lineTexts.push_back({l.DocuTip, l.DocuNro, l.DocuNroLin, 1, "GARANTIA OFICIAL 12 MESES"});
      w_.lineTexts.push_back({l.DocuTip, l.DocuNro, l.DocuNroLin, 2,
                              "N/S " + std::to_string(rng_.between(10000000, 99999999))});
      // The appliance goes to the member's home with a delivery note of its
      // own; the invoice line's delivery record names that note, which
      // delivered it, and not the invoice itself (a record of a document
      // naming itself is a link without end).
      const Date sent = std::min(today_, e.addDays(rng_.between(0, 3)));
      Docume delivery;
      delivery.DocuTip = kDeliveryNote;
      delivery.DocuNro = s_.take(kDeliveryNote);
      delivery.DocuFchEmi = sent;
      delivery.DocuMoneda = deb.doc.DocuMoneda;
      delivery.Nro_deudor = deb.doc.Nro_deudor;
      delivery.SucuCod = deb.doc.SucuCod;
      delivery.DocuDeposi = deb.doc.DocuDeposi;
      delivery.DocuCorr = deb.doc.DocuCorr;
      delivery.DocuComent =
          "ENTREGA DE " + l.DocuTip.substr(0, l.DocuTip.find_last_not_of(' ') + 1) + " " + std::to_string(l.DocuNro);
      Doculi sentLine = l;
      sentLine.DocuTip = delivery.DocuTip, sentLine.DocuNro = delivery.DocuNro, sentLine.DocuNroLin = 1;
      // The invoice moved the stock out; the note carries the goods only.
      sentLine.Precio = sentLine.DocuNetoLi = sentLine.DocuDescLi = sentLine.LogCantida = Decimal(0);
      sentLine.LogCriteri.clear();
      deliveryNotes_.push_back({delivery, sentLine});
      Entreg en;
      en.DocuTip = l.DocuTip, en.DocuNro = l.DocuNro, en.DocuNroLin = l.DocuNroLin;
      en.EntrFecha = sent;
      en.EntrAsoTip = delivery.DocuTip, en.EntrAsoNro = delivery.DocuNro;
      en.EntrCantPr = en.EntrCantRe = qty.round(3);
      w_.deliveries.push_back(en);
    }
    merchandise += l.DocuNetoLi;
    w_.lines.push_back(l);
    deb.lines.push_back(w_.lines.size() - 1);
    // The returnable crate goes out with the beer at no charge, on a line
    // of its own outside the document's totals.
    if (pr->code == kBeerProduct) {
      Doculi crate = l;
      crate.DocuNroLin = ++number;
      crate.Cod_prod = Decimal(kBeerCrate);
      crate.Precio = crate.DocuNetoLi = crate.DocuDescLi = Decimal(0);
      w_.lines.push_back(crate);
    }
  }
  if (kind == 3 && profile == 12) {
    // Financing of the twelve-month plan, as a line of the family's
    // interest product.
    Decimal interest = (merchandise * Decimal(12) / 100).round(0) * Decimal(dec("1.22"));
    w_.lines.push_back(line(deb.doc, ++number, product(kInterestProduct), Decimal(1), interest, profile));
    deb.lines.push_back(w_.lines.size() - 1);
  }
  totals(deb.doc, deb.lines);

  int cfe = type == kInvoice ? 101 : 0;
  signedFields(deb.doc, cfe);

  char cls = negotiable ? 'N' : 'R';
  if (!negotiable && rng_.chance(8)) cls = 'P';
  std::string itype = std::string(1, kind >= 3 ? 'E' : 'J') + " " + cls;
  int count = profile == 2 ? 1 : profile;
  Date first = negotiable ? (profile == 2 ? e.addDays(30) : e.addMonths(1).monthEnd()) : firstRetention(e);
  deb.inst = schedule(deb.doc.DocuTotal, count, itype, profile, first);
  deb.neverPaid = overdue;
  deb.withReturn = withReturn && deb.lines.size() >= 2 && deb.doc.DocuDto1.isZero();
  debits_.push_back(std::move(deb));
}

// A return of one line of the invoice, applied to its last instalments.
void AccountBuilder::creditNote(size_t d, const Date& date) {
  Debit& deb = debits_[d];
  const Doculi src = w_.lines[deb.lines.front()];
  std::string type = deb.doc.DocuTip == kInvoice ? kCreditNote : kPaperCreditNote;
  Credit c;
  c.doc = header(type, date, deb.doc.DocuMoneda);
  c.doc.DocuAfcTip = deb.doc.DocuTip;
  c.doc.DocuAfcNro = deb.doc.DocuNro;
  c.doc.DocuAfcFch = deb.doc.DocuFchEmi;
  c.doc.DocuComent = "DEVOLUCION DE MERCADERIA";
  c.doc.DocuCorr = deb.doc.DocuCorr;
  Doculi l = src;
  l.DocuTip = c.doc.DocuTip;
  l.DocuNro = c.doc.DocuNro;
  l.DocuNroLin = 1;
  w_.lines.push_back(l);
  w_.lines[deb.lines.front()].DLinDevoPr = src.DocuCantid;
  w_.lines[deb.lines.front()].DLinDevoRe = src.DocuCantid;
  totals(c.doc, {w_.lines.size() - 1});
  signedFields(c.doc, type == kCreditNote ? 102 : 0);
  Decimal left = c.doc.DocuTotal;
  for (size_t i = deb.inst.size(); i-- > 0 && left > Decimal(0);) {
    Decimal p = pending(deb.inst[i]);
    if (p <= Decimal(0)) continue;
    Decimal a = std::min(p, left);
    apply(c, d, i, a);
    left -= a;
  }
  credits_.push_back(std::move(c));
}

// A debit note charging late interest on an instalment paid late.
void AccountBuilder::lateInterest(size_t d, size_t i, const Date& v) {
  const Debit& src = debits_[d];
  Decimal base = src.inst[i].amount;
  Debit deb;
  deb.doc = header(kDebitNote, v, 1);
  deb.doc.DocuAfcTip = src.doc.DocuTip;
  deb.doc.DocuAfcNro = src.doc.DocuNro;
  deb.doc.DocuAfcFch = src.doc.DocuFchEmi;
  deb.doc.DocuComent = "INTERESES POR MORA";
  Decimal charge = std::max(Decimal(30), r2(base * 3 / 100));
  w_.lines.push_back(line(deb.doc, 1, product(kLateInterestProduct), Decimal(1), charge, 2));
  deb.lines.push_back(w_.lines.size() - 1);
  totals(deb.doc, deb.lines);
  signedFields(deb.doc, 103);
  deb.inst = schedule(deb.doc.DocuTotal, 1, "J N", 2, v.addMonths(1).monthEnd());
  debits_.push_back(std::move(deb));
}

}  // namespace nax::road::detail
