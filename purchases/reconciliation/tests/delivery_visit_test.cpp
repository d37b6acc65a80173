// The automatic delivery visit, the open-stop search and the stop's
// recomputation.
#include "purchases/reconciliation/delivery_visit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "purchases/reconciliation/shipment_lines.h"
#include "purchases/reconciliation/tests/reconciliation_fixture.h"

namespace nax::purchases::reconciliation {
namespace {

using testing::kSupplier;

// Thursday 24 December 2026, ten in the morning.
const Date kThursday = Date::ymd(2026, 12, 24);

// The arguments of one booking, with defaults that make a valid sales visit, so that a test names
// only what matters to it. After book() it also holds the values the booking wrote back.
struct Visit {
  int origin = kOriginSales;
  std::string addressee = "FAMILIA PEREZ";
  std::string ce, address, en, te;
  int department = 0, locality = 1;
  std::string zone = "1";
  std::string type = "FACT";
  int number = 10;
  int account = 0;
  int line = 1;
  long long product = 100;
  // Kept as text, so the conversion to Decimal is exact.
  const char* amount = "0";
  std::string remark1, remark2;
  int handling = 0;
  int hourSlot = 1;
};

// Books visits through PGenPVAut and reads the stored run, lines and carried lines back with plain
// queries. The tests run against each database engine of the suite.
class DeliveryVisit : public testing::ReconciliationTest {
 protected:
  void SetUp() override {
    ReconciliationTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function only, so this one has
    // to stop by itself before it touches the database.
    if (IsSkipped() || HasFailure()) return;
    today(kThursday);
    product(100, "HELADERA");
    product(110, "INTERESES", 110, 1);
    product(120, "REDONDEO", 60, 1);
    // Names product 120 in the sales preferences; ProductsThatNeverTravel relies on it.
    run("INSERT INTO PREFVE (PrefCod, PrefPRCapi, PrefPrInte, PrefPrRedo) VALUES (0, 0, 0, 120)");
  }
  // Freezes the clock at ten o'clock of the given day. Visit days are counted from it, so a test
  // that needs another weekday calls this before booking.
  void today(const Date& d) { Clock::setFixed(DateTime{d, 10, 0, 0}); }
  void holiday(int month, int day) { run("INSERT INTO DIFEPE (PerFMes, PerFDia) VALUES (?, ?)", month, day); }
  // Works on its own copy and returns it, so tests can compare what went in with what came back.
  // The product passes through a Decimal because the struct holds a plain integer.
  Visit book(Visit v) {
    Decimal product = v.product;
    PGenPVAut(v.origin, v.addressee, v.ce, v.address, v.en, v.te, v.department, v.locality, v.zone, v.type, v.number,
              v.account, v.line, product, Decimal(v.amount), v.remark1, v.remark2, v.handling, "", v.hourSlot);
    v.product = product.toInteger();
    return v;
  }
  // The day, truck and slot of the only run.
  struct Run { Date day; int truck = 0, slot = 0, last = 0, status = 0; };
  // Checks that there is exactly one run before reading it. The expectation does not stop the
  // test, and a failed read gives the zero defaults.
  Run onlyRun() {
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENVIOS"), 1);
    auto& q = db().stmt("test:run", "SELECT EnviFecha, CamiCod, HoraCod, EnviUltLin, EnviStatus FROM ENVIOS");
    Run r;
    if (q.tryExec() == db::kOk) r = {q.date(0), q.num(1), q.num(2), q.num(3), q.num(4)};
    return r;
  }
  // The SQL text doubles as the statement's name, so each column gets a statement of its own. The
  // line number is the whole filter, which is enough only while the test has a single run.
  std::string lineText(int line, const std::string& column) {
    const std::string sql = "SELECT " + column + " FROM ENVILIN WHERE EnviLin = ?";
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.tryExec(line), db::kOk) << column;
    return q.s(0);
  }
  Decimal lineAmount(int line) {
    auto& q = db().stmt("test:amount", "SELECT EnviLCaoIm FROM ENVILIN WHERE EnviLin = ?");
    EXPECT_EQ(q.tryExec(line), db::kOk);
    return q.d(0);
  }
  long long lineNumber(int line, const std::string& column) {
    const std::string sql = "SELECT " + column + " FROM ENVILIN WHERE EnviLin = ?";
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.tryExec(line), db::kOk) << column;
    return q.i(0);
  }
};

TEST_P(DeliveryVisit, VisitDays) {
  struct Case { const char* what; Date today; int origin; Date expected; };
  const Date friday = Date::ymd(2026, 12, 11);
  // 11 December 2026 is a Friday. Purchases and origin 0 pass over Saturday the 12th and Sunday to
  // Monday the 14th, while sales accept the Saturday.
  for (const Case& c : {Case{"purchase side on a Friday", friday, kOriginPurchases, Date::ymd(2026, 12, 14)},
                        Case{"sales side on a Friday", friday, kOriginSales, Date::ymd(2026, 12, 12)},
                        Case{"origin 0 skips Saturdays", friday, 0, Date::ymd(2026, 12, 14)},
                        Case{"Christmas, then the weekend", kThursday, kOriginPurchases, Date::ymd(2026, 12, 28)}}) {
    // From Thursday the 24th, the 25th is the holiday and the 26th and 27th are the weekend, which
    // leaves Monday the 28th.
    if (std::string(c.what) == "Christmas, then the weekend") holiday(12, 25);
    EXPECT_EQ(visitDay(c.today, c.origin), c.expected) << c.what;
  }
  // Closes the Saturday that the sales side took above; Sunday the 13th is no visit day either, so
  // Monday the 14th is expected.
  holiday(12, 12);
  EXPECT_EQ(visitDay(friday, kOriginSales), Date::ymd(2026, 12, 14)) << "a holiday Saturday";

  // Every day a holiday: the search gives up after a year, nothing is written.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d)
      if (Date::ymd(2027, m, d).empty() == false || Date::ymd(2026, m, d).empty() == false)
        run("INSERT INTO DIFEPE (PerFMes, PerFDia) SELECT ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM DIFEPE WHERE PerFMes = ? AND PerFDia = ?)", m, d, m, d);
  EXPECT_TRUE(visitDay(friday, kOriginSales).empty());
  book({});
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVIOS"), 0);
  // The booking that finds no day tells the person exactly once.
  EXPECT_EQ(messages().texts("exclaim").size(), 1u);
}

TEST_P(DeliveryVisit, PurchaseShipmentOnTheNextWorkingDay) {
  today(Date::ymd(2026, 12, 11));  // a Friday
  doc("ENVI", 77, 0);
  // Inserted out of order, so that the highest number is neither the first nor the last line
  // stored.
  for (int n : {1, 3, 2}) line("ENVI", 77, {.number = n, .product = 100, .qty = "1", .net = "10"});
  const Visit v = book({.origin = kOriginPurchases, .addressee = "", .type = "ENVI", .number = 77,
                        .account = kSupplier, .line = 0, .product = 0, .hourSlot = -3});
  EXPECT_EQ(v.hourSlot, 1);
  EXPECT_EQ(v.line, 3) << "the highest-numbered line";
  EXPECT_EQ(v.product, 100);
  const Run r = onlyRun();
  EXPECT_EQ(r.day, Date::ymd(2026, 12, 14));
  EXPECT_EQ(r.truck, 4);
  EXPECT_EQ(r.slot, 1);
  EXPECT_EQ(r.last, 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lineNumber(1, "TraGarCod"), 200);
  EXPECT_EQ(lineText(1, "EnviLModo"), "IV");
  EXPECT_EQ(lineNumber(1, "EnviSocio"), kSupplier);
  EXPECT_EQ(lineNumber(1, "EnviLStat"), -1);
  EXPECT_EQ(lineText(1, "EnviEmbal"), "X");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA WHERE EnviLAsoLi = 3 AND EnviLAsoTi = 'ENVI'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA"), 1);
  // Its audit line, in the visit's own commit.
  EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE '%Creación Automática por %'"), 1);

  // Handling 5: mode "I".
  book({.origin = kOriginPurchases, .type = "ENVI", .number = 77, .account = kSupplier, .handling = 5});
  EXPECT_EQ(lineNumber(2, "TraGarCod"), 5);
  EXPECT_EQ(lineText(2, "EnviLModo"), "I");
}

TEST_P(DeliveryVisit, SiteAndTruck) {
  today(Date::ymd(2026, 12, 27));  // a Sunday
  // With this row present, a booking of origin 0 is expected on the Sunday itself and on truck 1,
  // not on a later working day.
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('PILU', 1)");
  book({.origin = 0});
  const Run r = onlyRun();
  EXPECT_EQ(r.day, Date::ymd(2026, 12, 27));
  EXPECT_EQ(r.truck, 1);
  EXPECT_EQ(lineNumber(1, "EnviAsoSis"), 0);
  EXPECT_EQ(lineText(1, "EnviLModo"), "IV");
}

TEST_P(DeliveryVisit, OneAddresseeSharesItsStop) {
  // The tax number has blanks around it and 17 digits. The expected 14 digits show that the blanks
  // go before the cut; otherwise the leading blank would take one place.
  run("INSERT INTO DEUDOR (Nro_deudor, Ruc_deudor) VALUES (345, ' 12345678901234567  ')");
  book({.number = 10, .account = 345, .amount = "100"});
  book({.number = 11, .account = 345, .amount = "50"});
  EXPECT_EQ(onlyRun().last, 1) << "the counter untouched";
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA WHERE EnviLin = 1"), 2);
  EXPECT_EQ(lineText(1, "EnviCedSoc"), "12345678901234") << "identities cut at 14";
  EXPECT_EQ(lineAmount(1), Decimal("150.00"));
  // Three leading blanks always open a new line.
  book({.addressee = "   FAMILIA PEREZ", .account = 345});
  book({.addressee = "   FAMILIA PEREZ", .account = 345});
  // One shared stop and two lines of their own make 3, although the last two bookings are
  // identical.
  EXPECT_EQ(onlyRun().last, 3);
}

TEST_P(DeliveryVisit, ProductsThatNeverTravel) {
  // Different addressees keep the two bookings from sharing a stop, so each product shows its
  // effect on its own line.
  for (long long p : {110LL, 120LL}) book({.addressee = "FAMILIA " + std::to_string(p), .product = p, .amount = "30"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVILIN"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA"), 0);
  // The booking brought 30, but nothing is carried, so the line's amount stays at 0.
  EXPECT_EQ(lineAmount(2), Decimal("0.00"));
  EXPECT_EQ(onlyRun().last, 2);
  book({.addressee = "OTRO", .product = 555});  // not in the catalogue: it travels
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA"), 1);
}

TEST_P(DeliveryVisit, TheLineTakesTheDeliveryData) {
  run("INSERT INTO DEUDOR (Nro_deudor, Ruc_deudor) VALUES (346, '41234567')");
  // Linked to account 346 by the tax number: the booking has to go from account to identity to
  // this card to fill in the address, department 3 and locality 99999.
  run("INSERT INTO FICHA (FichaCod, FichaDir2, FichDepa2, FichLoca2) VALUES ('41234567', 'ret en el local', 3, 99999)");
  // A card with an empty code, there to catch a lookup made with a blank identity: department 9
  // would then appear in the second booking.
  run("INSERT INTO FICHA (FichaCod, FichaDir2, FichDepa2, FichLoca2) VALUES ('', 'TARJETA SIN CODIGO', 9, 9)");
  const std::string remark1 = "  Barrio Las Acacias del Norte, manzana 14  ";  // 40 characters trimmed
  Visit v = book({.locality = 0, .account = 346, .remark1 = remark1, .remark2 = "B"});
  EXPECT_EQ(v.address, "ret en el local");
  EXPECT_EQ(v.department, 3);
  EXPECT_EQ(v.locality, 99999);
  EXPECT_EQ(lineText(1, "EnviOrigen"), "S");
  // The first 29 characters of the trimmed remark; the 30th is a blank. The one-letter remark of
  // the second booking leaves this column empty.
  EXPECT_EQ(lineText(1, "Des_LocPOS"), "Barrio Las Acacias del Norte,");
  // Each remark is closed with a full stop and the two are joined by a blank. With both empty, as
  // in the third booking, the text stays empty and has no stray stops.
  EXPECT_EQ(lineText(1, "EnviLObs"), "Barrio Las Acacias del Norte, manzana 14. B.");
  EXPECT_EQ(lineNumber(1, "TraGarCod"), 8);
  EXPECT_EQ(lineText(1, "EnviLModo"), "I");
  // A blank identity reads no card.
  v = book({.addressee = "SIN CUENTA", .address = " RET", .remark1 = "A", .remark2 = "B"});
  EXPECT_EQ(v.department, 0);
  // The address " RET" begins with a blank and gives "N", whereas "ret en el local" in small
  // letters gave "S".
  EXPECT_EQ(lineText(2, "EnviOrigen"), "N");
  EXPECT_EQ(lineText(2, "EnviLObs"), "A. B.");
  EXPECT_EQ(lineText(2, "Des_LocPOS"), "");
  book({.addressee = "TERCERO", .address = "Calle 1"});
  EXPECT_EQ(lineText(3, "EnviLObs"), "");
}

// Stations booking visits into one run at once take turns on its counter:
// every line has its own number and its own carried line.
TEST_P(DeliveryVisit, TwoStationsNumberOneRun) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  // The children work on connections of their own and see only committed rows, so the fixture's
  // data must be committed before the fork.
  db().commit();
  int start[2];
  // Both children block on reading this pipe until the parent writes, so that their bookings
  // overlap instead of running one after the other.
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> pids;
  int base = 0;
  for (const char* name : {"CAJA01", "CAJA02"}) {
    const pid_t pid = fork();
    if (pid == 0) {
      char go = 0;
      (void)!read(start[0], &go, 1);
      try {
        auto mine = openStation(name);
        // Each child opens its own session. A connection inherited through fork would be shared
        // with the parent, and their traffic would mix.
        ScopedSession s(mine->session);
        // The documents are numbered 0 to 49 in one child and 1000 to 1049 in the other, so no two
        // bookings name the same document.
        for (int i = 0; i < 50; ++i) book({.origin = kOriginPurchases, .number = base + i, .product = 0});
      } catch (...) {
      }
      // Leaves without running the destructors and test teardown that the child inherited. A child
      // that failed is noticed by the counts below, which then fall short of 100.
      _exit(0);
    }
    pids.push_back(pid);
    base += 1000;
  }
  // Two bytes, one for each child, as each reads a single one.
  ASSERT_EQ(write(start[1], "go", 2), 2);
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(start[0]);
  close(start[1]);
  // Two stations with 50 visits each. A counter, a row count and a highest number all at 100 mean
  // that no number was skipped or given twice.
  EXPECT_EQ(onlyRun().last, 100);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVILIN"), 100);
  EXPECT_EQ(count("SELECT MAX(EnviLin) FROM ENVILIN"), 100);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT EnviLin) FROM ENVDA"), 100);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA"), 100);
}

// Writes stops and carried lines directly into the tables, without the booking, so that a test
// controls every column the search and the recomputation read. All rows belong to truck 1 and slot
// 1 of the same Thursday.
class ShipmentLines : public DeliveryVisit {
 protected:
  // The stored amount is 7, a value that no sum in these tests produces, so a kept amount can be
  // told from a recomputed one.
  void stop(int line, int origin, int account, const std::string& identity, int status = -1,
            const std::string& packed = "X") {
    run("INSERT INTO ENVILIN (EnviFecha, CamiCod, HoraCod, EnviLin, EnviLStat, EnviAsoSis, EnviSocio, EnviCedSoc, "
        "EnviFamiNo, EnviEmbal, EnviLCaoIm) VALUES (?, 1, 1, ?, ?, ?, ?, ?, 'FAMILIA PEREZ', ?, 7)",
        kThursday, line, status, origin, account, identity, packed);
  }
  // Rows of one stop share the document, so each needs a docLine of its own.
  void carried(int line, int account, const char* amount, int docLine) {
    run("INSERT INTO ENVDA (EnviFecha, CamiCod, HoraCod, EnviLin, EnviLAsoTi, EnviLAsoNr, EnviLAsoCu, EnviLAsoLi, "
        "EnviCodP, EnviLIF) VALUES (?, 1, 1, ?, 'FACT', 1, ?, ?, 100, ?)",
        kThursday, line, account, docLine, Decimal(amount));
  }
};

TEST_P(ShipmentLines, OpenStopOfTheAddressee) {
  stop(1, 1, 0, "", 1);
  stop(2, 1, 0, "");
  stop(3, 1, 0, "41234567", 0);
  struct Case { std::string identity; int expected; const char* found; };
  for (const Case& c : {Case{"", 2, "S"}, Case{"41234567", 3, "S"}, Case{"9", 42, "N"}}) {
    // No stop has number 42, so it shows that a failed search leaves the argument as passed.
    int line = 42;
    std::string found;
    PBscoEnvEn(kThursday, 1, 1, "FAMILIA PEREZ", c.identity, line, found);
    EXPECT_EQ(line, c.expected) << c.identity;
    EXPECT_EQ(found, c.found) << c.identity;
  }
  run("UPDATE ENVILIN SET EnviLStat = 1 WHERE EnviLin = 2");
  int line = 42;
  std::string found;
  PBscoEnvEn(kThursday, 1, 1, "FAMILIA PEREZ", "", line, found);
  EXPECT_EQ(found, "N") << "status 1 is not found";
}

TEST_P(ShipmentLines, StopAmountAccountAndIdentity) {
  run("INSERT INTO DEUDOR (Nro_deudor, Ruc_deudor) VALUES (345, '41234567')");
  stop(1, 1, 0, "");
  // Of these four rows only 100.00 and 0.01 count, which gives 100.01. The second is the one
  // counted row with an account, so 345 and its tax number must come from it.
  carried(1, 0, "100.00", 1);
  carried(1, 345, "0.00", 2);
  carried(1, 345, "-5.00", 3);
  carried(1, 345, "0.01", 4);
  // Origin 4 with an account: the amount is still summed, but the identity must stay blank.
  stop(2, 4, kSupplier, "");
  carried(2, kSupplier, "100.00", 1);
  stop(3, 1, 0, "", -1, "S");
  carried(3, 0, "100.00", 1);
  for (int l : {1, 2, 3}) PImponFlet(kThursday, 1, 1, l);
  EXPECT_EQ(lineAmount(1), Decimal("100.01"));
  EXPECT_EQ(lineNumber(1, "EnviSocio"), 345);
  EXPECT_EQ(lineText(1, "EnviCedSoc"), "41234567");
  EXPECT_EQ(lineAmount(2), Decimal("100.00"));
  EXPECT_EQ(lineText(2, "EnviCedSoc"), "") << "a supplier is no member";
  EXPECT_EQ(lineAmount(3), Decimal("7.00")) << "a packed stop keeps its amount";
  // A cancel while summing stores nothing.
  carried(1, 345, "50", 5);
  messages().cancelAfter(0);
  PImponFlet(kThursday, 1, 1, 1);
  EXPECT_EQ(lineAmount(1), Decimal("100.01"));
  PImponFlet(kThursday, 1, 1, 9);  // no such stop
}

// A TEST_P case runs only for a suite that is instantiated, so the derived fixture needs its own
// line besides that of its base.
NAX_DB_TEST_SUITE(DeliveryVisit);
NAX_DB_TEST_SUITE(ShipmentLines);

}  // namespace
}  // namespace nax::purchases::reconciliation
