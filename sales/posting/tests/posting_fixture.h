// Rows the posting steps read: customers, sales documents and their lines,
// instalments, retention runs, the sales VAT accounts and the switches;
// and readers of what the steps wrote.
#pragma once

#include <string>
#include <vector>

#include "ledger/testing/ledger_fixtures.h"

namespace nax::sales::posting::testing {

using ledger::testing::n;

// Gives the posting tests a fixed day, short ways to insert the rows a step reads, and readers for
// what it wrote. A test fills a Doc or Instalment, stores it with the insert helpers, commits,
// calls the step and compares the plain structs or strings the readers return. The insert helpers
// do not commit, so the test decides when another connection can see its rows. Dates and stamps
// are predictable because SetUp pins the clock to this day, and TearDown releases it.
inline const Date kToday = Date::ymd(2026, 3, 10);

// A sales document header; defaults make a confirmed national-currency
// invoice of today at branch 1 of customer 1001.
struct Doc {
  // Tests fill this with designated initialisers, which must follow the declaration order, so
  // moving a member breaks their build.
  std::string type = "FCCR";
  int number = 12;
  int customer = 1001;
  int currency = 1;
  Date issued = kToday;
  // Left as a default Date unless the test sets it; dollarCreditNote does, because the balance
  // conversion depends on it.
  Date affected;
  int status = 0;
  int branch = 1;
  // pending is not derived from total: a document that should still owe its amount needs both set.
  Decimal dto1 = 0, dto2 = 0, vat = 0, total = 0, pending = 0;
  std::string folderType;
  int folderNumber = 0;
  int vatCode = 0;
  int sector = 0, section = 0;
  // Stored in DocuNAsie; 0 is the state of a document not yet posted.
  int posted = 0;
  std::string dua;
  int salesman = 0;
};

// One VENCIM row: the document, the associated document that made the row, and the amounts owed
// and paid. When both sides name the same document it is that document's own instalment; otherwise
// it is a payment or credit against it. ownInstalment and instalments fill it by position, so a
// new or moved member shifts their values.
struct Instalment {
  std::string type, assocType, kind;
  int number = 0, assocNumber = 0, profile = 0;
  Date due;
  Decimal owed, paid;
};

class PostingTest : public ledger::testing::LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Ten o'clock is later than the 8:00 of January 1 that customer stores, so a step that stamps
    // the customer visibly moves the stamp.
    Clock::setFixed({kToday, 10, 0, 0, 0, -180});
  }
  void TearDown() override {
    // The fixed clock is static state and would otherwise carry over into later tests. GoogleTest
    // calls TearDown also after a SetUp that stopped early.
    Clock::reset();
    LedgerTest::TearDown();
  }

  // The three amounts are the balance, the credit window and the ceiling the window may rise to.
  // The test gives the window as it stands; nothing is worked out from the balance.
  void customer(int number, const Decimal& owed, const Decimal& window, const Decimal& ceiling,
                const Decimal& acct = 0, int list = 0, const std::string& name = "CLIENTE") {
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeudAdeuda, DeudWindow, DeudWindMN, DeudTimeSt, Cod_imputa, "
        "Cod_lista, Deu_ult_li) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
        number, name, owed, window, ceiling, DateTime{Date::ymd(2026, 1, 1), 8, 0, 0}, acct, list);
  }
  // The dollar at 40 from February 1 and at 42 from March 5, and a dollar
  // credit note of `total` against a document of `affected`: a note
  // converts at the affected document's rate, not at today's.
  Doc dollarCreditNote(const Date& affected, const Decimal& total) {
    // The rates must differ to show which date was used. For 10 dollars against a document of
    // February 10, the balance falls by 10 x 40 = 400, while the window, converted at the note's
    // own date, rises by 10 x 42 = 420.
    dollarRate(Date::ymd(2026, 2, 1), 40);
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, 42, 42, 42)",
        Date::ymd(2026, 3, 5));
    // Only the rates are stored; the caller may still change the note and must pass it to doc.
    Doc d{.type = "NCCR", .currency = 2, .affected = affected, .total = total};
    return d;
  }
  // Writes the header alone, without lines or instalments. Columns, placeholders and arguments are
  // matched by position, 21 of each, so a new field has to be added at the same place in all
  // three.
  void doc(const Doc& d) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuMoneda, DocuFchEmi, DocuAfcFch, DocuStatus, SucuCod, "
        "DocuDto1, DocuDto2, DocuIva, DocuTotal, DocuPend, CarpTipo, CarpNro, DocuCodIva, Cod_sector, Cod_seccio, "
        "DocuNAsie, DocuDUA, DocuCorr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        d.type, d.number, d.customer, d.currency, d.issued, d.affected, d.status, d.branch, d.dto1, d.dto2, d.vat,
        d.total, d.pending, d.folderType, d.folderNumber, d.vatCode, d.sector, d.section, d.posted, d.dua,
        d.salesman);
  }
  // net is stored as given, not computed from quantity, price and discount, so the test must keep
  // them consistent. The one cost goes into all three cost columns, and the VAT rate is fixed at
  // 22.
  void docLine(const Doc& d, int line, const Decimal& product, const Decimal& quantity, const Decimal& price,
               const Decimal& net, const Decimal& discount = 0, int list = 0, const Decimal& costMn = 0,
               const Decimal& price2 = 0, int plan = 0) {
    run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuNetoLi, DocuDescLi, "
        "DocuBoniLi, DLinList, Por_iva, DLinPlazo, LogCosMN, LogCosMO, LogCosUS, Precio2) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 22, ?, ?, ?, ?, ?)",
        d.type, d.number, line, product, quantity, price, net, discount, list, plan, costMn, costMn, costMn, price2);
  }
  void instalment(const Instalment& v) {
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
        "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
        v.type, v.number, v.due, v.assocType, v.assocNumber, v.kind, v.owed, v.paid, v.profile);
  }
  // The document's own instalment of `amount` due on `due`.
  void ownInstalment(const Doc& d, const Date& due, const Decimal& amount) {
    // Naming the document on both sides is what makes the row its own; it starts with nothing
    // paid.
    instalment({d.type, d.type, "   ", d.number, d.number, 0, due, amount, 0});
  }
  void installed(const std::string& system) {
    run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, ?, 'S')", system);
  }
  void preferences(const std::string& separate, const std::string& costs, const std::string& refund = "S") {
    // Deleting first leaves a single row, so a test can call this again to switch preferences.
    run("DELETE FROM PREFVE");
    run("INSERT INTO PREFVE (PrefCod, PrefSepDes, PrefCstVta, PrefDevoSa) VALUES (0, ?, ?, ?)", separate, costs,
        refund);
  }
  void salesVat(int code, const Decimal& acct) {
    run("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (?, 'IV', ?)", code, acct);
  }

  // Rows come ordered by due date, then associated type and number, and tests index them by that
  // order. A credit dated today thus precedes the invoice's own instalment due in 30 days.
  std::vector<Instalment> instalments(const std::string& type, int number) {
    std::vector<Instalment> out;
    auto& q = db().stmt("t:venc",
                        "SELECT DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
                        "VencPlazCo FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? ORDER BY DocuFchVto, DocuAsoTip, "
                        "DocuAsoNro");
    // exec gives the first row and next the following ones; any other code ends the loop, so no
    // rows means an empty vector. The columns are picked in Instalment's member order, not the
    // SELECT's.
    for (int rc = q.exec(type, number); rc == db::kOk; rc = q.next())
      out.push_back({q.s(0), q.s(3), q.s(5), q.num(1), q.num(4), q.num(8), q.date(2), q.d(6), q.d(7)});
    q.close();
    return out;
  }
  struct Account {
    Decimal owed, window;
    DateTime stamp;
  };
  // An unknown customer gives a default Account. This overload would hide the base class's
  // account, hence the using declaration below it.
  Account account(int number) {
    auto& q = db().stmt("t:deu", "SELECT DeudAdeuda, DeudWindow, DeudTimeSt FROM DEUDOR WHERE Nro_deudor = ?");
    Account a;
    if (q.exec(number) == db::kOk) a = {q.d(0), q.d(1), q.timestamp(2)};
    q.close();
    return a;
  }
  using LedgerTest::account;
  // Oldest first. Tests count these notes to prove that a document moved its customer once.
  std::vector<std::string> notes(const std::string& type, int number) {
    std::vector<std::string> out;
    auto& q = db().stmt("t:memo", "SELECT vMemoTexto FROM VMEMO WHERE DocuTip = ? AND DocuNro = ? ORDER BY vMemoTS");
    for (int rc = q.exec(type, number); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    q.close();
    return out;
  }
  std::vector<std::string> memberAudit(int number) {
    std::vector<std::string> out;
    auto& q = db().stmt("t:deulin", "SELECT Deu_texto FROM DEULIN WHERE Nro_deudor = ? ORDER BY Deu_linea");
    for (int rc = q.exec(number); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    q.close();
    return out;
  }
  struct Head {
    // Tells a missing document from one whose fields are all zero.
    bool found = false;
    int status = 0, posted = 0, customer = 0, currency = 0, branch = 0;
    Decimal pending, total;
    Date issued, affectedDate;
    std::string affectedType, comment, dua;
    int affectedNumber = 0;
  };
  Head head(const std::string& type, int number) {
    auto& q = db().stmt("t:head",
                        "SELECT DocuStatus, DocuNAsie, DocuPend, DocuTotal, DocuFchEmi, DocuAfcTip, DocuAfcNro, "
                        "DocuAfcFch, DocuComent, Nro_deudor, DocuMoneda, SucuCod, DocuDUA FROM DOCUME "
                        "WHERE DocuTip = ? AND DocuNro = ?");
    Head h;
    if (q.exec(type, number) == db::kOk) {
      h.found = true;
      h.status = q.num(0);
      h.posted = q.num(1);
      h.pending = q.d(2);
      h.total = q.d(3);
      h.issued = q.date(4);
      h.affectedType = q.s(5);
      h.affectedNumber = q.num(6);
      h.affectedDate = q.date(7);
      h.comment = q.s(8);
      h.customer = q.num(9);
      h.currency = q.num(10);
      h.branch = q.num(11);
      h.dua = q.s(12);
    }
    q.close();
    return h;
  }
};

}  // namespace nax::sales::posting::testing
