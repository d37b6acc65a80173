-- One product: its code (15 digits, the last three numbering the variants
-- of a base product), description, alternate code, family and subfamily.
CREATE TABLE PRODUC (
  Cod_prod   DECIMAL(15,0) NOT NULL,
  Des_prod   CHAR(40),
  ProdCodAlt CHAR(15),
  Cod_famili SMALLINT,
  SFamCod    INTEGER,
  ProdFactor DECIMAL(8,3),
  PRIMARY KEY (Cod_prod)
);
