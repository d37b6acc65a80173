// WStkMovMesProd, "Movimientos de Stock de un Mes Producto": a query run
// again at every reload, so movements posted elsewhere show after F5.
// Visualizar opens the line report of the current movement's system.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "products/statistics/month_movements.h"
#include "products/statistics/screens/statistics_screens.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::products::statistics::screens {

using namespace nax::screens;

StatisticsLinks& statisticsLinks() {
  static StatisticsLinks links;
  return links;
}

namespace {

struct SystemChoice {
  const char *code, *text;
};
const SystemChoice kSystems[] = {
    {"COM", "Compras"}, {"VEN", "Ventas"}, {"STK", "Trasiegos"}, {"STI", "Inventarios"}, {"TTT", "Todos"}};

class WStkMovMesProdForm : public Panel {
 public:
  WStkMovMesProdForm(Decimal& product, int& year, int& month)
      : Panel("WStkMovMesProd", "Movimientos de Stock de un Mes Producto"),
        product_(product),
        year_(year),
        month_(month) {
    setHelpTopic(263671);
    auto* top = new QHBoxLayout;
    top->addWidget(caption("Producto =", body()));
    auto* code = valueField(body(), "product", Picture::mask("999999999 999 999"), 18);
    code->setValue(product_);
    top->addWidget(code);
    top->addWidget(caption("Mes = ", body()));
    auto* m = valueField(body(), "month", Picture::integer(false, 2), 3);
    m->setValue(month_);
    auto* y = valueField(body(), "year", Picture::integer(false, 4), 5);
    y->setValue(year_);
    top->addWidget(m);
    top->addWidget(y);
    top->addWidget(caption("Mostrar", body()));
    filter_ = new QComboBox(body());
    filter_->setObjectName(QStringLiteral("Sistema"));
    for (const SystemChoice& s : kSystems) filter_->addItem(QString::fromUtf8(s.text), QString::fromUtf8(s.code));
    filter_->setCurrentIndex(4);
    filter_->installEventFilter(this);
    top->addWidget(filter_);
    top->addStretch(1);
    bodyLayout()->addLayout(top);

    grid_ = new Grid(body());
    grid_->addColumn(" Sist ", Picture::text(3, true), 4);
    grid_->addColumn(" Tipo  ", Picture::text(7), 8);
    grid_->addColumn(" Nro  ", Picture::integer(false, 7), 8);
    grid_->addColumn(" Cuenta  ", Picture::integer(false, 6), 7);
    grid_->addColumn(" Lin ", Picture::integer(false, 3), 4);
    grid_->addColumn(" Dep ", Picture::integer(false, 3), 4);
    grid_->addColumn(" Fecha  ", Picture::date(true), 10);
    grid_->addColumn(" Cantidad ", Picture::decimal(3, false), 12);
    grid_->addColumn(" MN Movim ", Picture::decimal(4, false), 14);
    grid_->addColumn(" Mon. Conv. ", Picture::decimal(4, false), 14);
    grid_->addColumn(" Pond. MN ", Picture::decimal(4, false), 14);
    grid_->addColumn(" Pond. MC ", Picture::decimal(4, false), 14);
    grid_->addColumn(" Bultos ", Picture::integer(false, 6), 7);
    grid_->addColumn(" Lote y Ubicación ", Picture::text(70), 30);
    grid_->addColumn("", Picture::integer());  // the row's place in the load
    grid_->setColumnHidden(14, true);
    // "Lote y Ubicación" takes what the user types, in that row of the list
    // only: nothing reads it and the next load blanks it again.
    grid_->setEditable(true);
    for (int c = 0; c < grid_->columnCount(); ++c)
      if (c != 13) grid_->setColumnReadOnly(c);
    grid_->setSortAcrossColumns(true);
    grid_->installEventFilter(this);
    setMainGrid(grid_);
    bodyLayout()->addWidget(grid_, 1);

    button(Button::Confirm)->setVisible(false);
    setButtonTips(*this, TipSpelling::Accented);
    button(Button::Close)->setToolTip(QStringLiteral("\\<Salir "));
    addButton("Visualizar", "Visualizar", [this] { visualize(); })->setObjectName(QStringLiteral("visualizar"));
    resize(1100, 600);
    // F1 in the list: the system and depot columns have topics of their own.
    setContextHelp([this] {
      if (!grid_->hasFocus()) return 0;
      const int column = grid_->currentIndex().column();
      return column == 0 ? 328416 : column == 5 ? 328196 : 0;
    });
    // A filter change waiting for its reload takes it after F2 as well.
    connect(command(Command::PanelId), &QAction::triggered, this, [this] {
      if (pending_) load();
    });
  }

 protected:
  void onStart() override {
    panelIdLabel()->setVisible(false);
    load();
  }
  void refresh() override { load(); }
  // Ctrl+End on an empty list looks for movements again first.
  void last() override {
    if (grid_->rowCount() == 0) load();
    Panel::last();
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == filter_ && e->type() == QEvent::FocusOut && system() != loaded_) pending_ = true;
    if (watched == grid_ && e->type() == QEvent::FocusIn && pending_) load();
    // Enter walks the row cell by cell and stays in "Lote y Ubicación"; in
    // a cell being typed it takes the text, in the editor's own way.
    if (watched == grid_ && e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
        const QModelIndex at = grid_->currentIndex();
        if (at.isValid() && at.column() < 13) grid_->setCurrentIndex(at.siblingAtColumn(at.column() + 1));
        return true;
      }
    }
    return Panel::eventFilter(watched, e);
  }

 private:
  std::string system() const { return filter_->currentData().toString().toStdString(); }

  void load() {
    pending_ = false;
    loaded_ = system();
    bool more = false;
    loadMonthMovements(product_, year_, month_, loaded_, rows_, more);
    std::vector<Grid::Row> rows;
    rows.reserve(rows_.size() + 1);
    for (size_t i = 0; i < rows_.size(); ++i) {
      const MonthMovement& m = rows_[i];
      rows.push_back({m.SisCod, m.StkMTipo, m.StkMNro, m.StkMCuen, m.StkMLin, m.Cod_deposi, m.StkMFech,
                      m.StkMLogCan, m.StkMCMNUCo, m.StkMCUSUCo, m.StkMCMNPon, m.StkMCUSPon, m.StkMBltCan,
                      std::string(70, ' '), static_cast<long long>(i)});
    }
    // One row past the limit lets the grid tell it, once per load.
    if (more) rows.push_back(rows.back());
    grid_->setRows(std::move(rows));
    showEmptyListNote(grid_->rowCount() == 0);
  }

  void visualize() {
    const int r = grid_->currentRow();
    if (r >= 0) {
      const MonthMovement& m = rows_[static_cast<size_t>(cellInt(grid_->cell(r, 14)))];
      std::string type = m.StkMTipo;
      int number = m.StkMNro, account = m.StkMCuen, line = m.StkMLin;
      switch (lineReportOf(m.SisCod)) {
        case LineReport::Sales:
          sales::viewer::screens::PvMasInf(type, number, line);
          break;
        case LineReport::Purchase:
          if (statisticsLinks().PCMasInf) statisticsLinks().PCMasInf(type, number, account, line);
          break;
        case LineReport::Stock:
          PrMasInf(type, number, line);
          break;
        case LineReport::None:
          break;
      }
      grid_->setCurrentRow(r);
    }
    if (pending_) load();
  }

  Decimal& product_;
  int& year_;
  int& month_;
  QComboBox* filter_;
  Grid* grid_;
  std::vector<MonthMovement> rows_;
  std::string loaded_;
  bool pending_ = false;
};

}  // namespace

void WStkMovMesProd(Decimal& product, int& year, int& month) {
  runForm<WStkMovMesProdForm>(product, year, month);
}

}  // namespace nax::products::statistics::screens
