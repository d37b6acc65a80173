// The terminal's screens on the demo world: an identity number lists the
// member's accounts, Enter opens the credit screen with the account's
// figures, F10 the flow, F9 the change of credit (refused without the
// right), and F12 ends the terminal with the station logged out. Each
// screen leaves a screenshot under the build folder.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "cfe/emission/fiscal_helpers.h"
#include "common/station_context.h"
#include "platform/db/demo.h"
#include "platform/db/schema.h"
#include "platform/db/value_refusal.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "platform/screens/picture.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "terminal/account_flow.h"
#include "terminal/member_credit.h"
#include "terminal/screens/startup.h"
#include "terminal/screens/terminal_form.h"
#include "terminal/screens/terminal_screens.h"
#include "road/testing/fixtures.h"

namespace nax::terminal::screens {
namespace {

using namespace nax::screens::testing;
using nax::screens::Grid;
using nax::screens::Picture;
using nax::screens::format;

// Types `monthly` as the new monthly credit in the change of credit and
// confirms it with "s" and Return.
void confirmCredit(QWidget* w, const std::string& monthly) {
  auto* field = w->findChild<QLineEdit*>(QStringLiteral("newMonthlyCredit"));
  field->setFocus();
  field->selectAll();
  typeText(w, QString::fromStdString(monthly));
  auto* letter = w->findChild<QLineEdit*>(QStringLiteral("letter"));
  letter->setFocus();
  letter->selectAll();
  typeText(w, QStringLiteral("s"));
  key(w, Qt::Key_Return);
}

class TerminalScreens : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({Date::ymd(2024, 3, 10), 10, 0, 0});
    loadDemo(12, Clock::today());
    // The demo member with the most open documents, so every figure shows.
    auto& q = db().stmt("test:member",
                        "SELECT D.Nro_deudor, D.Ruc_deudor, COUNT(*) FROM DEUDOR D "
                        "JOIN DOCUME M ON M.Nro_deudor = D.Nro_deudor AND M.DocuStatus = 0 "
                        "WHERE D.DeudSusp IS NULL OR D.DeudSusp = ' ' OR D.DeudSusp = '' OR D.DeudSusp = 'A' "
                        "GROUP BY D.Nro_deudor, D.Ruc_deudor ORDER BY 3 DESC, 1");
    ASSERT_EQ(q.exec(), db::kOk);
    account_ = q.num(0);
    identity_ = q.s(1);
    // The test station is the demo's terminal, staffed by the cashier, who
    // may not change credit.
    road::makeStation(db(), nax::testing::kTestStation, 2);
    db().commit();
  }
  void setUser(int user) {
    db().stmt("test:user", "UPDATE LOGIN SET WkstUsua = ? WHERE LogiWkSt = ?").exec(user, common::stationName());
    db().commit();
  }
  static std::string text(QWidget* w, const char* name) {
    auto* f = w->findChild<QLineEdit*>(QString::fromUtf8(name));
    EXPECT_NE(f, nullptr) << name;
    return f ? f->text().toStdString() : "";
  }
  static std::string money(const Decimal& d) { return format(d, Picture::decimal(2, false)); }
  static void typeIdentity(QWidget* w, const std::string& identity) {
    auto* field = w->findChild<QLineEdit*>(QStringLiteral("identity"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    typeText(w, QString::fromStdString(identity));
    key(w, Qt::Key_Return);
  }
  // Back in a screen once the one it opened has closed: its window is the
  // active one again, so its keys reach it.
  static void backTo(QWidget* w) {
    w->activateWindow();
    wait(30);
  }
  int account_ = 0;
  std::string identity_;
};

// The member road: the identity lists the accounts, Enter opens the
// credit screen with the account's figures, F10 the flow with its twelve
// months, F9 is refused to the cashier, Esc goes back and F12 ends the
// screen with the terminal's close code.
TEST_P(TerminalScreens, MemberRoadFromIdentityToFlow) {
  MemberCredit credit;
  loadMemberCredit(account_, credit);
  const CreditClosings closings = creditClosings(account_, Clock::today());
  int sigue = 1;
  bool listed = false, credited = false, flowed = false;
  // F8 prints the projected retention of the account, straight to the
  // printer, dated at the month end before the previous closing.
  std::vector<std::string> printed;
  nax::testing::ScopedLinks links(terminalScreenLinks());
  links->RRetPrev = [&](int account, const Date& base, const std::string& scheduled, const std::string& negotiable,
                        const std::string& output) {
    printed.push_back(std::to_string(account) + " " + base.dmy() + " " + scheduled + negotiable + " " + output);
  };
  whenModal([&](QWidget* query) {
    typeIdentity(query, identity_);
    auto* grid = query->findChild<Grid*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->rowCount(), 1);
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
      if (std::get<long long>(grid->cell(r, 1)) == account_) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->text(row, 2), "Activa");
    listed = true;
    saveScreenshot(query, "wtesmira");

    grid->setCurrentRow(row);
    grid->setFocus();
    whenModal([&](QWidget* w) {
      EXPECT_EQ(w->windowTitle().toStdString(), "Crédito del Socio");
      // The account's picture groups its thousands ("999,999"), unlike the
      // amounts beside it.
      char grouped[16];
      std::snprintf(grouped, sizeof grouped, "%d,%03d", account_ / 1000, account_ % 1000);
      ASSERT_GE(account_, 1000);
      EXPECT_EQ(text(w, "account"), grouped);
      EXPECT_EQ(text(w, "name"), format(credit.name, Picture::text(30, true)));
      EXPECT_EQ(text(w, "monthlyCredit"), money(credit.monthlyCredit));
      EXPECT_EQ(text(w, "availableMonth"), money(credit.availableMonth));
      EXPECT_EQ(text(w, "globalCredit"), money(credit.globalCredit));
      EXPECT_EQ(text(w, "owed"), money(credit.owed));
      EXPECT_EQ(text(w, "availableGlobal"), money(credit.globalCredit - credit.owed));
      EXPECT_EQ(text(w, "ceiling"), money(credit.ceiling));
      EXPECT_EQ(text(w, "ceilingBasis"), creditBasisText(credit.ceilingBasis));
      EXPECT_EQ(text(w, "currentClosing"), closings.current.dmy());
      EXPECT_EQ(text(w, "nextClosing"), closings.next.dmy());
      EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("credit"))->isVisible());
      credited = true;
      saveScreenshot(w, "wsoccred");

      whenModal([&](QWidget* f) {
        EXPECT_EQ(f->windowTitle().toStdString(), "Flujo de Cuenta");
        auto* months = f->findChild<Grid*>();
        ASSERT_NE(months, nullptr);
        EXPECT_EQ(months->rowCount(), 12);
        AccountFlow flow;
        openAccountFlow(account_, Clock::today(), flow);
        EXPECT_EQ(months->text(0, 0), monthLabel(flow.firstMonthEnd));
        EXPECT_EQ(text(f, "upcoming"), money(flow.buckets.upcoming));
        EXPECT_EQ(text(f, "situation"), flow.situation);
        flowed = true;
        saveScreenshot(f, "wanio_cuenta");
        key(f, Qt::Key_Escape);
      });
      key(w, Qt::Key_F10);
      backTo(w);
      key(w, Qt::Key_F9);
      EXPECT_TRUE(messages().saw("El usuario no tiene permiso"));
      key(w, Qt::Key_F8);
      key(w, Qt::Key_Escape);
    });
    key(grid, Qt::Key_Return);
    backTo(query);
    key(query, Qt::Key_F12);
  });
  WTesmira(sigue);
  EXPECT_EQ(printed, std::vector<std::string>{std::to_string(account_) + " " +
                                              retentionReportDate(account_, Clock::today()).dmy() + " NN PRN"});
  EXPECT_TRUE(listed);
  EXPECT_TRUE(credited);
  EXPECT_TRUE(flowed);
  EXPECT_EQ(sigue, kCloseTerminal);
}

// An identity number that finds nothing says so and closes the screen
// with the loop code unchanged; Enter without a list asks for an account.
TEST_P(TerminalScreens, UnknownIdentityClosesTheScreen) {
  int sigue = 1;
  whenModal([&](QWidget* query) {
    key(query, Qt::Key_F5);
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    typeIdentity(query, "' OR 1=1 --");
  });
  WTesmira(sigue);
  EXPECT_EQ(sigue, 1);
  EXPECT_TRUE(messages().saw("No se encontró Cliente con esa cédula"));
}

// A cédula typed as the card prints it, with its dots and its check digit
// after a dash, lists the member's accounts as the bare number does (it
// once got "No se encontró Cliente con esa cédula"); a check digit that is
// not the number's own finds nothing.
TEST_P(TerminalScreens, ACedulaTypedAsTheCardPrintsItListsTheMember) {
  int digit = 0;
  cfe::emission::PChDCed(identity_, 0, digit);
  std::string dotted = identity_;
  for (int at = static_cast<int>(dotted.size()) - 3; at > 0; at -= 3) dotted.insert(static_cast<size_t>(at), ".");
  const std::string d = std::to_string(digit), wrong = std::to_string((digit + 1) % 10);
  struct Case {
    std::string typed;
    bool found;
  } cases[] = {
      {identity_, true},           {identity_ + "-" + d, true}, {dotted, true},
      {dotted + "-" + d, true},    {identity_ + "-" + wrong, false}, {dotted + "-" + wrong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages().clear();
    int sigue = 1, listed = -1;
    whenModal([&](QWidget* query) {
      typeIdentity(query, c.typed);
      listed = 0;
      for (int r = 0; r < query->findChild<Grid*>()->rowCount(); ++r)
        if (std::get<long long>(query->findChild<Grid*>()->cell(r, 1)) == account_) ++listed;
      if (query->isVisible()) key(query, Qt::Key_Escape);
    });
    WTesmira(sigue);
    EXPECT_EQ(listed, c.found ? 1 : 0);
    EXPECT_EQ(messages().saw("No se encontró Cliente con esa cédula"), !c.found);
  }
}

// A search that finds nothing empties the list before its box: the
// previous member's accounts once stood behind "No se encontró Cliente con
// esa cédula".
TEST_P(TerminalScreens, ACedulaThatFindsNothingEmptiesTheListBeforeItsBox) {
  int sigue = 1;
  whenModal([&](QWidget* query) {
    typeIdentity(query, identity_);
    auto* grid = query->findChild<Grid*>();
    ASSERT_GE(grid->rowCount(), 1);
    messages().clear();
    typeIdentity(query, "9999999");
    EXPECT_EQ(grid->rowCount(), 0);
  });
  WTesmira(sigue);
  std::vector<std::string> seen;
  for (const auto& e : messages().entries()) seen.push_back(e.kind + ": " + e.text);
  EXPECT_EQ(seen, (std::vector<std::string>{"status: " + std::string(nax::screens::kEmptyListText),
                                            "exclaim: No se encontró Cliente con esa cédula"}));
}

// "Crédito del Socio" reads the account once at opening and again on F5
// (and after a print from its button): after a change of credit it shows
// the old figures until F5, which shows the new ones.
TEST_P(TerminalScreens, TheCreditScreenShowsAChangeOfCreditOnF5) {
  setUser(1);
  int account = account_;
  MemberCredit before;
  loadMemberCredit(account_, before);
  const Decimal raised = before.monthlyCredit + Decimal(500);
  std::string afterChange, afterRefresh;
  whenModal([&](QWidget* w) {
    whenModal([&](QWidget* c) { confirmCredit(c, raised.str(2)); });
    key(w, Qt::Key_F9);
    backTo(w);
    afterChange = text(w, "monthlyCredit");
    key(w, Qt::Key_F5);
    afterRefresh = text(w, "monthlyCredit");
    key(w, Qt::Key_Escape);
  });
  WSocCred(account);
  EXPECT_EQ(afterChange, money(before.monthlyCredit));
  EXPECT_EQ(afterRefresh, money(raised));
}

// Staff with the right open the change of credit from F9 with the
// account's figures.
TEST_P(TerminalScreens, ChangeOfCreditOpensForStaff) {
  setUser(1);
  int account = account_;
  MemberCredit credit;
  loadMemberCredit(account_, credit);
  bool opened = false;
  whenModal([&](QWidget* w) {
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("credit"))->isVisible());
    whenModal([&](QWidget* c) {
      EXPECT_EQ(c->windowTitle().toStdString(), "Cambio de Crédito del Cliente");
      EXPECT_EQ(text(c, "monthlyCredit"), money(credit.monthlyCredit));
      EXPECT_EQ(text(c, "owedStored"), money(credit.owed));
      EXPECT_EQ(text(c, "newMonthlyCredit"), credit.monthlyCredit.str(2));
      EXPECT_EQ(text(c, "letter"), "N");
      opened = true;
      saveScreenshot(c, "wvrkcredcl");
      key(c, Qt::Key_Escape);
    });
    key(w, Qt::Key_F9);
    backTo(w);
    key(w, Qt::Key_Escape);
  });
  WSocCred(account);
  EXPECT_TRUE(opened);
  EXPECT_EQ(account, account_);
}

// Without the right, confirming refuses and closes; with it, "S" stores
// the new monthly credit.
TEST_P(TerminalScreens, ChangeOfCreditConfirmsOnlyWithTheRight) {
  int account = account_;
  MemberCredit before;
  loadMemberCredit(account_, before);
  whenModal([&](QWidget* c) {
    c->findChild<QLineEdit*>(QStringLiteral("letter"))->setFocus();
    key(c, Qt::Key_Tab);
  });
  WVRKCredCl(account);
  EXPECT_TRUE(messages().saw("No tiene permiso para cambiar el crédito al cliente"));

  setUser(1);
  whenModal([&](QWidget* c) {
    confirmCredit(c, (before.monthlyCredit + Decimal(500)).str(2));
  });
  WVRKCredCl(account);
  MemberCredit after;
  loadMemberCredit(account_, after);
  EXPECT_EQ(after.monthlyCredit, before.monthlyCredit + Decimal(500));
  EXPECT_EQ(after.availableMonth, before.availableMonth + Decimal(500));
}

// The new monthly credit takes only an amount that its picture
// "999999999.99" holds: a lone "-", "." or "," once stored a credit of 0.00
// (and recomputed the global credit from it), and fifteen digits reached
// the database.
TEST_P(TerminalScreens, ChangeOfCreditRefusesWhatIsNotAnAmount) {
  setUser(1);
  int account = account_;
  MemberCredit before;
  loadMemberCredit(account_, before);
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"-", nullptr},          {".", nullptr},          {",", nullptr},         {"-5", nullptr},
      {"1234567890", nullptr}, {"123456789012345", nullptr},
      // The decimal comma people type here: once stored as 1,500,050.00,
      // 1,250.00, 5.00 and 123.00.
      {"15000,50", nullptr},   {"12,50", nullptr},      {"0,5", nullptr},       {"1,2,3", nullptr},
      // Stored last: a refused case expects the credit found at the start.
      {"12,345.60", "12345.60"}, {"1,234.50", "1234.50"}, {"98765.43", "98765.43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages().clear();
    whenModal([&](QWidget* w) {
      confirmCredit(w, c.typed);
      if (!c.stored) {
        EXPECT_TRUE(w->isVisible()) << "the screen stays for a correction";
        key(w, Qt::Key_Escape);
      }
    });
    WVRKCredCl(account);
    MemberCredit after;
    loadMemberCredit(account_, after);
    EXPECT_EQ(messages().saw("Importe Inválido en Crédito mensual: \"" + std::string(c.typed) + "\""),
              c.stored == nullptr);
    EXPECT_EQ(after.monthlyCredit, c.stored ? Decimal(c.stored) : before.monthlyCredit);
  }
}

// From the terminal's F9, "15000,50" typed as the monthly credit is refused
// where it is typed, with the field named and the form shown, and nothing
// is stored; the screen stays for the correction.
TEST_P(TerminalScreens, ChangeOfCreditFromF9RefusesADecimalComma) {
  setUser(1);
  int account = account_;
  MemberCredit before;
  loadMemberCredit(account_, before);
  bool refused = false;
  whenModal([&](QWidget* w) {
    whenModal([&](QWidget* c) {
      auto* monthly = c->findChild<QLineEdit*>(QStringLiteral("newMonthlyCredit"));
      monthly->setFocus();
      monthly->selectAll();
      typeText(c, QStringLiteral("15000,50"));
      key(c, Qt::Key_Return);
      EXPECT_TRUE(monthly->hasFocus()) << "left forward, the field keeps the focus";
      auto* letter = c->findChild<QLineEdit*>(QStringLiteral("letter"));
      letter->setFocus();
      letter->selectAll();
      typeText(c, QStringLiteral("s"));
      key(c, Qt::Key_Return);
      refused = c->isVisible();
      key(c, Qt::Key_Escape);
    });
    key(w, Qt::Key_F9);
    backTo(w);
    key(w, Qt::Key_Escape);
  });
  WSocCred(account);
  EXPECT_TRUE(refused) << "the screen stays for a correction";
  const auto told = messages().texts("exclaim");
  ASSERT_EQ(told.size(), 2u) << "on leaving the field and on confirming";
  for (const std::string& t : told)
    EXPECT_EQ(t, "Importe Inválido en Crédito mensual: \"15000,50\". Un importe se escribe con punto decimal: "
                 "15000.50 (la coma sólo separa miles; hasta 9 enteros y 2 decimales).");
  MemberCredit after;
  loadMemberCredit(account_, after);
  EXPECT_EQ(after.monthlyCredit, before.monthlyCredit);
  EXPECT_EQ(after.availableMonth, before.availableMonth);
}

// Another station holds the account's row while the change of credit is
// confirmed: the wait shows on the status line and Esc stops it, with
// nothing stored. The screen once froze with Esc ignored.
TEST_P(TerminalScreens, ChangeOfCreditWaitShowsAndEscStopsIt) {
  setUser(1);
  int account = account_;
  MemberCredit before;
  loadMemberCredit(account_, before);
  auto desk = openStation("CAJA02");
  ASSERT_EQ(desk->conn->stmt("test:hold", "SELECT DeudWindow FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE")
                .tryExec(account_),
            db::kOk);
  messages().cancelAfter(2);
  whenModal([&](QWidget* c) {
    confirmCredit(c, (before.monthlyCredit + Decimal(500)).str(2));
  });
  WVRKCredCl(account);
  EXPECT_TRUE(messages().saw(db::kWaitingText));
  ASSERT_EQ(desk->conn->commit(), db::kOk);
  MemberCredit after;
  loadMemberCredit(account_, after);
  EXPECT_EQ(after.monthlyCredit, before.monthlyCredit);
}

// On the 'PILU' site an account that is not active is refused and the
// screen never shows.
TEST_P(TerminalScreens, PiluSiteRefusesAnInactiveAccount) {
  db().stmt("test:pilu", "INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)").exec("PILU", 1);
  db().stmt("test:susp", "UPDATE DEUDOR SET DeudSusp = ? WHERE Nro_deudor = ?").exec("S", account_);
  db().commit();
  int account = account_;
  WSocCred(account);
  EXPECT_TRUE(messages().saw("La Cuenta no está Activa"));
}

// Esc on the query screen brings a fresh one; F12 ends the loop: the
// closing text shows and the station's user is 0.
TEST_P(TerminalScreens, F12EndsTheLoopAndLogsTheStationOut) {
  setUser(3);
  int screens = 0;
  whenModal([&](QWidget* first) {
    ++screens;
    whenModal([&](QWidget* second) {
      ++screens;
      key(second, Qt::Key_F12);
    });
    key(first, Qt::Key_Escape);
  });
  runTerminalLoop(WTesmira, 0);
  EXPECT_EQ(screens, 2);
  EXPECT_EQ(messages().lastStatus(), kClosedText);
  auto& q = db().stmt("test:login", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  ASSERT_EQ(q.exec(common::stationName()), db::kOk);
  EXPECT_EQ(q.i(0), 0);
}

// A row holding a value the readers refuse (a habilitation past an int or
// with letters on SQLite, an owed amount "NaN" on PostgreSQL) once killed
// the terminal from inside the identity field's filter or the credit
// screen opened from the list's Enter, with no box and the station left
// logged on. Now the box names the table, the row's account and the
// field, the query screen stays for the next identity, and F12 still ends
// the loop with the station logged out.
TEST_P(TerminalScreens, ABadRowIsToldAndTheTerminalGoesOn) {
  struct Case {
    const char* name;
    db::Engine only;  // the engine whose column holds the value
    const char* column;
    db::Value stored;
    bool opensCredit;  // the list's Enter reads it, not the search
  } cases[] = {
      {"a habilitation past an int", db::Engine::SQLite, "HabiCod", 3000000000LL, false},
      {"a habilitation with letters", db::Engine::SQLite, "HabiCod", std::string("A1"), false},
      {"an owed amount NaN", db::Engine::PostgreSQL, "DeudAdeuda", std::string("NaN"), true},
  };
  auto& first = db().stmt("test:first", "SELECT MIN(Nro_deudor) FROM DEUDOR WHERE Ruc_deudor = ?");
  ASSERT_EQ(first.exec(identity_), db::kOk);
  const std::string named = "DEUDOR con Nro_deudor = " + std::to_string(first.i(0));
  first.close();
  for (const Case& c : cases) {
    if (GetParam() != c.only) continue;
    SCOPED_TRACE(c.name);
    setUser(3);
    auto& bad = db().stmt(std::string("test:bad/") + c.column,
                          std::string("UPDATE DEUDOR SET ") + c.column + " = ? WHERE Ruc_deudor = ?");
    ASSERT_EQ(bad.exec(c.stored, identity_), db::kOk);
    db().commit();
    messages().clear();
    int screens = 0;
    bool stayed = false;
    whenModal([&](QWidget* w) {
      ++screens;
      typeIdentity(w, identity_);
      if (c.opensCredit) {
        auto* grid = w->findChild<Grid*>();
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        key(grid, Qt::Key_Return);
      }
      stayed = w->isVisible() && QApplication::activeModalWidget() == w;
      key(w, Qt::Key_F12);
    });
    runTerminalLoop(WTesmira, 0);
    EXPECT_EQ(screens, 1);
    EXPECT_TRUE(stayed) << "the query screen is still up after the box";
    const std::vector<std::string> boxes = messages().texts("exclaim");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("El registro de " + named), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(std::string(" guarda en ") + c.column + " '"), std::string::npos) << boxes[0];
    EXPECT_EQ(messages().lastStatus(), kClosedText);
    auto& q = db().stmt("test:login", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
    ASSERT_EQ(q.exec(common::stationName()), db::kOk);
    EXPECT_EQ(q.i(0), 0) << "the station is logged out";
    q.close();
  }
}

// A fault that escapes the query screen itself (its start, outside any
// event) ends the terminal cleanly: the box, then the station logged out
// as F12 leaves it, and the form released.
TEST_P(TerminalScreens, AFaultOutsideTheEventsEndsTheTerminalLoggedOut) {
  setUser(3);
  messages().clear();
  bool released = false;
  TerminalForm form;
  form.pauseMs = 0;
  form.queryScreen = [](int&) {
    throw db::ValueRefused("test", "DEUDOR", "Nro_deudor = 1001", "HabiCod", "A1", "no es un número");
  };
  form.onReleased = [&] { released = true; };
  form.start();
  EXPECT_TRUE(released);
  EXPECT_EQ(messages().texts("exclaim"),
            std::vector<std::string>{"El registro de DEUDOR con Nro_deudor = 1001 guarda en HabiCod 'A1', que no es "
                                     "un número. No se puede mostrar ni usar ese registro: corrija el valor de "
                                     "HabiCod."});
  auto& q = db().stmt("test:login", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  ASSERT_EQ(q.exec(common::stationName()), db::kOk);
  EXPECT_EQ(q.i(0), 0);
}

NAX_DB_TEST_SUITE(TerminalScreens);

// The connection opens once: a second connect opens nothing; a
// disconnect ends it; a database that cannot be opened is told. A missing
// SQLite file is named and not created: only the admin tool's init makes
// one.
TEST(Startup, ConnectsOnce) {
  QTemporaryDir dir;
  HeadlessMessages messages;
  Session session;
  session.messages = &messages;
  const std::string file = QDir(dir.path()).filePath(QStringLiteral("nax2.db")).toStdString();
  session.settings.set("db", "sqlite:" + file);
  ScopedSession scope(session);
  Connector c;
  EXPECT_FALSE(c.connectOnce(session));
  EXPECT_TRUE(messages.saw(file)) << "the missing file is named";
  // In the system's words whole (the box once carried the data layer's
  // English sentence), sending the newcomer to the demo's folder as well as
  // to the making of a new database.
  ASSERT_FALSE(messages.texts("error").empty());
  const std::string missing = messages.texts("error").back();
  EXPECT_NE(missing.find("no existe el archivo " + file), std::string::npos) << missing;
  EXPECT_NE(missing.find("(cd demo)"), std::string::npos) << missing;
  EXPECT_NE(missing.find("nax-admin init --db sqlite:" + file), std::string::npos) << missing;
  EXPECT_EQ(missing.find("does not exist"), std::string::npos) << missing;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
  // Made as init makes it: the programs open only a database of Nax.
  {
    auto made = db::Connection::open({.url = "sqlite:" + file, .createFile = true});
    db::applySchema(*made, {});
    made->close();
  }
  ASSERT_TRUE(c.connectOnce(session));
  db::Connection* first = session.connection;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(c.connectOnce(session));
  EXPECT_EQ(session.connection, first);
  c.disconnect(session);
  EXPECT_FALSE(c.connected());
  EXPECT_EQ(session.connection, nullptr);

  session.settings.set("db", "postgresql://nohost.invalid:1/nax");
  EXPECT_FALSE(c.connectOnce(session));
  EXPECT_FALSE(c.connected());
  EXPECT_TRUE(messages.saw("No se pudo conectar a la base de datos"));
  EXPECT_EQ(messages.texts("error").back().find("cannot connect"), std::string::npos) << messages.texts("error").back();
}

}  // namespace
}  // namespace nax::terminal::screens
