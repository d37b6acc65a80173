-- Lots and pallets. STKLOT holds the lot part of a movement line, keyed as
-- the movement followed by lot and pallet: pending (StkLStat below 0)
-- until the line's movement is written, then active (0). LOTES is a lot of
-- a product (also an extra barcode of it) with its running totals, LOTDEP
-- its stock per depot, PALLETS where each pallet stands.
CREATE TABLE STKLOT (
  SisCod     CHAR(3) NOT NULL,
  StkMTipo   CHAR(7) NOT NULL,
  StkMNro    INTEGER NOT NULL,
  StkMCuen   INTEGER NOT NULL,
  StkMLin    SMALLINT NOT NULL,
  Cod_deposi SMALLINT NOT NULL,
  LoteCod    CHAR(15) NOT NULL,
  PallNro    INTEGER NOT NULL,
  LoteProd   DECIMAL(15,0),
  LoteMovFec DATE,
  StkLCant   DECIMAL(11,3),
  StkLBlts   INTEGER,
  StkLStat   SMALLINT,
  PRIMARY KEY (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro)
);
CREATE INDEX STKLOT_LIN ON STKLOT (SisCod, StkMTipo, StkMNro, StkMLin, StkLStat);

CREATE TABLE LOTES (
  Cod_prod   DECIMAL(15,0) NOT NULL,
  LoteCod    CHAR(15) NOT NULL,
  LoteDes    CHAR(30),
  LoteMemo   CHAR(2500),
  LoteFchIni DATE,
  LoteFchVto DATE,
  LoteCant   DECIMAL(11,3),
  LoteBlts   INTEGER,
  LoteStkP   DECIMAL(11,3),
  LoteStkB   INTEGER,
  LoteCarT   CHAR(4),
  LoteCarN   INTEGER,
  LoteTipo   SMALLINT,
  CrAmCod    INTEGER,
  PRIMARY KEY (Cod_prod, LoteCod)
);
-- The product forms look a code up across every product.
CREATE INDEX LOTES_COD ON LOTES (LoteCod);

CREATE TABLE LOTDEP (
  Cod_prod   DECIMAL(15,0) NOT NULL,
  LoteCod    CHAR(15) NOT NULL,
  Cod_deposi SMALLINT NOT NULL,
  LoteStkD   DECIMAL(11,3),
  LoteStBD   INTEGER,
  PRIMARY KEY (Cod_prod, LoteCod, Cod_deposi)
);

CREATE TABLE PALLETS (
  PallNro  INTEGER NOT NULL,
  PallDepo SMALLINT,
  PRIMARY KEY (PallNro)
);
