-- Product families, their subfamilies and the units of measure.

-- FamiProdIn: the family's interest product, 0 when it has none.
CREATE TABLE FAMILI (
  Cod_famili SMALLINT NOT NULL,
  Des_famili CHAR(30),
  FamiProdIn DECIMAL(15,0),
  PRIMARY KEY (Cod_famili)
);

CREATE TABLE SUBFAM (
  Cod_famili SMALLINT NOT NULL,
  SFamCod    INTEGER NOT NULL,
  LoteActua  CHAR(1),
  PiezActua  CHAR(1),
  Cod_medida SMALLINT,
  Com_imputa DECIMAL(8,3),
  Ven_Imputa DECIMAL(8,3),
  Cst_Imputa DECIMAL(8,3),
  Cmo_imputa DECIMAL(8,3),
  ProdIva    SMALLINT,
  PRIMARY KEY (Cod_famili, SFamCod)
);

CREATE TABLE MEDIDA (
  Cod_medida SMALLINT NOT NULL,
  Des_medida CHAR(10),
  PRIMARY KEY (Cod_medida)
);
