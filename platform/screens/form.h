// The forms every screen is made of: work panels (W), transactions (T, data
// entry over a table) and dialogs, with the shared layout: the company name
// in the title band, the buttons Confirmar, Salir, Renovar and Ayuda, the
// menu bar "Acciones", "Ver" and "Ayuda", F5 refresh, F7/F8 the grid's
// previous and next row (Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn, Ctrl+End first,
// previous, next and last), Esc to close and F2 "Panel Id On/Off" showing
// the object name.
//
// Forms are modal: run() returns when the form closes, and a screen hands
// its results back through the caller's reference parameters. A form lives
// for one call, on the caller's stack:
//
//   void WDemo(int& account) {
//     WDemoForm form(account);
//     form.run();
//   }
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QKeySequence>
#include <QVBoxLayout>  // bodyLayout(): every screen adds its controls to it

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QHBoxLayout;
class QScrollArea;

namespace nax::screens {

class Grid;

class Form : public QDialog {
 public:
  enum class Kind {
    Panel,        // W: title band, Salir, Renovar, Ayuda
    Transaction,  // T: as a panel, with Confirmar
    Dialog,       // a small dialog: Confirmar, Salir, Ayuda; no title band
  };
  enum class Menu { Acciones, Ver, Ayuda };
  enum class Button { Confirm, Close, Refresh, Help };
  // The shared entries of the menus, each with its keys.
  enum class Command { Confirm, Close, Refresh, PanelId, First, Previous, Next, Last, Help };

  // `objectName` is the object's name ("WSocCred"), shown by F2; `title` the
  // window's caption.
  Form(const std::string& objectName, const std::string& title, Kind kind = Kind::Panel,
       QWidget* parent = nullptr);
  ~Form() override;

  // Opens the form modally: onStart(), then the form shows until it is
  // closed. Answers the code given to closeForm() (0 for Esc and Salir).
  int run();
  // Closes the form; the run() call then returns `code`. Called from
  // onStart(), the form closes without ever showing.
  void closeForm(int code = 0);
  bool isClosing() const { return closing_; }

  const std::string& panelId() const { return panelId_; }
  Kind kind() const { return kind_; }

  // Where the screen puts its own controls (a vertical layout). A form
  // larger than its screen opens at the screen's size with its body in a
  // scroll area (bodyScroll(), else nullptr): the title band, the button
  // column and the menus stay in view and every control can be reached.
  QWidget* body() const { return body_; }
  QScrollArea* bodyScroll() const { return bodyScroll_; }
  QVBoxLayout* bodyLayout() const { return bodyLayout_; }

  // The title band; filled at run() from the program's company name when
  // the form has not been given one.
  void setCompanyName(const std::string& name);
  std::string companyName() const;
  QLabel* titleBand() const { return band_; }

  void setHelpTopic(int topic) { helpTopic_ = topic; }
  int helpTopic() const { return helpTopic_; }
  // F1: the help at the topic of the control that has the focus, which
  // `topicOfFocus` answers; 0 (a control without a topic of its own) opens
  // the form's. Ayuda and "Contenido" keep the form's topic.
  void setContextHelp(std::function<int()> topicOfFocus);

  QPushButton* button(Button b) const;
  // A further button in the button column, before Salir.
  QPushButton* addButton(const std::string& caption, const std::string& toolTip, std::function<void()> handler);

  // The grid that F7/F8 and the "Ver" entries move (the first grid added
  // is taken when none is set).
  void setMainGrid(Grid* grid) { mainGrid_ = grid; }
  Grid* mainGrid() const;
  // The grids that stand on the form itself, in control order, leaving out
  // those inside group boxes, tabs and other containers.
  std::vector<Grid*> ownGrids() const;

  // A menu entry of the screen's own, after the shared entries; `key` may be
  // empty. A key taken here is taken away from the shared entries (F8 may
  // print instead of moving the row).
  QAction* addMenuAction(Menu menu, const std::string& caption, const QKeySequence& key,
                         std::function<void()> handler);
  // A key without a menu entry (F3 to F12, Enter...), same rule.
  QAction* bindKey(const QKeySequence& key, std::function<void()> handler);
  QMenu* menu(Menu m) const;
  QMenuBar* menuBar() const { return menuBar_; }
  QAction* command(Command c) const;
  // Runs a shared command as its key or menu entry would.
  void trigger(Command c);

  void togglePanelId();
  bool panelIdShown() const;
  QLabel* panelIdLabel() const { return panelIdLabel_; }

  // The form the user is working in: the modal form in front, or nullptr.
  static Form* active();

 protected:
  // The start event: runs once inside run(), before the form shows.
  virtual void onStart() {}
  // Runs once, when the form first shows on the screen.
  virtual void onShown() {}
  // F5, "Renovar".
  virtual void refresh() {}
  // "Confirmar" and its button, once every entry field of the body takes
  // what it holds (the first that does not shows its refusal and keeps
  // the focus).
  virtual void confirm() {}
  // F7/F8 and the "Ver" entries; by default they move the main grid.
  virtual void first();
  virtual void previous();
  virtual void next();
  virtual void last();
  // Esc, Salir, "Cerrar" and the window's close box ask this first.
  virtual bool canClose() { return true; }
  // "Ayuda", "Contenido": the program's help handler with the help topic.
  virtual void help();

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

  // Whether every entry field of the body takes what it holds, as
  // "Confirmar" asks before confirm(): the first that does not shows its
  // refusal and keeps the focus. For a button that stores as Confirmar does.
  bool entriesAccept();

 private:
  void build();
  void fitToScreen();
  void releaseKey(const QKeySequence& key);
  QAction* makeCommand(Command c, const char* caption, std::initializer_list<QKeySequence> keys,
                       std::function<void()> handler);
  void requestClose();

  std::string panelId_;
  Kind kind_;
  int helpTopic_ = 0;
  bool companyGiven_ = false;
  bool closing_ = false;
  bool started_ = false;
  bool shownOnce_ = false;
  int code_ = 0;
  Grid* mainGrid_ = nullptr;

  QMenuBar* menuBar_ = nullptr;
  QMenu* menus_[3] = {};
  QLabel* band_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QHBoxLayout* middle_ = nullptr;
  QScrollArea* bodyScroll_ = nullptr;
  QVBoxLayout* buttonColumn_ = nullptr;
  QPushButton* buttons_[4] = {};
  QLabel* panelIdLabel_ = nullptr;
  std::vector<QAction*> commands_;
  std::vector<QAction*> ownActions_;
};

// Places a window of the program centred over the window it stands on (the
// main window when it has none) and below the main window's status line,
// within the screen, so that the status line shows whole; every form does
// it before it first shows. Nothing while no main window shows.
void keepStatusLineInView(QWidget* window);

// How a panel spells the word in its buttons' tooltips: "Dialogo" or
// "Diálogo", each panel as it always has.
enum class TipSpelling { Plain, Accented };

// The tooltips of the shared buttons: "Vuelve al Dialogo Anterior" on
// Salir, "Refrescar Pantalla" on Renovar, "Ayuda sobre este Dialogo" on
// Ayuda (with "Diálogo" when `spelling` is Accented).
void setButtonTips(Form& form, TipSpelling spelling = TipSpelling::Plain);

// Creates the form for one call, runs it and releases it:
//   runForm<WDemoForm>(account);
template <class F, class... A>
int runForm(A&&... args) {
  F form(std::forward<A>(args)...);
  return form.run();
}

// A work panel (W).
class Panel : public Form {
 public:
  Panel(const std::string& objectName, const std::string& title, QWidget* parent = nullptr)
      : Form(objectName, title, Kind::Panel, parent) {}
};

// A transaction (T): a data-entry form over a table; Confirmar saves.
class Transaction : public Form {
 public:
  Transaction(const std::string& objectName, const std::string& title, QWidget* parent = nullptr)
      : Form(objectName, title, Kind::Transaction, parent) {}
};

// A small modal dialog (the export panel, an amount prompt).
class Dialog : public Form {
 public:
  Dialog(const std::string& objectName, const std::string& title, QWidget* parent = nullptr)
      : Form(objectName, title, Kind::Dialog, parent) {}
};

}  // namespace nax::screens
