// Values stay exact decimals; they become screen coordinates only where the
// chart is drawn.
#include "kernel/screens/chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nax {
namespace {

const QColor kGrid(192, 192, 192);
const QColor kPalette[] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 128, 0),
                           QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 0), QColor(0, 0, 0)};

double coordinate(const Decimal& d) { return std::strtod(d.str().c_str(), nullptr); }

struct Range {
  double lo = 0, hi = 1;
};

Range rangeOf(const std::vector<naxGraph::Series>& all, bool secondary) {
  bool any = false;
  Range r;
  for (const auto& s : all) {
    if (s.secondary != secondary) continue;
    for (const auto& v : s.values) {
      if (!v) continue;
      double x = coordinate(*v);
      if (!any) r.lo = r.hi = x;
      r.lo = std::min(r.lo, x);
      r.hi = std::max(r.hi, x);
      any = true;
    }
  }
  if (r.lo > 0) r.lo = 0;
  if (r.hi <= r.lo) r.hi = r.lo + 1;
  return r;
}

}  // namespace

naxGraph::naxGraph(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 150);
  Init();
}

void naxGraph::Init() {
  labels_.clear();
  series_.clear();
  title_.clear();
  for (auto& t : axisTitles_) t.clear();
  legend_ = false;
  update();
}

void naxGraph::setChartData(const array& datos, int filas, int labelCols, std::optional<int> seriesCount,
                            const Value& nullFlag) {
  bool withNulls = !nullFlag.empty();
  if (labelCols < 0) labelCols = 0;
  int n = seriesCount ? *seriesCount : datos.columns() - labelCols - (withNulls ? 1 : 0);
  n = std::max(n, 0);
  std::vector<Series> next(static_cast<size_t>(n));
  for (size_t j = 0; j < next.size(); ++j) {
    if (j < series_.size()) {
      next[j] = series_[j];
      next[j].values.clear();
    } else {
      next[j].legend = "Serie " + std::to_string(j + 1);
      next[j].color = kPalette[j % 8];
    }
  }
  labels_.clear();
  for (int r = 1; r <= filas && r <= datos.rows(); ++r) {
    std::string label;
    for (int c = 1; c <= labelCols && c <= datos.columns(); ++c) {
      const Value& v = datos.get(r, c);
      if (v.isFalse()) continue;
      label += (label.empty() ? "" : " ") + v.display();
    }
    labels_.push_back(label);
    long long missing = 0;
    if (withNulls && labelCols + n + 1 <= datos.columns() && datos.get(r, labelCols + n + 1).isNumber())
      missing = datos.get(r, labelCols + n + 1).number().toInteger();
    for (int j = 1; j <= n; ++j) {
      int c = labelCols + j;
      std::optional<Decimal> v;
      if (c <= datos.columns() && datos.get(r, c).isNumber() && !(missing & (1LL << (j - 1))))
        v = datos.get(r, c).number();
      next[static_cast<size_t>(j - 1)].values.push_back(v);
    }
  }
  series_ = std::move(next);
  update();
}

void naxGraph::setSeriesAttributes(int serie, const std::string& legend, const Value& marker, const Value& showline,
                                   const Value& color, const Value&, const Value& secondary) {
  if (serie < 1 || serie > seriesCount()) return;
  Series& s = series_[static_cast<size_t>(serie - 1)];
  s.legend = legend;
  s.secondary = !secondary.empty();
  s.markers = !(marker.empty() && s.values.size() > 1);
  s.line = !showline.empty();
  if (!color.empty() && color.isNumber()) {
    long long c = color.number().toInteger();
    s.color = QColor(static_cast<int>(c % 256), static_cast<int>(c / 256 % 256), static_cast<int>(c / 65536 % 256));
  }
  update();
}

void naxGraph::setAxisTitle(int axis, const std::string& t) {
  if (axis >= 0 && axis <= 2) axisTitles_[axis] = t;
  update();
}

void naxGraph::setLegendVisible(const Value& visible) {
  legend_ = !visible.empty();
  update();
}

void naxGraph::setTitle(const std::string& t) {
  title_ = t;
  update();
}

std::optional<Decimal> naxGraph::value(int r, int s) const {
  if (s < 1 || s > seriesCount() || r < 1 || r > rowCount()) return std::nullopt;
  return series_[static_cast<size_t>(s - 1)].values[static_cast<size_t>(r - 1)];
}

QRectF naxGraph::plotArea() const {
  double left = 60, right = 20, top = title_.empty() ? 20 : 40, bottom = 50;
  if (std::any_of(series_.begin(), series_.end(), [](const Series& s) { return s.secondary; })) right = 60;
  if (legend_) right += 110;
  return QRectF(left, top, std::max(10.0, width() - left - right), std::max(10.0, height() - top - bottom));
}

QPointF naxGraph::position(int s, int r) const {
  QRectF a = plotArea();
  const Series& se = series_[static_cast<size_t>(s - 1)];
  Range range = rangeOf(series_, se.secondary);
  int n = std::max(rowCount(), 1);
  double x = a.left() + a.width() * (r - 0.5) / n;
  double v = coordinate(*se.values[static_cast<size_t>(r - 1)]);
  double y = a.bottom() - a.height() * (v - range.lo) / (range.hi - range.lo);
  return {x, y};
}

void naxGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  QRectF a = plotArea();
  QFont f("Arial", 9);
  p.setFont(f);
  if (!title_.empty()) {
    QFont tf("Arial", 11, QFont::Bold);
    p.setFont(tf);
    p.drawText(QRectF(0, 5, width(), 25), Qt::AlignCenter, QString::fromStdString(title_));
    p.setFont(f);
  }
  // Dotted grey grid lines across the Y axis, five steps.
  Range primary = rangeOf(series_, false);
  QPen grid(kGrid, 1, Qt::DotLine);
  for (int k = 0; k <= 5; ++k) {
    double y = a.bottom() - a.height() * k / 5;
    p.setPen(grid);
    p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
    p.setPen(Qt::black);
    double v = primary.lo + (primary.hi - primary.lo) * k / 5;
    p.drawText(QRectF(0, y - 8, a.left() - 5, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 6));
  }
  p.setPen(Qt::black);
  p.drawLine(a.bottomLeft(), a.bottomRight());
  p.drawLine(a.bottomLeft(), a.topLeft());
  // The second Y axis: its scale on the right, its line hidden.
  if (std::any_of(series_.begin(), series_.end(), [](const Series& s) { return s.secondary; })) {
    Range second = rangeOf(series_, true);
    for (int k = 0; k <= 5; ++k) {
      double y = a.bottom() - a.height() * k / 5;
      double v = second.lo + (second.hi - second.lo) * k / 5;
      p.drawText(QRectF(a.right() + 5, y - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::number(v, 'g', 6));
    }
  }
  int n = rowCount();
  for (int r = 1; r <= n; ++r) {
    double x = a.left() + a.width() * (r - 0.5) / std::max(n, 1);
    p.drawText(QRectF(x - 40, a.bottom() + 4, 80, 16), Qt::AlignCenter, QString::fromStdString(labels_[static_cast<size_t>(r - 1)]));
  }
  if (!axisTitles_[0].empty())
    p.drawText(QRectF(a.left(), a.bottom() + 24, a.width(), 18), Qt::AlignCenter, QString::fromStdString(axisTitles_[0]));
  if (!axisTitles_[1].empty()) {
    p.save();
    p.translate(12, a.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-a.height() / 2, -8, a.height(), 16), Qt::AlignCenter, QString::fromStdString(axisTitles_[1]));
    p.restore();
  }
  if (!axisTitles_[2].empty()) {
    p.save();
    p.translate(a.right() + 45, a.center().y());
    p.rotate(90);
    p.drawText(QRectF(-a.height() / 2, -8, a.height(), 16), Qt::AlignCenter, QString::fromStdString(axisTitles_[2]));
    p.restore();
  }
  // Series: lines between points present, markers where asked.
  for (int s = 1; s <= seriesCount(); ++s) {
    const Series& se = series_[static_cast<size_t>(s - 1)];
    QPen pen(se.color, 2);
    p.setPen(pen);
    QPointF prev;
    bool havePrev = false;
    for (int r = 1; r <= n; ++r) {
      if (!se.values[static_cast<size_t>(r - 1)]) {
        havePrev = false;
        continue;
      }
      QPointF pt = position(s, r);
      if (se.line && havePrev) p.drawLine(prev, pt);
      if (se.markers) {
        p.setBrush(se.color);
        p.drawRect(QRectF(pt.x() - 3, pt.y() - 3, 6, 6));
        p.setBrush(Qt::NoBrush);
      }
      prev = pt;
      havePrev = true;
    }
  }
  if (legend_) {
    double x = width() - 120, y = a.top();
    for (int s = 1; s <= seriesCount(); ++s, y += 18) {
      const Series& se = series_[static_cast<size_t>(s - 1)];
      p.setPen(QPen(se.color, 2));
      p.drawLine(QPointF(x, y + 8), QPointF(x + 18, y + 8));
      p.setPen(Qt::black);
      p.drawText(QRectF(x + 22, y, 95, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(se.legend));
    }
  }
}

naxGraph::Hit naxGraph::hitTest(const QPoint& at) const {
  Hit best;
  double bestDist = 8.0;
  for (int s = 1; s <= seriesCount(); ++s)
    for (int r = 1; r <= rowCount(); ++r) {
      if (!series_[static_cast<size_t>(s - 1)].values[static_cast<size_t>(r - 1)]) continue;
      QPointF p = position(s, r);
      double d = std::hypot(p.x() - at.x(), p.y() - at.y());
      if (d < bestDist) {
        bestDist = d;
        best = {s, r};
      }
    }
  return best;
}

void naxGraph::mousePressEvent(QMouseEvent* e) {
  Hit h = hitTest(e->position().toPoint());
  if (!h.series) return;
  series = h.series;
  point = h.point;
  if (pointSelectedEvent) pointSelectedEvent();
}

void naxGraph::mouseDoubleClickEvent(QMouseEvent* e) {
  Hit h = hitTest(e->position().toPoint());
  if (!h.series) return;
  series = h.series;
  point = h.point;
  if (pointActivatedEvent) pointActivatedEvent();
}

}  // namespace nax
