// The format's totals rules over a CFE read from its text. Each rule is
// written from the format's own formula, apart from how the builder
// computes the same amounts, so that a fault of the builder shows here.
#include "cfe/model/cfe_totals_rules.h"

#include <map>
#include <optional>

#include "platform/pki/xml.h"

namespace nax::cfe::model {
namespace {

// Rates and percent lines are stated as whole percents, 22 for 22 %, and are divided by this.
const Decimal kHundred(100);

// The first direct child with that local name, whatever its prefix. An invalid node gives an
// invalid node, so nested calls such as child(child(member, "Encabezado"), "IdDoc") need no check
// between the steps.
pki::XmlNode child(const pki::XmlNode& node, const std::string& name) {
  if (!node.valid()) return {};
  for (const auto& c : node.children())
    if (c.localName() == name) return c;
  return {};
}

// Keeps document order and looks at direct children only; an invalid parent gives an empty list.
std::vector<pki::XmlNode> childrenNamed(const pki::XmlNode& node, const std::string& name) {
  std::vector<pki::XmlNode> out;
  if (!node.valid()) return out;
  for (const auto& c : node.children())
    if (c.localName() == name) out.push_back(c);
  return out;
}

// An element's number; nothing when the element is absent or not a number.
std::optional<Decimal> number(const pki::XmlNode& node, const std::string& name) {
  pki::XmlNode c = child(node, name);
  if (!c.valid()) return std::nullopt;
  return Decimal::parse(c.text());
}

// An absent element and an unreadable one both count as 0 here; a caller that must tell absence
// from 0 uses number().
Decimal numberOr0(const pki::XmlNode& node, const std::string& name) {
  return number(node, name).value_or(Decimal(0));
}

// An absent indicator becomes 0, which is in none of the class lists that check() asks for.
int integer(const pki::XmlNode& node, const std::string& name) {
  auto v = number(node, name);
  return v ? static_cast<int>(v->toInteger()) : 0;
}

// Quantity, price and amount stay optional because itemAmounts() skips an item that lacks one of
// them, whereas a missing discount or surcharge is simply 0.
struct Item {
  int indicator = 0;
  std::optional<Decimal> quantity, price, amount;
  Decimal discount, surcharge;
  std::vector<std::pair<std::string, Decimal>> withholdings;  // (CodRet, ValRetPerc)
};

// One global discount or surcharge line. It acts on the items that share its indicator, not on the
// whole document.
struct GlobalLine {
  bool surcharge = false;  // "R"
  bool percent = false;    // TpoDR 2
  Decimal value;
  int indicator = 0;
};

class Rules {
 public:
  // Copies items and global lines out of the XML once; the totals stay a node, so that each rule
  // can ask whether a field is stated.
  Rules(const pki::XmlNode& member, int cfeType) : cfeType_(cfeType) {
    pki::XmlNode head = child(member, "Encabezado");
    totals_ = child(head, "Totales");
    // 1 makes net() divide the VAT out of the amounts; 2 matters only to the amount to pay of
    // types 151 to 153.
    gross_ = integer(child(head, "IdDoc"), "MntBruto");
    for (const auto& n : childrenNamed(child(member, "Detalle"), "Item")) {
      Item it;
      it.indicator = integer(n, "IndFact");
      it.quantity = number(n, "Cantidad");
      it.price = number(n, "PrecioUnitario");
      it.amount = number(n, "MontoItem");
      it.discount = numberOr0(n, "DescuentoMonto");
      it.surcharge = numberOr0(n, "RecargoMnt");
      for (const auto& r : childrenNamed(n, "RetencPercep"))
        it.withholdings.emplace_back(child(r, "CodRet").text(), numberOr0(r, "ValRetPerc"));
      items_.push_back(std::move(it));
    }
    for (const auto& n : childrenNamed(child(member, "DscRcgGlobal"), "DRG_Item")) {
      GlobalLine g;
      // A line with another mark than "R", or with none, counts as a discount.
      g.surcharge = child(n, "TpoMovDR").text() == "R";
      g.percent = integer(n, "TpoDR") == 2;
      g.value = numberOr0(n, "ValorDR");
      g.indicator = integer(n, "IndFactDR");
      globals_.push_back(g);
    }
  }

  // Runs the rules in a fixed order, which is the order of the breaches returned. Without a totals
  // element only the item amounts can be checked.
  std::vector<TotalsBreach> check() {
    itemAmounts();
    if (!totals_.valid()) return out_;
    bool boleta = cfeType_ >= 151 && cfeType_ <= 153;
    Decimal exempt = boleta ? classAmount({13, 14, 15, 17}) : classAmount({1, 16});
    expect("A-C112", "MntNoGrv", exempt);
    // Type 124 sums its items without looking at the export indicator or the global lines: items
    // of 100 and a line of 30 with indicator 8 give 70.
    if (cfeType_ == 124)
      expect("A-C113", "MntExpoyAsim", itemsExcept(8) - itemsOf({8}));
    else
      expect("A-C113", "MntExpoyAsim", classAmount({10}));
    expect("A-C114", "MntImpuestoPerc", classAmount({11}));
    expect("A-C115", "MntIVaenSusp", classAmount({12}));
    Decimal minRate = numberOr0(totals_, "IVATasaMin"), basicRate = numberOr0(totals_, "IVATasaBasica");
    // The global lines are applied before the VAT is divided out, so they are taken to be on the
    // same gross or net footing as the items.
    Decimal minNet = net(classAmount({2}), minRate), basicNet = net(classAmount({3}), basicRate);
    expect("A-C116", "MntNetoIvaTasaMin", minNet);
    expect("A-C117", "MntNetoIVATasaBasica", basicNet);
    expect("A-C118", "MntNetoIVAOtra", classAmount({4}));
    // This rule asks only that a rate be there and has no figure to expect, so the breach carries
    // the stated rate on both sides.
    if (numberOr0(totals_, "MntNetoIvaTasaMin") > Decimal(0) && minRate.isZero())
      out_.push_back({"A-C119", "IVATasaMin", minRate, minRate});
    if (numberOr0(totals_, "MntNetoIVATasaBasica") > Decimal(0) && basicRate.isZero())
      out_.push_back({"A-C120", "IVATasaBasica", basicRate, basicRate});
    // The VAT is worked out from the stated net, not from minNet, so that a wrong net is reported
    // once and does not also show as a wrong VAT. A stated net of 855 at 22 % asks for 188.1.
    expect("A-C121", "MntIVATasaMin", (numberOr0(totals_, "MntNetoIvaTasaMin") * minRate / kHundred).round(2));
    expect("A-C122", "MntIVATasaBasica",
           (numberOr0(totals_, "MntNetoIVATasaBasica") * basicRate / kHundred).round(2));
    // The total also adds up the stated fields, so it tests the CFE's own addition. MntIVAOtra is
    // counted here although no rule above checks it by itself.
    Decimal total;
    for (const char* f : {"MntNoGrv", "MntExpoyAsim", "MntImpuestoPerc", "MntIVaenSusp", "MntNetoIvaTasaMin",
                          "MntNetoIVATasaBasica", "MntNetoIVAOtra", "MntIVATasaMin", "MntIVATasaBasica", "MntIVAOtra"})
      total += numberOr0(totals_, f);
    expect("A-C124", "MntTotal", total);
    withholdings();
    Decimal nonBillable = classAmount({6}) - classAmount({7});
    expect("A-C129", "MontoNF", nonBillable);
    // Unlike the fields that go through expect(), an absent MntPagar is no breach; the rule
    // applies only when it is stated.
    if (auto pay = number(totals_, "MntPagar")) {
      Decimal withheld = numberOr0(totals_, "MntTotRetenido");
      Decimal stated = numberOr0(totals_, "MntTotal"), nf = numberOr0(totals_, "MontoNF");
      // With a total of 1000, 50 withheld and nothing non-billable, a type 151 to 153 whose
      // MntBruto is 2 must state 950, and other CFEs 1050.
      Decimal expected = boleta && gross_ == 2 ? stated - withheld + nf : stated + withheld + nf;
      // A negative sum may also be stated as 0.
      if (!(*pay == expected || (expected < Decimal(0) && pay->isZero())))
        out_.push_back({"A-C130", "MntPagar", *pay, expected});
    }
    if (auto lines = number(totals_, "CantLinDet"); lines && *lines != Decimal(static_cast<long long>(items_.size())))
      out_.push_back({"A-C126", "CantLinDet", *lines, Decimal(static_cast<long long>(items_.size()))});
    return out_;
  }

 private:
  // B-C24: the item's amount is its quantity times its unit price, less its
  // discount, plus its surcharge; 0 for a free delivery (indicator 5).
  void itemAmounts() {
    for (const Item& it : items_) {
      if (!it.amount || !it.quantity || !it.price) continue;
      // Only the product is rounded: 2 units at 50.25 less a discount of 0.50 give 100. For
      // indicator 5 the discount and the surcharge are left out as well.
      Decimal expected = it.indicator == 5 ? Decimal(0) : (*it.quantity * *it.price).round(2) - it.discount + it.surcharge;
      if (*it.amount != expected) out_.push_back({"B-C24", "MontoItem", *it.amount, expected});
    }
  }

  bool in(int indicator, std::initializer_list<int> set) const {
    for (int i : set)
      if (i == indicator) return true;
    return false;
  }
  // Items without a stated amount add nothing.
  Decimal itemsOf(std::initializer_list<int> set) const {
    Decimal s;
    for (const Item& it : items_)
      if (in(it.indicator, set) && it.amount) s += *it.amount;
    return s;
  }
  Decimal itemsExcept(int indicator) const {
    Decimal s;
    for (const Item& it : items_)
      if (it.indicator != indicator && it.amount) s += *it.amount;
    return s;
  }
  // The items of a class, less its global discounts, plus its global
  // surcharges; a line in percent is that share of its class's items.
  Decimal classAmount(std::initializer_list<int> set) const {
    Decimal s = itemsOf(set);
    for (const GlobalLine& g : globals_) {
      if (!in(g.indicator, set)) continue;
      // A percentage is taken on the items of the line's own indicator, even when the class joins
      // several, and on their bare sum, so that global lines do not compound. Items of 1000 with a
      // 10 % discount and a surcharge of 50 give 950.
      Decimal v = g.percent ? (itemsOf({g.indicator}) * g.value / kHundred).round(2) : g.value;
      s += g.surcharge ? v : -v;
    }
    return s;
  }
  Decimal net(const Decimal& amount, const Decimal& rate) const {
    // The gross case divides by one plus the rate: 122 at 22 % gives 100. A missing rate is 0 and
    // leaves the amount as it is.
    return (gross_ == 1 ? amount / (Decimal(1) + rate / kHundred) : amount).round(2);
  }

  // A-C128: each code's value is its items' values, those of items to annul
  // (indicator 9) taken away; A-C125: the total withheld is the values of
  // the codes other than the fiscal credits (2181xxx).
  void withholdings() {
    std::vector<std::pair<std::string, Decimal>> stated;
    for (const auto& r : childrenNamed(totals_, "RetencPercep"))
      stated.emplace_back(child(r, "CodRet").text(), numberOr0(r, "ValRetPerc"));
    // A CFE that states neither codes nor a total withheld has nothing to compare.
    if (stated.empty() && !number(totals_, "MntTotRetenido")) return;
    std::map<std::string, Decimal> byCode;
    for (const Item& it : items_)
      for (const auto& [code, value] : it.withholdings) byCode[code] += it.indicator == 9 ? -value : value;
    Decimal withheld;
    for (const auto& [code, value] : stated) {
      // The count test comes first because operator[] would add an entry for a code no item has;
      // such a code is expected to be 0.
      Decimal expected = byCode.count(code) ? byCode[code] : Decimal(0);
      if (value != expected) out_.push_back({"A-C128", "ValRetPerc " + code, value, expected});
      // rfind with position 0 can match only at the start, which makes it a prefix test. The sum
      // takes the stated values, so a wrong code value does not also break the total.
      if (code.rfind("2181", 0) != 0) withheld += value;
    }
    expect("A-C125", "MntTotRetenido", withheld);
  }

  // A stated field against its rule; an absent field states 0.
  void expect(const char* code, const char* field, const Decimal& expected) {
    Decimal stated = numberOr0(totals_, field);
    if (stated != expected) out_.push_back({code, field, stated, expected});
  }

  int cfeType_;
  int gross_ = 0;
  pki::XmlNode totals_;
  std::vector<Item> items_;
  std::vector<GlobalLine> globals_;
  std::vector<TotalsBreach> out_;
};

}  // namespace

std::vector<TotalsBreach> cfeTotalsBreaches(const std::string& text) {
  auto doc = pki::XmlDocument::parse(text);
  // A text that cannot be read gives one breach named "CFE" with zeros, so that an empty list is
  // never the answer for it.
  if (!doc.valid()) return {{"CFE", "CFE", Decimal(0), Decimal(0)}};
  pki::XmlNode node = doc.root();
  // Of an envelope only the first CFE is checked.
  if (node.localName() == "EnvioCFE") node = child(node, "CFE");
  if (!node.valid() || node.localName() != "CFE") return {{"CFE", "CFE", Decimal(0), Decimal(0)}};
  pki::XmlNode member;
  // The document element is named after its kind, so it is found as the first child that is not
  // the signature, which may stand on either side of it.
  for (const auto& c : node.children())
    if (c.localName() != "Signature") {
      member = c;
      break;
    }
  if (!member.valid()) return {{"CFE", "CFE", Decimal(0), Decimal(0)}};
  int type = integer(child(child(member, "Encabezado"), "IdDoc"), "TipoCFE");
  return Rules(member, type).check();
}

std::string describe(const std::vector<TotalsBreach>& breaches) {
  std::string out;
  for (const auto& b : breaches)
    out += b.code + " " + b.field + ": " + b.stated.str() + " stated, " + b.expected.str() + " by the rule\n";
  return out;
}

}  // namespace nax::cfe::model
