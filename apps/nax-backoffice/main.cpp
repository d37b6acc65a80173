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
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/program/program_links.h"
#include "apps/program/program_session.h"
#include "retention/retention_review.h"
#include "common/fixed_text.h"
#include "paydocs/payment_documents.h"
#include "paydocs/screens/paydocs_screens.h"
#include "paydocs/voucher_papers.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace {

int usage() {
  std::cerr << "usage: nax-backoffice retencion CUENTA [DD/MM/AAAA]\n"
               "       nax-backoffice vencimientos TIPO NUMERO [--afectados]\n"
               "       nax-backoffice papeles TIPO NUMERO CUENTA\n"
               "       nax-backoffice cabezal TIPO NUMERO\n";
  return 2;
}

bool wholeNumber(const std::string& text, long lo, long hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return usage();
  const std::string& command = a[0];
  int number = 0, account = 0;
  nax::Date date;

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
  } else {
    return usage();
  }

  nax::program::ProgramSession program(argc, argv, "Nax Ventas");
  if (!program.connect()) return 1;
  nax::program::installProgramLinks();

  if (command == "retencion") {
    if (!nax::retention::reviewMemberRetention(account, date)) {
      std::cerr << "nax-backoffice: no account " << account << "\n";
      return 1;
    }
    return 0;
  }
  std::string type = nax::common::fixedWidth(a[1], 7);
  if (command == "vencimientos") {
    if (a.size() == 4)
      nax::sales::duedates::WVerVAfc(type, number);
    else
      nax::sales::duedates::WVerVenc(type, number);
  } else if (command == "papeles") {
    std::string text = nax::paydocs::voucherNumber14(number), probe = text;
    int shown = 0;
    if (!nax::paydocs::findVoucherKey(type, probe, account, shown))
      std::cerr << "nax-backoffice: no payment paper moved for " << a[1] << " " << number << " of account "
                << account << "\n";
    nax::paydocs::screens::PverDoc2015(type, text, account);
  } else {
    nax::sales::viewer::screens::WvVerCab(type, number);
  }
  return 0;
}
