// The purchase confirmation whose lines move stock, driven with faults and
// kills: an invoice whose lines activate a lot, hand containers to the
// supplier and raise the supplier's list prices, and a return note that
// gives back a received quantity and makes its credit note. Those writes
// commit line by line elsewhere; here every run ends with the document
// unconfirmed and none of them stored, or confirmed with each of them
// stored once, and a run again completes what a cut left undone.
#include "purchases/driver/tests/confirmation_chain_test.h"
#include "purchases/driver/confirmation_driver.h"

namespace nax::purchases::driver {
namespace {

using ledger::testing::n;

constexpr int kSupplier = 77, kOrder = 1, kList = 3;
const Date kToday = Date::ymd(2026, 3, 10);
// Codes ending in 000: the site moves a variant's stock with its base product.
const Decimal kLotProduct = n("1001000"), kCrate = n("1002000");

struct Document {
  const char* name;
  const char* type;
  int number;
  int code = 1;  // the control code the run passes: 11 asks the automatic cancellation
  bool vrk = true;  // the site edition of the matching; false: an ordinary site's, with its report
};
const Document kInvoice{"invoice with a lot, containers and list prices", "FCCR", 345};
const Document kReturn{"return note with its credit note", "NDRE", 12};
// The follow-ups after the status write's commit: the same invoice with
// its balance cancelled and its entry, and a return applied to itself.
const Document kCancelled{"invoice cancelled automatically, with its entry", "FCCR", 345, 11};
const Document kGoodsBack{"return applied to itself", "DEVO", 15};
// The same lines received on an ordinary site, matched line by line under
// each line's lock.
const Document kReceipt{"receipt matched on an ordinary site", "REMI", 7, 1, false};

class StockConfirmationFaults : public testing::ConfirmationChainTest {
 protected:
  void SetUp() override {
    ConfirmationChainTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    purchaseDay(kToday, n("21101"), n("11511"));
    subfamily(7, 1, n("41107"));
    subfamily(7, 2, n("41107"));
    run("UPDATE SUBFAM SET StkActua = 'S', ComActua = 'S'");
    run("UPDATE SUBFAM SET LoteActua = 'S' WHERE Cod_famili = 7 AND SFamCod = 1");
    run("UPDATE SUBFAM SET SFamTipo = 'CJ' WHERE Cod_famili = 7 AND SFamCod = 2");
    product(kLotProduct, "YERBA MATE 1KG", 7, 1);
    product(kCrate, "CAJON RETORNABLE", 7, 2);
    supplier(kSupplier, "DISTRIBUIDORA NORTE", n("21101"));
    run("UPDATE ACREED SET ProvApLst = 'S', ProvLst1 = ?, ProvLst2 = 0", kList);
    for (int purpose : {9, 10, 11, 30, 31, 45}) automatic(purpose, Decimal(41900 + purpose));
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (5, 'COMPRAS')");
    run("INSERT INTO PREFCO (CPrefCod, CPrefDepoA, CPrefFCSin) VALUES (0, 'S', 'N')");
    int option = 1;
    for (const char* type : {kInvoice.type, kReturn.type, kGoodsBack.type, kReceipt.type}) {
      run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, ?, ?)", ++option, type);
      run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 5, ?)", option);
    }
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('CCDO', 1, 70)");
    run("INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')");
    run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'COM', 'S')");
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('NCRE', 1, 40)");
    siteFlag("VRK");
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // The open order (10 of the lot's product, 4 crates; 10 received and
  // invoiced already on a receipt and its invoice for the return note),
  // and the document to confirm, unconfirmed; everything a run writes is
  // cleared first.
  void prepare(const Document& d) {
    for (const char* table : {"CDOCUM", "CDOCUL", "CENTRELE", "CABAST", "LINAST", "COSAME", "AUDITO", "COBOL",
                              "STKMOV", "STKLOT", "LOTES", "LOTDEP", "FECHAP", "PRODPR", "CVENCI"})
      run(std::string("DELETE FROM ") + table);
    run("UPDATE NUMAST SET Ult_asto = 0");
    run("DELETE FROM FOLDER WHERE CarpTipo = 'VRK'");
    if (d.vrk) siteFlag("VRK");
    header("ORDC", kOrder, 0, "");
    orderLine(1, kLotProduct, 10, 10);
    orderLine(2, kCrate, 4, 0);
    if (&d == &kGoodsBack) {
      header(d.type, d.number, -1, "");
    } else if (movesTheLines(d)) {
      header(d.type, d.number, -1, "ORDC");
      line(d, 1, kLotProduct, 10, 10);
      line(d, 2, kCrate, 4, 0);
      run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteDes, LoteMemo, LoteFchIni, LoteFchVto, LoteCant, LoteBlts, "
          "LoteStkP, LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) VALUES (?, 'L7', '', '', ?, ?, 0, 0, 0, 0, "
          "'', 0, 0, 0)",
          kLotProduct, Date(), Date());
      run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
          "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('COM', ?, ?, ?, 1, 1, 'L7', 0, ?, ?, 10, 0, -1)",
          d.type, d.number, kSupplier, kLotProduct, Date());
    } else {
      // Received on REMI 5 and invoiced on FC 100 without a receipt.
      record(1, "REMI", 5, 10, 0);
      record(1, "FC", 100, 0, 10);
      header(d.type, d.number, -1, "ORDC");
      line(d, 1, kLotProduct, 4, 10);
    }
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void header(const std::string& type, int number, int status, const std::string& affectedType) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
        "CDocuAfcNr, CDocuMoned, CDocuDepos, CDocuDto1, CDocuDto2, CarpTipo, CarpNro, CDocuVale, SucuCod, "
        "Cod_sector, Cod_seccio, CDocuMerca, CDocuIva, CDocuTotal, CDocuPend, CDocuComet, CDocuCodIv, C_NCRF_Nro, "
        "DREL_Inver) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, 0, '', 0, '', 1, 0, 0, 100, 22, 122, 122, 0, 0, 0, 0)",
        type, number, kSupplier, Date::ymd(2026, 3, 2), status, status >= 0 ? 1 : 0, affectedType,
        affectedType.empty() ? 0 : kOrder);
  }
  void orderLine(int line, const Decimal& product, int quantity, int price) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
        "CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuDescL, CDocuBoniL) "
        "VALUES ('ORDC', ?, ?, ?, ?, ?, ?, ?, 1, 22, 1, 0, 0, 0, 0)",
        kOrder, kSupplier, line, product, Decimal(quantity), Decimal(price), Decimal(quantity * price));
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
        "VALUES ('ORDC', ?, ?, ?, ?, 'ORDC', ?, ?, ?, 0, 0, ?, 0, '')",
        kOrder, kSupplier, line, Date::ymd(2026, 3, 1), kOrder, line, Decimal(quantity), product);
  }
  void record(int line, const std::string& type, int number, int received, int invoiced) {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
        "VALUES ('ORDC', ?, ?, ?, ?, ?, ?, 1, 0, ?, ?, ?, 0, '')",
        kOrder, kSupplier, line, Date::ymd(2026, 3, 1), type, number, Decimal(received), Decimal(invoiced),
        kLotProduct);
  }
  void line(const Document& d, int line, const Decimal& product, int quantity, int price) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, CDocuNetoL, "
        "CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuDescL, CDocuBoniL, CLogCantid) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 22, 1, -1, 0, 0, 0, 0)",
        d.type, d.number, kSupplier, line, product, Decimal(quantity), Decimal(price), Decimal(quantity * price));
  }

  static bool movesTheLines(const Document& d) { return d.type == std::string(kInvoice.type) || &d == &kReceipt; }

  std::string of(const Document& d) {
    return " WHERE CDocuTip = '" + std::string(d.type) + "' AND CDocuNro = " + std::to_string(d.number);
  }

  // The invariants of any run's end; answers whether the document is
  // confirmed. `complete`: every follow-up must stand too.
  bool expectWholeOrNone(const Document& d, bool complete) {
    const int status = count("SELECT CDocuStatu FROM CDOCUM" + of(d));
    const int flag = count("SELECT CDocuFlag FROM CDOCUM" + of(d));
    const bool confirmed = status >= 0;
    const int records = count("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoTi = '" + std::string(d.type) + "'");
    const int movements = count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'COM' AND StkMTipo = '" +
                                std::string(d.type) + "'");
    const int notes = count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'NCRE'");
    const int prices = count("SELECT COUNT(*) FROM FECHAP WHERE Cod_lista = 3");
    if (!confirmed) {
      EXPECT_EQ(flag, 0) << "a claim outlived its run";
      EXPECT_EQ(records, 0);
      EXPECT_EQ(movements, 0);
      EXPECT_EQ(prices, 0);
      EXPECT_EQ(notes, 0);
      EXPECT_EQ(count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'TRA'"), 0);
      EXPECT_EQ(value("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'ORDC' AND CDocuNroLi = 1"), Decimal(0));
      EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI"), 0);
      EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'CCDO'"), 0);
      EXPECT_EQ(count("SELECT COUNT(*) FROM LINAST"), 0);
      if (movesTheLines(d)) {
        EXPECT_EQ(count("SELECT StkLStat FROM STKLOT"), -1);
        EXPECT_EQ(value("SELECT LoteCant FROM LOTES"), Decimal(0));
      }
      return false;
    }
    EXPECT_EQ(flag, 1);
    for (int e : entries()) expectTotalsMatchLines(e, true);
    expectBalancesMatchLines();
    const int applications = count("SELECT COUNT(*) FROM CVENCI" + of(d) + " AND CDocuAsoTi = '" + d.type + "'");
    const int cancellations = count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'CCDO'");
    if (&d == &kGoodsBack) {
      // The self-application once; a run cut before it gets it from the
      // next.
      EXPECT_LE(applications, 1);
      if (complete) { EXPECT_EQ(applications, 1); }
      if (applications == 1) {
        EXPECT_EQ(value("SELECT CDocuPagad FROM CVENCI" + of(d)), Decimal(-122));
      }
      return true;
    }
    EXPECT_EQ(applications, 0);
    // The cancellation once, with the balance it settles, and the entry
    // whole; a cut run leaves them to the next.
    EXPECT_LE(cancellations, 1);
    if (&d == &kCancelled && complete) { EXPECT_EQ(cancellations, 1); }
    if (&d != &kCancelled) { EXPECT_EQ(cancellations, 0); }
    if (cancellations == 1) {
      EXPECT_EQ(value("SELECT CDocuPend FROM CDOCUM" + of(d)), Decimal(0));
      EXPECT_EQ(value("SELECT CDocuPagad FROM CVENCI WHERE CDocuAsoTi = 'CCDO'"), Decimal(122));
    }
    if (std::string(d.type) == kInvoice.type) {
      const long long entry = value("SELECT C_NCRF_Nro FROM CDOCUM" + of(d)).toInteger();
      if (complete) { EXPECT_GT(entry, 0); }
      EXPECT_EQ(count("SELECT COUNT(*) FROM LINAST WHERE Nro_asient <> " + std::to_string(entry)), 0);
    }
    if (movesTheLines(d)) {
      // Each line matched, moved, activated, handed over and priced once.
      EXPECT_EQ(records, 2);
      EXPECT_EQ(movements, 2);
      EXPECT_EQ(value("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'ORDC' AND CDocuNroLi = 1"),
                Decimal(&d == &kReceipt ? 0 : 10));
      EXPECT_EQ(count("SELECT StkLStat FROM STKLOT"), 0);
      EXPECT_EQ(value("SELECT LoteCant FROM LOTES"), Decimal(10));
      EXPECT_EQ(value("SELECT LoteStkD FROM LOTDEP"), Decimal(10));
      EXPECT_EQ(count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'TRA'"), 1);
      EXPECT_EQ(prices, 2);
      EXPECT_EQ(notes, 0);
    } else {
      EXPECT_EQ(records, 1);
      EXPECT_EQ(value("SELECT CEntrRemit FROM CENTRELE WHERE CEntrAsoTi = 'NDRE'"), Decimal(-4));
      EXPECT_EQ(movements, 1);
      EXPECT_EQ(prices, 1);
      // The credit note once, whole; a run cut among the follow-ups may
      // not have made it yet.
      EXPECT_LE(notes, 1);
      if (complete) { EXPECT_EQ(notes, 1); }
      if (notes == 1) {
        EXPECT_EQ(value("SELECT SUM(CDocuCanti) FROM CDOCUL WHERE CDocuTip = 'NCRE'"), Decimal(4));
        if (complete) { EXPECT_GT(value("SELECT CDocuTotal FROM CDOCUM WHERE CDocuTip = 'NCRE'"), Decimal(0)); }
      }
    }
    return true;
  }

  static void confirm(const Document& d, int& status) {
    int code = d.code;
    status = -1;
    PcPrint(d.type, d.number, kSupplier, code, status);
  }

  void failEachStep(const Document& d) {
    int status = -1;
    nax::testing::EachStepFailing chain;
    chain.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
    chain.prepare = [&] { prepare(d); };
    chain.run = [&] { confirm(d, status); };
    chain.check = [&](const nax::testing::FaultRound& r) {
      SCOPED_TRACE(r.what());
      const bool clean = r.step == 0 || r.rerun;
      const bool confirmed = expectWholeOrNone(d, clean);
      if (!r.ended && !r.rerun) { EXPECT_EQ(status == 0, confirmed) << "status " << status; }
      if (clean) { EXPECT_TRUE(confirmed) << "a run again completes"; }
    };
    EXPECT_GE(failEachStepTold(d.name, chain), 10);
  }

  void killAtRandomSteps(const Document& d) {
    nax::testing::KillEachStep chain;
    chain.rounds = 40;
    chain.seed = d.number;
    chain.prepare = [&] { prepare(d); };
    chain.run = [&] {
      int status = -1;
      confirm(d, status);
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      const bool confirmed = expectWholeOrNone(d, !r.killed);
      if (!r.killed) { EXPECT_TRUE(confirmed); }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    killTold(d.name, chain);
  }
};

TEST_P(StockConfirmationFaults, EachStepOfAnInvoiceWithLotsContainersAndPricesFailing) { failEachStep(kInvoice); }
TEST_P(StockConfirmationFaults, EachStepOfAReturnNoteWithItsCreditNoteFailing) { failEachStep(kReturn); }
TEST_P(StockConfirmationFaults, AnInvoiceWithLotsContainersAndPricesKilled) { killAtRandomSteps(kInvoice); }
TEST_P(StockConfirmationFaults, AReturnNoteWithItsCreditNoteKilled) { killAtRandomSteps(kReturn); }
TEST_P(StockConfirmationFaults, EachStepOfAReceiptMatchedOnAnOrdinarySiteFailing) { failEachStep(kReceipt); }
TEST_P(StockConfirmationFaults, AReceiptMatchedOnAnOrdinarySiteKilled) { killAtRandomSteps(kReceipt); }
TEST_P(StockConfirmationFaults, EachStepOfTheFollowUpsFailing) {
  failEachStep(kCancelled);
  failEachStep(kGoodsBack);
}
TEST_P(StockConfirmationFaults, TheFollowUpsKilled) {
  killAtRandomSteps(kCancelled);
  killAtRandomSteps(kGoodsBack);
}

NAX_DB_TEST_SUITE(StockConfirmationFaults);

}  // namespace
}  // namespace nax::purchases::driver
