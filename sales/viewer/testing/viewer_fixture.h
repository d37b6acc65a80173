// Test support for the sales viewer: one sales line with every block of its
// report filled (its stock movement and lots written into the stock
// subsystem's tables), and the terminal ticket a sales document can come
// from.
#pragma once

#include <vector>

#include "paydocs/testing/paydocs_fixture.h"

namespace nax::sales::viewer::testing {

// A line of a terminal ticket as the selling terminal writes it: goods
// ("V") sold on credit under a payment profile, with the line's surcharge
// percentage and the financing percentage that stands for it when it is 0.
struct TicketLine {
  int line = 1;
  Decimal product;
  int profile = 0;
  Decimal surcharge;  // kvenreclin
  Decimal financing;  // klinFpor_i
  std::string flag = "V";
};

class ViewerTest : public paydocs::testing::PaydocsTest {
 protected:
  // The terminal sale `type` `number` of member 1001, a credit sale of the
  // morning of 1 March 2024, with its lines: two units at 10.50 each, 10 %
  // VAT, nothing paid on the day.
  void ticket(const std::string& type, int number, const std::vector<TicketLine>& lines);

  // FCCRTA 60 of member 1001 on the export folder CEXP 4, line 1: a
  // prescription of IBUPROFENO 400 MG, not billable, moved in stock as the
  // generic product with its costs, two texts, two deliveries, a lot and a
  // return foreseen.
  void fullLine();
};

}  // namespace nax::sales::viewer::testing
