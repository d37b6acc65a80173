#include "platform/screens/testing/screen_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>

#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"

namespace nax::screens::testing {
namespace {

// The gap a caption keeps from the control after it: less and they read as
// one.
constexpr int kMinGap = 3;

std::string nameOf(const QWidget* w) {
  std::string n = w->metaObject()->className();
  if (!w->objectName().isEmpty()) n += " '" + us(w->objectName()) + "'";
  if (auto* l = qobject_cast<const QLabel*>(w)) n += " \"" + us(l->text()) + "\"";
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
    n += " \"" + us(b->text()) + "\"";
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->text().isEmpty() && !b->toolTip().isEmpty())
    n += " (" + us(b->toolTip()) + ")";
  return n;
}

std::string rectText(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Inside an item view (a cell's editor, the view's own scroll bars) a
// widget is the view's business, not the window's layout.
bool insideItemView(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

// The part of `w` a person can see, in the window's coordinates: cut by
// every widget that holds it, up to a scroll area's viewport (what is
// inside scrolls into view), and by the window and the screen.
QRect reachable(const QWidget* w, const QWidget* window, const QRect& screenInWindow) {
  QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) {
      // Scrolls into view: the area itself must be reachable.
      const QRect a(area->mapTo(window, QPoint(0, 0)), area->size());
      return a.intersected(window->rect()).intersected(screenInWindow).isEmpty() ? QRect() : r;
    }
    r = r.intersected(QRect(p->mapTo(window, QPoint(0, 0)), p->size()));
  }
  return r.intersected(window->rect()).intersected(screenInWindow);
}

bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

// Where a caption's text stands inside it.
QRect inkOf(const QLabel* l, const QWidget* window) {
  const QRect whole(l->mapTo(window, QPoint(0, 0)), l->size());
  if (l->text().isEmpty() || !l->pixmap().isNull()) return whole;
  const QRect inner = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  const int width = l->fontMetrics().horizontalAdvance(l->text().split(QLatin1Char('\n')).first());
  int x = inner.x();
  if (l->alignment() & Qt::AlignRight) x = inner.right() + 1 - width;
  else if (l->alignment() & Qt::AlignHCenter) x = inner.x() + (inner.width() - width) / 2;
  return QRect(whole.x() + x, whole.y() + inner.y(), width, inner.height());
}

}  // namespace

std::vector<std::string> fitFaults(QWidget* window, QSize screen) {
  std::vector<std::string> out;
  const std::string title = us(window->windowTitle());
  auto fault = [&](const std::string& what) { out.push_back("\"" + title + "\": " + what); };

  const QRect frame = window->frameGeometry();
  if (frame.width() > screen.width() || frame.height() > screen.height())
    fault("the window opens " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
          ", larger than the screen's " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
  const QRect screenInWindow(window->mapFromGlobal(QPoint(0, 0)), screen);

  std::vector<QWidget*> shown;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisibleTo(window) && !w->isWindow() && !insideItemView(w, window)) shown.push_back(w);

  for (QWidget* w : shown) {
    if (!isControl(w)) continue;
    const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
    const QRect seen = reachable(w, window, screenInWindow);
    if (seen != whole)
      fault(nameOf(w) + " at " + rectText(whole) + " cannot be reached whole (seen " + rectText(seen) + ")");
  }

  // Fields: the longest value of the picture, in the field's font; and a
  // number as it shows now, whole, even where the picture gives no width
  // to measure (a cut number reads as another one: "1,00" for "1,001").
  for (QWidget* w : shown) {
    auto* f = dynamic_cast<ValueField*>(w);
    if (!f) continue;
    const std::string longest = longestText(f->picture(), f->chars());
    const int needs = longest.empty() ? 0 : fieldWidthFor(f, longest);
    if (needs > f->width())
      fault(nameOf(f) + " is " + std::to_string(f->width()) + " px wide; its longest value \"" + longest +
            "\" needs " + std::to_string(needs));
    const std::string shows = us(f->text());
    if (needs <= f->width() && f->picture().numeric() && fieldWidthFor(f, shows) > f->width())
      fault(nameOf(f) + " is " + std::to_string(f->width()) + " px wide; the number it shows, \"" + shows +
            "\", needs " + std::to_string(fieldWidthFor(f, shows)));
  }

  // Captions: cut, or running into (or touching) the control beside them.
  for (QWidget* w : shown) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap()) continue;
    const QRect ink = inkOf(l, window);
    const QRect box(l->mapTo(window, QPoint(0, 0)), l->size());
    if (ink.left() < box.left() || ink.right() > box.right())
      fault(nameOf(l) + " is cut: its text needs " + std::to_string(ink.width()) + " px, it has " +
            std::to_string(l->contentsRect().width()));
    for (QWidget* o : shown) {
      if (o == l || !(isControl(o) || qobject_cast<QLabel*>(o)) || o->isAncestorOf(l) || l->isAncestorOf(o)) continue;
      if (auto* ol = qobject_cast<QLabel*>(o); ol && ol->text().isEmpty() && ol->pixmap().isNull()) continue;
      const QRect other = qobject_cast<QLabel*>(o) ? inkOf(static_cast<QLabel*>(o), window)
                                                   : QRect(o->mapTo(window, QPoint(0, 0)), o->size());
      const QRect near = ink.adjusted(-kMinGap, 0, kMinGap, 0);
      if (near.intersects(other) && other.top() < ink.bottom() && ink.top() < other.bottom())
        fault(nameOf(l) + " runs into " + nameOf(o));
    }
  }

  // Grids: each heading whole, each column as wide as its picture's values.
  for (QTableView* v : window->findChildren<QTableView*>()) {
    if (!v->isVisibleTo(window)) continue;
    QHeaderView* h = v->horizontalHeader();
    if (h->isHidden()) continue;
    auto* grid = dynamic_cast<Grid*>(v);
    // Columns past the grid's right edge scroll into view only where the
    // screen has no room for the window to show them.
    const int overrun = h->length() - v->viewport()->width();
    if (overrun > 0 && frame.width() + overrun <= screen.width() && h->count() > 0) {
      const int last = h->logicalIndex(h->count() - 1);
      fault(std::string(v->metaObject()->className()) + " '" + us(v->objectName()) + "': its last column \"" +
            us(v->model()->headerData(last, Qt::Horizontal).toString()) + "\" is cut by " + std::to_string(overrun) +
            " px");
    }
    for (int c = 0; c < h->count(); ++c) {
      if (h->isSectionHidden(c)) continue;
      const std::string caption = us(v->model()->headerData(c, Qt::Horizontal).toString());
      const int have = h->sectionSize(c);
      const int needs = grid ? grid->headingWidthFor(caption)
                             : h->fontMetrics().horizontalAdvance(qs(caption)) + 12;
      if (!caption.empty() && needs > have)
        fault(std::string(v->metaObject()->className()) + " '" + us(v->objectName()) + "' column \"" + caption +
              "\" is " + std::to_string(have) + " px wide; its heading needs " + std::to_string(needs));
      if (grid) {
        const auto& col = grid->column(c);
        Picture p = col.picture;
        if (col.width > 0) p.width = col.width;
        const std::string longest = longestText(p);
        const int values = v->fontMetrics().horizontalAdvance(qs(longest)) + 8;
        if (!longest.empty() && values > have)
          fault("grid '" + us(v->objectName()) + "' column \"" + caption + "\" is " + std::to_string(have) +
                " px wide; its longest value \"" + longest + "\" needs " + std::to_string(values));
      }
    }
  }
  return out;
}

}  // namespace nax::screens::testing
