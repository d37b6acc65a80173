#include "sales/viewer/screens/option_grid.h"

#include <QKeyEvent>
#include <QPushButton>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/qt_messages.h"

namespace nax::sales::viewer::screens {

using nax::screens::qs;
using nax::screens::us;

OptionGrid::OptionGrid(QWidget* parent) : Grid(parent) {
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
    if (doubleClick_) doubleClick_();
  });
}

std::string OptionGrid::option(int row) const {
  return nax::screens::cellOr<std::string>(cell(row, 0), "");
}

void OptionGrid::setOption(int row, const std::string& letter) { setCell(row, 0, letter); }

void OptionGrid::walkRows(const std::function<void(int)>& act) {
  for (int r = 0; r < rowCount(); ++r) {
    setCurrentRow(r);
    act(r);
  }
}

void OptionGrid::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
    if (enter_) enter_(currentIndex().isValid() ? currentIndex().column() : 0);
    return;
  }
  const int row = currentRow();
  if (row >= 0 && (k == Qt::Key_Delete || k == Qt::Key_Backspace || k == Qt::Key_Space)) {
    setOption(row, "");
    return;
  }
  const QString t = e->text();
  if (row >= 0 && t.size() == 1 && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    setOption(row, us(t.toUpper()));
    return;
  }
  Grid::keyPressEvent(e);
}

void showListStatus(bool empty) {
  if (!hasSession() || !session().messages) return;
  Messages& m = messages();
  if (empty) {
    m.status(kEmptyListText);
    return;
  }
  std::string current;
  if (auto* q = dynamic_cast<nax::screens::QtMessages*>(&m))
    current = q->currentStatus();
  else if (auto* h = dynamic_cast<HeadlessMessages*>(&m))
    current = h->lastStatus();
  if (current == kEmptyListText) m.status("");
}

void notAvailable() { messages().exclaim(kNotAvailableText); }

void setButtonTips(nax::screens::Form& form) {
  using Button = nax::screens::Form::Button;
  form.button(Button::Close)->setToolTip(QStringLiteral("Vuelve al Dialogo Anterior"));
  form.button(Button::Refresh)->setToolTip(QStringLiteral("Refrescar Pantalla"));
  form.button(Button::Help)->setToolTip(QStringLiteral("Ayuda sobre este Dialogo"));
}

void showCompanyName(nax::screens::Form& form) {
  std::string company(40, ' ');
  common::PGetNemp(company);
  form.setCompanyName(std::string(rtrimBlanks(company)));
}

QLabel* caption(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(qs(text), parent);
  l->setTextFormat(Qt::PlainText);
  return l;
}

nax::screens::ValueField* displayField(const char* name, const nax::screens::Picture& picture, int chars, QWidget* parent) {
  auto* f = new nax::screens::ValueField(picture, parent);
  f->setObjectName(QString::fromLatin1(name));
  const int w = f->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 1) + 10;
  f->setMinimumWidth(w);
  f->setMaximumWidth(w);
  return f;
}

std::string fieldText(QWidget* form, const char* name) {
  if (auto* f = form->findChild<QLineEdit*>(QString::fromLatin1(name))) return us(f->text());
  if (auto* l = form->findChild<QLabel*>(QString::fromLatin1(name))) return us(l->text());
  return "";
}

}  // namespace nax::sales::viewer::screens
