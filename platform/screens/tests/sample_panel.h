// A sample work panel, written the way every panel is: a grid over rows,
// F5 reloads them, Enter picks the current account and hands it back by
// reference, F9 is a key of its own.
#pragma once

#include "platform/screens/form.h"
#include "platform/screens/grid.h"

namespace nax::screens::sample {

class WSample : public Panel {
 public:
  explicit WSample(long long& picked) : Panel("WSample", "Cuentas"), picked_(picked) {
    setCompanyName("Cooperativa de Prueba");
    grid = new Grid(body());
    bodyLayout()->addWidget(grid);
    grid->addColumn(" Cuenta ", Picture::integer(true));
    grid->addColumn(" Nombre ", Picture::text(30, true));
    grid->addColumn(" Saldo ", Picture::money());
    grid->addColumn(" Alta ", Picture::date());
    grid->onActivated([this](int) { pick(); });
    addMenuAction(Menu::Acciones, "Elegir", QKeySequence(Qt::Key_Return), [this] { pick(); });
    bindKey(QKeySequence(Qt::Key_F9), [this] { ++f9Presses; });
  }

  std::vector<Grid::Row> rows = {
      {1001LL, std::string("Ana Pérez"), Decimal("1520.5"), Date::ymd(2020, 3, 1)},
      {1002LL, std::string("Bruno Díaz"), Decimal("-30"), Date::ymd(2021, 7, 15)},
      {12345LL, std::string("Carla Núñez"), Decimal("1000000"), Date::ymd(2019, 12, 31)},
  };
  Grid* grid = nullptr;
  int refreshes = 0;
  int f9Presses = 0;

 protected:
  void onStart() override { refresh(); }
  void refresh() override {
    ++refreshes;
    grid->setRows(rows);
  }

 private:
  void pick() {
    if (grid->currentRow() < 0) return;
    picked_ = std::get<long long>(grid->cell(grid->currentRow(), 0));
    closeForm(1);
  }
  long long& picked_;
};

}  // namespace nax::screens::sample
