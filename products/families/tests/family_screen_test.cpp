// The family transaction offscreen: a missing family opens in insert mode
// and is written on the way to the subfamily code, committed on closing;
// Esc at the subfamily level commits and shows the family again; the
// priority passes the cursor on when the subfamily is not sold; F4 opens the
// list of the field under the cursor; a second call while it is open
// builds no second screen.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/form.h"
#include "platform/screens/main_window.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "products/families/screens/families_screens.h"
#include "products/viewer/screens/viewer_screens.h"

namespace nax::products::families::screens {
namespace {

using namespace nax::screens::testing;

class FamilyScreen : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    main_ = std::make_unique<nax::screens::MainWindow>();
    Clock::setFixed(DateTime{Date::ymd(2024, 5, 20), 10, 0, 0});
    run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDAD')");
    run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'BASICO')");
    run("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'CAJA')");
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (10, 'ALMACEN')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, PdxActua, ORDCActua, "
        "PPRCActua, CstActua, LoteActua, Cod_medida, EmpaCod, ProdIva) "
        "VALUES (10, 1, 'LACTEOS', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 1, 1, 2)");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    main_.reset();
    Clock::reset();
    DbTest::TearDown();
  }
  std::unique_ptr<nax::screens::MainWindow> main_;
  static QLineEdit* field(QWidget* w, const char* name) {
    auto* f = w->findChild<QLineEdit*>(QString::fromUtf8(name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  static std::string text(QWidget* w, const char* name) { return field(w, name)->text().trimmed().toStdString(); }
  // The picture buttons carry no caption: they go by their names.
  static void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(QString::fromUtf8(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  // The status line's mode panel.
  static std::string mode(QWidget*) { return nax::screens::MainWindow::instance()->mode(); }
  std::string familyName(int family) {
    auto& q = db().stmt("t:fam", "SELECT Des_famili FROM FAMILI WHERE Cod_famili = ?");
    std::string out = q.exec(family) == db::kOk ? "stored" : "(none)";
    q.close();
    return out;
  }
};

TEST_P(FamilyScreen, AMissingFamilyIsWrittenOnTheWayToItsSubfamiliesAndCommittedOnClosing) {
  int family = 30;
  bool seen = false;
  whenModal([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle().toStdString(), "Familia Parametrizada");
    EXPECT_EQ(mode(w), " Insertar");
    EXPECT_TRUE(field(w, "FamiPct")->hasFocus());
    field(w, "SFamCod")->setFocus();
    EXPECT_TRUE(field(w, "SFamCod")->hasFocus());
    EXPECT_EQ(familyName(30), "stored") << "written on the way, pending";
    saveScreenshot(w, "tfamipa");
    click(w, "salir");
  });
  TFamipa(family);
  EXPECT_TRUE(seen);
  EXPECT_EQ(family, 30);
  db().rollback();
  EXPECT_EQ(familyName(30), "stored") << "closing committed it";
}

TEST_P(FamilyScreen, EscAtTheSubfamilyLevelCommitsAndShowsTheFamilyAgain) {
  int family = 10;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(mode(w), " Modificar");
    EXPECT_EQ(text(w, "SFamCod"), "1");
    field(w, "SFamDesc")->setFocus();
    EXPECT_TRUE(field(w, "SFamDesc")->hasFocus());
    key(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible()) << "Esc at the subfamily level does not close";
    EXPECT_TRUE(field(w, "FamiPct")->hasFocus());
    EXPECT_EQ(text(w, "familiaNombre"), "ALMACEN");
    key(w, Qt::Key_Escape);
  });
  TFamipa(family);
  EXPECT_EQ(family, 10);
}

TEST_P(FamilyScreen, ThePriorityIsPassedOverWhenNotSoldAndF4OpensTheFieldsList) {
  int family = 10;
  std::string listTitle;
  whenModal([&](QWidget* w) {
    field(w, "SFamReinE")->setFocus();
    ASSERT_TRUE(field(w, "SFamReinE")->hasFocus()) << "the fields before it pass";
    key(w, Qt::Key_Tab);
    EXPECT_TRUE(field(w, "ElabCod")->hasFocus()) << "Ventas unticked: the priority passes the cursor on";
    field(w, "Cod_medida")->setFocus();
    whenModal([&](QWidget* list) {
      listTitle = list->windowTitle().toStdString();
      key(list, Qt::Key_Escape);
    });
    key(w, Qt::Key_F4);
    EXPECT_EQ(text(w, "Cod_medida"), "1") << "a list left without a choice keeps the code";
    click(w, "salir");
  });
  TFamipa(family);
  EXPECT_EQ(listTitle, "Seleccionar Medidas");
}

// The buttons show pictures only; F1 opens the help at the focused field's
// topic, the screen's for each of these; the mode stands on the status line
// while the screen is open; the menu bar is built again 50 ms after the
// screen is activated.
TEST_P(FamilyScreen, PicturesFieldHelpModeAndMenuOnActivation) {
  int family = 10;
  std::vector<int> topics;
  nax::screens::setHelpHandler([&](const std::string&, int topic) { topics.push_back(topic); });
  whenModal([&](QWidget* w) {
    for (const char* name : {"confirmar", "salir", "ayuda", "eliminar", "seleccionar", "flechita"}) {
      auto* b = w->findChild<QPushButton*>(QString::fromUtf8(name));
      ASSERT_NE(b, nullptr) << name;
      EXPECT_TRUE(b->text().isEmpty()) << name;
      EXPECT_FALSE(b->icon().isNull()) << name;
    }
    EXPECT_EQ(mode(w), " Modificar");
    key(w, Qt::Key_F1);
    field(w, "SFamDesc")->setFocus();
    key(w, Qt::Key_F1);
    click(w, "ayuda");

    auto* bar = w->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activation);
    EXPECT_TRUE(bar->actions().isEmpty()) << "cleared on activation";
    wait(120);
    QStringList pads;
    for (QAction* a : bar->actions()) pads << a->text();
    EXPECT_EQ(pads, (QStringList{QStringLiteral("&Acciones"), QStringLiteral("&Ver"), QStringLiteral("A&yuda")}));
    // The entries a person sees under "Acciones", in their order.
    std::vector<std::string> entries;
    for (QAction* a : static_cast<nax::screens::Form*>(w)->menu(nax::screens::Form::Menu::Acciones)->actions())
      if (a->isVisible()) entries.push_back(a->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Confirmar", "Cerrar", "Eliminar", "Panel Id On/Off", "Selsfam"}));
    click(w, "salir");
  });
  TFamipa(family);
  nax::screens::setHelpHandler(nullptr);
  EXPECT_EQ(topics, (std::vector<int>{216, 216, 216}));
  EXPECT_EQ(mode(nullptr), "") << "the mode leaves the status line with the screen";
}

// The delete shows " Eliminar" on the status line while its question is
// read (the mode was once set and the question asked before any redraw);
// declined, the mode goes back to " Modificar" and the subfamily stays.
class ModeAtQuestion : public HeadlessMessages {
 public:
  explicit ModeAtQuestion(Messages& shown) : shown_(shown) {}
  bool ask(const std::string& title, const std::string& question) override {
    modes.push_back(nax::screens::MainWindow::instance()->mode());
    shown_.ask(title, question);
    return false;
  }
  std::vector<std::string> modes;

 private:
  Messages& shown_;
};

TEST_P(FamilyScreen, TheDeleteShowsItsModeBeforeItsQuestion) {
  ModeAtQuestion asked(messages());
  Messages* before = session().messages;
  session().messages = &asked;
  int family = 10;
  std::string afterwards;
  whenModal([&](QWidget* w) {
    field(w, "SFamDesc")->setFocus();
    ASSERT_EQ(text(w, "SFamCod"), "1");
    click(w, "eliminar");
    afterwards = mode(w);
    EXPECT_EQ(text(w, "SFamCod"), "1") << "declined: nothing deleted";
    click(w, "salir");
  });
  TFamipa(family);
  session().messages = before;
  EXPECT_EQ(asked.modes, std::vector<std::string>{" Eliminar"});
  EXPECT_EQ(afterwards, " Modificar");
  EXPECT_EQ(messages().texts("ask"), std::vector<std::string>{"Realmente desea eliminar estos datos?"});
}

// The subfamily list opened from the screen: its Agregar reaches the open
// screen, which builds no second one; the list reloads and stays.
TEST_P(FamilyScreen, AgregarFromItsOwnListBuildsNoSecondScreen) {
  nax::testing::ScopedLinks links(viewer::screens::productViewerLinks());
  links->TFamipa = TFamipa;
  int family = 10, screens = 0;
  whenModal([&](QWidget* w) {
    ++screens;
    field(w, "SFamCod")->setFocus();
    whenModal([&](QWidget* list) {
      EXPECT_EQ(list->windowTitle().toStdString(), "Seleccionar SubFamilia");
      EXPECT_TRUE(clickButton(list, "Agregar"));
      EXPECT_TRUE(list->isVisible()) << "Agregar came back at once";
      key(list, Qt::Key_Escape);
    });
    click(w, "flechita");
    click(w, "salir");
  });
  TFamipa(family);
  EXPECT_EQ(screens, 1);
  EXPECT_EQ(family, 10);
}

NAX_DB_TEST_SUITE(FamilyScreen);

}  // namespace
}  // namespace nax::products::families::screens
