-- Departments, cities and countries: the names a CFE writes into the
-- issuer's and the receiver's address, and the two-letter country code.
-- Read only; a city is looked up by its code alone, unique across
-- departments.
CREATE TABLE DEPART (
  Cod_dep SMALLINT NOT NULL,
  Des_dep CHAR(30),
  PRIMARY KEY (Cod_dep)
);

CREATE TABLE LOCALI (
  Cod_loc INTEGER NOT NULL,
  Des_loc CHAR(30),
  PRIMARY KEY (Cod_loc)
);

-- A country whose name begins with "URUGUAY" makes a receiver national.
CREATE TABLE PAISES (
  Cod_pais   SMALLINT NOT NULL,
  Des_pais   CHAR(30),
  PaisSufijo CHAR(2),
  PRIMARY KEY (Cod_pais)
);
