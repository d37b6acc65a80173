// The authority's totals rules, read from small hand-made CFEs: one that
// keeps every rule, and one case per rule that breaks it alone (with the
// fields that follow from it). A rule the checker missed would let a CFE
// the authority refuses pass every test of the system.
#include "cfe/model/cfe_totals_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace nax::cfe::model {
namespace {

// An e-Ticket with VAT-inclusive items (MntBruto 1): 2 × 122 at the basic
// rate is a net of 200 and 44 of VAT, 110 at the minimum rate a net of 100
// and 10 of VAT, 50 exempt, 5 non-billable: 404 in all and 409 to pay.
const std::string kTicket = R"(<CFE xmlns="http://cfe.dgi.gub.uy" version="1.0"><eTck>
<Encabezado><IdDoc><TipoCFE>101</TipoCFE><MntBruto>1</MntBruto></IdDoc>
<Totales><TpoMoneda>UYU</TpoMoneda><MntNoGrv>50</MntNoGrv><MntNetoIvaTasaMin>100</MntNetoIvaTasaMin>
<MntNetoIVATasaBasica>200</MntNetoIVATasaBasica><IVATasaMin>10</IVATasaMin><IVATasaBasica>22</IVATasaBasica>
<MntIVATasaMin>10</MntIVATasaMin><MntIVATasaBasica>44</MntIVATasaBasica><MntTotal>404</MntTotal>
<CantLinDet>4</CantLinDet><MontoNF>5</MontoNF><MntPagar>409</MntPagar></Totales></Encabezado>
<Detalle>
<Item><NroLinDet>1</NroLinDet><IndFact>3</IndFact><Cantidad>2</Cantidad><PrecioUnitario>122</PrecioUnitario><MontoItem>244</MontoItem></Item>
<Item><NroLinDet>2</NroLinDet><IndFact>2</IndFact><Cantidad>1</Cantidad><PrecioUnitario>110</PrecioUnitario><MontoItem>110</MontoItem></Item>
<Item><NroLinDet>3</NroLinDet><IndFact>1</IndFact><Cantidad>1</Cantidad><PrecioUnitario>50</PrecioUnitario><MontoItem>50</MontoItem></Item>
<Item><NroLinDet>4</NroLinDet><IndFact>6</IndFact><Cantidad>1</Cantidad><PrecioUnitario>5</PrecioUnitario><MontoItem>5</MontoItem></Item>
</Detalle>
</eTck></CFE>)";

// An e-Factura with net items: 10 % off 2 × 100 carried by the item.
const std::string kInvoice = R"(<CFE xmlns="http://cfe.dgi.gub.uy" version="1.0"><eFact>
<Encabezado><IdDoc><TipoCFE>111</TipoCFE></IdDoc>
<Totales><TpoMoneda>UYU</TpoMoneda><MntNoGrv>0</MntNoGrv><MntNetoIVATasaBasica>180</MntNetoIVATasaBasica>
<IVATasaBasica>22</IVATasaBasica><MntIVATasaBasica>39.6</MntIVATasaBasica><MntTotal>219.6</MntTotal>
<CantLinDet>1</CantLinDet><MntPagar>219.6</MntPagar></Totales></Encabezado>
<Detalle><Item><NroLinDet>1</NroLinDet><IndFact>3</IndFact><Cantidad>2</Cantidad><PrecioUnitario>100</PrecioUnitario>
<DescuentoMonto>20</DescuentoMonto><MontoItem>180</MontoItem></Item></Detalle>
</eFact></CFE>)";

// An e-Boleta: an item bought from a taxpayer of the minimum VAT regime
// (indicator 14) is not taxed here and goes to MntNoGrv.
const std::string kBoleta = R"(<CFE xmlns="http://cfe.dgi.gub.uy" version="1.0"><eBoleta>
<Encabezado><IdDoc><TipoCFE>151</TipoCFE><MntBruto>1</MntBruto></IdDoc>
<Totales><TpoMoneda>UYU</TpoMoneda><MntNoGrv>244</MntNoGrv><MntTotal>244</MntTotal><CantLinDet>1</CantLinDet>
<MntPagar>244</MntPagar></Totales></Encabezado>
<Detalle><Item><NroLinDet>1</NroLinDet><IndFact>14</IndFact><Cantidad>2</Cantidad><PrecioUnitario>122</PrecioUnitario>
<MontoItem>244</MontoItem></Item></Detalle>
</eBoleta></CFE>)";

// An e-Resguardo: two items of one code, 120 and 40 withheld.
const std::string kResguardo = R"(<CFE xmlns="http://cfe.dgi.gub.uy" version="1.0"><eResg>
<Encabezado><IdDoc><TipoCFE>182</TipoCFE></IdDoc>
<Totales><TpoMoneda>UYU</TpoMoneda><MntTotRetenido>160</MntTotRetenido><CantLinDet>2</CantLinDet>
<RetencPercep><CodRet>2183211</CodRet><ValRetPerc>160</ValRetPerc></RetencPercep></Totales></Encabezado>
<Detalle>
<Item><NroLinDet>1</NroLinDet><RetencPercep><CodRet>2183211</CodRet><Tasa>12</Tasa><MntSujetoaRet>1000</MntSujetoaRet><ValRetPerc>120</ValRetPerc></RetencPercep></Item>
<Item><NroLinDet>2</NroLinDet><RetencPercep><CodRet>2183211</CodRet><Tasa>12</Tasa><MntSujetoaRet>333.33</MntSujetoaRet><ValRetPerc>40</ValRetPerc></RetencPercep></Item>
</Detalle>
</eResg></CFE>)";

// Changes the first occurrence only, so `from` must hold enough of its surroundings to pick the
// right place.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // A pattern that no longer occurs is reported at once; otherwise the case would run on the
  // unchanged base and fail with a misleading list of codes. The text is still returned, so the
  // remaining cases go on.
  if (at == std::string::npos) ADD_FAILURE() << "no " << from;
  else text.replace(at, from.size(), to);
  return text;
}

// A set drops order and repeats: two items breaking B-C24 would count as one code. Use describe
// for the details of each breach.
std::set<std::string> codes(const std::string& cfe) {
  std::set<std::string> out;
  for (const auto& b : cfeTotalsBreaches(cfe)) out.insert(b.code);
  return out;
}

// The other tests lean on this one: a code found after an edit can be put down to that edit only
// while the unedited text breaks nothing.
TEST(CfeTotalsRules, CfesThatKeepEveryRuleBreakNone) {
  for (const std::string* cfe : {&kTicket, &kInvoice, &kBoleta, &kResguardo})
    EXPECT_EQ(describe(cfeTotalsBreaches(*cfe)), "") << *cfe;
  // The envelope that holds the CFE reads the same.
  EXPECT_EQ(describe(cfeTotalsBreaches("<EnvioCFE xmlns=\"http://cfe.dgi.gub.uy\"><Caratula/>" + kTicket +
                                       "</EnvioCFE>")),
            "");
}

// The expected set is exact, so a rule that fires without need fails a case just as a rule that
// stays silent does.
TEST(CfeTotalsRules, EachBrokenRuleIsNamedWithItsFieldCode) {
  struct Case {
    const char* what;
    // A reference is enough, as the base texts are constants of the namespace and outlive the
    // table.
    const std::string& base;
    // An empty `to` removes the field, and a `to` that begins with the old text adds to it, as the
    // global lines after Detalle do.
    std::string from, to;
    // Holds the rule aimed at and those that use the same field. With MntNoGrv at 49 the items
    // still give 50 (A-C112), and the parts add up to 403 against a total of 404 (A-C124).
    std::set<std::string> broken;
  };
  // Each rule compares stated fields, so an error spreads only to rules that read the changed one.
  // An item of 243.99 gives a net of 199.99 against 200, while VAT and total still follow the
  // stated 200. A net of 200.01 still gives 44.00 of VAT at 22 %, so A-C122 holds, but the sum
  // becomes 404.01. A net of 147.54, which is 180 / 1.22, would carry 32.46 of VAT, not 39.6, and
  // breaks the total too. A code's value of 161 differs both from its items, 120 + 40, and from
  // the 160 withheld in all.
  const Case cases[] = {
      {"an item's amount is not its quantity times its price", kTicket, "<MontoItem>244</MontoItem>",
       "<MontoItem>243.99</MontoItem>", {"B-C24", "A-C117"}},
      {"an item's amount without its discount", kInvoice, "<DescuentoMonto>20</DescuentoMonto>", "",
       {"B-C24"}},
      {"the exempt amount is not its items'", kTicket, "<MntNoGrv>50</MntNoGrv>", "<MntNoGrv>49</MntNoGrv>",
       {"A-C112", "A-C124"}},
      {"the net at the minimum rate is not its items' without VAT", kTicket,
       "<MntNetoIvaTasaMin>100</MntNetoIvaTasaMin>", "<MntNetoIvaTasaMin>100.01</MntNetoIvaTasaMin>",
       {"A-C116", "A-C124"}},
      {"the net at the basic rate is its lines' rounded one by one, a cent away", kTicket,
       "<MntNetoIVATasaBasica>200</MntNetoIVATasaBasica>", "<MntNetoIVATasaBasica>200.01</MntNetoIVATasaBasica>",
       {"A-C117", "A-C124"}},
      {"a net item amount divided by the rate as if it held VAT", kInvoice,
       "<MntNetoIVATasaBasica>180</MntNetoIVATasaBasica>", "<MntNetoIVATasaBasica>147.54</MntNetoIVATasaBasica>",
       {"A-C117", "A-C122", "A-C124"}},
      {"a net without its rate", kTicket, "<IVATasaBasica>22</IVATasaBasica>", "",
       {"A-C117", "A-C120", "A-C122"}},
      {"the VAT at the minimum rate is not its net's", kTicket, "<MntIVATasaMin>10</MntIVATasaMin>",
       "<MntIVATasaMin>9.99</MntIVATasaMin>", {"A-C121", "A-C124"}},
      {"the VAT at the basic rate is not its net's", kTicket, "<MntIVATasaBasica>44</MntIVATasaBasica>",
       "<MntIVATasaBasica>44.01</MntIVATasaBasica>", {"A-C122", "A-C124"}},
      {"the header discount counted again as a global line", kInvoice, "</Detalle>",
       "</Detalle><DscRcgGlobal><DRG_Item><NroLinDR>1</NroLinDR><TpoMovDR>D</TpoMovDR><TpoDR>2</TpoDR>"
       "<GlosaDR>Descuento Global</GlosaDR><ValorDR>10</ValorDR><IndFactDR>3</IndFactDR></DRG_Item></DscRcgGlobal>",
       {"A-C117"}},
      {"a global surcharge in money left out of the net", kInvoice, "</Detalle>",
       "</Detalle><DscRcgGlobal><DRG_Item><NroLinDR>1</NroLinDR><TpoMovDR>R</TpoMovDR><TpoDR>1</TpoDR>"
       "<GlosaDR>Flete</GlosaDR><ValorDR>20</ValorDR><IndFactDR>3</IndFactDR></DRG_Item></DscRcgGlobal>",
       {"A-C117"}},
      {"the total is not the nets and VAT", kTicket, "<MntTotal>404</MntTotal>", "<MntTotal>405</MntTotal>",
       {"A-C124", "A-C130"}},
      {"the non-billable amount is not its items'", kTicket, "<MontoNF>5</MontoNF>", "<MontoNF>4</MontoNF>",
       {"A-C129", "A-C130"}},
      {"the amount to pay is not the total and the non-billable amount", kTicket, "<MntPagar>409</MntPagar>",
       "<MntPagar>409.01</MntPagar>", {"A-C130"}},
      {"the number of lines is not the items'", kTicket, "<CantLinDet>4</CantLinDet>",
       "<CantLinDet>5</CantLinDet>", {"A-C126"}},
      {"an e-Boleta's untaxed items left out of MntNoGrv", kBoleta, "<MntNoGrv>244</MntNoGrv><MntTotal>244</MntTotal>",
       "<MntTotal>200</MntTotal>", {"A-C112", "A-C124", "A-C130"}},
      {"a code's value is not its items'", kResguardo, "<ValRetPerc>160</ValRetPerc></RetencPercep></Totales>",
       "<ValRetPerc>161</ValRetPerc></RetencPercep></Totales>", {"A-C128", "A-C125"}},
      {"the total withheld is not its codes'", kResguardo, "<MntTotRetenido>160</MntTotRetenido>",
       "<MntTotRetenido>150</MntTotRetenido>", {"A-C125"}},
  };
  for (const Case& c : cases) {
    // Puts the case's description into a failure message, including one raised inside replaced.
    SCOPED_TRACE(c.what);
    std::string cfe = replaced(c.base, c.from, c.to);
    // The streamed text is evaluated only on failure, so the second run of the checker costs
    // nothing when the case passes.
    EXPECT_EQ(codes(cfe), c.broken) << describe(cfeTotalsBreaches(cfe));
  }
}

// A negative sum to pay may be stated as itself or as 0 (A-C130).
TEST(CfeTotalsRules, ANegativeAmountToPayMayBeZero) {
  // Both edits are needed together: under indicator 7 the item's positive 500 counts as -500,
  // which is what MontoNF then states, so A-C129 still holds. The item also keeps 1 × 500 = 500
  // for B-C24.
  std::string cfe = replaced(replaced(kTicket, "<MontoNF>5</MontoNF>", "<MontoNF>-500</MontoNF>"),
                             "<IndFact>6</IndFact><Cantidad>1</Cantidad><PrecioUnitario>5</PrecioUnitario><MontoItem>5</MontoItem>",
                             "<IndFact>7</IndFact><Cantidad>1</Cantidad><PrecioUnitario>500</PrecioUnitario><MontoItem>500</MontoItem>");
  // The total stays 404, and 404 - 500 = -96.
  EXPECT_EQ(codes(replaced(cfe, "<MntPagar>409</MntPagar>", "<MntPagar>-96</MntPagar>")), std::set<std::string>{});
  EXPECT_EQ(codes(replaced(cfe, "<MntPagar>409</MntPagar>", "<MntPagar>0</MntPagar>")), std::set<std::string>{});
  // Neither the sum nor 0. A-C130 is the only code, which shows that the edited items and the
  // non-billable amount agree.
  EXPECT_EQ(codes(replaced(cfe, "<MntPagar>409</MntPagar>", "<MntPagar>1</MntPagar>")),
            std::set<std::string>{"A-C130"});
}

// Without this code a text holding no CFE would give an empty list and look like one that keeps
// every rule.
TEST(CfeTotalsRules, ATextWithoutACfeBreaksTheFirstRule) {
  // Text that does not parse gives a breach like any other, and no further rule is reported after
  // it.
  EXPECT_EQ(codes("not xml"), std::set<std::string>{"CFE"});
  // Well-formed XML with an envelope but no CFE inside gets the same single code as text that is
  // not XML.
  EXPECT_EQ(codes("<EnvioCFE/>"), std::set<std::string>{"CFE"});
}

}  // namespace
}  // namespace nax::cfe::model
