-- The chart of accounts and what the postings read from it: account groups
-- and their currency, the automatic accounts by posting purpose, the lock
-- date, replacement accounts, folder expense items, sector purchase rules,
-- the monthly investment counter and the purchase and stock preferences.
-- They are kept up outside the program; only FLDRUB.CRubPct and CONTI are
-- written here.

CREATE TABLE RUBROS (
  Cod_rubro  INTEGER NOT NULL,
  Nom_rubro  CHAR(30),
  Cod_moneda SMALLINT,
  CarpTip    CHAR(4),
  PRIMARY KEY (Cod_rubro)
);

CREATE TABLE IMPUTA (
  Cod_imputa DECIMAL(8,3) NOT NULL,
  Cod_rubro  INTEGER,
  PRIMARY KEY (Cod_imputa)
);

CREATE TABLE CONAUT (
  Con_pre    SMALLINT NOT NULL,
  ConNroPant SMALLINT NOT NULL,
  Cod_imputa DECIMAL(8,3),
  Cod_sector SMALLINT,
  Cod_seccio SMALLINT,
  PRIMARY KEY (Con_pre, ConNroPant)
);

CREATE TABLE CONPRE (
  Con_pre SMALLINT NOT NULL,
  DeFecAS DATE,
  PRIMARY KEY (Con_pre)
);

CREATE TABLE AUXRUB (
  AuxRTipo   CHAR(3) NOT NULL,
  AuxRNro    INTEGER NOT NULL,
  Cod_moneda SMALLINT NOT NULL,
  AuxRImputa DECIMAL(8,3),
  PRIMARY KEY (AuxRTipo, AuxRNro, Cod_moneda)
);

CREATE TABLE PRRUBR (
  CRubCod    INTEGER NOT NULL,
  CRubProdCo DECIMAL(15,0),
  -- An account code, with its three decimals.
  CRubImpu   DECIMAL(8,3),
  PRIMARY KEY (CRubCod)
);
CREATE INDEX PRRUBR_PROD ON PRRUBR (CRubProdCo);

CREATE TABLE FLDRUB (
  CarpTipo CHAR(4) NOT NULL,
  CarpNro  INTEGER NOT NULL,
  CRubCod  INTEGER NOT NULL,
  CRubPrev DECIMAL(12,2),
  CRubMone SMALLINT,
  CRubPct  DECIMAL(6,2),
  PRIMARY KEY (CarpTipo, CarpNro, CRubCod)
);

CREATE TABLE SECIMP (
  Cod_sector SMALLINT NOT NULL,
  Cod_famili SMALLINT NOT NULL,
  SFamCod    INTEGER NOT NULL,
  SecImputac DECIMAL(8,3),
  SecIStkAut CHAR(1),
  PRIMARY KEY (Cod_sector, Cod_famili, SFamCod)
);

CREATE TABLE CONTI (
  Cont_Inv_M SMALLINT NOT NULL,
  Cont_Inv_N DECIMAL(10,0),
  PRIMARY KEY (Cont_Inv_M)
);
-- One counter per calendar month, each starting at its place in the fiscal
-- year that begins in July, times 10000, plus 1 (July 10001 ... June 120001).
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (1, 70001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (2, 80001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (3, 90001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (4, 100001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (5, 110001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (6, 120001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (7, 10001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (8, 20001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (9, 30001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (10, 40001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (11, 50001);
INSERT INTO CONTI (Cont_Inv_M, Cont_Inv_N) VALUES (12, 60001);

CREATE TABLE PREFCO (
  CPrefCod   SMALLINT NOT NULL,
  CPrefAsien CHAR(1),
  CPrefDepoA CHAR(1),
  CPrefFCSin CHAR(1),
  CPrefVenci CHAR(1),
  CPrefEntre CHAR(1),
  CPrefTexto CHAR(1),
  CPrefMemo  CHAR(2500),
  CPrefDecim SMALLINT,
  CPrefViaUn CHAR(30),
  CPrefPEnva DECIMAL(15,0),
  CPrefPNSol DECIMAL(15,0),
  CPrefProdD DECIMAL(15,0),
  CPrefListM INTEGER,
  CPrefPieMa CHAR(2500),
  CPrefImpac CHAR(1),
  CPrefSoloR CHAR(1),
  CPrefPrecN CHAR(1),
  CPrefMayor CHAR(1),
  CPrefCostI CHAR(1),
  CPrefPreVt CHAR(1),
  PRIMARY KEY (CPrefCod)
);

CREATE TABLE SPRF (
  SPrfCod    SMALLINT NOT NULL,
  PrefCriter CHAR(4),
  SPrfAbrDsc CHAR(1),
  SPrfAsient CHAR(1),
  PRIMARY KEY (SPrfCod)
);
