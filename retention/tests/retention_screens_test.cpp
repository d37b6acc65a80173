// The retention screens and printouts: "Retención Prevista" rendered to PDF
// and read back (header, previous budget, block 1 with its amounts, end
// line, the marks of an empty or cut report), the projected retention view
// and its printout showing the same rows and totals, and the amount
// prompt's checks. Screenshots go under the build folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/db/demo.h"
#include "platform/print/document.h"
#include "platform/print/print_settings.h"
#include "platform/print/testing/golden_print.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "retention/instalment_list.h"
#include "retention/retention_links.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "terminal/screens/terminal_screens.h"
#include "road/testing/fixtures.h"

namespace nax::retention::screens {
namespace {

namespace fs = std::filesystem;
using namespace nax::screens::testing;
using nax::screens::Grid;

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }

std::string pdfText(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

// The non-blank lines of the text, pages run together.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    l.erase(std::remove(l.begin(), l.end(), '\f'), l.end());
    if (l.find_first_not_of(' ') != std::string::npos) out.push_back(l);
  }
  return out;
}

// The first line holding every one of `parts`, in that order; -1 if none.
int lineWith(const std::vector<std::string>& ls, std::initializer_list<std::string> parts, int from = 0) {
  for (int i = from; i < static_cast<int>(ls.size()); ++i) {
    size_t at = 0;
    bool all = true;
    for (const std::string& p : parts) {
      at = ls[static_cast<size_t>(i)].find(p, at);
      if (at == std::string::npos) {
        all = false;
        break;
      }
      at += p.size();
    }
    if (all) return i;
  }
  return -1;
}

// The same over lines and parts without their blanks, where the order is
// what counts and pdftotext may drop a narrow blank ("J R" reads "JR").
int squeezedLineWith(const std::vector<std::string>& ls, std::initializer_list<std::string> parts, int from = 0) {
  auto squeeze = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  for (int i = from; i < static_cast<int>(ls.size()); ++i) {
    const std::string l = squeeze(ls[static_cast<size_t>(i)]);
    size_t at = 0;
    bool all = true;
    for (const std::string& p : parts) {
      at = l.find(squeeze(p), at);
      if (at == std::string::npos) {
        all = false;
        break;
      }
      at += squeeze(p).size();
    }
    if (all) return i;
  }
  return -1;
}

// One FCCRTA instalment of a retention list, as the cases spell it.
struct InstalmentIn {
  int number;
  const char* type;
  int currency;
  const char* amount;
  const char* paid;
  const char* toRetain;
  Date due;
};

// Writes the rows into `list` from row 1 on; returns how many.
int fillInstalments(array& list, const std::vector<InstalmentIn>& in) {
  int rows = 0;
  for (const InstalmentIn& r : in) {
    ++rows;
    xset(list, rows, col::DocNumber, r.number);
    xset(list, rows, col::DocType, std::string("FCCRTA"));
    xset(list, rows, col::InstType, std::string(r.type));
    xset(list, rows, col::Currency, r.currency);
    xset(list, rows, col::Amount, Decimal(r.amount));
    xset(list, rows, col::Paid, Decimal(r.paid));
    xset(list, rows, col::ToRetain, Decimal(r.toRetain));
    xset(list, rows, col::DueDate, r.due);
  }
  return rows;
}

long endColumn(const std::string& line, const std::string& what) {
  auto at = line.rfind(what);
  return at == std::string::npos ? -1 : static_cast<long>(at + what.size());
}

class RetentionScreens : public nax::testing::DbTest {
 protected:
  // The links each case sets, empty otherwise.
  nax::testing::ScopedLinks<RetentionLinks> links_{retentionLinks()};
  nax::testing::ScopedLinks<RetentionScreenLinks> screenLinks_{retentionScreenLinks()};
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({d(14, 6, 2024), 10, 30, 0});
    dir_ = fs::temp_directory_path() / ("naxret_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    print::PrintSettings::setPath((dir_ / "nax-print.conf").string());
    capture_ = std::make_unique<print::OutputCapture>(dir_.string());
  }
  void TearDown() override {
    capture_.reset();
    print::PrintSettings::setPath("nax-print.conf");
    if (!dir_.empty() && !getenv("NAX_KEEP_PRINTS")) fs::remove_all(dir_);
    DbTest::TearDown();
  }
  // A member of a payroll unit with a pattern that takes every "R"
  // instalment due by the retention date, and a stored rate for its runs.
  int member() {
    const int habi = road::makeHabilitation(db(), {.closingDay = 20, .name = "MINISTERIO DE PRUEBAS"});
    road::addPatternLine(db(), habi, {.kind = "X", .mask = "??R", .fromMode = "0", .toMode = "R"});
    const int account = road::makeMember(db(), {.habilitation = habi, .name = "PEREZ, JUANA",
                                                .monthlyCredit = Decimal(10000), .available = Decimal("2500.5")});
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "COOPERATIVA DE PRUEBA");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 2, "DOLARES", "U$S");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazMoraPc, PlazMoraDo, PlazGracia) VALUES (?, ?, ?, ?, ?)", 3,
        "PLAN 3", Decimal(0), Decimal(0), 0);
    road::makeRetentionRun(db(), {habi, d(31, 5, 2024), Decimal(40), Date()});
    road::makeRetentionRun(db(), {habi, d(30, 6, 2024), Decimal(40), Date()});
    habi_ = habi;
    return account;
  }
  // The member with a sale of 300 in three instalments from 31/03/2024, 50
  // paid on the first, and a previous budget of 520 with 350 retained.
  struct MemberWithBudget {
    int account;
    road::Sale sale;
  };
  MemberWithBudget memberWithBudget() {
    const int account = member();
    auto a = road::postSale(db(), {.account = account, .date = d(1, 3, 2024), .total = Decimal(300), .instalments = 3,
                                   .firstDue = d(31, 3, 2024)});
    road::payInstalments(db(), a, Decimal(50), d(31, 3, 2024));
    road::insert(db(),
                 road::Retdoc{d(30, 4, 2024), habi_, account, a.key.type, a.key.number, Decimal(520), Decimal(350)});
    return {account, a};
  }
  std::string lastPdf() const {
    return capture_->documents().empty() ? "" : capture_->documents().back().pdf;
  }
  fs::path dir_;
  std::unique_ptr<print::OutputCapture> capture_;
  int habi_ = 0;
};

// The report of a member read back from its PDF: the framed header, the
// previous budget, block 1 with one line per retained instalment and the
// amounts right-aligned under their heads, the total and the end line.
TEST_P(RetentionScreens, ProjectedRetentionReadsBackInPlace) {
  const auto [account, a] = memberWithBudget();
  ASSERT_EQ(db().commit(), db::kOk);

  RRetPrev(account, d(31, 5, 2024), "N", "N", "FIL");
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "Retención Prevista");
  const std::string text = pdfText(lastPdf());
  const auto ls = lines(text);
  ASSERT_GE(ls.size(), 12u) << text;

  EXPECT_GE(lineWith(ls, {"COOPERATIVA DE PRUEBA", "Fecha:", "14/06/24", "Hora:", "10:30:00", "Página:", "1"}), 0) << text;
  EXPECT_GE(lineWith(ls, {"Cuenta", "1,001", "PEREZ, JUANA", "#"}), 0) << text;
  EXPECT_GE(lineWith(ls, {"Presupuesto", "Junio", "Habilitación", std::to_string(habi_), "MINISTERIO DE PRUEBAS"}), 0)
      << text;
  EXPECT_GE(lineWith(ls, {"Crédito Mensual", "10000.00", "Status de la Cuenta", "ACTIVA"}), 0) << text;
  const int box = lineWith(ls, {"Presupuesto Anterior (Mayo)"});
  ASSERT_GE(box, 0) << text;
  EXPECT_EQ(lineWith(ls, {"Solicitado", "520.00", "Retenido", "350.00"}), box + 1) << text;
  EXPECT_EQ(lineWith(ls, {"Pendiente", "170.00", "Crédito Disponible a 14/06/24 10:30", "2500.50"}), box + 2) << text;

  const int title = lineWith(ls, {"Retenciones a Descontar en el Presupuesto Junio"});
  ASSERT_GT(title, box) << text;
  const int heads = lineWith(ls, {"VT", "Fecha", "Comprobante", "Cuota", "Referencia", "Mon", "Importe", "Saldo"});
  ASSERT_EQ(heads, title + 1) << text;
  const long importe = endColumn(ls[static_cast<size_t>(heads)], "Importe");
  const long saldo = endColumn(ls[static_cast<size_t>(heads)], "Saldo");
  struct Row {
    const char* due;
    const char* cuota;
    const char* amount;
    const char* balance;
    const char* month;
  };
  const std::string number = std::to_string(a.key.number);
  const Row rows[] = {{"31/03", "1/3", "50.00", "200.00", "Abr/2024"},
                      {"30/04", "2/3", "100.00", "100.00", "May/2024"},
                      {"31/05", "3/3", "100.00", "0.00", "Jun/2024"}};
  int at = heads + 1;
  for (const Row& r : rows) {
    const int l = squeezedLineWith(ls, {"J R", "01/03/24", "FCCRTA " + number, r.cuota, "$", r.amount, r.balance}, at);
    ASSERT_GE(l, 0) << r.due << "\n" << text;
    // Right-aligned under their heads (pdftotext places narrow texts within
    // a few columns).
    const std::string& line = ls[static_cast<size_t>(l)];
    const size_t amountAt = line.find(r.amount, line.find('$'));
    EXPECT_NEAR(static_cast<long>(amountAt + std::strlen(r.amount)), importe, 4) << line;
    EXPECT_NEAR(endColumn(line, r.balance), saldo, 4) << line;
    EXPECT_GE(lineWith(ls, {r.month}, l + 1), l + 1);
    at = l + 1;
  }
  const int total = lineWith(ls, {"Total", "250.00", "300.00"}, at);
  ASSERT_GE(total, 0) << text;
  EXPECT_NEAR(endColumn(ls[static_cast<size_t>(total)], "250.00"), importe, 2);
  EXPECT_GE(lineWith(ls, {"Fin del Reporte RRetPrev Retención Prevista", "Total de Páginas 1", "Solicitado por",
                          "Puesto", nax::testing::kTestStation},
                     total),
            total)
      << text;
  EXPECT_EQ(text.find("cancelado"), std::string::npos);
}

// Both printouts as a whole, against their golden files: every text in its
// place, on both engines alike. RRetPrev of a member with a previous budget
// and three instalments; Pretven2 of a computed list with dollar rows, a
// row with nothing to retain and a netted row.
TEST_P(RetentionScreens, PrintoutsMatchTheirGoldenFiles) {
  const auto [account, a] = memberWithBudget();
  ASSERT_EQ(db().commit(), db::kOk);
  RRetPrev(account, d(31, 5, 2024), "S", "S", "FIL");
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(capture_->documents().back(),
                                                 "retention/tests/golden/rretprev.txt",
                                                 {nax::testing::kTestStation}));

  array list = newInstalmentList();
  int rows = fillInstalments(list, {{11, "J R", 1, "1000", "0", "410", d(31, 3, 2024)},
                                    {12, "J R", 2, "200", "80", "150", d(30, 4, 2024)},
                                    {14, "J R", 1, "300", "0", "0", d(15, 5, 2024)},
                                    {15, "J P", 1, "250.10", "0.05", "260.123", d(31, 5, 2024)}});
  Date date = d(31, 5, 2024);
  int habi = habi_, acct = account;
  Decimal rate(40);
  std::string output = "FIL";
  Pretven2(date, habi, acct, rate, list, rows, output);
  ASSERT_EQ(capture_->documents().size(), 2u);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(capture_->documents().back(),
                                                 "retention/tests/golden/pretven2.txt",
                                                 {nax::testing::kTestStation}));
}

// An empty block says why; a report cut by Esc says it was cut; a station
// without printer prints nothing and shows nothing.
TEST_P(RetentionScreens, ProjectedRetentionMarksEmptyAndCancelledReports) {
  const int account = member();
  road::postSale(db(), {.account = account, .date = d(1, 3, 2024), .total = Decimal(300), .instalments = 3,
                        .firstDue = d(31, 3, 2024)});
  run("UPDATE DEUDOR SET DeudAdeuCa = ? WHERE Nro_deudor = ?", Decimal(0), account);
  ASSERT_EQ(db().commit(), db::kOk);
  RRetPrev(account, d(31, 5, 2024), "N", "N", "FIL");
  std::string text = pdfText(lastPdf());
  EXPECT_NE(text.find("El tope de retención de la cuenta es 0: la retención no se calculó"), std::string::npos) << text;

  run("UPDATE DEUDOR SET DeudAdeuCa = ? WHERE Nro_deudor = ?", Decimal(3000), account);
  ASSERT_EQ(db().commit(), db::kOk);
  messages().cancelAfter(0);
  RRetPrev(account, d(31, 5, 2024), "S", "S", "FIL");
  text = pdfText(lastPdf());
  EXPECT_NE(text.find("Reporte cancelado por el usuario"), std::string::npos) << text;
  EXPECT_NE(text.find("Fin del Reporte"), std::string::npos) << text;

  messages().cancelAfter(-1);
  const size_t before = capture_->documents().size();
  capture_->refuseOpen(true);
  RRetPrev(account, d(31, 5, 2024), "N", "N", "PRN");
  EXPECT_EQ(capture_->documents().size(), before);
}

// A long report breaks between rows: every page starts with the framed
// header, a row never splits, and the end line counts the pages.
TEST_P(RetentionScreens, LongReportsBreakIntoPagesWithTheirHeader) {
  const int account = member();
  for (int i = 0; i < 4; ++i)
    road::postSale(db(), {.account = account, .date = d(1, 1, 2023), .total = Decimal(1200), .instalments = 12,
                          .firstDue = d(30, 6, 2023)});
  ASSERT_EQ(db().commit(), db::kOk);
  RRetPrev(account, d(31, 5, 2024), "N", "N", "FIL");
  ASSERT_EQ(capture_->documents().size(), 1u);
  const int pages = capture_->documents()[0].pages;
  ASSERT_GE(pages, 2);
  const std::string text = pdfText(lastPdf());
  std::vector<std::string> byPage;
  std::string page;
  for (char c : text) {
    if (c == '\f') {
      byPage.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  ASSERT_GE(byPage.size(), static_cast<size_t>(pages));
  for (int p = 0; p < pages; ++p) {
    const auto ls = lines(byPage[static_cast<size_t>(p)]);
    ASSERT_FALSE(ls.empty());
    EXPECT_GE(lineWith({ls[0]}, {"COOPERATIVA DE PRUEBA", "Página:", std::to_string(p + 1)}), 0) << ls[0];
    // Each row's second line (its budget month) stands on the row's page.
    for (size_t i = 0; i + 1 < ls.size(); ++i) {
      if (ls[i].find("FCCRTA") != std::string::npos && ls[i].find("/12") != std::string::npos) {
        EXPECT_NE(ls[i + 1].find("/20"), std::string::npos) << ls[i];
      }
    }
  }
  const auto last = lines(byPage[static_cast<size_t>(pages - 1)]);
  EXPECT_GE(lineWith(last, {"Total", "4800.00"}), 0);
  EXPECT_GE(lineWith(last, {"Fin del Reporte", "Total de Páginas " + std::to_string(pages)}), 0);
}

// The view and its printout show the same rows and totals: "$" types and
// rows without an amount to retain left out, dollar rows at the rate,
// netted rows with a negative interest.
TEST_P(RetentionScreens, ViewAndPrintoutShowTheSameRowsAndTotals) {
  const int account = member();
  ASSERT_EQ(db().commit(), db::kOk);
  array list = newInstalmentList();
  const std::vector<InstalmentIn> in = {{11, "J R", 1, "1000", "0", "410", d(31, 3, 2024)},
                                        {12, "J R", 2, "200", "80", "150", d(30, 4, 2024)},
                                        {13, "JR$", 1, "500", "0", "500", d(30, 4, 2024)},
                                        {14, "J R", 1, "300", "0", "0", d(15, 5, 2024)},
                                        {15, "J P", 1, "250.10", "0.05", "260.123", d(31, 5, 2024)}};
  int rows = fillInstalments(list, in);
  Date date = d(31, 5, 2024);
  int habi = habi_, acct = account, n = rows;
  Decimal rate(40);

  std::vector<std::vector<std::string>> shown;
  std::string totalAmount, totalInterest, status;
  std::string askedType, firstType, typedType;
  int askedNumber = -1, firstNumber = -1, typedNumber = -1;
  std::vector<std::string> afterRefresh;
  screenLinks_->WVerVenc = [&](std::string& type, int& number) {
    askedType = type;
    askedNumber = number;
  };
  whenModal([&](QWidget* w) {
    auto* grid = w->findChild<Grid*>(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < grid->rowCount(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < 7; ++c) cells.push_back(grid->text(r, c));
      shown.push_back(cells);
    }
    totalAmount = w->findChild<QLineEdit*>(QStringLiteral("totalAmount"))->text().toStdString();
    totalInterest = w->findChild<QLineEdit*>(QStringLiteral("totalInterest"))->text().toStdString();
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("vencim"))->isEnabled());
    grid->setCurrentRow(1);
    w->findChild<QPushButton*>(QStringLiteral("vencim"))->click();
    saveScreenshot(w, "wretven2");
    firstType = askedType;
    firstNumber = askedNumber;

    // Typed over: the current row's type and number as they stand go to
    // the due dates, the type cut to its 7 characters; a total takes typing.
    auto typeInto = [&](int column, const QString& text) {
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(1, column));
      typeText(w, text.left(1));  // the first key opens the cell
      typeText(w, text.mid(1));
      key(w, Qt::Key_Return);
      wait(20);  // the cell takes the text once the editor closes
    };
    typeInto(1, QStringLiteral("nccrta12"));
    typeInto(2, QStringLiteral("777"));
    EXPECT_EQ(grid->text(1, 1), "NCCRTA1");
    EXPECT_EQ(grid->text(1, 2), "777");
    EXPECT_EQ(grid->currentRow(), 1);
    auto* total = w->findChild<QLineEdit*>(QStringLiteral("totalAmount"));
    total->setFocus();
    total->selectAll();
    typeText(w, QStringLiteral("1.00"));
    EXPECT_EQ(total->text().toStdString(), "1.00");
    w->findChild<QPushButton*>(QStringLiteral("vencim"))->click();
    typedType = askedType;
    typedNumber = askedNumber;

    // The printout reads the list, not the typed cells.
    w->findChild<QPushButton*>(QStringLiteral("imprimir"))->click();

    // A refresh loads the list again: its values are back.
    key(w, Qt::Key_F5);
    afterRefresh = {grid->text(1, 1), grid->text(1, 2), total->text().toStdString()};
    key(w, Qt::Key_Escape);
  });
  WRetVen2(date, habi, acct, rate, list, n);

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], (std::vector<std::string>{"31/03/2024", "FCCRTA", "11", "1", "J R", "1000.00", "-590.00"}));
  EXPECT_EQ(shown[1], (std::vector<std::string>{"30/04/2024", "FCCRTA", "12", "2", "J R", "4800.00", "1200.00"}));
  EXPECT_EQ(shown[2], (std::vector<std::string>{"31/05/2024", "FCCRTA", "15", "1", "J P", "250.05", "10.07"}));
  EXPECT_EQ(totalAmount, "6050.05");
  EXPECT_EQ(totalInterest, "620.07");
  EXPECT_EQ(firstType, "FCCRTA");
  EXPECT_EQ(firstNumber, 12);
  EXPECT_EQ(typedType, "NCCRTA1");
  EXPECT_EQ(typedNumber, 777);
  EXPECT_EQ(afterRefresh, (std::vector<std::string>{"FCCRTA", "12", "6050.05"}));
  // Nothing typed reached the list or the parameters.
  EXPECT_EQ(n, rows);
  EXPECT_EQ(rate, Decimal(40));
  EXPECT_EQ(date, d(31, 5, 2024));
  EXPECT_EQ(habi, habi_);
  EXPECT_EQ(acct, account);
  for (int r = 1; r <= rows; ++r) {
    EXPECT_EQ(xget(list, r, col::DocNumber).number(), Decimal(in[r - 1].number)) << r;
    EXPECT_EQ(xget(list, r, col::DocType).text(), "FCCRTA") << r;
  }

  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "Emite retención prevista");
  const std::string text = pdfText(lastPdf());
  const auto ls = lines(text);
  EXPECT_GE(lineWith(ls, {"COOPERATIVA DE PRUEBA", "Fecha:", "14/06/24"}), 0) << text;
  EXPECT_GE(lineWith(ls, {"Retenciones - Retención Prevista del Día 31/05/24", "Hora:"}), 0) << text;
  EXPECT_GE(lineWith(ls, {"Cliente", "1,001", "PEREZ, JUANA", "Página:", "1"}), 0) << text;
  EXPECT_GE(lineWith(ls, {"Habilitación", std::to_string(habi_), "MINISTERIO DE PRUEBAS", "Cotización", "40.0000"}), 0)
      << text;
  const int heads = lineWith(ls, {"Vencimiento", "Tipo", "Documento", "Número", "Moneda del comprobante", "Monto",
                                  "Intereses"});
  ASSERT_GE(heads, 0) << text;
  for (const auto& s : shown) {
    const std::string symbol = s[3] == "2" ? "U$S" : "$";
    EXPECT_GE(squeezedLineWith(ls, {s[0], s[4], "FCCRTA", s[2], s[3], symbol, s[5], s[6]}, heads), 0)
        << s[2] << "\n" << text;
  }
  EXPECT_GE(lineWith(ls, {"Total", totalAmount, totalInterest}, heads), 0) << text;
  EXPECT_GE(lineWith(ls, {"Fin del Reporte Pretven2 Emite retención prevista", "Total de Páginas 1"}), 0) << text;
  EXPECT_EQ(text.find("JR$"), std::string::npos);
  EXPECT_EQ(text.find("777"), std::string::npos) << text;
  EXPECT_EQ(text.find("NCCRTA"), std::string::npos) << text;

  // Esc while the member is read: the first row still prints, the total is
  // that of the lines printed, and the printout says it was cut.
  messages().cancelAfter(0);
  std::string output = "FIL";
  Pretven2(date, habi, acct, rate, list, n, output);
  messages().cancelAfter(-1);
  const std::string cut = pdfText(lastPdf());
  const auto cutLines = lines(cut);
  EXPECT_GE(lineWith(cutLines, {"Total", "1000.00", "-590.00"}), 0) << cut;
  EXPECT_EQ(cut.find("4800.00"), std::string::npos) << cut;
  EXPECT_NE(cut.find("Reporte cancelado por el usuario"), std::string::npos) << cut;
}

// An empty view says so on the status line; Vencim opens the due dates of
// a blank document, which list nothing.
TEST_P(RetentionScreens, EmptyViewOpensTheDueDatesOfNoDocument) {
  member();
  ASSERT_EQ(db().commit(), db::kOk);
  array list = newInstalmentList();
  Date date = d(31, 5, 2024);
  int habi = habi_, acct = 1001, n = 0;
  Decimal rate(40);
  // The due dates' panel, linked as the program links it.
  screenLinks_->WVerVenc = [](std::string& type, int& number) { sales::duedates::screens::WVerVenc(type, number); };
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->findChild<Grid*>(QStringLiteral("grid"))->rowCount(), 0);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("totalAmount"))->text().toStdString(), "0.00");
    EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
    std::string title;
    whenModal([&](QWidget* panel) {
      title = panel->windowTitle().toStdString();
      key(panel, Qt::Key_Escape);
    });
    w->findChild<QPushButton*>(QStringLiteral("vencim"))->click();
    EXPECT_EQ(title, "Ver Vencimientos");
    key(w, Qt::Key_Escape);
  });
  WRetVen2(date, habi, acct, rate, list, n);
}

// The amount prompt: the sign is checked before the ceiling, the ceiling
// itself is accepted, leaving hands back 0 and Tab confirms.
TEST_P(RetentionScreens, AmountPromptChecksAndHandsBack) {
  struct Case {
    const char* ceiling;
    std::vector<std::pair<const char*, const char*>> typedAndRefusal;  // refused amounts, with their message
    const char* last;
    Qt::Key key;
    const char* result;
    bool confirmed;
  };
  const Case cases[] = {
      {"100", {{"100.01", "El Importe está Excedido"}, {"-5", "El Importe no Puede ser Negativo"}}, "100", Qt::Key_Return,
       "100", true},
      {"100", {}, "50", Qt::Key_Escape, "0", false},
      {"0", {}, "999999999.99", Qt::Key_Tab, "999999999.99", true},
      {"0", {}, "0", Qt::Key_Return, "0", true},
  };
  bool shot = false;
  for (const Case& c : cases) {
    messages().clear();
    std::string description = " de cotización futura";
    Decimal amount(c.ceiling);
    whenModal([&](QWidget* w) {
      auto* field = w->findChild<QLineEdit*>(QStringLiteral("amount"));
      ASSERT_NE(field, nullptr);
      field->setFocus();
      EXPECT_EQ(field->text().toStdString(), Decimal(c.ceiling).str(2));
      for (const auto& [typed, refusal] : c.typedAndRefusal) {
        field->selectAll();
        typeText(w, QString::fromUtf8(typed));
        key(w, Qt::Key_Return);
        EXPECT_TRUE(messages().saw(refusal)) << typed;
        EXPECT_TRUE(w->isVisible());
      }
      field->selectAll();
      typeText(w, QString::fromUtf8(c.last));
      if (!shot) {
        saveScreenshot(w, "wpideimp");
        shot = true;
      }
      key(w, c.key);
    });
    const bool confirmed = askAmount(description, amount);
    EXPECT_EQ(confirmed, c.confirmed) << c.last;
    EXPECT_EQ(amount, Decimal(c.result)) << c.last;
    EXPECT_EQ(description, " de cotización futura");
  }
}

// F8's report on the demo world: a member with open instalments gets them
// listed under block 1 from the stored run or computed.
TEST_P(RetentionScreens, ProjectedRetentionOfADemoMember) {
  loadDemo(12, Clock::today());
  auto& q = db().stmt("test:member",
                      "SELECT D.Nro_deudor, COUNT(*) FROM DEUDOR D JOIN DOCUME M ON M.Nro_deudor = D.Nro_deudor "
                      "AND M.DocuStatus = 0 AND M.DocuTip LIKE 'FC%' WHERE D.DeudAdeuCa > 0 "
                      "GROUP BY D.Nro_deudor ORDER BY 2 DESC, 1");
  ASSERT_EQ(q.exec(), db::kOk);
  const int account = q.num(0);
  links_->askAmount = [](std::string&, Decimal& amount) {
    amount = Decimal(0);
    return false;
  };
  RRetPrev(account, Clock::today().addMonths(-1).monthEnd(), "S", "S", "FIL");
  const std::string text = pdfText(lastPdf());
  EXPECT_NE(text.find("Retenciones a Descontar en el Presupuesto"), std::string::npos) << text;
  EXPECT_NE(text.find("FCCR"), std::string::npos) << text;
  EXPECT_NE(text.find("Fin del Reporte RRetPrev"), std::string::npos) << text;
}

// F8 on the credit screen of a demo member, with the report installed as
// the program installs it: the "Retención Prevista" of the member's real
// instalments goes to the printer (here captured as a PDF).
TEST_P(RetentionScreens, CreditScreenPrintsTheProjectedRetentionOfADemoMember) {
  loadDemo(12, Clock::today());
  int account = 1001;  // PEREZ, MARIA: debts of every kind, her latest run sent
  links_->askAmount = [](std::string&, Decimal& amount) {
    amount = Decimal(0);
    return false;
  };
  nax::testing::ScopedLinks terminalLinks(nax::terminal::screens::terminalScreenLinks());
  terminalLinks->RRetPrev = RRetPrev;
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_F8);
    key(w, Qt::Key_Escape);
  });
  nax::terminal::screens::WSocCred(account);
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].output, print::Output::Printer);
  const std::string text = pdfText(lastPdf());
  const auto ls = lines(text);
  EXPECT_GE(lineWith(ls, {"Cuenta", "1,001", "PEREZ, MARIA"}), 0) << text;
  const int title = lineWith(ls, {"Retenciones a Descontar en el Presupuesto"});
  ASSERT_GE(title, 0) << text;
  // At least one instalment of a real document, with its reference k/n.
  int rows = 0;
  for (size_t i = static_cast<size_t>(title) + 2; i < ls.size(); ++i)
    if (ls[i].find("FCC") != std::string::npos && ls[i].find('/') != std::string::npos) ++rows;
  EXPECT_GT(rows, 0) << text;
  EXPECT_GE(lineWith(ls, {"Fin del Reporte RRetPrev Retención Prevista"}), 0) << text;
}

NAX_DB_TEST_SUITE(RetentionScreens);

}  // namespace
}  // namespace nax::retention::screens
