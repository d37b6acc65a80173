-- Currencies and their dated rates: 1 the national currency, 2 the US
-- dollar, other codes further currencies.

CREATE TABLE MONEDA (
  Cod_moneda SMALLINT NOT NULL,
  Nom_moneda CHAR(15),
  Simbolo_mo CHAR(5),
  MonEquDGI  CHAR(3),
  ListaPreRe DECIMAL(10,3),
  PRIMARY KEY (Cod_moneda)
);

-- At most one row per currency and date; the key serves the newest-first
-- reads of a date window.
CREATE TABLE COTIZA (
  Cod_moneda SMALLINT NOT NULL,
  Fecha_coti DATE NOT NULL,
  Imp_cotiz  DECIMAL(14,4),
  Arbitraje_ DECIMAL(14,4),
  MoneIndice DECIMAL(15,5),
  PRIMARY KEY (Cod_moneda, Fecha_coti)
);
