// Test support for the due dates: the instalment rows of a document as they
// stand, their sums, and the station's user with the rights the panels and
// the dialog test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/text.h"
#include "platform/testing/db_fixture.h"
#include "sales/duedates/due_dates.h"
#include "road/testing/fixtures.h"

namespace nax::sales::duedates::testing {

struct StoredRow {
  Date due;
  std::string asoTip;
  int asoNro = 0;
  std::string type;
  Decimal amount, paid, ordered;
  int profile = 0;
  friend bool operator==(const StoredRow&, const StoredRow&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const StoredRow& r) {
  return os << r.due.dmy() << " " << r.asoTip << " " << r.asoNro << " '" << r.type << "' monto " << r.amount
            << " pagado " << r.paid << " ordenado " << r.ordered << " perfil " << r.profile;
}

struct Sums {
  Decimal amount, paid, ordered;
  friend bool operator==(const Sums&, const Sums&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sums& s) {
  return os << "monto " << s.amount << " pagado " << s.paid << " ordenado " << s.ordered;
}

class DueDatesTest : public nax::testing::DbTest {
 protected:
  // Every VENCIM row of the document, in key order, as this station or
  // `from` reads them.
  std::vector<StoredRow> stored(const road::DocKey& doc, db::Connection* from = nullptr) {
    auto& st = (from ? *from : db()).stmt("T:stored",
                         "SELECT DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, VencOrden, "
                         "VencPlazCo FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? "
                         "ORDER BY DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo");
    std::vector<StoredRow> out;
    for (int rc = st.exec(doc.type, doc.number); rc == db::kOk; rc = st.next())
      out.push_back({st.date(0), st.s(1), st.num(2), st.s(3), st.d(4), st.d(5), st.d(6),
                     st.num(7)});
    st.close();
    return out;
  }
  Sums sums(const road::DocKey& doc) {
    Sums s;
    for (const StoredRow& r : stored(doc)) s.amount += r.amount, s.paid += r.paid, s.ordered += r.ordered;
    return s;
  }
  Decimal pending(const road::DocKey& doc) {
    auto& st = db().stmt("T:pend", "SELECT DocuPend FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    EXPECT_EQ(st.exec(doc.type, doc.number), db::kOk);
    Decimal p = st.d(0);
    st.close();
    return p;
  }

  // The test station's user, and the options under rights control that the
  // panels and the dialog test.
  void loggedOn(int user) {
    road::makeStation(db(), nax::testing::kTestStation, user);
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", kDueDateMenu, kDueDateOption,
        "WVerVenc");
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", 98, 20, "WModiVto");
  }
  void grant(int user, int menu, int option) {
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", menu, user, option);
  }

  static Date day(int y, int m, int d) { return Date::ymd(y, m, d); }
  // A char column's value as the data layer reads it back.
  static std::string trimmed(const std::string& s) { return std::string(rtrimBlanks(s)); }
};

}  // namespace nax::sales::duedates::testing
