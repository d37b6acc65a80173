// An instalment's reference k/n and its number within the document, and
// the reference text of what it pays for.
#include "retention/instalment_reference.h"
#include "retention/reference_text.h"

#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

class References : public RetentionTest {
 protected:
  road::DocKey doc(const std::string& type, const Date& issued, int account = 1001) {
    road::Docume h{.DocuTip = type, .DocuNro = ++number_, .DocuFchEmi = issued, .Nro_deudor = account,
                   .DocuComent = "COMPRA EN CUOTAS DE ELECTRODOMESTICOS VARIOS"};
    road::insert(db(), h);
    return {type, h.DocuNro};
  }
  void row(const road::DocKey& k, const Date& due, const std::string& type, const road::DocKey& aso = {}) {
    vencim(db(), k, due, type, Decimal(100), Decimal(0), aso);
  }
  std::string ref(const road::DocKey& k, const Date& due, const std::string& type, const road::DocKey& aso = {}) {
    std::string out = "??";
    PVCuota(k.type, k.number, aso.type.empty() ? k.type : aso.type, aso.type.empty() ? k.number : aso.number, 3, type,
            due, out);
    return out;
  }
  int number(const road::DocKey& k, const Date& due, const std::string& type, int passed = 0) {
    PNrodeCuota(k.type, k.number, due, type, passed);
    return passed;
  }
  int number_ = 7000;
};

// Issued 15/03 with "B R" instalments due 10/02, 20/02, 15/04 and 15/05:
// counting starts after 15/02; the first is never reached by the number.
TEST_P(References, CountsTheWorkedInstalmentsAsKOfN) {
  const auto fc = doc(road::kInvoice, d(15, 3, 2024));
  for (const Date& due : {d(10, 2, 2024), d(20, 2, 2024), d(15, 4, 2024), d(15, 5, 2024)}) row(fc, due, "B R");
  commit();
  struct Case {
    Date due;
    const char* reference;
    int number;
  };
  for (const Case& c : {Case{d(10, 2, 2024), "0/3", 3}, Case{d(20, 2, 2024), "1/3", 1}, Case{d(15, 4, 2024), "2/3", 2},
                        Case{d(15, 5, 2024), "3/3", 3}, Case{d(16, 5, 2024), "0/3", 3}}) {
    EXPECT_EQ(ref(fc, c.due, "B R"), c.reference) << c.due;
    EXPECT_EQ(number(fc, c.due, "B R"), c.number) << c.due;
  }
}

// The two forms of a type count as one; a type of the same letter counts
// for the number but not the reference; so does another associated
// document; rows sharing a due date count once; "CUO" and "VTA" stand for
// "B R" and "J R".
TEST_P(References, FormsLettersAssociatesAndSharedDates) {
  const auto fc = doc(road::kInvoice, d(31, 3, 2024));  // counting starts after 29/02
  const road::DocKey pay{"PAGO", 55};
  row(fc, d(29, 2, 2024), "B R");  // on the bound: not counted
  row(fc, d(1, 3, 2024), "B R");
  row(fc, d(30, 4, 2024), "BR$");
  row(fc, d(30, 4, 2024), "B R");
  row(fc, d(31, 5, 2024), "J R");
  row(fc, d(15, 6, 2024), "B R", pay);
  row(fc, d(30, 6, 2024), "JR$");
  commit();
  EXPECT_EQ(ref(fc, d(1, 3, 2024), "B R"), "1/2");
  EXPECT_EQ(ref(fc, d(30, 4, 2024), "BR$"), "2/2");
  EXPECT_EQ(ref(fc, d(30, 4, 2024), "CUO"), "2/2");
  EXPECT_EQ(ref(fc, d(31, 5, 2024), "VTA"), "1/2");
  EXPECT_EQ(ref(fc, d(30, 6, 2024), "J R"), "2/2");
  EXPECT_EQ(ref(fc, d(15, 6, 2024), "B R", pay), "1/1");
  EXPECT_EQ(number(fc, d(1, 3, 2024), "B R"), 1);
  EXPECT_EQ(number(fc, d(30, 4, 2024), "BR$"), 2);
  EXPECT_EQ(number(fc, d(31, 5, 2024), "J R"), 3);
  EXPECT_EQ(number(fc, d(15, 6, 2024), "B R"), 4);
  EXPECT_EQ(number(fc, d(30, 6, 2024), "JR$"), 5);
  EXPECT_EQ(number(fc, d(29, 2, 2024), "B R"), 5);  // on the bound: never reached
}

// A blank letter on the issue date numbers 0, yet counts for a later
// instalment; missing and neither-debit-nor-credit documents; the two-place
// fields.
TEST_P(References, EdgeCasesOfTheNumberAndTheReference) {
  const auto fc = doc(road::kInvoice, d(10, 3, 2024));
  row(fc, d(10, 3, 2024), "J  ");
  row(fc, d(10, 4, 2024), "K  ");
  const auto remito = doc("REMITO ", d(10, 3, 2024));
  row(remito, d(10, 4, 2024), "B R");
  commit();
  EXPECT_EQ(number(fc, d(10, 3, 2024), "J  ", 9), 0);
  EXPECT_EQ(number(fc, d(10, 4, 2024), "K  "), 2);
  EXPECT_EQ(number({road::kInvoice, 424242}, d(10, 4, 2024), "B R", 9), 9);
  EXPECT_EQ(ref({road::kInvoice, 424242}, d(10, 4, 2024), "B R"), "0/0");
  EXPECT_EQ(ref(remito, d(10, 4, 2024), "B R"), "0/0");
  EXPECT_EQ(referenceText(3, 12), "3/12");
  EXPECT_EQ(referenceText(99, 100), "99/**");

  // A debit document counts its rows of the associated document given; a
  // credit document is referenced by the credit side: each of its rows of
  // that associated document, profile and type counts.
  const auto nc = doc(road::kCreditNote, d(10, 3, 2024));
  const road::DocKey pay{"PAGO", 66};
  row(fc, d(10, 5, 2024), "J R", nc);
  row(fc, d(10, 6, 2024), "J R", nc);
  row(nc, d(10, 5, 2024), "J R", pay);
  row(nc, d(10, 6, 2024), "JR$", pay);
  commit();
  std::string out;
  PVCuota(fc.type, fc.number, nc.type, nc.number, 3, "J R", d(10, 6, 2024), out);
  EXPECT_EQ(out, "2/2");
  PVCuota(nc.type, nc.number, pay.type, pay.number, 3, "J R", d(10, 5, 2024), out);
  EXPECT_EQ(out, "1/2");
  PVCuota(nc.type, nc.number, pay.type, pay.number, 4, "J R", d(10, 5, 2024), out);
  EXPECT_EQ(out, "0/0");
}

// The reference text: the range, else the folder type, else the family of
// the first line of the profile not of family 80, else the comment.
TEST_P(References, PicksTheReferenceTextInItsOrderOfPreference) {
  road::insert(db(), road::Rangos{"R01", "PLAN VERANO"});
  road::insert(db(), road::Carpti{"GECT", "CAPITAL SOCIAL"});
  road::insert(db(), road::Famili{80, "SERVICIOS"});
  road::insert(db(), road::Famili{12, "ELECTRODOMESTICOS"});
  road::makeProduct(db(), Decimal(801), "FLETE", 80);
  road::makeProduct(db(), Decimal(1201), "HELADERA", 12);
  auto lines = [&](const road::DocKey& k, std::vector<std::pair<int, int>> familyAndProfile) {
    int n = 0;
    for (auto [product, profile] : familyAndProfile) {
      road::Doculi l{.DocuTip = k.type, .DocuNro = k.number, .DocuNroLin = ++n, .Cod_prod = Decimal(product),
                     .DLinPlazo = profile};
      road::insert(db(), l);
    }
  };
  auto withRange = doc(road::kInvoice, d(1, 3, 2024));
  auto withUnknownRange = doc(road::kInvoice, d(1, 3, 2024));
  auto withFolder = doc(road::kInvoice, d(1, 3, 2024));
  auto families = doc(road::kInvoice, d(1, 3, 2024));
  auto only80 = doc(road::kInvoice, d(1, 3, 2024));
  run("UPDATE DOCUME SET DocuRango = ?, CarpTipo = ? WHERE DocuNro = ?", "R01", "GECT", withRange.number);
  run("UPDATE DOCUME SET DocuRango = ?, CarpTipo = ? WHERE DocuNro = ?", "R99", "GECT", withUnknownRange.number);
  run("UPDATE DOCUME SET CarpTipo = ? WHERE DocuNro = ?", "GECT", withFolder.number);
  lines(withUnknownRange, {{1201, 3}});
  lines(families, {{1201, 4}, {801, 3}, {1201, 3}});
  lines(only80, {{801, 3}, {801, 3}});
  commit();
  struct Case {
    road::DocKey k;
    int profile;
    const char* text;
  };
  for (const Case& c : {Case{withRange, 3, "PLAN VERANO"}, Case{withUnknownRange, 3, "ELECTRODOMESTICOS"},
                        Case{withFolder, 3, "CAPITAL SOCIAL"}, Case{families, 3, "ELECTRODOMESTICOS"},
                        Case{only80, 3, "SERVICIOS"}, Case{families, 0, "COMPRA EN CUOTAS DE ELECTRODOM"},
                        Case{families, 9, "COMPRA EN CUOTAS DE ELECTRODOM"}}) {
    std::string text;
    PGetRefe(c.k.type, c.k.number, c.profile, text);
    EXPECT_EQ(text, c.text) << c.k.number << " " << c.profile;
  }
  std::string kept = "COMO VINO";
  PGetRefe(road::kInvoice, 424242, 3, kept);
  EXPECT_EQ(kept, "COMO VINO");
}

NAX_DB_TEST_SUITE(References);

}  // namespace
