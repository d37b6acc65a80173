// The selection panels offscreen on both engines: the lists' filters,
// answers, row limit, Agregar and deferred reload; the account selection's
// dispatch to recording browsers and its keys; the browsers' answers.
#include "products/selection/screens/selection_screens.h"

#include <QLineEdit>
#include <QTest>

#include "platform/db/bulk_load.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"

namespace nax::products::selection::screens {
namespace {

using namespace nax::screens::testing;
using nax::screens::Grid;

Grid* grid(QWidget* w) { return w->findChild<Grid*>(QStringLiteral("grid")); }
QLineEdit* field(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
std::vector<int> codes(QWidget* w) {
  std::vector<int> out;
  for (int r = 0; r < grid(w)->rowCount(); ++r) out.push_back(nax::screens::cellInt(grid(w)->cell(r, 0)));
  return out;
}
// Types into a filter and leaves it forward, as a user does.
void typeInto(QWidget* w, const char* name, const QString& text) {
  QLineEdit* f = field(w, name);
  f->setFocus();
  f->selectAll();
  typeText(f, text);
}

class SelectionScreens : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'COOPERATIVA DEMO')");
    for (auto [code, name] : {std::pair{1, "EXENTO"}, {2, "MINIMO"}, {3, "BASICO"}, {4, "MIXTO"}})
      run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", code, name);
    for (auto [code, name] : {std::pair{1, "PANADERIA"}, {2, "ROTISERIA"}})
      run("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (?, ?)", code, name);
    for (int code : {1, 2, 9}) run("INSERT INTO ELABOR (ElabCod) VALUES (?)", code);
    db().commit();
    messages().clear();
  }
};

TEST_P(SelectionScreens, AListConfirmsTheCurrentRowAndEscHandsBackTheCodePassed) {
  int code = 77;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Seleccionar Ivas");
    EXPECT_EQ(codes(w), (std::vector<int>{1, 2, 3, 4})) << "from the lowest code, whatever was passed";
    key(grid(w), Qt::Key_Down);
    key(grid(w), Qt::Key_Down);
    key(w, Qt::Key_Escape);
  });
  WSelIva(code);
  EXPECT_EQ(code, 77) << "moving, then Esc";

  whenModal([&](QWidget* w) {
    key(grid(w), Qt::Key_Down);
    key(grid(w), Qt::Key_Return);
  });
  WSelIva(code);
  EXPECT_EQ(code, 2);

  // A code filter above every code: empty grid, the note, and 0 back.
  whenModal([&](QWidget* w) {
    typeInto(w, "codeFilter", "999");
    grid(w)->setFocus();
    EXPECT_EQ(grid(w)->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    clickButton(w, "Confirmar");
  });
  WSelIva(code);
  EXPECT_EQ(code, 0);
}

// The list opens on the row of the code passed in, so the row it shows as
// chosen is the one Enter hands back (it once opened on the first row
// whatever the code: "seleccion iva 3" showed 1 chosen); a code that is
// not listed opens on the first row.
TEST_P(SelectionScreens, AListOpensOnTheRowOfTheCodePassed) {
  struct Case {
    int passed, current, handed;
  } cases[] = {{3, 2, 3}, {4, 3, 4}, {1, 0, 1}, {77, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passed);
    int code = c.passed, current = -1;
    whenModal([&](QWidget* w) {
      current = grid(w)->currentRow();
      key(grid(w), Qt::Key_Return);
    });
    WSelIva(code);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(code, c.handed);
  }
}

// "_" stands for one character and "%" for a run; the name filter is a
// value, quotes and all.
TEST_P(SelectionScreens, TheNameFilterKeepsItsWildcardsAndIsAValue) {
  struct Case { QString filter; std::vector<int> rows; };
  for (const Case& c : std::vector<Case>{{"M", {2, 4}},
                                         {"MI_TO", {4}},
                                         {"%SIC", {3}},
                                         {"BASICO", {3}},
                                         {"B'; DELETE FROM IVAS; --", {}}}) {
    int code = 0;
    whenModal([&](QWidget* w) {
      typeInto(w, "nameFilter", c.filter);
      grid(w)->setFocus();
      EXPECT_EQ(codes(w), c.rows) << c.filter.toStdString();
      key(w, Qt::Key_Escape);
    });
    WSelIva(code);
  }
  auto& q = db().stmt("t:n", "SELECT COUNT(*) FROM IVAS");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.i(0), 4);
}

// An elaboration without a section is never listed; its name is the
// section's.
TEST_P(SelectionScreens, TheElaborationListLeavesOutElaborationsWithoutSection) {
  int code = 0;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Seleccionar Elaboración");
    EXPECT_EQ(codes(w), (std::vector<int>{1, 2}));
    EXPECT_EQ(grid(w)->text(1, 1), "ROTISERIA");
    key(w, Qt::Key_Escape);
  });
  WSelElab(code);
}

// A changed filter reloads only when the grid is entered; confirming before
// that hands back the row still shown.
TEST_P(SelectionScreens, AChangedFilterReloadsOnEnteringTheGrid) {
  int code = 0;
  whenModal([&](QWidget* w) {
    typeInto(w, "codeFilter", "3");
    EXPECT_EQ(codes(w).size(), 4u) << "not yet";
    clickButton(w, "Confirmar");
  });
  WSelIva(code);
  EXPECT_EQ(code, 1);
  whenModal([&](QWidget* w) {
    typeInto(w, "codeFilter", "3");
    key(field(w, "codeFilter"), Qt::Key_Tab);
    key(field(w, "nameFilter"), Qt::Key_Tab);
    EXPECT_EQ(codes(w), (std::vector<int>{3, 4}));
    typeInto(w, "codeFilter", "4");
    key(w, Qt::Key_F2);
    EXPECT_EQ(codes(w), (std::vector<int>{4})) << "Panel Id On/Off reloads too";
    grid(w)->setFocus();
    key(grid(w), Qt::Key_Return);
  });
  WSelIva(code);
  EXPECT_EQ(code, 4);
}

// Agregar adds a row through the master entry and reloads from the first
// row with the filters kept.
TEST_P(SelectionScreens, AgregarReloadsFromTheFirstRowWithTheFiltersKept) {
  int code = 0;
  whenModal([&](QWidget* w) {
    typeInto(w, "nameFilter", "M");
    grid(w)->setFocus();
    key(grid(w), Qt::Key_Down);
    whenModal([&](QWidget* entry) {
      EXPECT_EQ(entry->objectName().toStdString(), "tivas");
      typeInto(entry, "code", "5");
      typeInto(entry, "name", "MUNICIPAL");
      clickButton(entry, "Confirmar");
    });
    key(w, Qt::Key_F6);
    EXPECT_EQ(codes(w), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(grid(w)->currentRow(), 0);
    // The entry refuses a code already there and names a missing section.
    whenModal([&](QWidget* entry) {
      typeInto(entry, "code", "5");
      typeInto(entry, "name", "OTRO");
      clickButton(entry, "Confirmar");
      key(entry, Qt::Key_Escape);
    });
    clickButton(w, "Agregar");
    key(w, Qt::Key_Escape);
  });
  WSelIva(code);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Código ya existe"});
  std::string error;
  EXPECT_FALSE(addMasterRow(selElab(), 7, "", error));
  EXPECT_EQ(error, "No existe \"Sección\"..");
}

// The row limit: 10000 rows show without a box, 10001 keep 10000 and show
// the box once per load.
TEST_P(SelectionScreens, TheListKeepsItsRowLimitOncePerLoad) {
  {
    db::BulkLoad load(db());
    for (int i = 1; i <= 10000; ++i)
      db::loadRow(db(), "t:emp", "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)", i, "E" + std::to_string(i));
    load.finish();
  }
  int code = 0;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 10000);
    EXPECT_TRUE(messages().texts("exclaim").empty());
    key(w, Qt::Key_Escape);
  });
  WSelEmpa(code);
  run("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (10001, 'E10001')");
  db().commit();
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 10000);
    EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{Grid::kLimitText});
    key(w, Qt::Key_F5);
    EXPECT_EQ(messages().texts("exclaim").size(), 2u) << "again at the next load";
    key(w, Qt::Key_Escape);
  });
  WSelEmpa(code);
}

// The account selection hands its three values to the browser the confirm
// chooses; the browser's account comes back, the caller's when it left none.
class AccountScreens : public SelectionScreens {
 protected:
  struct Call { std::string browser; long long heading; Decimal account; std::string name; };
  std::vector<Call> calls;
  Decimal leaves{0};  // what the recording browsers leave in the account; 0: as received
  PlanBrowser recorder(const char* name) {
    return [this, name](long long& heading, Decimal& account, std::string& headingName) {
      calls.push_back({name, heading, account, headingName});
      if (leaves != Decimal(0)) account = leaves;
    };
  }
  Decimal select(const Decimal& callerCode, const std::function<void(QWidget*)>& act) {
    Decimal code = callerCode;
    whenModal(act);
    WSelImpu(code, recorder("wrplan"), recorder("wiplan"));
    return code;
  }
};

TEST_P(AccountScreens, TheConfirmDispatchesToTheBrowserOfWhatWasTyped) {
  struct Case { QString heading, account; const char* opens; };
  for (const Case& c : std::vector<Case>{{"411", "4111.010", "wrplan"},
                                         {"", "4111.010", "wiplan"},
                                         {"0", "4111.010", "wiplan"},
                                         {"", "", "wrplan"}}) {
    calls.clear();
    const Decimal back = select(Decimal("5121.001"), [&](QWidget* w) {
      EXPECT_EQ(field(w, "Cod_imputa")->text().trimmed().toStdString(), "") << "the caller's account is not shown";
      typeInto(w, "Nom_rubro", "ventas");
      typeInto(w, "Cod_imputa", c.account);
      typeInto(w, "Cod_rubro", c.heading);
      clickButton(w, "Confirmar");
    });
    ASSERT_EQ(calls.size(), 1u) << c.opens;
    EXPECT_EQ(calls[0].browser, c.opens);
    EXPECT_EQ(calls[0].name.substr(0, 6), "VENTAS");
    // Nothing typed and nothing chosen: the caller's account stays.
    EXPECT_EQ(back, c.account.isEmpty() ? Decimal("5121.001") : Decimal(c.account.toStdString()));
  }
  leaves = Decimal("4111.030");
  calls.clear();
  EXPECT_EQ(select(Decimal("5121.001"), [&](QWidget* w) { clickButton(w, "Confirmar"); }), Decimal("4111.030"));
}

// The heading takes nine digits under "9,9,99,99,999", typed with or without
// its commas; a tenth digit is refused as it is typed.
TEST_P(AccountScreens, TheHeadingIsTypedUnderItsMask) {
  struct Case { QString typed; const char* shown; long long heading; };
  for (const Case& c : std::vector<Case>{{"123456789", "1,2,34,56,789", 123456789},
                                         {"1,2,34,56,789", "1,2,34,56,789", 123456789},
                                         {"1234567890", "1,2,34,56,789", 123456789},
                                         {"4111", "4,111", 4111}}) {
    calls.clear();
    std::string shown;
    select(Decimal(0), [&](QWidget* w) {
      typeInto(w, "Cod_rubro", c.typed);
      field(w, "Cod_imputa")->setFocus();
      shown = field(w, "Cod_rubro")->text().toStdString();
      clickButton(w, "Confirmar");
    });
    EXPECT_EQ(shown, c.shown) << c.typed.toStdString();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].heading, c.heading);
  }
}

// Esc, Salir and the close box open nothing and hand the caller's code
// back, even after typing; Tab out of the heading confirms, Shift+Tab not,
// nor Tab while a mouse button is held.
TEST_P(AccountScreens, LeavingOpensNothingAndTabOutOfTheHeadingConfirms) {
  leaves = Decimal("4111.030");
  for (int way = 0; way < 3; ++way) {
    EXPECT_EQ(select(Decimal("5121.001"), [&](QWidget* w) {
                typeInto(w, "Cod_imputa", "1141.001");
                if (way == 0) key(w, Qt::Key_Escape);
                else if (way == 1) clickButton(w, "Salir");
                else w->close();
              }),
              Decimal("5121.001"));
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(select(Decimal("5121.001"), [&](QWidget* w) {
              typeInto(w, "Cod_rubro", "411");
              key(field(w, "Cod_rubro"), Qt::Key_Backtab, Qt::ShiftModifier);
              EXPECT_TRUE(calls.empty()) << "Shift+Tab does not confirm";
              // With a mouse button held Tab only leaves the field.
              QWidget* band = w->findChild<QWidget*>(QStringLiteral("companyName"));
              QTest::mousePress(band, Qt::LeftButton);
              field(w, "Cod_rubro")->setFocus();
              key(field(w, "Cod_rubro"), Qt::Key_Tab);
              EXPECT_TRUE(calls.empty()) << "a held mouse button does not confirm";
              EXPECT_FALSE(field(w, "Cod_rubro")->hasFocus());
              QTest::mouseRelease(band, Qt::LeftButton);
              field(w, "Cod_rubro")->setFocus();
              key(field(w, "Cod_rubro"), Qt::Key_Tab);
            }),
            Decimal("4111.030"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].heading, 411);
}

// The browsers list the accounts from the heading or account received;
// Enter leaves the chosen row, Esc what came in.
TEST_P(AccountScreens, TheBrowsersLeaveTheChosenAccount) {
  run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (411, 'VENTAS')");
  run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (511, 'COSTOS')");
  for (auto [account, heading] : {std::pair{"4111.010", 411}, {"4111.020", 411}, {"5121.001", 511}})
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", Decimal(account), heading);
  db().commit();
  long long heading = 500;
  Decimal account(0);
  std::string name;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 1);
    key(grid(w), Qt::Key_Return);
  });
  wrplan(heading, account, name);
  EXPECT_EQ(account, Decimal("5121.001"));
  EXPECT_EQ(heading, 511);
  EXPECT_EQ(name.substr(0, 6), "COSTOS");
  account = Decimal("4111.015");
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 2);
    key(w, Qt::Key_Escape);
  });
  wiplan(heading, account, name);
  EXPECT_EQ(account, Decimal("4111.015")) << "Esc leaves it as received";
  // Through the panel: F4 then Esc in the browser keeps the caller's account.
  Decimal code("4111.010");
  whenModal([&](QWidget* w) {
    whenModal([&](QWidget* browser) { key(browser, Qt::Key_Escape); });
    clickButton(w, "Confirmar");
  });
  WSelImpu(code);
  EXPECT_EQ(code, Decimal("4111.010"));
}

NAX_DB_TEST_SUITE(SelectionScreens);
NAX_DB_TEST_SUITE(AccountScreens);

}  // namespace
}  // namespace nax::products::selection::screens
