/*
 * Gives tests supplier rows in ACREED, making sure the table exists before each insert.
 */
#include "paydocs/testing/paydocs_fixture.h"

namespace nax::paydocs::testing {

void PaydocsTest::ensureSuppliers() {
  ensureTable("ACREED",
              "CREATE TABLE ACREED (Nro_acreed INTEGER NOT NULL, Nom_acreed CHAR(30), Cod_imputa DECIMAL(8,3), "
              "PRIMARY KEY (Nro_acreed))");
}

void PaydocsTest::supplier(int number, const std::string& name, const Decimal& ledgerAccount) {
  ensureSuppliers();
  // Nro_acreed is the primary key, so each supplier in a test needs its own number.
  run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa) VALUES (?, ?, ?)", number, name, ledgerAccount);
}

}  // namespace nax::paydocs::testing
