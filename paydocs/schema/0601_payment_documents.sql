-- Payment documents (cheques, transfers and other papers) and their
-- movements, each movement tied to the voucher that caused it, with the
-- catalogues of paper types, paper statuses and banks.

CREATE TABLE OPFI (
  OpFiTipo   CHAR(7) NOT NULL,
  OpFiNro    CHAR(14) NOT NULL,
  OpFiEmitNr INTEGER NOT NULL,
  OpFiEmitNo CHAR(30),
  OpFiImport DECIMAL(12,2),
  Cod_moneda SMALLINT,
  OpFiLibrad CHAR(30),
  OpFiBCta   CHAR(12),
  OpFiLibrFe DATE,
  OpFiVencFe DATE,
  OpFiEfectF DATE,
  OpFiAcrNom CHAR(30),
  OpfiUltSta SMALLINT,
  PRIMARY KEY (OpFiTipo, OpFiNro, OpFiEmitNr)
);

-- OpFiAsocTi, OpFiAsocNr, OpFiAsocEm: the voucher (document type, its
-- number as a 14-character text, its customer, supplier or bank).
CREATE TABLE OFMOV (
  OpFiTipo   CHAR(7) NOT NULL,
  OpFiNro    CHAR(14) NOT NULL,
  OpFiEmitNr INTEGER NOT NULL,
  OpFiMovimi SMALLINT NOT NULL,
  OpFiMoviFe DATE,
  OpFiStatus SMALLINT,
  SisCod     CHAR(3),
  OpFiAsocTi CHAR(7),
  OpFiAsocNr CHAR(14),
  OpFiAsocEm INTEGER,
  OFMvImport DECIMAL(12,2),
  Cod_imputa DECIMAL(8,3),
  PRIMARY KEY (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi)
);
-- The movements of one voucher.
CREATE INDEX OFMOV_ASOC ON OFMOV (OpFiAsocTi, OpFiAsocNr, OpFiAsocEm);

CREATE TABLE OFTIP (
  OpFiTipo CHAR(7) NOT NULL,
  OpFiDesc CHAR(15),
  PRIMARY KEY (OpFiTipo)
);

CREATE TABLE OFST (
  OpFiStatus SMALLINT NOT NULL,
  OpFiStatDe CHAR(15),
  PRIMARY KEY (OpFiStatus)
);

CREATE TABLE DBBANC (
  Bco_cod SMALLINT NOT NULL,
  Bco_des CHAR(25),
  PRIMARY KEY (Bco_cod)
);
