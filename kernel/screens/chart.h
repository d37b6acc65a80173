// The chart control: a two-dimensional line chart drawn by the program,
// fed from an array object (row labels, then one column per series), with
// a legend, axis titles, a second Y axis for some series, missing values,
// and hooks for a point selected (click) and activated (double click).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QWidget>

#include "kernel/array.h"

namespace nax {

class naxGraph : public QWidget {
 public:
  explicit naxGraph(QWidget* parent = nullptr);

  // A line chart with dotted grey grid lines on the Y axis only and no data.
  void Init();
  // The grid from the array object: rows 1..filas, row labels from the first
  // labelCols columns, series j from column labelCols + j. With nullFlag the
  // column after the series holds a number whose bit j-1 marks series j as
  // missing in that row.
  void setChartData(const array& datos, int filas, int labelCols = 1, std::optional<int> series = std::nullopt,
                    const Value& nullFlag = Value());
  // color: red + 256 * green + 65536 * blue; width is not used.
  void setSeriesAttributes(int serie, const std::string& legend, const Value& marker = Value(),
                           const Value& showline = Value(), const Value& color = Value(), const Value& width = Value(),
                           const Value& secondary = Value());
  // axis: 0 X, 1 Y, 2 second Y; an empty title hides it.
  void setAxisTitle(int axis, const std::string& title);
  void setLegendVisible(const Value& visible);
  void setTitle(const std::string& title);

  // The series and point (from 1) of the last selection or activation.
  int series = 0;
  int point = 0;
  std::function<void()> pointSelectedEvent, pointActivatedEvent;

  // What the chart holds, for the screen that reads it back.
  int rowCount() const { return static_cast<int>(labels_.size()); }
  int seriesCount() const { return static_cast<int>(series_.size()); }
  const std::string& rowLabel(int r) const { return labels_.at(static_cast<size_t>(r - 1)); }
  std::optional<Decimal> value(int r, int s) const;
  struct Series {
    std::string legend;
    bool markers = false;
    bool line = true;  // a line chart until told otherwise
    QColor color;
    bool secondary = false;
    std::vector<std::optional<Decimal>> values;
  };
  const Series& seriesAt(int s) const { return series_.at(static_cast<size_t>(s - 1)); }
  const std::string& title() const { return title_; }
  bool legendVisible() const { return legend_; }
  const std::string& axisTitle(int axis) const { return axisTitles_[axis < 0 || axis > 2 ? 0 : axis]; }
  // Where the point r of series s is drawn (both from 1).
  QPointF pointPosition(int s, int r) const { return position(s, r); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  struct Hit {
    int series = 0, point = 0;
  };
  Hit hitTest(const QPoint& p) const;
  QRectF plotArea() const;
  QPointF position(int s, int r) const;

  std::vector<std::string> labels_;
  std::vector<Series> series_;
  std::string title_;
  std::string axisTitles_[3];
  bool legend_ = false;
};

}  // namespace nax
