// nax-backoffice: opens a panel of the member road on the database that the
// settings name (nax.conf or NAX_DB), as the station they name. The panels
// lead on as they do from the terminal: a member's retention review to the
// due dates of a document, the due dates to its payment papers, a paper to
// the sales header, the header to its lines and the report of a line.
//
//   nax-backoffice retencion CUENTA [DD/MM/AAAA]   review of the member's retention for that run date
//   nax-backoffice vencimientos TIPO NUMERO [--afectados]
//   nax-backoffice papeles TIPO NUMERO CUENTA
//   nax-backoffice cabezal TIPO NUMERO
//   nax-backoffice precio LISTA PRODUCTO [DD/MM/AAAA]   the price a sales line gets (currency 1)
//   nax-backoffice etiquetas MODO PRODUCTO [CANTIDAD]   shelf labels in that mode
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/program/program_links.h"
#include "apps/program/program_session.h"
#include "apps/program/retention_review.h"
#include "common/fixed_text.h"
#include "paydocs/payment_documents.h"
#include "paydocs/screens/paydocs_screens.h"
#include "paydocs/voucher_papers.h"
#include "platform/core/session.h"
#include "prices/price_resolution.h"
#include "prices/shelf_labels.h"
#include "sales/duedates/screens/due_date_screens.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace {

int usage() {
  std::cerr << "usage: nax-backoffice retencion CUENTA [DD/MM/AAAA]\n"
               "       nax-backoffice vencimientos TIPO NUMERO [--afectados]\n"
               "       nax-backoffice papeles TIPO NUMERO CUENTA\n"
               "       nax-backoffice cabezal TIPO NUMERO\n"
               "       nax-backoffice precio LISTA PRODUCTO [DD/MM/AAAA]\n"
               "       nax-backoffice etiquetas MODO PRODUCTO [CANTIDAD]\n";
  return 2;
}

bool wholeNumber(const std::string& text, long lo, long hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// A product code: up to fifteen digits, nothing else.
bool productCode(const std::string& text, nax::Decimal& out) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = nax::Decimal(text);
  return true;
}

// A number of labels: digits with at most three decimals, not negative.
bool labelQuantity(const std::string& text, nax::Decimal& out) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point), part = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 8 || part.size() > 3 ||
      whole.find_first_not_of("0123456789") != std::string::npos ||
      part.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = nax::Decimal(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return usage();
  const std::string& command = a[0];
  int number = 0, account = 0;
  nax::Date date;
  nax::Decimal product, quantity;

  if (command == "retencion") {
    if (a.size() < 2 || a.size() > 3 || !wholeNumber(a[1], 1, 999999, account)) return usage();
    if (a.size() == 3) {
      auto d = nax::Date::parseDmy(a[2]);
      if (!d || d->empty()) {
        std::cerr << "nax-backoffice: the run date is written DD/MM/AAAA\n";
        return 2;
      }
      date = *d;
    }
  } else if (command == "vencimientos") {
    if (a.size() < 3 || a.size() > 4 || !wholeNumber(a[2], 0, 9999999, number)) return usage();
    if (a.size() == 4 && a[3] != "--afectados") return usage();
  } else if (command == "papeles") {
    if (a.size() != 4 || !wholeNumber(a[2], 0, 9999999, number) || !wholeNumber(a[3], 0, 999999, account))
      return usage();
  } else if (command == "cabezal") {
    if (a.size() != 3 || !wholeNumber(a[2], 0, 9999999, number)) return usage();
  } else if (command == "precio") {
    if (a.size() < 3 || a.size() > 4 || !wholeNumber(a[1], 0, 999999, number) || !productCode(a[2], product))
      return usage();
    if (a.size() == 4) {
      auto d = nax::Date::parseDmy(a[3]);
      if (!d || d->empty()) return usage();
      date = *d;
    }
  } else if (command == "etiquetas") {
    if (a.size() < 3 || a.size() > 4 || a[1].empty() || !productCode(a[2], product)) return usage();
    if (a.size() == 4 && !labelQuantity(a[3], quantity)) return usage();
  } else {
    return usage();
  }

  nax::program::ProgramSession program(argc, argv, "Nax Ventas");
  if (!program.connect()) return 1;
  nax::program::installProgramLinks();

  if (command == "retencion") {
    if (!nax::program::reviewMemberRetention(account, date)) {
      std::cerr << "nax-backoffice: no account " << account << "\n";
      return 1;
    }
    return 0;
  }
  if (command == "precio") {
    // Priced as a sales line: in national currency, prompting when neither
    // list has a price.
    if (date.empty()) date = nax::Clock::today();
    int currency = 1;
    nax::Decimal price = 0;
    nax::prices::PGetPriz(number, product, currency, date, "FC", nax::Date(), 0, price);
    const std::string text = "Precio de " + a[2] + " en la Lista " + a[1] + " al " + date.dmy() + ": " +
                             price.formatted(2) + " (moneda " + std::to_string(currency) + ")";
    std::cout << text << std::endl;
    nax::messages().info("Nax Ventas", text);
    return 0;
  }
  if (command == "etiquetas") {
    nax::prices::PEtiq9_2020(a[1], "", 0, 0, product, quantity, 0);
    std::cout << "Etiquetas de " << a[2] << ": " << quantity.str() << std::endl;
    return 0;
  }
  std::string type = nax::common::fixedWidth(a[1], 7);
  if (command == "vencimientos") {
    if (a.size() == 4)
      nax::duedates::WVerVAfc(type, number);
    else
      nax::duedates::WVerVenc(type, number);
  } else if (command == "papeles") {
    std::string text = nax::paydocs::voucherNumber14(number), probe = text;
    int shown = 0;
    if (!nax::paydocs::findVoucherKey(type, probe, account, shown))
      std::cerr << "nax-backoffice: no payment paper moved for " << a[1] << " " << number << " of account "
                << account << "\n";
    nax::paydocs::PverDoc2015(type, text, account);
  } else {
    nax::sales_viewer::WvVerCab(type, number);
  }
  return 0;
}
