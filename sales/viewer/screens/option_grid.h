// Pieces the document views share: a grid whose first column takes one
// option letter per row, the status-line note of an empty list, the note of
// an action whose subsystem is not installed, display fields beside their
// captions, the tooltips of the shared buttons and the company's name in
// the title band.
#pragma once

#include <functional>
#include <string>

#include <QGridLayout>
#include <QLabel>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"

namespace nax::sales::viewer::screens {

inline constexpr const char* kEmptyListText = "No hay registros que cumplan la condición";
inline constexpr const char* kUnknownOptionText = "Opción Desconocida";
inline constexpr const char* kNotAvailableText = "Función no disponible en esta versión";

// A grid whose column 0 holds an option letter per row: a character typed
// on a row becomes that row's option at once, in capitals (blank, Delete
// and Backspace clear it); the letters stay with their rows until the next
// load. Enter and a double click reach their handlers with the column the
// cursor stands in.
class OptionGrid : public nax::screens::Grid {
 public:
  explicit OptionGrid(QWidget* parent = nullptr);

  std::string option(int row) const;
  void setOption(int row, const std::string& letter);

  void onEnter(std::function<void(int column)> handler) { enter_ = std::move(handler); }
  void onDoubleClick(std::function<void()> handler) { doubleClick_ = std::move(handler); }

  // Runs `act` on every row from the first to the last, each becoming the
  // current row in turn.
  void walkRows(const std::function<void(int row)>& act);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::function<void(int)> enter_;
  std::function<void()> doubleClick_;
};

// After a load: the empty-list note on the status line, or clearing it when
// the list has rows and the note is what the status line shows.
void showListStatus(bool empty);

// The note of an action that leads to a subsystem not installed here.
void notAvailable();

// A caption in plain text (never read as markup).
QLabel* caption(const std::string& text, QWidget* parent = nullptr);
// A display field `chars` characters wide, named for the value it shows.
nax::screens::ValueField* displayField(const char* name, const nax::screens::Picture& picture, int chars,
                                  QWidget* parent = nullptr);

// The tooltips of the views' shared buttons: "Vuelve al Dialogo Anterior"
// on Close, "Refrescar Pantalla" on Refresh, "Ayuda sobre este Dialogo" on
// Help.
void setButtonTips(nax::screens::Form& form);
// The company's name (PGetNemp, trailing blanks off) in the form's title
// band; without a company row the band stays blank.
void showCompanyName(nax::screens::Form& form);

// The texts a screen shows, for tests and screenshots: the field of that
// object name.
std::string fieldText(QWidget* form, const char* name);

}  // namespace nax::sales::viewer::screens
