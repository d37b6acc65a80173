// A terminal sale as the back office shows it: its lines, each with its net
// under the header and customer values that every line row carries, and its
// payment papers (KPAGO), narrowed by a type filter. Both only read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::sideviews {

struct TicketLine {
  // The ticket's header and customer, as the line row carries them.
  std::string kventip;
  int kvennro = 0;
  int Nro_deudor = 0;
  std::string Nom_deudor;
  DateTime kvenTimeSt;
  std::string ksescod;
  std::string kvenobs;
  // The line.
  int kvennrolin = 0;
  Decimal Cod_prod;
  std::string Des_prod;
  Decimal kvencantid;
  int klinmoneda = 0;
  Decimal kvenprecio;
  Decimal kvenbonili;
  Decimal kvendtolin;
  Decimal kvenreclin;
  Decimal kPor_iva;
  int kvenplazo = 0;
  Decimal net;  // lineNet, to two decimals
};

// The price lowered by the bonus and then by the discount, raised by the
// surcharge, times the quantity; no VAT. Rounded half away from zero to two
// decimals: 100, 10 %, 5 %, 2 %, quantity 3 is 261.63.
Decimal lineNet(const Decimal& price, const Decimal& bonus, const Decimal& discount, const Decimal& surcharge,
                const Decimal& quantity);

// Every line of the ticket whose header exists, whatever its flag, in line
// order; `add` answers false to stop.
void loadTicketLines(const std::string& kventip, int kvennro, const std::function<bool(const TicketLine&)>& add);

struct TicketPaper {
  std::string OpFiTipo;
  std::string kOpFiNro;
  int kOpFiEmitN = 0;
  int kCod_moned = 0;
  Decimal kOpFiImpor;
  Date kOpFiVencF;
};

// The LIKE pattern of the papers' type filter: the filter without trailing
// blanks, padded on the right to seven characters with "%" ("CH" gives
// "CH%%%%%", blank gives seven "%").
std::string kpagoTypePattern(std::string_view filter);

// The ticket's papers whose type matches the filter, in the order the
// database gives them; `add` answers false to stop.
void loadTicketPapers(const std::string& kventip, int kvennro, const std::string& typeFilter,
                      const std::function<bool(const TicketPaper&)>& add);

}  // namespace nax::sales::sideviews
