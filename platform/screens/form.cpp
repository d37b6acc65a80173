#include "platform/screens/form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/grid.h"
#include "platform/screens/main_window.h"

namespace nax::screens {
namespace {

QWidget* defaultParent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return MainWindow::instance();
}

// The room a window has on the screen beyond its client area: its frame and
// title bar.
constexpr int kFrameWidth = 8, kFrameHeight = 38;

// The screen's line that a window of the program keeps clear above it: the
// bottom of the main window's toolbar, which holds the status line, while
// the main window shows; none otherwise.
constexpr int kNoStatusLine = std::numeric_limits<int>::min();
int statusLineBottom(const QWidget* window) {
  MainWindow* main = MainWindow::instance();
  if (!main || main == window || !main->isVisible() || !main->toolBar()->isVisible()) return kNoStatusLine;
  const QToolBar* bar = main->toolBar();
  return bar->mapToGlobal(QPoint(0, bar->height())).y();
}

// A widget that only holds a layout; anything else (group box, tab page
// stack, scroll area, splitter) is a container of its own.
bool plainHolder(const QObject* o) { return std::string(o->metaObject()->className()) == "QWidget"; }

}  // namespace

Form::Form(const std::string& objectName, const std::string& title, Kind kind, QWidget* parent)
    : QDialog(parent ? parent : defaultParent()), panelId_(objectName), kind_(kind) {
  setObjectName(qs(objectName));
  setWindowTitle(qs(title));
  setWindowFlag(Qt::WindowMaximizeButtonHint, kind != Kind::Dialog);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  build();
}

Form::~Form() = default;

void Form::build() {
  auto* outer = new QVBoxLayout(this);
  menuBar_ = new QMenuBar(this);
  outer->setMenuBar(menuBar_);
  menus_[0] = menuBar_->addMenu(QStringLiteral("&Acciones"));
  menus_[1] = menuBar_->addMenu(QStringLiteral("&Ver"));
  menus_[2] = menuBar_->addMenu(QStringLiteral("A&yuda"));

  band_ = new QLabel(this);
  band_->setObjectName(QStringLiteral("companyName"));
  band_->setToolTip(QStringLiteral("Nombre de la Empresa"));
  QFont bf = band_->font();
  bf.setBold(true);
  band_->setFont(bf);
  band_->setFrameShape(QFrame::Panel);
  band_->setFrameShadow(QFrame::Sunken);
  band_->setMargin(4);
  band_->setVisible(kind_ != Kind::Dialog);
  outer->addWidget(band_);

  auto* middle = middle_ = new QHBoxLayout;
  outer->addLayout(middle, 1);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("body"));
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(body_, 1);

  buttonColumn_ = new QVBoxLayout;
  middle->addLayout(buttonColumn_);
  struct ButtonDef {
    Button which;
    const char* caption;
    const char* tip;
    QStyle::StandardPixmap icon;
    bool shown;
  };
  const ButtonDef defs[] = {
      {Button::Confirm, "&Confirmar", "Confirmar", QStyle::SP_DialogApplyButton, kind_ != Kind::Panel},
      {Button::Close, "Salir", "Cerrar", QStyle::SP_DialogCloseButton, true},
      {Button::Refresh, "Renovar", "Renovar", QStyle::SP_BrowserReload, kind_ != Kind::Dialog},
      {Button::Help, "Ayuda", "Ayuda", QStyle::SP_DialogHelpButton, true},
  };
  for (const ButtonDef& s : defs) {
    auto* b = new QPushButton(style()->standardIcon(s.icon), qs(s.caption), this);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setToolTip(qs(s.tip));
    b->setVisible(s.shown);
    buttons_[static_cast<int>(s.which)] = b;
    buttonColumn_->addWidget(b);
  }
  buttonColumn_->addStretch(1);
  connect(button(Button::Confirm), &QPushButton::clicked, this, [this] { trigger(Command::Confirm); });
  connect(button(Button::Close), &QPushButton::clicked, this, [this] { trigger(Command::Close); });
  connect(button(Button::Refresh), &QPushButton::clicked, this, [this] { trigger(Command::Refresh); });
  connect(button(Button::Help), &QPushButton::clicked, this, [this] { trigger(Command::Help); });

  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  panelIdLabel_ = new QLabel(qs(panelId_), this);
  panelIdLabel_->setObjectName(QStringLiteral("panelId"));
  panelIdLabel_->setVisible(false);
  footer->addWidget(panelIdLabel_);
  outer->addLayout(footer);

  commands_.resize(9, nullptr);
  makeCommand(Command::Confirm, "Confirmar", {}, [this] {
    if (entriesAccept()) confirm();
  });
  makeCommand(Command::Close, "Cerrar", {QKeySequence(Qt::Key_Escape)}, [this] { requestClose(); });
  makeCommand(Command::Refresh, "Renovar", {QKeySequence(Qt::Key_F5)}, [this] { refresh(); });
  makeCommand(Command::PanelId, "Panel Id On/Off", {QKeySequence(Qt::Key_F2)}, [this] { togglePanelId(); });
  makeCommand(Command::First, "Primero", {QKeySequence(Qt::CTRL | Qt::Key_Home)}, [this] { first(); });
  makeCommand(Command::Previous, "Anterior", {QKeySequence(Qt::Key_F7), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
              [this] { previous(); });
  makeCommand(Command::Next, "Siguiente", {QKeySequence(Qt::Key_F8), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
              [this] { next(); });
  makeCommand(Command::Last, "Ultimo", {QKeySequence(Qt::CTRL | Qt::Key_End)}, [this] { last(); });
  makeCommand(Command::Help, "Contenido", {}, [this] { help(); });
  for (Command c : {Command::Confirm, Command::Close, Command::Refresh, Command::PanelId})
    menus_[0]->addAction(command(c));
  for (Command c : {Command::First, Command::Previous, Command::Next, Command::Last}) menus_[1]->addAction(command(c));
  menus_[2]->addAction(command(Command::Help));
}

QAction* Form::makeCommand(Command c, const char* caption, std::initializer_list<QKeySequence> keys,
                           std::function<void()> handler) {
  auto* a = new QAction(qs(caption), this);
  a->setShortcuts(QList<QKeySequence>(keys));
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
  addAction(a);
  commands_[static_cast<size_t>(c)] = a;
  return a;
}

bool Form::entriesAccept() {
  // EntryField has no meta-object of its own: findChildren would hand back
  // every line edit as one.
  for (QLineEdit* line : body_->findChildren<QLineEdit*>()) {
    auto* entry = dynamic_cast<EntryField*>(line);
    if (!entry || entry->isReadOnly() || !entry->isEnabled() || !entry->isVisibleTo(this)) continue;
    if (!entry->accepts()) {
      entry->setFocus();
      return false;
    }
  }
  return true;
}

int Form::run() {
  if (!companyGiven_) band_->setText(qs(screens::companyName()));
  started_ = true;
  onStart();
  if (closing_) return code_;
  fitToScreen();
  screens::keepStatusLineInView(this);
  // A panel waits for the person as a box does: nothing may be held then.
  checkNothingPending("form: " + us(windowTitle()));
  exec();
  return code_;
}

void Form::fitToScreen() {
  // ValueField has no meta-object of its own: findChildren would hand back
  // every line edit as one.
  for (QLineEdit* line : findChildren<QLineEdit*>())
    if (auto* f = dynamic_cast<ValueField*>(line)) f->widenToLongest();
  QScreen* on = screen();
  if (!on || bodyScroll_ || !layout()) return;
  // The room a window has on the screen, less its frame and title bar, and
  // below the main window's status line.
  QRect avail = on->availableGeometry();
  if (const int clear = statusLineBottom(this); clear != kNoStatusLine && clear > avail.top() && clear < avail.bottom())
    avail.setTop(clear);
  const QSize room(avail.width() - kFrameWidth, avail.height() - kFrameHeight);
  const bool fixed = minimumSize() == maximumSize() && testAttribute(Qt::WA_Resized);
  const bool sized = testAttribute(Qt::WA_Resized);
  // The size the panel asked for, never less than its controls need: a
  // fixed size smaller than its lines would press captions into their
  // fields.
  QSize want = sized ? size() : sizeHint();
  want = want.expandedTo(layout()->totalMinimumSize());
  // Wide enough for its grids' columns as well, the last one included,
  // where the screen has the room (the grid scrolls where it has not).
  const QSize asked = size();
  if (fixed) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  resize(want);
  // A hidden window's layouts are not redone by a resize: lay them out
  // afresh at the size it will open at, each holder before what it holds
  // (findChildren goes down the tree), so the grids' widths are theirs.
  layout()->invalidate();
  layout()->activate();
  for (QWidget* w : findChildren<QWidget*>())
    if (w->layout() && !w->isWindow()) {
      w->layout()->invalidate();
      w->layout()->activate();
    }
  int wider = 0;
  for (QTableView* v : findChildren<QTableView*>()) {
    if (!v->isVisibleTo(this) || v->horizontalHeader()->isHidden()) continue;
    const int rowHeads = v->verticalHeader()->isVisibleTo(this) ? v->verticalHeader()->width() : 0;
    const int bar = v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const int columns = v->horizontalHeader()->length() + rowHeads + 2 * v->frameWidth() + bar;
    wider = std::max(wider, columns - v->width());
  }
  if (wider > 0) want.setWidth(std::max(want.width(), std::min(want.width() + wider, room.width())));
  if (!sized) {
    resize(asked);
    setAttribute(Qt::WA_Resized, false);
  }
  if (want.width() <= room.width() && want.height() <= room.height()) {
    if (fixed)
      setFixedSize(want);
    else if (sized || wider > 0)
      resize(want);
    return;
  }
  // Larger than the screen: the body scrolls inside a window that fits.
  bodyScroll_ = new QScrollArea(this);
  bodyScroll_->setObjectName(QStringLiteral("bodyScroll"));
  bodyScroll_->setFrameShape(QFrame::NoFrame);
  bodyScroll_->setWidgetResizable(true);
  middle_->replaceWidget(body_, bodyScroll_);
  bodyScroll_->setWidget(body_);
  middle_->setStretchFactor(bodyScroll_, 1);
  const QSize fit = want.boundedTo(room);
  if (fixed) {
    setFixedSize(fit);
  } else {
    setMinimumSize(minimumSize().boundedTo(fit));
    resize(fit);
  }
}

// A form of a program with a main window stands below its status line,
// centred over the window it was opened from where the screen leaves room:
// what a procedure says there ("Imprimiendo...", a screen's mode) is read,
// never covered by the panel it serves.
void keepStatusLineInView(QWidget* window) {
  const int clear = statusLineBottom(window);
  QScreen* on = window->screen();
  if (!on || clear == kNoStatusLine) return;
  const QRect avail = on->availableGeometry();
  const QWidget* over = window->parentWidget() ? window->parentWidget()->window() : MainWindow::instance();
  const QSize outer(window->width() + kFrameWidth, window->height() + kFrameHeight);
  const QPoint centre = over->frameGeometry().center();
  const int x = std::clamp(centre.x() - outer.width() / 2, avail.left(),
                           std::max(avail.left(), avail.right() + 1 - outer.width()));
  const int y = std::max(clear, std::min(centre.y() - outer.height() / 2, avail.bottom() + 1 - outer.height()));
  window->move(x, y);
}

void Form::closeForm(int code) {
  code_ = code;
  closing_ = true;
  if (isVisible()) done(code);
}

void Form::requestClose() {
  if (closing_) return;
  if (canClose()) closeForm(0);
}

void Form::reject() { requestClose(); }

void Form::closeEvent(QCloseEvent* e) {
  if (closing_) {
    e->accept();
    return;
  }
  e->ignore();
  requestClose();
}

void Form::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  QTimer::singleShot(0, this, [this] {
    if (!closing_) onShown();
  });
}

void Form::setCompanyName(const std::string& name) {
  companyGiven_ = true;
  band_->setText(qs(name));
}

std::string Form::companyName() const { return us(band_->text()); }

QPushButton* Form::button(Button b) const { return buttons_[static_cast<int>(b)]; }

void setButtonTips(Form& form, TipSpelling spelling) {
  const bool accented = spelling == TipSpelling::Accented;
  auto tip = [&](Form::Button b, const char* text) {
    if (QPushButton* button = form.button(b)) button->setToolTip(qs(text));
  };
  tip(Form::Button::Close, accented ? "Vuelve al Diálogo Anterior" : "Vuelve al Dialogo Anterior");
  tip(Form::Button::Refresh, "Refrescar Pantalla");
  tip(Form::Button::Help, accented ? "Ayuda sobre este Diálogo" : "Ayuda sobre este Dialogo");
}

QPushButton* Form::addButton(const std::string& caption, const std::string& toolTip, std::function<void()> handler) {
  auto* b = new QPushButton(qs(caption), this);
  b->setAutoDefault(false);
  b->setToolTip(qs(toolTip));
  connect(b, &QPushButton::clicked, this, [h = std::move(handler)] { h(); });
  buttonColumn_->insertWidget(buttonColumn_->indexOf(button(Button::Close)), b);
  return b;
}

Grid* Form::mainGrid() const {
  if (mainGrid_) return mainGrid_;
  for (QTableView* v : findChildren<QTableView*>())
    if (auto* g = dynamic_cast<Grid*>(v)) return g;
  return nullptr;
}

std::vector<Grid*> Form::ownGrids() const {
  std::vector<Grid*> out;
  for (QTableView* v : findChildren<QTableView*>()) {
    auto* g = dynamic_cast<Grid*>(v);
    if (!g) continue;
    bool own = true;
    for (QObject* p = g->parent(); p && p != this; p = p->parent())
      if (!plainHolder(p) && p != bodyScroll_) {
        own = false;
        break;
      }
    if (own) out.push_back(g);
  }
  return out;
}

void Form::releaseKey(const QKeySequence& key) {
  if (key.isEmpty()) return;
  auto strip = [&](QAction* a) {
    if (!a) return;
    QList<QKeySequence> keys = a->shortcuts();
    if (keys.removeAll(key) > 0) a->setShortcuts(keys);
  };
  for (QAction* a : commands_) strip(a);
  for (QAction* a : ownActions_) strip(a);
}

QAction* Form::addMenuAction(Menu m, const std::string& caption, const QKeySequence& key,
                             std::function<void()> handler) {
  releaseKey(key);
  auto* a = new QAction(qs(caption), this);
  if (!key.isEmpty()) a->setShortcut(key);
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
  menu(m)->addAction(a);
  addAction(a);
  ownActions_.push_back(a);
  return a;
}

QAction* Form::bindKey(const QKeySequence& key, std::function<void()> handler) {
  releaseKey(key);
  auto* a = new QAction(this);
  a->setShortcut(key);
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
  addAction(a);
  ownActions_.push_back(a);
  return a;
}

QMenu* Form::menu(Menu m) const { return menus_[static_cast<int>(m)]; }

QAction* Form::command(Command c) const { return commands_[static_cast<size_t>(c)]; }

void Form::trigger(Command c) { command(c)->trigger(); }

void Form::togglePanelId() { panelIdLabel_->setVisible(panelIdLabel_->isHidden()); }

bool Form::panelIdShown() const { return !panelIdLabel_->isHidden(); }

Form* Form::active() {
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (auto* f = dynamic_cast<Form*>(w)) return f;
  return nullptr;
}

void Form::first() {
  if (Grid* g = mainGrid()) g->first();
}
void Form::previous() {
  if (Grid* g = mainGrid()) g->previous();
}
void Form::next() {
  if (Grid* g = mainGrid()) g->next();
}
void Form::last() {
  if (Grid* g = mainGrid()) g->last();
}

void Form::help() { openHelp(panelId_, helpTopic_); }

void Form::setContextHelp(std::function<int()> topicOfFocus) {
  bindKey(QKeySequence(Qt::Key_F1), [this, f = std::move(topicOfFocus)] {
    const int topic = f ? f() : 0;
    openHelp(panelId_, topic > 0 ? topic : helpTopic_);
  });
}

}  // namespace nax::screens
