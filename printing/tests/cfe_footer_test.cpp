// The QR text, the QR image file and the security code of a printed CFE.
#include <gtest/gtest.h>

#include "cfe/model/fiscal_lookups.h"
#include "platform/testing/headless_session.h"
#include "printing/cfe_footer.h"

namespace nax::printing {
namespace {

// The fields after the address: RUT trimmed, the type in 3 places, the
// series trimmed, the number bare, the amount with two decimals and its
// sign, the signing date dd/mm/yyyy (the authority's lookup reads a
// four-digit year) or blanks, the digest trimmed.
TEST(CfeFooter, QrTextFieldsAsTheAuthorityReadsThem) {
  struct Case { CfeQrFields f; std::string text; } cases[] = {
      {{" 210000000012 ", 101, "A ", 345, Decimal("1220.5"), Date::ymd(2024, 3, 3), " dGVzdGRpZ2VzdA== "},
       "210000000012,101,A,345,1220.50,03/03/2024,dGVzdGRpZ2VzdA=="},
      {{"210000000012", 111, "B", 7, Decimal("-150"), Date::ymd(2024, 12, 31), "abc"},
       "210000000012,111,B,7,-150.00,31/12/2024,abc"},
      // Unsigned and not electronic: type 0 in three places, blank date,
      // nothing after the last comma.
      {{"210000000012", 0, "", 1234567, Decimal(0), Date(), ""}, "210000000012,  0,,1234567,0.00,  /  /    ,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CfeQrText(c.f, false), c.text);
    EXPECT_EQ(CfeQrText(c.f), "https://www.efactura.dgi.gub.uy/consultaQR/cfe?" + c.text);
  }
}

// Under the QR: e-Tickets and their notes, on the company's own account or
// another's, send the reader to the company's address; every other CFE to
// the authority's. A blank company address falls back to the authority's.
TEST(CfeFooter, VerifyTextNamesTheCompanyForTicketsAndTheAuthorityForTheRest) {
  nax::testing::HeadlessSession headless;
  struct Case { int type; const char* web; const char* text; } cases[] = {
      {101, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.coopmodelo.com.uy"},
      {102, " www.coopmodelo.com.uy ", "Puede verificar comprobante en www.coopmodelo.com.uy"},
      {103, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.coopmodelo.com.uy"},
      {131, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.coopmodelo.com.uy"},
      {133, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.coopmodelo.com.uy"},
      {101, "  ", "Puede verificar comprobante en www.dgi.gub.uy"},
      {111, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
      {112, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
      {121, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
      {141, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
      {151, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
      {181, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
      {182, "www.coopmodelo.com.uy", "Puede verificar comprobante en www.dgi.gub.uy"},
  };
  for (const Case& c : cases) {
    headless.session.settings.set(kCompanyWebSetting, c.web);
    EXPECT_EQ(CfeVerifyText(c.type), c.text) << c.type;
  }
}

// The QR's amount is the one the authority looks the CFE up by, by type:
// "0" for an e-Remito, the amount withheld (A-C125) for an e-Resguardo,
// the total (A-C124) for an export e-Remito and the amount to pay (A-C130)
// for the rest, each as the signed CFE states it. A document that holds
// no signed CFE yet gives its own amount, but an e-Remito's is 0 always.
TEST(CfeFooter, QrAmountIsTheOneTheFormatNamesForTheCfeType) {
  const std::string cfe =
      "<CFE version=\"1.0\"><eX><Encabezado><Totales><TpoMoneda>UYU</TpoMoneda><MntTotal>500.00</MntTotal>"
      "<MntTotRetenido>70.00</MntTotRetenido><MntPagar>510.00</MntPagar></Totales></Encabezado></eX></CFE>";
  const std::string unsignedMark = "<Motivos>Faltan Datos del Cliente</Motivos>";
  struct Case { int type; const std::string& xml; const char* amount; } cases[] = {
      {181, cfe, "0"},      {281, cfe, "0"},      {181, unsignedMark, "0"},
      {182, cfe, "70"},     {282, cfe, "70"},     {182, unsignedMark, "1220.5"},
      {124, cfe, "500"},    {224, cfe, "500"},    {124, unsignedMark, "1220.5"},
      {101, cfe, "510"},    {111, cfe, "510"},    {121, cfe, "510"},
      {141, cfe, "510"},    {151, cfe, "510"},    {101, unsignedMark, "1220.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CfeQrAmount(c.type, c.xml, Decimal("1220.50")), Decimal(c.amount)) << c.type << " " << c.xml;
}

TEST(CfeFooter, SecurityCodeIsTheDigestsFirstSixCharacters) {
  EXPECT_EQ(CfeSecurityCode("  Ab3dE6fGh  "), "Ab3dE6");
  EXPECT_EQ(CfeSecurityCode("abc"), "abc");
  EXPECT_EQ(CfeSecurityCode(""), "");
}

// The type's first five characters as they stand, blanks kept.
TEST(CfeFooter, QrImageFileNamesTypeAndNumber) {
  EXPECT_EQ(qrImageFile("EFACTUR/", "FCCREA ", 345), "EFACTUR/FCCRE345.bmp");
  EXPECT_EQ(qrImageFile("/q/EFACTUR/", "FC", 9), "/q/EFACTUR/FC   9.bmp");
}

TEST(CfeFooter, CaeLineWithoutRangePrintsZeros) {
  cfe::model::CaeData none;
  none.series = "A";
  CaeLine l = caeLine(none);
  EXPECT_EQ(l.expiry, "00/00/0000");
  EXPECT_EQ(l.series, "A");
  cfe::model::CaeData r{101, Decimal("90110002386"), 1, 5000, "A", Date::ymd(2027, 6, 30)};
  l = caeLine(r);
  EXPECT_EQ(l.expiry, "30/06/2027");
  EXPECT_NE(l.caeNro.find("90110002386"), std::string::npos);
  EXPECT_NE(l.last.find("5000"), std::string::npos);
}

}  // namespace
}  // namespace nax::printing
