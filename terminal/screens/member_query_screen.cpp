// WTesmira, the member query screen: the member types an identity number,
// the accounts found are listed and Enter opens the credit screen of the
// current one. F12 hands back the code that closes the terminal.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/array.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "platform/screens/main_window.h"
#include "terminal/member_search.h"
#include "terminal/screens/leave_forward.h"
#include "terminal/screens/pictures.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::terminal::screens {

using namespace nax::screens;

namespace {

// Lists the accounts of the typed identity number and opens the credit screen for the current row.
// Leaving the identity field calls search(), which fills result_ and count_ and passes the rows to
// showRows(); a refresh rebuilds the rows from those same two members without searching again.
// Grid activation and the Confirm button both end in enter(), which reads the account back from
// the grid's cell. The caller's sigue_ is written only by the F12 action.
class WTesmiraForm : public Panel {
 public:
  explicit WTesmiraForm(int& sigue) : Panel("WTesmira", "Tesmira"), sigue_(sigue) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowIcon(icon(Icon::Terminal));
    setHelpTopic(262244);
    titleBand()->setVisible(false);

    banner_ = makeBanner(body(), "");
    banner_->setToolTip(QStringLiteral("Nombre de la Empresa"));
    bodyLayout()->addWidget(banner_);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Cédula = "), body()));
    identity_ = new TextField(kIdentityWidth, false, body());
    identity_->setObjectName(QStringLiteral("identity"));
    row->addWidget(identity_);
    row->addWidget(new QLabel(QStringLiteral("Ingrese Cédula sin puntos ni dígito verificador"), body()));
    row->addStretch(1);
    bodyLayout()->addLayout(row);
    bodyLayout()->addWidget(new QLabel(QStringLiteral("Elija la Cuenta y Enter para Consultar"), body()));

    grid_ = new Grid(body());
    grid_->addColumn(" Nombre ", Picture::text(30, true));
    grid_->addColumn(" Cuenta ", Picture::integer(true), 9);
    grid_->addColumn(" Status ", Picture::text(25), 24);
    grid_->addColumn(" Habilit ", Picture::integer(false), 8);
    grid_->addColumn(" Detalle ", Picture::text(40, true), 36);
    // The row number passed in is ignored: enter() asks the grid for its current row, so
    // activation and Confirm share one path.
    grid_->onActivated([this](int) { enter(); });
    bodyLayout()->addWidget(grid_, 1);
    setMainGrid(grid_);

    // Leaving the identity field forward (Enter, Tab, a click on a later
    // control) runs the search.
    new LeaveForward(identity_, [this] { search(); }, true);

    QPushButton* ok = button(Button::Confirm);
    ok->setVisible(true);
    ok->setIcon(icon(Icon::Confirm));
    ok->setToolTip(QStringLiteral("Confirmar el Item Seleccionado"));
    button(Button::Close)->setVisible(false);
    button(Button::Refresh)->setVisible(false);
    addMenuAction(Menu::Acciones, "Matar", QKeySequence(Qt::Key_F12), [this] {
      // Set before closing, because runTerminalLoop tests this variable once the screen returns. A
      // close that leaves it unchanged brings the query screen up again.
      sigue_ = 7;
      closeForm(7);
    });
    resize(1200, 560);
  }

 protected:
  void onStart() override {
    if (MainWindow* main = MainWindow::instance()) main->setWindowIcon(windowIcon());
    std::string company;
    common::PGetNemp(company);
    banner_->setText(qs(rtrimBlanks(company)));
    int pilu = 0;
    common::PesPilun(pilu);
    if (pilu == 1) button(Button::Help)->setVisible(false);
    // No search has run yet, so count_ is still 0 here.
    load();
    // Focus goes to the identity field last; leaving that field is what starts a search.
    identity_->setFocus();
  }
  void refresh() override { load(); }
  void confirm() override { enter(); }

 private:
  void search() {
    // Back to the state the members are built with, so no row of the previous search stays in what
    // load() reads later.
    result_ = xarray(10, 7);
    count_ = 0;
    std::string typed = identity_->value();
    // The list's rows come with the search; a refresh reads them again.
    const std::vector<ListedAccount> listed = findListedAccounts(typed, first_, second_, result_, count_);
    if (count_ == 0) {
      // The list is the search's: the previous member's accounts go before
      // the box is read over them.
      showRows(listed);
      messages().exclaim("No se encontró Cliente con esa cédula");
      // sigue_ is left as it was, so the terminal's loop opens a new screen with an empty identity
      // field for the next member.
      closeForm(0);
      return;
    }
    showRows(listed);
  }

  void load() { showRows(listedAccounts(result_, count_)); }

  // Cells must follow the order of the addColumn calls: currentAccount() takes the account from
  // column 1, the second cell. The note depends on the grid's row count, so it comes after
  // setRows().
  void showRows(const std::vector<ListedAccount>& listed) {
    std::vector<Grid::Row> rows;
    for (const ListedAccount& a : listed)
      rows.push_back({std::string(a.name), a.account, a.statusText,
                      a.habilitation, a.habilitationName});
    grid_->setRows(std::move(rows));
    showEmptyListNote(grid_->rowCount() == 0);
  }

  // Answers 0 when no row is current, which enter() treats as no account chosen.
  int currentAccount() const {
    const int r = grid_->currentRow();
    if (r < 0) return 0;
    return cellInt(grid_->cell(r, 1));
  }

  // WSocCred takes its account by reference, hence the local variable. Zero or a negative number
  // opens nothing and shows the message instead.
  void enter() {
    int account = currentAccount();
    if (account > 0)
      WSocCred(account);
    else
      messages().exclaim("Debe Indicarse Cliente");
  }

  // Refers to the caller's variable, which must outlive the form.
  int& sigue_;
  int first_ = 0, second_ = 0;
  array result_{10, 7};
  int count_ = 0;
  QLabel* banner_ = nullptr;
  TextField* identity_ = nullptr;
  Grid* grid_ = nullptr;
};

}  // namespace

void WTesmira(int& sigue) { runForm<WTesmiraForm>(sigue); }

}  // namespace nax::terminal::screens
