// What another station meets while a person edits a product in the short
// product form or a subfamily in the family transaction, on both engines,
// each station in a process of its own: the rows the edit reserves, kept
// through its boxes, and nothing else held.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/connect_failure.h"
#include "platform/db/reservation.h"
#include "platform/testing/db_fixture.h"
#include "products/families/tests/famipa_test.h"
#include "costing/running_average_writer.h"
#include "kernel/array.h"
#include "products/form/code_checks.h"
#include "products/form/shelf_labels.h"
#include "products/form/short_product_form.h"
#include "purchases/confirm/receipt_restamp.h"
#include "stock/lot_activation.h"
#include "stock/movement_writer.h"

namespace nax::products::families {
namespace {

using form::ProdMiniForm;
namespace prodmini = form::prodmini;

const Decimal kProduct(10005000);
const Decimal kSellAcc("4100.001");
constexpr const char* kHeld = "Registro reservado por otro";

// Messages that run `first` at the first box or question shown, as another
// station's person works while this one reads.
class FirstBoxRuns : public HeadlessMessages {
 public:
  std::function<void()> first;
  void exclaim(const std::string& text) override {
    HeadlessMessages::exclaim(text);
    once();
  }
  bool ask(const std::string& title, const std::string& question) override {
    once();
    return HeadlessMessages::ask(title, question);
  }

 private:
  void once() {
    if (!first) return;
    auto run = std::move(first);
    first = nullptr;
    run();
  }
};

// Whether the current station was told its record is held (its messages
// are the station's own, headless).
bool toldHeld() { return static_cast<HeadlessMessages&>(nax::messages()).saw(kHeld); }

// The form of one case on the station whose session is current, opened
// and driven by its own steps.
struct Edit {
  const char* name;
  // Opens the form: whether it opened.
  std::function<bool()> open;
  // Leaves the form where its row is reserved (the product read, the
  // subfamily's code check).
  std::function<void()> reachRow;
  // Closes the form.
  std::function<void()> close;
};

class EditReservations : public testing::FamipaTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDAD')");
    run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'IVA')");
    run("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'CAJA')");
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 410001)", kSellAcc);
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410001, 'VENTAS')");
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (10, 'ALMACEN')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, "
        "CstActua, LoteActua, SFamTipo, SFamAbrv, SFamDesc, PiezActua, SFamPrior, SFamReinE, Cod_medida, EmpaCod, "
        "ElabCod, kPrmCod, Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva) "
        "VALUES (10, 2, 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N', 'OT', 'LAC', 'LACTEOS', '', 'A', 0, 1, 1, 0, 0, 0, ?, "
        "?, 0, 2)",
        kSellAcc, kSellAcc);
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_FEMPA, DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod) "
        "VALUES (?, 'LECHE ENTERA', '7790001', 12, 'N', 5001, 10, 2)",
        kProduct);
    run("INSERT INTO DEUDOR (Nro_deudor, DeudCredMN) VALUES (1001, ?)", Decimal(1000));
    ASSERT_EQ(db().commit(), db::kOk);
    messages().clear();
  }

  std::string column(const std::string& sql) {
    auto& q = db().stmt("t:" + sql, sql);
    std::string out = q.exec() == db::kOk ? q.s(0) : "(none)";
    q.close();
    return out;
  }

  // The two forms of the cases: the product 10005000 and the subfamily 2
  // of family 10, each on the current session's station.
  std::vector<Edit> edits() {
    return {
        {"the product",
         [this] {
           product_ = std::make_unique<ProdMiniForm>(kProduct);
           return product_->start() && product_->open() == MoveResult::Moved;
         },
         [] {}, [this] { product_->close(); }},
        {"the subfamily",
         [this] {
           family_ = std::make_unique<FamipaForm>(10);
           family_->start();
           return family_->open() == MoveResult::Moved;
         },
         [this] { EXPECT_EQ(typeCode(*family_, 2), MoveResult::Moved); }, [this] { family_->close(); }},
    };
  }

  // Runs `work` on a station of its own process and answers its exit code.
  int onOtherStation(const std::function<int(nax::testing::Station&)>& work) {
    return exitCodeOf(runOnOtherStation("CAJA2", work));
  }

  std::unique_ptr<ProdMiniForm> product_;
  std::unique_ptr<FamipaForm> family_;
};

// An edit on the product form: the supplier typed as "12X" and refused,
// then typed back; or No to "¿Descarta modificaciones? (S/N)". An edit on
// the family form: a unit code refused. While the box is up a second
// station opening the same record is told "Registro reservado por otro" at
// once; once the first has saved and closed, the second saves: both saves
// stand as typed.
TEST_P(EditReservations, ABoxInTheFirstEditKeepsTheRecordFromTheSecond) {
  using Steps = std::function<bool()>;
  struct Case {
    const char* name;
    Steps firstEdits;   // on the first station: the box, then the first's own change, saved and closed
    Steps secondTries;  // on the second: open, expecting the refusal
    Steps secondSaves;  // on the second: its own change, saved and closed
    const char* firstStored;
    const char* firstValue;
    const char* secondStored;
    const char* secondValue;
  };
  auto productTried = [] {
    ProdMiniForm f(kProduct);
    const bool refused = f.start() && f.open() == MoveResult::Close && toldHeld();
    f.close();
    return refused;
  };
  // The product opened, `typing` done, saved on the way into the grid and
  // the form closed: whether it all went through.
  auto productEdit = [](const std::function<bool(ProdMiniForm&)>& typing) {
    ProdMiniForm f(kProduct);
    if (!f.start() || f.open() != MoveResult::Moved || !typing(f)) return false;
    const bool saved = f.enter(prodmini::kGrid) == MoveResult::Moved;
    f.close();
    return saved;
  };
  auto productSaved = [&] {
    return productEdit([](ProdMiniForm& f) {
      f.type(prodmini::kDescription, "LECHE DE B");
      return true;
    });
  };
  const Case cases[] = {
      {"a refused supplier typed back",
       [&] {
         return productEdit([](ProdMiniForm& f) {
           f.type(prodmini::kSupplier, "12X");
           if (f.enter(prodmini::kGrid) != MoveResult::Refused) return false;
           f.type(prodmini::kSupplier, "5001");
           f.type(prodmini::kPacking, "24");
           return true;
         });
       },
       productTried, productSaved, "SELECT DSTK_FEMPA FROM PRODUC", "24", "SELECT Des_prod FROM PRODUC",
       "LECHE DE B"},
      {"No to the discard question",
       [&] {
         return productEdit([](ProdMiniForm& f) {
           f.type(prodmini::kPacking, "24");
           f.first();  // asks, answered No: the change stays
           return true;
         });
       },
       productTried, productSaved, "SELECT DSTK_FEMPA FROM PRODUC", "24", "SELECT Des_prod FROM PRODUC",
       "LECHE DE B"},
      {"a refused unit code",
       [this] {
         FamipaForm f(10);
         f.start();
         if (f.open() != MoveResult::Moved || typeCode(f, 2) != MoveResult::Moved) return false;
         f.subfamily().Cod_medida = 99;
         f.changed(famipa::kUnit);
         if (f.confirm() == MoveResult::Moved) return false;
         f.subfamily().Cod_medida = 1;
         f.subfamily().SFamAbrv = "ABA";
         f.changed(famipa::kAbbreviation);
         const bool saved = f.confirm() == MoveResult::Moved;
         f.close();
         return saved;
       },
       [] {
         FamipaForm f(10);
         f.start();
         const bool refused = f.open() == MoveResult::Close && toldHeld();
         f.close();
         return refused;
       },
       [this] {
         FamipaForm f(10);
         f.start();
         if (f.open() != MoveResult::Moved || typeCode(f, 2) != MoveResult::Moved) return false;
         f.subfamily().SFamDesc = "LACTEOS DE B";
         f.changed(famipa::kDescription);
         const bool saved = f.confirm() == MoveResult::Moved;
         f.close();
         return saved;
       },
       "SELECT SFamAbrv FROM SUBFAM", "ABA", "SELECT SFamDesc FROM SUBFAM", "LACTEOS DE B"},
  };
  FirstBoxRuns shown;
  Messages* const before = session().messages;
  session().messages = &shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int tried = -1;
    std::chrono::steady_clock::duration took{};
    shown.first = [&] {
      const auto start = std::chrono::steady_clock::now();
      tried = onOtherStation([&](nax::testing::Station&) { return c.secondTries() ? 0 : 1; });
      took = std::chrono::steady_clock::now() - start;
    };
    ASSERT_TRUE(c.firstEdits()) << ::testing::PrintToString(shown.texts("exclaim"));
    EXPECT_EQ(tried, 0) << "the second station is told the record is held";
    EXPECT_LT(took, std::chrono::seconds(2)) << "and told at once";
    EXPECT_EQ(onOtherStation([&](nax::testing::Station&) { return c.secondSaves() ? 0 : 1; }), 0);
    EXPECT_EQ(column(c.firstStored), c.firstValue) << "the first station's save stands";
    EXPECT_EQ(column(c.secondStored), c.secondValue) << "the second station's save stands";
    run("UPDATE PRODUC SET Des_prod = 'LECHE ENTERA', DSTK_FEMPA = 12");
    run("UPDATE SUBFAM SET SFamAbrv = 'LAC', SFamDesc = 'LACTEOS'");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  session().messages = before;
}

// A form left open holds no write lock: on SQLite another station's write
// to another row (a credit change of a member account, read under lock
// and updated) goes through at once, as on PostgreSQL.
TEST_P(EditReservations, AnOpenFormLetsAnotherStationWriteAnotherRow) {
  for (const Edit& e : edits()) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.open());
    e.reachRow();
    EXPECT_FALSE(db().holdsPendingWork());
    const int rc = onOtherStation([](nax::testing::Station& s) {
      const auto start = std::chrono::steady_clock::now();
      auto& lock = s.conn->stmt("t:credit", "SELECT DeudCredMN FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE");
      auto& change = s.conn->stmt("t:change", "UPDATE DEUDOR SET DeudCredMN = ? WHERE Nro_deudor = ?");
      if (lock.exec(1001) != db::kOk || change.exec(Decimal(2000), 1001) != db::kOk || s.conn->commit() != db::kOk)
        return 1;
      return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500) ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << "1: refused, 2: it waited";
    e.close();
  }
  EXPECT_EQ(Decimal::parse(column("SELECT DeudCredMN FROM DEUDOR")), Decimal(2000));
}

// A station killed with a form open leaves nothing reserved: another
// station takes the record at once.
TEST_P(EditReservations, AKilledStationsFormHoldsNothing) {
  for (const Edit& e : edits()) {
    SCOPED_TRACE(e.name);
    const pid_t station = runUntilReady("CAJA2", [&](nax::testing::Station&, const std::function<void()>& ready) {
      if (!e.open()) return 1;
      e.reachRow();
      ready();
      ::pause();
      return 0;
    });
    ASSERT_GT(station, 0);
    ::kill(station, SIGKILL);
    EXPECT_EQ(exitCodeOf(station), -1);
    // The server ends the killed station's session as soon as it sees its
    // connection gone; the operating system frees SQLite's at once.
    db::Reservations probe(db());
    auto& row = db().stmt("t:probe", "SELECT Cod_famili FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 2 FOR UPDATE");
    auto& prod = db().stmt("t:probep", "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
    const auto start = std::chrono::steady_clock::now();
    auto free = [&] {
      const bool ok = probe.take(row) == db::kOk && probe.take(prod, kProduct) == db::kOk;
      probe.giveUp();
      return ok;
    };
    while (!free() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    messages().clear();
    ASSERT_TRUE(e.open());
    e.reachRow();
    EXPECT_FALSE(messages().saw(kHeld));
    e.close();
  }
}

// A procedure's locking read of a row a form reserves is retried in
// silence, the wait shown after a moment, until the form gives the row up
// at its close: the product's by the filing of its alternate code, the
// subfamily's by a locking read as every procedure makes it.
TEST_P(EditReservations, AProceduresLockingReadWaitsForTheForm) {
  const std::function<bool()> procedures[] = {
      [] {
        std::string alternate = "7790001";
        form::PArchivar(kProduct, alternate);
        return alternate.empty();
      },
      [] {
        auto& q = db::Default().stmt(
            "t:sub", "SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 2 FOR UPDATE");
        const bool read = q.exec() == db::kOk;
        q.close();
        return read && db::Default().commit() == db::kOk;
      },
  };
  const auto hold = db::kLockWaitShown + std::chrono::milliseconds(500);
  const std::vector<Edit> forms = edits();
  for (std::size_t k = 0; k < forms.size(); ++k) {
    const Edit& e = forms[k];
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.open());
    e.reachRow();
    const pid_t station = runUntilReady("CAJA2", [&](nax::testing::Station& s, const std::function<void()>& ready) {
      ready();
      const auto start = std::chrono::steady_clock::now();
      if (!procedures[k]()) return 1;
      if (std::chrono::steady_clock::now() - start < hold - std::chrono::milliseconds(200)) return 2;
      return s.messages.saw(db::kWaitingText) ? 0 : 3;
    });
    ASSERT_GT(station, 0);
    std::this_thread::sleep_for(hold);
    e.close();
    EXPECT_EQ(exitCodeOf(station), 0) << "1: it failed, 2: it did not wait, 3: the wait was not shown";
  }
  EXPECT_EQ(column("SELECT ProdCodAlt FROM PRODUC"), "") << "filed once the form gave the product up";
}

// Every writer of the forms' tables, run as a second station in its own
// process while the form holds its row and its person has typed a change,
// and then the form saved: the other's write stands, or the form's person
// is told the field another station changed ("El campo … fue modificado
// por otro puesto") with nothing of the form stored and the field kept as
// typed; never a silent overwrite. The writers that lock the row first
// meet the form's reservation and write once it is saved; the others
// write at once. The product: the labels in every mode that writes its
// alternate code, the stock movement's and the running averages' last
// purchase and costs, the re-stamped receipt's last purchase, the lot
// activation of one of its barcodes. The subfamily (written by nothing
// but the form): a write that locks nothing, as from outside the program.
TEST_P(EditReservations, AWriteUnderAnOpenFormStandsOrTheFormIsTold) {
  const Date today = Date::ymd(2024, 5, 20);
  Clock::setFixed(DateTime{today, 9, 0, 0});
  // The product with a blank alternate code and price labels, stocked and
  // bought, one barcode with a lot row pending, and an order re-stamped
  // against its receipt ten days back.
  run("UPDATE PRODUC SET ProdCodAlt = '', DSTK_TIPET = 'P'");
  run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteDes, LoteMemo, LoteFchIni, LoteFchVto, LoteCant, LoteBlts, LoteStkP, "
      "LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) VALUES (?, '7790002', '', '', ?, ?, 0, 0, 0, 0, '', 0, 0, 0)",
      kProduct, Date(), Date());
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('COM', ?, 10, 77, 1, 1, '7790002', 0, ?, ?, 5, 0, -1)",
      "FCOM   ", kProduct, Date());
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMoned, CDocuDto1, CDocuDto2, CDocuVale, CDocuFchEm) "
      "VALUES ('ORDC', 5, 40, 1, 0, 0, 'N', ?)",
      today.addDays(-18));
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CPrecio, CDocuCanti, CDocuDescL, "
      "CDocuBoniL, Cod_deposi) VALUES ('ORDC', 5, 40, 1, ?, 110, 10, 0, 0, 1)",
      kProduct);
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrRemit) VALUES ('ORDC', 5, 40, 1, ?, 'REMI', 100, 1, 10)",
      today.addDays(-10));
  run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
      "StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo) VALUES ('COM', 'REMI', 100, 40, 1, 1, ?, ?, 10, 100, 1, "
      "100, 100, 2)",
      today.addDays(-10), kProduct);
  ASSERT_EQ(db().commit(), db::kOk);

  // A writer answers 0 when it wrote, 2 when its work was given up and its
  // person told (nothing of it stored), 1 otherwise.
  using Writer = std::function<int()>;
  auto committed = [](int rc) {
    if (rc == db::kOk && db::Default().commit() == db::kOk) return 0;
    return static_cast<HeadlessMessages&>(nax::messages()).saw(db::kWorkGivenUpText) ? 2 : 1;
  };
  auto labels = [](const char* mode) -> Writer {
    return [mode] {
      Decimal q = 1;
      form::PEtiq9_2020(mode, "", 0, 0, kProduct, q, 1);
      return 0;
    };
  };
  const Writer purchase = [&] {
    Decimal product = kProduct, n, o, u;
    return committed(stock::PStock(1, "COM", "POND", product, Decimal(90), 1, today, 1, Decimal(4), 0, "FCOM   ", 61,
                                   78, n, o, u));
  };
  const Writer average = [&] {
    Decimal unit = 0, n = 10, o = 10, u = 10;
    return committed(costing::PStockN(1, "COM", "POND", kProduct, unit, 1, today, 1, Decimal(30), 0, "FCOM   ", 62,
                                      77, n, o, u));
  };
  const Writer depotAverage = [&] {
    Decimal n = 10, o = 10, u = 10;
    return committed(costing::PStockC(1, "COM", "POND", kProduct, Decimal(0), 1, today, 1, Decimal(30), 0,
                                      "FCOM   ", 63, 77, n, o, u));
  };
  const Writer restamp = [] {
    nax::array list(1, 4);
    int count = 0;
    purchases::confirm::PRemachar("ORDC", 5, 40, list, count);
    if (count == 1) return 0;
    return static_cast<HeadlessMessages&>(nax::messages()).saw(db::kWorkGivenUpText) ? 2 : 1;
  };
  const Writer lot = [&] { return committed(stock::PActLotes("COM", "FCOM   ", 10, 77, 1, 1, Decimal(5), today)); };
  const Writer subfamilyWrite = [] {
    auto& w = db::Default().stmt("t:subfam", "UPDATE SUBFAM SET SFamDesc = 'OTRO PUESTO' WHERE Cod_famili = 10");
    return w.exec() == db::kOk && db::Default().commit() == db::kOk ? 0 : 1;
  };

  enum class Form { Product, Subfamily };
  struct Case {
    const char* name;
    Form form;
    Writer writer;
    bool waits;            // it locks the row first, and so writes once the form is saved
    const char* typed;     // the field the person changes
    const char* column;    // what the writer wrote, and
    std::string value;     // its value after the save
    const char* formColumn;  // what the form's person changed, and
    const char* formValue;   // its value after the save
    // On SQLite it holds the file's write lock as it waits for the row: two
    // seconds on, its work is given up and its person told (2), nothing of
    // it stored, and the form saves.
    bool givenUpOnSQLite = false;
  };
  const std::string code = form::internalAlternateCode(kProduct);
  const Case cases[] = {
      {"the gondola labels", Form::Product, labels("G"), false, prodmini::kPacking, "ProdCodAlt", code, "DSTK_FEMPA",
       "24"},
      {"the price labels", Form::Product, labels("J"), false, prodmini::kPacking, "ProdCodAlt", code, "DSTK_FEMPA",
       "24"},
      {"the marked labels", Form::Product, labels("P"), false, prodmini::kPacking, "ProdCodAlt", code, "DSTK_FEMPA",
       "24"},
      {"the price labels over a typed alternate code: told", Form::Product, labels("J"), false, prodmini::kAlternate,
       "ProdCodAlt", code, "DSTK_FEMPA", "12"},
      {"a purchase's stock movement", Form::Product, purchase, true, prodmini::kPacking, "Ucomn_prod", "90",
       "DSTK_FEMPA", "24"},
      {"the running average", Form::Product, average, true, prodmini::kPacking, "Cosmn_prod", "7.5", "DSTK_FEMPA",
       "24"},
      {"the running average by depot", Form::Product, depotAverage, true, prodmini::kPacking, "Cosmn_prod", "10",
       "DSTK_FEMPA", "24"},
      {"the receipt re-stamped", Form::Product, restamp, true, prodmini::kPacking, "Ucomn_prod", "110", "DSTK_FEMPA",
       "24", true},
      {"a barcode's lot activated", Form::Product, lot, false, prodmini::kPacking, "(SELECT LoteCant FROM LOTES)", "5",
       "DSTK_FEMPA", "24"},
      {"another field of the subfamily", Form::Subfamily, subfamilyWrite, false, famipa::kAbbreviation, "SFamDesc",
       "OTRO PUESTO", "SFamAbrv", "ABA"},
      {"the same field of the subfamily: told", Form::Subfamily, subfamilyWrite, false, famipa::kDescription,
       "SFamDesc", "OTRO PUESTO", "SFamAbrv", "LAC"},
  };
  auto valueOf = [&](Form f, const std::string& column) {
    const std::string table = f == Form::Product ? "PRODUC" : "SUBFAM";
    auto& q = db().stmt("t:value:" + column, column[0] == '(' ? "SELECT " + column
                                                              : "SELECT " + column + " FROM " + table);
    std::string out = q.exec() == db::kOk ? q.s(0) : "(none)";
    q.close();
    const auto number = Decimal::parse(out);
    return number ? number->str() : out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("UPDATE PRODUC SET ProdCodAlt = '', DSTK_FEMPA = 12, Ucomn_prod = 0, Cosmn_prod = 0, Stk_prod = 0, "
        "ProdUCOMFe = NULL");
    // Stocked and bought for the product's writers; as the family form
    // edits it for the subfamily's.
    const char* flag = c.form == Form::Product ? "S" : "N";
    run("UPDATE SUBFAM SET SFamAbrv = 'LAC', SFamDesc = 'LACTEOS', StkActua = ?, ComActua = ?", flag, flag);
    run("UPDATE LOTES SET LoteCant = 0, LoteStkP = 0");
    run("UPDATE STKLOT SET StkLStat = -1");
    run("DELETE FROM STKMOV WHERE StkMTipo <> 'REMI'");
    run("UPDATE STKMOV SET StkMCMNUCo = 100, StkMCMOUCo = 100, StkMCUSUCo = 2");
    run("DELETE FROM LOTDEP");
    run("DELETE FROM AUDITO");
    ASSERT_EQ(db().commit(), db::kOk);
    messages().clear();
    std::function<void()> type, save;
    std::unique_ptr<ProdMiniForm> product;
    std::unique_ptr<FamipaForm> family;
    if (c.form == Form::Product) {
      product = std::make_unique<ProdMiniForm>(kProduct);
      ASSERT_TRUE(product->start() && product->open() == MoveResult::Moved);
      type = [&] { product->type(c.typed, std::string(c.typed) == prodmini::kPacking ? "24" : "7790999"); };
      // Saved on the way into the grid, stored as the cursor leaves it.
      save = [&] {
        product->enter(prodmini::kGrid);
        product->escape();
      };
    } else {
      family = std::make_unique<FamipaForm>(10);
      family->start();
      ASSERT_EQ(family->open(), MoveResult::Moved);
      ASSERT_EQ(typeCode(*family, 2), MoveResult::Moved);
      type = [&] {
        (std::string(c.typed) == famipa::kAbbreviation ? family->subfamily().SFamAbrv : family->subfamily().SFamDesc) =
            std::string(c.typed) == famipa::kAbbreviation ? "ABA" : "LACTEOS DE A";
        family->changed(c.typed);
      };
      save = [&] { family->confirm(); };
    }
    type();
    const auto writes = [&](nax::testing::Station&) { return c.writer(); };
    int written = -1;
    if (c.waits) {
      // The form's next read reserves the row again: it closes first.
      const pid_t other = runOnOtherStation("CAJA2", writes);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      save();
      if (product) product->close();
      if (family) family->close();
      written = exitCodeOf(other);
    } else {
      written = onOtherStation(writes);
      save();
    }
    if (c.givenUpOnSQLite && GetParam() == db::Engine::SQLite) {
      EXPECT_EQ(written, 2) << "the writer's work given up, and its person told";
      EXPECT_EQ(valueOf(c.form, c.column), "0") << "nothing of it stored";
    } else {
      EXPECT_EQ(written, 0) << "the writer wrote";
      EXPECT_EQ(valueOf(c.form, c.column), c.value) << "the other station's write stands";
    }
    EXPECT_EQ(valueOf(c.form, c.formColumn), c.formValue);
    const bool told = messages().saw("fue modificado por otro puesto");
    EXPECT_EQ(told, std::string(c.name).find("told") != std::string::npos);
    // Told, the person saves again what they typed, and it is stored.
    if (told && product) {
      EXPECT_EQ(product->product().alternate, "7790999") << "kept as typed";
      save();
      EXPECT_EQ(valueOf(c.form, "ProdCodAlt"), "7790999");
    }
    if (told && family) {
      EXPECT_EQ(family->subfamily().SFamDesc, "LACTEOS DE A") << "kept as typed";
      save();
      EXPECT_EQ(valueOf(c.form, "SFamDesc"), "LACTEOS DE A");
    }
    if (product) product->close();
    if (family) family->close();
  }
}

// One SQLite database reached by two stations under two names (a symbolic
// link to its file, a relative path, the same folder spelled another way):
// the product the first station's form holds is told "Registro reservado
// por otro" to the second, at once. A hard link is a second name the
// engine keeps a second journal under: the second station is refused at
// connect, told the file and that another station uses it under another
// name. A PostgreSQL database has no file to be named two ways.
TEST_P(EditReservations, OneDatabaseFileUnderAnyNameHoldsOneReservation) {
  if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "a server's database has no file of its own";
  namespace fs = std::filesystem;
  const fs::path file = database().options().url.substr(std::string("sqlite:").size());
  const fs::path folder = file.parent_path();
  fs::create_symlink(file, folder / "enlace.db");
  fs::create_hard_link(file, folder / "otro.db");
  const fs::path away = fs::current_path();
  struct Case {
    const char* name;
    std::string first, second;  // the database as each station names it
    fs::path cwd;               // the folder both stations run in
    bool refusedAtConnect = false;
  };
  const Case cases[] = {
      {"a symbolic link", file.string(), (folder / "enlace.db").string(), away},
      {"a hard link", file.string(), (folder / "otro.db").string(), away, true},
      {"a relative path", "test.db", file.string(), folder},
      {"the folder spelled another way", file.string(),
       (folder / ".." / folder.filename() / "." / "test.db").string(), away},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::current_path(c.cwd);
    auto named = [&](const std::string& name) {
      db::ConnectOptions o = database().options();
      o.url = "sqlite:" + name;
      return db::Connection::open(o);
    };
    nax::testing::Station first;
    first.conn = named(c.first);
    first.session.connection = first.conn.get();
    first.session.messages = &first.messages;
    first.session.settings.set("station", "CAJA1");
    {
      ScopedSession scope(first.session);
      ProdMiniForm held(kProduct);
      ASSERT_TRUE(held.start() && held.open() == MoveResult::Moved);
      const int rc = onOtherStation([&](nax::testing::Station& s) {
        if (c.refusedAtConnect) {
          try {
            named(c.second);
          } catch (const db::ConnectRefusal& e) {
            return e.told().find(c.second) != std::string::npos && e.told().find("otro nombre") != std::string::npos
                       ? 0
                       : 2;
          }
          return 1;
        }
        s.conn = named(c.second);
        s.session.connection = s.conn.get();
        ProdMiniForm f(kProduct);
        const bool refused = f.start() && f.open() == MoveResult::Close && toldHeld();
        f.close();
        return refused ? 0 : 1;
      });
      EXPECT_EQ(rc, 0) << "the second station is told the product is held";
      held.close();
    }
    fs::current_path(away);
  }
}

NAX_DB_TEST_SUITE(EditReservations);

}  // namespace
}  // namespace nax::products::families
