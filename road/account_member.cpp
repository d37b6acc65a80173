// The member row, its capital folder and payments, its audit lines, and
// the closing write of the documents and the member's totals.
#include "road/account_builder.h"

namespace nax::road::detail {

void AccountBuilder::member() {
  Deudor& m = w_.member;
  const Habilitation& h = habilitation(p_.habilitation);
  const Grade& g = grade(p_.grade);
  m.Nro_deudor = p_.account;
  m.Nom_deudor = p_.person.name;
  m.ClieNom2 = p_.person.longName;
  m.Ruc_deudor = p_.person.identity;
  m.DeudChDNro = checkDigit(p_.account);
  // std::stoll throws when the identity does not start with a number, so it must be plain digits.
  // checkDigit() then works on its last seven digits only.
  m.DeudChDCed = checkDigit(std::stoll(p_.person.identity));
  m.CateTip = 2;
  m.Dir_deudor = std::string(rng_.pick(kStreets)) + " " + std::to_string(rng_.between(100, 4999));
  if (rng_.chance(30)) m.DeudDir2 = "APTO " + std::to_string(rng_.between(1, 12) * 100 + rng_.between(1, 8));
  const Place& place = kPlaces[static_cast<size_t>(rng_.between(0, static_cast<long long>(kPlaces.size()) - 1))];
  m.Cod_dep = place.dep, m.Cod_loc = place.loc, m.Cod_pais = 1;
  m.Cod_postal = place.postal;
  m.Cod_corred = static_cast<int>(rng_.between(2, 5));
  m.Cod_imputa = dec("1121.001");
  m.Cod_lista = 1;
  m.HabiCod = p_.habilitation;
  m.GradCod = p_.grade;
  m.DeudCobNro = payroll(p_.habilitation) ? Decimal(rng_.between(10000, 999999)) : Decimal();
  m.DeudKey = p_.keyLevel;
  m.DeudSusp = p_.status;
  long long steps = (g.creditHi - g.creditLo) / 500;
  // The monthly credit moves in steps of 500 between the grade's two limits, both included: grade
  // 1 runs from 4000 to 8000, which gives 8 steps and nine possible credits.
  m.DeudWindMN = Decimal(g.creditLo + 500 * rng_.between(0, steps));
  m.DeudCredxG = p_.creditBasis;
  // Basis "S" takes the credit limit from the grade: monthly credit times factor, held between the
  // grade's min and max. A grade 1 member with 4000 gets 4000 * 3 = 12000, inside 10000 to 40000.
  if (p_.creditBasis == "S") {
    Decimal c = m.DeudWindMN * g.factor;
    if (c < Decimal(g.min)) c = g.min;
    else if (c > Decimal(g.max)) c = g.max;
    m.DeudCredMN = c;
  } else {
    // An individual limit shifts the factor by up to one either way and is not held to the grade's
    // range: 4000 at factor 2 gives 8000, below grade 1's minimum of 10000.
    m.DeudCredMN = m.DeudWindMN * (g.factor + static_cast<int>(rng_.between(-1, 1)));
  }
  m.DeudTRetxG = payroll(p_.habilitation) ? p_.ceilingBasis : "N";
  // b refers to the member's own field, so it already holds the "N" forced on cash members. For
  // habilitation 104, grade 2 and a credit of 10000, "S" gives 5000 + 500 = 5500 from the area
  // table, "H" 35 percent or 3500, "C" the 30 percent of closing code 4 or 3000, and any other
  // basis three tenths, also 3000.
  const std::string& b = m.DeudTRetxG;
  if (!payroll(p_.habilitation))
    m.DeudAdeuCa = Decimal();
  else if (b == "S")
    m.DeudAdeuCa = areaCeiling(h.area, p_.grade);
  else if (b == "H")
    m.DeudAdeuCa = r2(dec(h.ceilingPct) * m.DeudWindMN / 100);
  else if (b == "C")
    m.DeudAdeuCa = r2(Decimal(closingCode(h.closing).ceilingPct) * m.DeudWindMN / 100);
  else
    m.DeudAdeuCa = (m.DeudWindMN * 3 / 10).round(-2);
  m.DeudCapSus = pensioner(p_.habilitation) ? Decimal(12000) : Decimal(20000);
  m.DeudCuoCap = Decimal(g.cuota);
  // Kept for capital(), which multiplies it by the months of membership.
  cuota_ = m.DeudCuoCap;
}

// Runs last, once member() has filled the row and all payments are applied. Pending amounts come
// first because the member's debt is summed from them, and the debt in turn decides the adjusted
// credit limits.
void AccountBuilder::finish() {
  Deudor& m = w_.member;
  // Documents, instalments and payments.
  for (auto& deb : debits_) {
    Decimal owed;
    for (const auto& in : deb.inst) owed += in.amount - in.paid;
    deb.doc.DocuPend = owed;
    deb.doc.DocuStatus = owed.isZero() ? 2 : 0;
    for (const auto& in : deb.inst) {
      Vencim v;
      v.DocuTip = deb.doc.DocuTip;
      v.DocuNro = deb.doc.DocuNro;
      v.DocuFchVto = in.due;
      v.DocuAsoTip = deb.doc.DocuTip;
      v.DocuAsoNro = deb.doc.DocuNro;
      // An instalment that run() marked as sent but not yet collected is written in its dollar
      // form, so "J R" is stored as "JR$".
      v.VencTipo = in.sent ? dollarForm(in.type) : in.type;
      v.DocuMonto = in.amount;
      v.VencPlazCo = in.profile;
      w_.instalments.push_back(v);
    }
  }
  for (auto& c : credits_) {
    Decimal applied;
    for (const auto& a : c.apps) {
      applied += a.amount;
      // Applications hold positions in debits_ and inst, not pointers, so neither vector may be
      // reordered or have elements erased before this loop.
      const Debit& deb = debits_[a.debit];
      const Inst& in = deb.inst[a.inst];
      Vencim v;
      v.DocuTip = deb.doc.DocuTip;
      v.DocuNro = deb.doc.DocuNro;
      v.DocuFchVto = in.due;
      v.DocuAsoTip = c.doc.DocuTip;
      v.DocuAsoNro = c.doc.DocuNro;
      v.VencTipo = a.type;
      v.DocuPagado = a.amount;
      v.VencPlazCo = in.profile;
      w_.instalments.push_back(v);
    }
    // A collection receipt belongs to the payroll unit, not to this member. The account hands over
    // only its share of it, and the receipt stays out of w_.documents.
    if (c.collection) {
      w_.collections.push_back({c.doc.DocuNro, run_(c.doc), p_.habilitation, applied});
      continue;
    }
    // A payment rounded up keeps its surplus open: 1300 received with 1250 applied leaves 50
    // pending and status 0.
    c.doc.DocuPend = c.doc.DocuTotal - applied;
    c.doc.DocuStatus = c.doc.DocuPend.isZero() ? 2 : 0;
  }
  if (p_.dgiVariety) {
    // The newest e-Tickets of this account show the other DGI states.
    std::vector<Docume*> etickets;
    // The pointers lead into debits_, so the changes made through them reach w_.documents only
    // because the copying comes afterwards. debits_ must not grow while they are in use.
    for (auto& deb : debits_)
      if (deb.doc.DocuTip == kInvoice) etickets.push_back(&deb.doc);
    std::sort(etickets.begin(), etickets.end(),
              [](const Docume* a, const Docume* b) { return a->DocuFchEmi > b->DocuFchEmi; });
    if (etickets.size() >= 1) {
      etickets[0]->DocuStatDG = 1;
      etickets[0]->DocuXML = "<Token>DEMO" + std::to_string(etickets[0]->DocuNro) + "</Token>";
    }
    if (etickets.size() >= 2) {
      Docume& d = *etickets[1];
      d.DocuStatDG = 0;
      d.DocuFirmaF = Date();
      d.DocuFirmaT.clear();
      d.DocuIdResp = Decimal();
      d.DocuXML = "<Motivos>Faltan Datos del Cliente</Motivos>";
    }
  }
  for (auto& deb : debits_) w_.documents.push_back(deb.doc);
  for (auto& c : credits_)
    if (!c.collection) w_.documents.push_back(c.doc);

  // What the open documents owe, in national currency: debits add and
  // credits take off what they have pending, dollars at the rate of the
  // document's rate date.
  Decimal owed, dueThisMonth;
  DateTime last;
  for (const auto& d : w_.documents) {
    if (last.date < d.DocuFchEmi) last = DateTime{d.DocuFchEmi, 10, 30};
    if (d.DocuStatus != 0 || d.DocuPend <= Decimal(0)) continue;
    std::string family = d.DocuTip.substr(0, 2);
    // The first two letters of the type decide the direction, and an unlisted family counts as
    // zero. An invoice with 1000 pending and a receipt with 50 pending make a debt of 950.
    int sign = (family == "FC" || family == "DC" || family == "DE")   ? 1
               : (family == "CC" || family == "PA" || family == "SE" || family == "NC") ? -1
                                                                                        : 0;
    Decimal amount = d.DocuPend;
    if (d.DocuMoneda == 2) {
      Date rateDate = d.DocuTip[0] == 'N' && !d.DocuAfcFch.empty() ? d.DocuAfcFch : d.DocuFchEmi;
      amount = amount * s_.rates.at(rateDate);
    }
    owed += amount * sign;
  }
  for (const auto& deb : debits_)
    if (deb.doc.DocuMoneda == 1)
      for (const auto& in : deb.inst)
        if (in.due >= today_.monthStart() && in.due <= today_.monthEnd()) dueThisMonth += in.amount - in.paid;
  m.DeudAdeuda = r2(owed);
  m.DeudWindow = m.DeudWindMN - dueThisMonth;
  m.DeudTimeSt = last.date.empty() ? DateTime{p_.memberSince, 10, 30} : last;
  // The delivery notes join after the totals, so they change neither the debt nor the time stamp.
  for (const auto& [note, line] : deliveryNotes_) {
    w_.documents.push_back(note);
    w_.lines.push_back(line);
  }
  if (p_.exceeded && m.DeudAdeuda > Decimal(1000)) {
    m.DeudCredxG = "N";
    m.DeudCredMN = (m.DeudAdeuda * 9 / 10).round(-2);
  }
  // This comes after the exceeded case and wins when both are set. The limit ends up 5 above the
  // debt, where the exceeded case puts it at about nine tenths of the debt.
  if (p_.lowWindow) {
    m.DeudCredxG = "N";
    m.DeudCredMN = m.DeudAdeuda + 5;
    m.DeudWindow = dec("8.50");
  }

  // capital() has to come before folders(), which reads the start date, opening capital and return
  // number it leaves behind.
  capital();
  folders();
  auditLines();
}

void AccountBuilder::capital() {
  Deudor& m = w_.member;
  Date since = p_.memberSince;
  if (capitalStart_.empty()) capitalStart_ = std::max(since, start_);
  int months = static_cast<int>(capitalStart_.daysSince(since) / 30);
  // Months count as 30 days each, and a negative count becomes zero. With a quota of 150, 300 days
  // give 1500; a very long membership stops at the subscribed capital.
  Decimal opening = std::min(m.DeudCapSus, cuota_ * std::max(0, months));
  capitalOpening_ = opening;
  Decimal total = opening + capitalInvoiced_;
  if (p_.contribution || rng_.chance(5)) {
    Pagos pg{"APOR", ++s_.contributionNo, capitalStart_.addDays(rng_.between(30, 300)), 0};
    if (pg.PagoFch > today_) pg.PagoFch = today_;
    Decimal amount = Decimal(rng_.between(5, 30) * 100);
    w_.capitalPayments.push_back(pg);
    w_.capitalPaymentLines.push_back({"APOR", pg.PagoNro, 1, "GECT", p_.account, 1, amount});
    total += amount;
  }
  if (p_.status == "B" && rng_.chance(p_.account == 1008 ? 100 : 60)) {
    // The withdrawal was completed: the member's capital was paid back.
    Pagos pg{"PAGO", ++s_.capitalReturnNo, std::min(today_, p_.stop.addDays(20)), 0};
    w_.capitalPayments.push_back(pg);
    // The order pays back everything gathered so far, opening, invoiced and contributed, so the
    // total is zeroed only after this line.
    w_.capitalPaymentLines.push_back({"PAGO", pg.PagoNro, 1, "GECT", p_.account, 1, total});
    capitalReturn_ = pg.PagoNro;
    total = Decimal();
  }
  m.DeudCapInt = total;
}

void AccountBuilder::folders() {
  Folder f;
  f.CarpTipo = "GECT";
  f.CarpNro = p_.account;
  f.CarpDes1 = padRight("CAPITAL " + p_.person.name, 30);
  f.CarpCli = p_.account;
  f.CarpFchIni = capitalStart_;
  f.CarpImpCum = capitalOpening_;
  w_.folders.push_back(f);
  if (p_.status == "B") {
    Folder b;
    b.CarpTipo = "BAJA";
    b.CarpNro = static_cast<int>(std::stoll(p_.person.identity));
    b.CarpDes1 = padRight("BAJA " + p_.person.name, 30);
    b.CarpCli = p_.account;
    b.CarpFchIni = p_.stop;
    b.CarpFch4 = p_.stop;
    // A return number above zero means capital() paid the capital back, and only then is the
    // withdrawal folder closed and tied to that order.
    if (capitalReturn_ > 0) {
      b.CarpStat = 2;
      b.CarpDTipo = "PAGO";
      b.CarpDNro = capitalReturn_;
    }
    w_.folders.push_back(b);
  }
}

void AccountBuilder::auditLines() {
  Deudor& m = w_.member;
  if (!p_.audit && !rng_.chance(6)) return;
  int n = 0;
  auto add = [&](const Date& d, const std::string& text, const char* who) {
    w_.audit.push_back({p_.account, ++n, text, d, who, 2});
  };
  Decimal before = m.DeudWindMN - 2000 > Decimal(0) ? m.DeudWindMN - 2000 : m.DeudWindMN;
  // This line is dated 200 to 400 days back and the next one 30 to 199, so dates rise along with
  // the line numbers.
  add(today_.addDays(-rng_.between(200, 400)),
      "Cambio de Crédito Mensual " + amount12(before) + " por " + amount12(m.DeudWindMN), "SUPERVISOR");
  if (rng_.chance(60) || p_.audit)
    add(today_.addDays(-rng_.between(30, 199)),
        "Tope de Retención de: " + amount12(r2(m.DeudAdeuCa * 8 / 10)) + " a " + amount12(m.DeudAdeuCa), "ADMIN");
  m.Deu_ult_li = n;
}

}  // namespace nax::road::detail
