// The side views' decisions without their screens: the copy's dispatch, the
// impact text, the ticket's line net, the papers' type pattern, and the
// reads of the document, the ticket's lines and its papers on both engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "paydocs/voucher_papers.h"
#include "road/rows.h"
#include "sales/sideviews/addenda.h"
#include "sales/sideviews/ticket.h"
#include "sales/viewer/testing/viewer_fixture.h"

using namespace nax;
using namespace nax::sales::sideviews;

namespace {

// Each rule of the copy's dispatch at its edge: the first that holds wins.
TEST(CopyDispatch, TheFirstRuleThatHoldsNamesThePrint) {
  struct Case {
    const char* type;
    int dgi;
    const char* afc;
    const char* folder;
    int site;
    CopyTarget target;
    int code;
  };
  const Case cases[] = {
      // A payment receipt whatever the rest.
      {"PAGO   ", 0, "", "", 0, CopyTarget::PaymentReceipt, 0},
      {"PAGOEA ", 121, "TICKAA ", "CEXP", 1, CopyTarget::PaymentReceipt, 0},
      // Paper: an invoice on an export folder with 4, anything else with 5.
      {"FCCR   ", 0, "", "CEXP", 0, CopyTarget::ConfirmDriver, 4},
      {"FCCR   ", 0, "", "GEST", 0, CopyTarget::ConfirmDriver, 5},
      {"NCCR   ", 0, "", "CEXP", 0, CopyTarget::ConfirmDriver, 5},
      // Electronic without a CFE code: the driver, also "ER" or from a ticket.
      {"ETKVDA ", 0, "TICKVD ", "", 1, CopyTarget::ConfirmDriver, 5},
      {"ERESGA ", 0, "", "", 0, CopyTarget::ConfirmDriver, 5},
      // From a ticket before the export codes: the printer on the site, the
      // preview elsewhere.
      {"FCEXPA ", 121, "TICKVD ", "", 1, CopyTarget::TicketPrinter, 0},
      {"FCEXPA ", 121, "TICKVD ", "", 0, CopyTarget::TicketPreview, 0},
      {"FCEXPA ", 121, "TICK", "", 0, CopyTarget::TicketPreview, 0},
      {"FCEXPA ", 121, "TIC", "", 0, CopyTarget::ExportCfe, 0},
      {"FCEXPA ", 122, "", "", 0, CopyTarget::ExportCfe, 0},
      {"FCEXPA ", 123, "", "", 0, CopyTarget::ExportCfe, 0},
      {"FCEXPA ", 124, "", "", 0, CopyTarget::ExportCfe, 0},
      {"FCEXPA ", 221, "", "", 0, CopyTarget::ExportCfe, 0},
      {"FCEXPA ", 224, "", "", 0, CopyTarget::ExportCfe, 0},
      // An e-Resguardo, after the export codes.
      {"ERESGA ", 182, "", "", 0, CopyTarget::Resguardo, 0},
      {"ERESGA ", 121, "", "", 0, CopyTarget::ExportCfe, 0},
      // The rest: the national CFE.
      {"FCCRTA ", 111, "", "CEXP", 0, CopyTarget::NationalCfe, 0},
      {"ETKVDA ", 101, "FCCR   ", "", 1, CopyTarget::NationalCfe, 0},
      {"FCEXPA ", 125, "", "", 0, CopyTarget::NationalCfe, 0},
  };
  for (const Case& c : cases) {
    const CopyDispatch d = copyDispatch(c.type, c.dgi, c.afc, c.folder, c.site);
    EXPECT_EQ(d.target, c.target) << c.type << " " << c.dgi << " " << c.afc;
    if (c.target == CopyTarget::ConfirmDriver) { EXPECT_EQ(d.controlCode, c.code) << c.type << " " << c.folder; }
  }
}

// The impact starts at the 22nd character of the stripped note, which for
// the balance update's layout moves with the account's digits.
TEST(ImpactText, StartsAtTheTwentySecondCharacterOfTheStrippedNote) {
  const std::string rest = " G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72";
  EXPECT_EQ(impactText("  1001 ETKVDA        1" + rest), "G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72");
  EXPECT_EQ(impactText(" 12345 ETKVDA        1" + rest), " G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72");
  EXPECT_EQ(impactText("123456 ETKVDA        1" + rest), "1 G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72");
  EXPECT_EQ(impactText(std::string(21, 'x') + std::string(70, 'y')), std::string(66, 'y')) << "66 characters";
  EXPECT_EQ(impactText("   1001 ETKVDA        1   "), "") << "21 characters once stripped";
  EXPECT_EQ(impactText(""), "");
  EXPECT_EQ(impactText("123456789012345678901é3"), "é3") << "characters, not bytes";
}

// 100 less 10 % less 5 % plus 2 %, three units: 261.63.
TEST(TicketLineNet, BonusDiscountAndSurchargeInTurnTimesTheQuantity) {
  EXPECT_EQ(lineNet(Decimal(100), Decimal(10), Decimal(5), Decimal(2), Decimal(3)), Decimal("261.63"));
  EXPECT_EQ(lineNet(Decimal("12.34"), Decimal(0), Decimal(0), Decimal(0), Decimal("1.5")), Decimal("18.51"));
  EXPECT_EQ(lineNet(Decimal("0.01"), Decimal(0), Decimal(0), Decimal(0), Decimal("0.5")), Decimal("0.01"))
      << "half away from zero";
}

TEST(KpagoTypePattern, TheFilterPaddedToSevenWithPercent) {
  EXPECT_EQ(kpagoTypePattern(""), "%%%%%%%");
  EXPECT_EQ(kpagoTypePattern("       "), "%%%%%%%");
  EXPECT_EQ(kpagoTypePattern("CH   "), "CH%%%%%");
  EXPECT_EQ(kpagoTypePattern("CHEQDIF"), "CHEQDIF");
  EXPECT_EQ(kpagoTypePattern(" C"), " C%%%%%") << "leading blanks stay";
}

class Sideviews : public sales::viewer::testing::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
    run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed) VALUES (1001, 1, 'PEREZ, JUAN', 1)");
  }
  void document(const std::string& type, int number, int status, const Decimal& total, const Decimal& pend,
                int subClient = 0) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuMoneda, Nro_deudor, "
        "DocuStatus, DocuTotal, DocuPend, DocuSCli, CarpTipo, CarpNro, DocuComent, DocuEntrDi, DocuAdenda) "
        "VALUES (?, ?, ?, 'TICKVD', 4, 1, 1001, ?, ?, ?, ?, 'GEST', 7, 'OBS', 'AV. ITALIA 2345', ?)",
        type, number, Date::ymd(2024, 3, 1), status, total, pend, subClient, "LINEA 1\nLINEA 2");
  }
  void note(const std::string& type, int number, int hour, const std::string& text) {
    run("INSERT INTO VMEMO (DocuTip, DocuNro, vMemoTS, vMemoTexto, vMemoUsua, vMemoStat) VALUES (?, ?, ?, ?, 0, 0)",
        type, number, DateTime{Date::ymd(2024, 3, 1), hour, 0, 0}, text);
  }
  void kpago(const std::string& type, const std::string& number, int issuer) {
    run("INSERT INTO KPAGO (kventip, kvennro, OpFiTipo, kOpFiNro, kOpFiEmitN, kCod_moned, kOpFiImpor, kOpFiVencF) "
        "VALUES (?, 1, ?, ?, ?, 1, ?, ?)",
        "TICKVD ", type, number, issuer, Decimal("10.5"), Date::ymd(2024, 4, 1));
  }
};

// The shown status: 1 for a confirmed document partly or wholly paid.
TEST_P(Sideviews, TheDocumentShowsItsStatusSubClientAndEarliestNote) {
  document("ETKVDA ", 1, 0, Decimal(100), Decimal(0), 1);
  document("ETKVDA ", 2, 0, Decimal(100), Decimal(100), 2);
  document("ETKVDA ", 3, -1, Decimal(100), Decimal(100));
  note("ETKVDA ", 1, 18, "  1001 ETKVDA        1 G: LATER");
  note("ETKVDA ", 1, 9, "  1001 ETKVDA        1 G: EARLIER");
  AddendaView v = loadAddenda("ETKVDA ", 1);
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.shownStatus, 1);
  EXPECT_EQ(v.Nom_deudor, "PEREZ, MARIA");
  EXPECT_EQ(v.SCliNom, "PEREZ, JUAN");
  EXPECT_EQ(v.DocuAdenda, "LINEA 1\nLINEA 2");
  EXPECT_EQ(v.DocuEntrDi, "AV. ITALIA 2345");
  EXPECT_EQ(v.DocuAfcTip, "TICKVD");
  EXPECT_EQ(v.impact, "G: EARLIER");
  EXPECT_EQ(v.vMemoTS.hour, 9);
  // A sub-client without its row keeps the name the screen holds.
  v = loadAddenda("ETKVDA ", 2, "PEREZ, JUAN");
  EXPECT_EQ(v.shownStatus, 0);
  EXPECT_EQ(v.SCliNom, "PEREZ, JUAN");
  EXPECT_EQ(v.impact, "");
  v = loadAddenda("ETKVDA ", 3, "PEREZ, JUAN");
  EXPECT_EQ(v.shownStatus, -1);
  EXPECT_EQ(v.SCliNom, "") << "no sub-client";
  v = loadAddenda("ETKVDA ", 9, "PEREZ, JUAN");
  EXPECT_FALSE(v.found);
  EXPECT_EQ(v.shownStatus, 0);
  EXPECT_EQ(v.SCliNom, "");
  EXPECT_EQ(v.Nro_deudor, 0);
}

// Lines in line order whatever their flag, each with its net; a missing
// product shows a blank description; lines without their header are not
// shown.
TEST_P(Sideviews, TheTicketListsItsLinesInOrderWithTheirNet) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, 'ACEITE')", Decimal(10003000));
  run("INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, ksescod, kvenobs, kvenTimeSt) VALUES (?, 1, 1001, "
      "'CAJA1-0001', 'OBS', ?)",
      "TICKVD ", DateTime{Date::ymd(2024, 3, 1), 10, 42, 0});
  for (auto [lin, prod, flag] : {std::tuple{3, 10003000LL, "A"}, {1, 10003000LL, "V"}, {2, 99999999LL, "C"}})
    run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvencantid, kvenprecio, kvenbonili, kvendtolin, "
        "kvenreclin, kPor_iva, kvenplazo, kvenflag, klinmoneda) VALUES (?, 1, ?, ?, 3, 100, 10, 5, 2, 22, 3, ?, 1)",
        "TICKVD ", lin, Decimal(prod), flag);
  run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod) VALUES (?, 2, 1, ?)", "TICKVD ", Decimal(10003000));
  std::vector<TicketLine> got;
  loadTicketLines("TICKVD", 1, [&](const TicketLine& l) {
    got.push_back(l);
    return true;
  });
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kvennrolin, 1);
  EXPECT_EQ(got[1].kvennrolin, 2);
  EXPECT_EQ(got[2].kvennrolin, 3);
  EXPECT_EQ(got[0].net, Decimal("261.63"));
  EXPECT_EQ(got[0].Des_prod, "ACEITE");
  EXPECT_EQ(got[1].Des_prod, "") << "the product is missing";
  EXPECT_EQ(got[0].Nom_deudor, "PEREZ, MARIA");
  EXPECT_EQ(got[0].ksescod, "CAJA1-0001");
  int headerless = 0;
  loadTicketLines("TICKVD ", 2, [&](const TicketLine&) { return ++headerless, true; });
  EXPECT_EQ(headerless, 0);
}

// The type filter as a bound pattern: blank shows all, two letters every
// type that begins with them, seven characters that type alone, small
// letters taken in capitals; any text finds papers or none, never an error.
TEST_P(Sideviews, ThePapersFollowTheTypeFilter) {
  kpago("CHEQUE ", "1", 1);
  kpago("CHEQDIF", "2", 1);
  kpago("TARJETA", "3", 2);
  kpago("CH", "4", 3);
  auto types = [&](const std::string& filter) {
    std::vector<std::string> out;
    loadTicketPapers("TICKVD ", 1, filter, [&](const TicketPaper& p) {
      out.push_back(p.OpFiTipo + "/" + p.kOpFiNro);
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(types("").size(), 4u);
  EXPECT_EQ(types("CH"), (std::vector<std::string>{"CH/4", "CHEQDIF/2", "CHEQUE/1"}));
  EXPECT_EQ(types("ch"), (std::vector<std::string>{"CH/4", "CHEQDIF/2", "CHEQUE/1"}));
  EXPECT_EQ(types("CHEQDIF"), std::vector<std::string>{"CHEQDIF/2"});
  EXPECT_EQ(types("CHEQUE "), std::vector<std::string>{"CHEQUE/1"});
  for (const char* odd : {"\\", "%", "_", "'", "A\\%"}) EXPECT_LE(types(odd).size(), 4u) << odd;
  EXPECT_TRUE(types("\\").empty());
  EXPECT_TRUE(messages().texts("error").empty());
}

// The demo's e-Ticket came from its terminal sale: the ticket lists its
// lines, and each of its papers opens a payment document with a movement.
class SideviewsDemo : public nax::testing::DbTest {};

TEST_P(SideviewsDemo, TheDemoTicketHasItsLinesAndPapersWithMovements) {
  loadDemo(5, Date::ymd(2024, 6, 15));
  AddendaView v = loadAddenda("FCKVDA ", 500001);
  EXPECT_EQ(v.DocuAfcTip, "TICKVD");
  EXPECT_FALSE(v.impact.empty());
  int lines = 0;
  loadTicketLines("TICKVD ", 1, [&](const TicketLine&) { return ++lines, true; });
  EXPECT_EQ(lines, 9);
  std::vector<TicketPaper> papers;
  loadTicketPapers("TICKVD ", 1, "", [&](const TicketPaper& p) {
    papers.push_back(p);
    return true;
  });
  ASSERT_EQ(papers.size(), 4u);
  for (const TicketPaper& p : papers) {
    int movements = 0;
    paydocs::loadPaperMovements({p.OpFiTipo, p.kOpFiNro, p.kOpFiEmitN}, [&](const paydocs::PaperMovement&) {
      return ++movements, true;
    });
    EXPECT_EQ(movements, 1) << p.OpFiTipo << " " << p.kOpFiNro;
  }
}

NAX_DB_TEST_SUITE(Sideviews);
NAX_DB_TEST_SUITE(SideviewsDemo);

}  // namespace
