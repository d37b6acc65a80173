-- The journal: entry headers with their running totals and line counter,
-- their lines in three currencies, their footer texts, the entry counter and
-- the monthly balance of each account at each branch. Rows are only ever
-- added or grown; nothing here is deleted.

CREATE TABLE CABAST (
  Nro_asient INTEGER NOT NULL,
  Fecha_asie DATE,
  Tipo_diari SMALLINT,
  UsuaCod    SMALLINT,
  CSucuCod   SMALLINT,
  Asto_actua CHAR(1),
  UltPie     SMALLINT,
  Cult_numer INTEGER,
  Tmn_debe   DECIMAL(14,2),
  Tmn_haber  DECIMAL(14,2),
  Tda_debe   DECIMAL(14,2),
  Tda_haber  DECIMAL(14,2),
  NroAsAn    INTEGER,
  AnNroAs    DECIMAL(10,0),
  CajaUlti   DECIMAL(10,0),
  PRIMARY KEY (Nro_asient)
);
-- The day's entry is looked up by journal type and date.
CREATE INDEX CABAST_DIA ON CABAST (Tipo_diari, Fecha_asie, Nro_asient);

-- Nro_renglo is an INTEGER: an entry taken up again near its line limit may
-- pass 99999 lines, and those lines are kept.
CREATE TABLE LINAST (
  Nro_asient INTEGER NOT NULL,
  Nro_renglo INTEGER NOT NULL,
  Cod_imputa DECIMAL(8,3),
  Debe_haber CHAR(1),
  Imp_mn     DECIMAL(14,2),
  Imp_me     DECIMAL(12,2),
  Dol_ajusta DECIMAL(12,2),
  Fec_cotiza DATE,
  FechaAsien DATE,
  Line_conce CHAR(30),
  Asto_compr CHAR(22),
  RengSucu   SMALLINT,
  CarpTipo   CHAR(4),
  CarpNro    INTEGER,
  Cod_sector SMALLINT,
  Cod_seccio SMALLINT,
  SinCotAuto SMALLINT,
  AstoDeveng CHAR(1),
  Imp_mh     DECIMAL(14,2),
  LNroAsAn   INTEGER,
  PRIMARY KEY (Nro_asient, Nro_renglo)
);
-- A summarised entry merges a line into an equal one of the same account
-- and side.
CREATE INDEX LINAST_CUENTA ON LINAST (Nro_asient, Cod_imputa, Debe_haber);

CREATE TABLE PIEAST (
  Nro_asient INTEGER NOT NULL,
  Pie_asient SMALLINT NOT NULL,
  Pie_concep CHAR(50),
  PNroAsAn   INTEGER,
  PRIMARY KEY (Nro_asient, Pie_asient)
);

CREATE TABLE NUMAST (
  Num_asto INTEGER NOT NULL,
  Ult_asto INTEGER,
  PRIMARY KEY (Num_asto)
);
-- The entry counter's one row: no entry opens without it.
INSERT INTO NUMAST (Num_asto, Ult_asto) VALUES (0, 0);

CREATE TABLE COSAME (
  Cod_imputa DECIMAL(8,3) NOT NULL,
  RubFecha   DATE NOT NULL,
  SucuCod    SMALLINT NOT NULL,
  RubMnD     DECIMAL(14,2),
  RubMnC     DECIMAL(14,2),
  RubMeD     DECIMAL(14,2),
  RubMeC     DECIMAL(14,2),
  RubDaD     DECIMAL(14,2),
  RubDaC     DECIMAL(14,2),
  RubIPMD    DECIMAL(14,2),
  RubIPMC    DECIMAL(14,2),
  RubIPMH    DECIMAL(14,2),
  RubMhD     DECIMAL(14,2),
  RubMhC     DECIMAL(14,2),
  PRIMARY KEY (Cod_imputa, RubFecha, SucuCod)
);
