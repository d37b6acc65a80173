// nax-paydocs: opens the payment papers of one voucher, or the header of one
// sales document, on the database that the settings name (nax.conf or
// NAX_DB), as the station that the settings name. From the papers the road
// goes on to a paper, the sales header of its voucher, the lines and the
// report of a line; from the header to its instalments too.
//
//   nax-paydocs FCCRTA 4 1001          the papers of invoice FCCRTA 4 of account 1001
//   nax-paydocs --cabezal FCCRTA 4     the header of FCCRTA 4
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <QApplication>

#include "common/fixed_text.h"
#include "paydocs/payment_documents.h"
#include "paydocs/voucher_papers.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/application.h"
#include "platform/screens/qt_messages.h"
#include "sales/duedates/screens/due_date_screens.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace {

bool wholeNumber(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && end != text && !*end && out >= lo && out <= hi;
}

int usage() {
  std::cerr << "usage: nax-paydocs TYPE NUMBER ACCOUNT | nax-paydocs --cabezal TYPE NUMBER\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool header = argc > 1 && std::string(argv[1]) == "--cabezal";
  if (argc != 4) return usage();
  const int first = header ? 2 : 1;
  std::string type = nax::common::fixedWidth(argv[first], 7);
  long number = 0, account = 0;
  if (!wholeNumber(argv[first + 1], 0, 9999999, number)) return usage();
  if (!header && !wholeNumber(argv[first + 2], 0, 999999, account)) return usage();

  QApplication app(argc, argv);
  nax::screens::setUpApplication(app);
  nax::screens::QtMessages messages;
  nax::Session session;
  session.settings = nax::Settings::fromWorkingFolder();
  session.messages = &messages;
  session.onFatal = [](const std::string&) {
    std::fflush(nullptr);
    std::_Exit(1);
  };
  nax::setSession(&session);

  std::unique_ptr<nax::db::Connection> conn;
  try {
    conn = nax::db::Connection::open(nax::db::optionsFromSettings());
  } catch (const std::exception& e) {
    messages.error("Nax Ventas", std::string("No se pudo conectar a la base de datos: ") + e.what());
    return 1;
  }
  session.connection = conn.get();

  // The header's instalments are the due-date panels.
  auto& links = nax::sales_viewer::viewerLinks();
  links.WVerVenc = [](const std::string& t, int n) {
    std::string tt = t;
    nax::duedates::WVerVenc(tt, n);
  };
  links.WVerVAfc = [](const std::string& t, int n) {
    std::string tt = t;
    nax::duedates::WVerVAfc(tt, n);
  };

  int docuNro = static_cast<int>(number);
  if (header) {
    nax::sales_viewer::WvVerCab(type, docuNro);
  } else {
    std::string text = nax::paydocs::voucherNumber14(docuNro), probe = text;
    int shown = 0;
    if (!nax::paydocs::findVoucherKey(type, probe, static_cast<int>(account), shown))
      std::cerr << "nax-paydocs: no payment paper moved for " << argv[first] << " " << docuNro << " of account " << account
                << "\n";
    nax::paydocs::PverDoc2015(type, text, static_cast<int>(account));
  }

  conn->close();
  session.connection = nullptr;
  nax::setSession(nullptr);
  return 0;
}
