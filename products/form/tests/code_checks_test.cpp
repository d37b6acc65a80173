// The short product form's code checks on both engines: who holds a lot or
// barcode code, who else holds an alternate code, the archiving of the
// stored alternate code under the product's lock, and the supplier's name.
#include "products/form/code_checks.h"

#include <chrono>
#include <thread>

#include "platform/testing/db_fixture.h"

namespace nax::products::form {
namespace {

Decimal n(const char* s) { return Decimal(s); }

class CodeChecks : public nax::testing::DbTest {
 protected:
  void product(const char* code, const std::string& alt, int supplier = 0) {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_PROVE) VALUES (?, 'PRODUCTO', ?, ?)", n(code), alt,
        supplier);
  }
  void lot(const char* product, const std::string& code) {
    run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant) VALUES (?, ?, ?)", n(product), code, Decimal(0));
  }
  int lots(const char* product, const std::string& code) {
    auto& q = db().stmt("test:lots", "SELECT COUNT(*) FROM LOTES WHERE Cod_prod = ? AND LoteCod = ?");
    const int c = q.exec(n(product), code) == db::kOk ? q.num(0) : -1;
    q.close();
    return c;
  }
  std::string alt(const char* product) {
    auto& q = db().stmt("test:alt", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ?");
    const std::string s = q.exec(n(product)) == db::kOk ? q.s(0) : "?";
    q.close();
    return s;
  }
};

// A blank code is never looked up: 0 comes back, whatever the caller held,
// and no statement runs.
TEST_P(CodeChecks, BlankCodesRunNoStatement) {
  for (const std::string& code : {std::string(), std::string("   "), std::string(15, ' ')}) {
    const long long before = db().statementCount();
    Decimal holder = n("5"), other = n("5");
    PExisteLote(code, holder);
    PPExisAlter(code, n("1"), other);
    EXPECT_EQ(holder, Decimal(0));
    EXPECT_EQ(other, Decimal(0));
    EXPECT_EQ(db().statementCount(), before) << "'" << code << "'";
  }
}

// The holder of a barcode is the product of the last row read, the own
// product included, in code and product order; a yes to the Esc question
// stops on the row just read.
TEST_P(CodeChecks, ExisteLoteGivesTheLastHolderRead) {
  lot("1000001000", "OWN");
  lot("1000003000", "TWO");
  lot("1000002000", "TWO");
  struct Case {
    const char* code;
    int escAfter;  // Esc pressed after this many rows, -1 never
    const char* holder;
  } cases[] = {
      {"OWN", -1, "1000001000"},  // only the product being edited holds it
      {"TWO", -1, "1000003000"},
      {"TWO", 0, "1000002000"},
      {"NONE", -1, "0"},
  };
  for (const auto& c : cases) {
    messages().cancelAfter(c.escAfter);
    Decimal holder = n("7");
    PExisteLote(c.code, holder);
    EXPECT_EQ(holder, n(c.holder)) << c.code << " " << c.escAfter;
  }
}

// The other holder of an alternate code passes over the own product's
// rows; an Esc yes after one of them ends with 0.
TEST_P(CodeChecks, ExisAlterSkipsTheOwnProduct) {
  product("1000001000", "ALT1");
  product("1000002000", "ALT2");
  product("1000003000", "ALT2");
  product("1000004000", "ALT2");
  struct Case {
    const char* code;
    const char* own;
    int escAfter;
    const char* other;
  } cases[] = {
      {"ALT1", "1000001000", -1, "0"},           // only the own product holds it
      {"ALT1", "1000009000", -1, "1000001000"},  // a new product
      {"ALT2", "1000002000", -1, "1000003000"},  // two others: the first read
      {"ALT2", "1000003000", -1, "1000002000"},
      {"ALT2", "1000002000", 0, "0"},            // Esc after the own row
      {"NONE", "1000001000", -1, "0"},
  };
  for (const auto& c : cases) {
    messages().cancelAfter(c.escAfter);
    Decimal other = n("7");
    PPExisAlter(c.code, n(c.own), other);
    EXPECT_EQ(other, n(c.other)) << c.code << " " << c.own;
  }
}

// Archivar files the code stored on the product, not the one the form
// shows, clears it and commits; a barcode row of that code stays one row;
// a blank stored code or a missing product writes nothing, keeps the
// parameter and still commits the caller's pending work.
TEST_P(CodeChecks, ArchivarFilesTheStoredCodeAndCommits) {
  product("1000001000", "STORED");
  product("1000002000", "HELD");
  lot("1000002000", "HELD");
  product("1000003000", "");
  db().commit();
  struct Case {
    const char* product;
    const char* stored;  // the code that should be filed, "" none
    const char* back;    // the parameter afterwards
  } cases[] = {
      {"1000001000", "STORED", ""},
      {"1000002000", "HELD", ""},
      {"1000003000", "", "TYPED"},
      {"1000009000", "", "TYPED"},
  };
  int pending = 0;
  for (const auto& c : cases) {
    // Work of the caller left pending before the call.
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'PENDIENTE')", ++pending);
    std::string code = "TYPED";
    PArchivar(n(c.product), code);
    EXPECT_EQ(code, c.back) << c.product;
    EXPECT_FALSE(db().inTransaction()) << c.product << ": committed";
    if (*c.stored) {
      EXPECT_EQ(lots(c.product, c.stored), 1) << c.product;
      EXPECT_EQ(alt(c.product), "") << c.product;
    }
    EXPECT_EQ(lots(c.product, "TYPED"), 0) << c.product;
  }
  EXPECT_EQ(alt("1000009000"), "?") << "no product was made";
  auto other = openStation("CAJA02");
  auto& q = other->conn->stmt("test:pending", "SELECT COUNT(*) FROM ACREED WHERE Nom_acreed = 'PENDIENTE'");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.num(0), 4) << "the caller's pending rows were committed";
}

// A barcode row the database refuses keeps the code on the product: it is
// never cleared without being filed.
TEST_P(CodeChecks, ArchivarKeepsACodeItCouldNotFile) {
  product("1000001000", "STORED");
  db().commit();
  refuseWrites("LOTES", "INSERT");
  std::string code = "TYPED";
  PArchivar(n("1000001000"), code);
  EXPECT_EQ(code, "TYPED");
  EXPECT_EQ(alt("1000001000"), "STORED");
}

// Two stations archiving one product go one after the other: the second
// waits on the row and then finds the code gone, and files nothing.
TEST_P(CodeChecks, ASecondStationWaitsAndThenFilesNothing) {
  product("1000001000", "STORED");
  db().commit();
  auto other = openStation("CAJA02");
  db::Connection& first = *other->conn;
  auto& lock = first.stmt("test:lock", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  auto& file = first.stmt("test:file", "INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant) VALUES (?, 'STORED', ?)");
  auto& clear = first.stmt("test:clear", "UPDATE PRODUC SET ProdCodAlt = '' WHERE Cod_prod = ?");
  ASSERT_EQ(lock.tryExec(n("1000001000")), db::kOk);
  ASSERT_EQ(file.tryExec(n("1000001000"), Decimal(0)), db::kOk);
  ASSERT_EQ(clear.tryExec(n("1000001000")), db::kOk);
  std::thread station([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.commit();
  });
  std::string code = "STORED";
  PArchivar(n("1000001000"), code);
  station.join();
  EXPECT_EQ(code, "STORED") << "nothing was filed by the second station";
  EXPECT_EQ(lots("1000001000", "STORED"), 1);
  EXPECT_EQ(alt("1000001000"), "");
}

// The supplier's name: a supplier of 0 reads no ACREED row; a missing
// product or supplier row gives the empty text.
TEST_P(CodeChecks, GetProvNomReadsTheDefaultSupplier) {
  run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (7, 'DISTRIBUIDORA NORTE')");
  product("1000001000", "", 7);
  product("1000002000", "", 0);
  product("1000003000", "", 8);
  struct Case {
    const char* product;
    const char* name;
    int statements;
  } cases[] = {
      {"1000001000", "DISTRIBUIDORA NORTE", 2},
      {"1000002000", "", 1},
      {"1000003000", "", 2},
      {"1000009000", "", 1},
  };
  for (const auto& c : cases) {
    std::string name = "ANTES";
    const long long before = db().statementCount();
    PGetProvNom(n(c.product), name);
    EXPECT_EQ(name, c.name) << c.product;
    EXPECT_EQ(db().statementCount() - before, c.statements) << c.product;
  }
}

NAX_DB_TEST_SUITE(CodeChecks);

}  // namespace
}  // namespace nax::products::form
