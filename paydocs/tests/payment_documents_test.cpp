// The captions of movements, the currency of a paper and of a symbol, the
// two forms of a voucher number and the type filter's matching rule.
#include "paydocs/payment_documents.h"

#include "common/fixed_text.h"
#include "paydocs/testing/paydocs_fixture.h"

using namespace nax;
using namespace nax::paydocs;
using nax::common::fixedWidth;

namespace {

class Captions : public paydocs::testing::PaydocsTest {
 protected:
  void SetUp() override {
    PaydocsTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
    road::Deudor gone{.Nro_deudor = 1002, .Nom_deudor = "CUENTA DADA DE BAJA", .Cod_imputa = Decimal(-8)};
    road::insert(db(), gone);
    road::insert(db(), road::Dbbanc{3, "BANCO ITAU"});
    road::makePaper(db(), {.type = "CHEQUE ", .number = "00001234", .issuer = 1, .amount = Decimal(500),
                           .drawn = Date::ymd(2024, 3, 1), .payee = "JUAN PAGADOR"});
    road::makePaper(db(), {.type = "ORDEN  ", .number = "9", .issuer = 1, .amount = Decimal(500),
                           .drawn = Date::ymd(2024, 3, 1)});
  }
  void movement(int number, int status, const std::string& system, int party,
                const std::string& paperType = "CHEQUE ", const std::string& paperNumber = "00001234") {
    road::makePaperMovement(db(), {.paperType = paperType, .paperNumber = paperNumber, .issuer = 1,
                                   .movement = number, .date = Date::ymd(2024, 3, 2), .status = status,
                                   .system = system, .voucherType = "PAGO   ",
                                   .voucherNumber = voucherNumber14(77), .voucherAccount = party,
                                   .amount = Decimal(500)});
  }
  std::string caption(int movement, const std::string& paperType = "CHEQUE ",
                      const std::string& paperNumber = "00001234") {
    std::string c(kCaptionWidth, ' ');
    PGetStTx(paperType, paperNumber, 1, movement, c);
    return c;
  }
};

const std::string kUnchanged(kCaptionWidth, ' ');

// The first rule that matches the status and system code gives the opening
// words; the customer, supplier or bank is named as stored, and one that is
// absent (or removed, ledger account -8) leaves the opening words alone.
// Statuses without a rule leave the caption exactly as passed.
TEST_P(Captions, EachStatusAndSystemGetsItsCaption) {
  supplier(57, "PROVEEDOR DEL ESTE SA");
  struct Case { int status; const char* system; int party; std::string expected; const char* why; };
  const std::vector<Case> cases = {
      {1, "VEN", 1001, "Recibido de " + fixedWidth("PEREZ, MARIA", 30), "received from a customer"},
      {3, "VEN", 1001, "Recibido de " + fixedWidth("PEREZ, MARIA", 30), "status 3 on a sale"},
      {3, "COM", 57, "Entregado a " + fixedWidth("PROVEEDOR DEL ESTE SA", 30), "status 3 on a purchase"},
      {10, "COM", 57, "Entregado a " + fixedWidth("PROVEEDOR DEL ESTE SA", 30), "delivered to a supplier"},
      {1, "COM", 57, kUnchanged, "status 1 has no purchase caption"},
      {10, "VEN", 1001, kUnchanged, "status 10 has no sales caption"},
      {77, "VEN", 1001, kUnchanged, "the deletable status has no caption"},
      {5, "VEN", 1001, kUnchanged, "a status without a rule"},
      {4, "VEN", 1001, "Emitido para " + fixedWidth("JUAN PAGADOR", 30), "issued: the payee, whatever the system"},
      {4, "STK", 3, "Emitido para " + fixedWidth("JUAN PAGADOR", 30), "issued: no customer or bank is read"},
      {7, "VEN", 3, "En Garantía en " + fixedWidth("BANCO ITAU", 25), "in guarantee at a bank"},
      {7, "COM", 0, "En Garantía en ", "bank 0"},
      {7, "VEN", 99, "En Garantía en ", "a bank missing from DBBANC"},
      {8, "VEN", 3, "Descontado en " + fixedWidth("BANCO ITAU", 25), "discounted"},
      {9, "COM", 3, "Al Cobro en " + fixedWidth("BANCO ITAU", 25), "sent for collection"},
      {1, "VEN", 1002, "Recibido de ", "a customer removed with ledger account -8"},
      {1, "VEN", 4040, "Recibido de ", "a customer that does not exist"},
      {3, "COM", 58, "Entregado a ", "a supplier that does not exist"},
  };
  int n = 0;
  for (const Case& c : cases) movement(++n, c.status, c.system, c.party);
  n = 0;
  for (const Case& c : cases) EXPECT_EQ(caption(++n), c.expected) << c.why;

  EXPECT_EQ(caption(99), kUnchanged) << "a movement that does not exist";
  // A movement whose paper row is missing is not read at all.
  movement(1, 1, "VEN", 1001, "CHEQUE ", "NOPAPER");
  EXPECT_EQ(caption(1, "CHEQUE ", "NOPAPER"), kUnchanged);
  // An issued paper whose payee is blank still gets the opening words.
  movement(1, 4, "VEN", 1001, "ORDEN  ", "9");
  EXPECT_EQ(caption(1, "ORDEN  ", "9"), "Emitido para " + std::string(30, ' '));
  EXPECT_TRUE(messages().entries().empty());
}

// Until the purchase subsystem brings its supplier table, a purchase
// movement is captioned without the supplier's name and nothing
// interrupts the screen.
TEST_P(Captions, APurchaseCaptionWithoutTheSupplierTableNamesNobody) {
  ASSERT_EQ(count("SELECT COUNT(*) FROM OFMOV"), 0);
  auto& probe = db().stmt("probe", "SELECT COUNT(*) FROM ACREED");
  if (probe.tryExec() != db::kNoTable) GTEST_SKIP() << "the supplier table is installed";
  movement(1, 3, "COM", 57);
  EXPECT_EQ(caption(1), "Entregado a ");
  EXPECT_TRUE(messages().entries().empty());
}

// A paper's currency comes from its own row and is left as passed without
// one; a currency's symbol is "" when MONEDA has no such code, 0 included.
TEST_P(Captions, PaperCurrencyAndSymbolLookups) {
  road::makePaper(db(), {.type = "TRANSF ", .number = "55", .issuer = 2, .amount = Decimal(10), .currency = 2});
  road::insert(db(), road::Opfi{.OpFiTipo = "TRANSF ", .OpFiNro = "56", .OpFiEmitNr = 2, .Cod_moneda = 0});
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 2, "DOLAR", "U$S");
  struct Case { const char* number; int issuer; int in; int expected; };
  for (const Case& c : {Case{"55", 2, 0, 2}, Case{"56", 2, 7, 0}, Case{"55", 3, 7, 7}, Case{"99", 2, 5, 5}}) {
    int currency = c.in;
    Pgetopfimone("TRANSF ", c.number, c.issuer, currency);
    EXPECT_EQ(currency, c.expected) << c.number << " " << c.issuer;
  }
  struct Symbol { int code; const char* expected; };
  for (const Symbol& s : {Symbol{2, "U$S"}, Symbol{1, ""}, Symbol{0, ""}, Symbol{70000, ""}}) {
    std::string symbol = "stale";
    PgetSimb(s.code, symbol);
    EXPECT_EQ(symbol, s.expected) << s.code;
  }
}

NAX_DB_TEST_SUITE(Captions);

// Both stored forms of a voucher number read as the same number; a text
// that does not begin with a number reads 0.
TEST(VoucherNumbers, BothFormsReadAsTheSameNumber) {
  EXPECT_EQ(voucherNumber14(123), "           123");
  EXPECT_EQ(voucherNumber12(123), "         123  ");
  struct Case { const char* text; long long value; };
  for (const Case& c : {Case{"           123", 123}, Case{"         123  ", 123}, Case{"", 0}, Case{"   ", 0},
                        Case{"ABC", 0}, Case{"  12.5", 13}, Case{"  -4", -4}, Case{"12AB", 12}, Case{"+7", 7},
                        Case{"0", 0}, Case{"- 5", 0}})
    EXPECT_EQ(numberValue(c.text), c.value) << "'" << c.text << "'";
}

// What was typed, followed by "%": "%" any run, "_" one character, every
// other character equal, case included, over the whole 7-character type.
TEST(TypeFilter, TheTypedPatternMatchesTheWholePaddedType) {
  struct Case { const char* type; const char* typed; bool matches; };
  for (const Case& c : {
           Case{"CHEQUE ", "CH", true}, Case{"CHEQDIF", "CH", true}, Case{"TRANSCH", "CH", false},
           Case{"CHEQUE ", "C_E", true}, Case{"CXEQUE ", "C_E", true}, Case{"CHAQUE ", "C_E", false},
           Case{"TRANSF ", "%NS", true}, Case{"CHEQUE ", "%NS", false}, Case{"CHEQUE ", "", true},
           Case{"CHEQUE ", "       ", true}, Case{"CHEQUE ", "CHEQUE", true}, Case{"CHEQUE", "CHEQUES", false},
           Case{"cheque ", "CH", false}, Case{"CHEQUE ", "CHEQUE_", true}, Case{"CHEQUE", "CHEQUE_", true},
           Case{"A\\B    ", "A\\B", true}, Case{"AXB    ", "A\\B", false}, Case{"TARJETA", "TARJETA", true},
       })
    EXPECT_EQ(typeMatches(c.type, c.typed), c.matches) << c.type << " ~ " << c.typed;
  EXPECT_EQ(typePattern("CH     "), "CH%");
  EXPECT_EQ(sqlLikePattern("A\\B%"), "A\\\\B%");
}

}  // namespace
