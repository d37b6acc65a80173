-- The names a product's own codes refer to: its master product (the model
-- whose size and colour variants it is), group, map-weight class, origin,
-- variant, size and colour. Nothing in the system writes them. Sizes and
-- colours may stand already, laid by the purchase viewer.
CREATE TABLE MASTER (
  MastCod    DECIMAL(10,0) NOT NULL,
  MastDes    CHAR(15),
  MastDes1   CHAR(30),
  Cod_famili SMALLINT,
  PRIMARY KEY (MastCod)
);
-- The family form looks for a family's masters before it deletes it.
CREATE INDEX MASTER_FAM ON MASTER (Cod_famili);

CREATE TABLE GRUPOS (
  ProdGrupCo SMALLINT NOT NULL,
  ProdGrupDe CHAR(30),
  PRIMARY KEY (ProdGrupCo)
);

CREATE TABLE MAPA (
  MapaCod INTEGER NOT NULL,
  MapaDes CHAR(30),
  PRIMARY KEY (MapaCod)
);

CREATE TABLE ORIGEN (
  OrigNro SMALLINT NOT NULL,
  OrigDes CHAR(20),
  PRIMARY KEY (OrigNro)
);

CREATE TABLE VARIAN (
  VariNro SMALLINT NOT NULL,
  VariCod CHAR(3),
  VariDes CHAR(20),
  PRIMARY KEY (VariNro)
);

CREATE TABLE IF NOT EXISTS TALLES (
  TalleNro SMALLINT NOT NULL,
  TalleCod CHAR(3),
  TalleDes CHAR(20),
  PRIMARY KEY (TalleNro)
);

CREATE TABLE IF NOT EXISTS COLOR (
  ColrCod  SMALLINT NOT NULL,
  ColrAbrv CHAR(4),
  ColrDes  CHAR(30),
  PRIMARY KEY (ColrCod)
);
