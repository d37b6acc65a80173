-- The delivery runs: one truck in one hour slot on one day, its shipment
-- lines (one addressee's stop each) and the document lines each stop
-- carries; the fixed holidays that the visit day skips and the person's
-- card whose second address a visit takes.

CREATE TABLE ENVIOS (
  EnviFecha  DATE NOT NULL,
  CamiCod    SMALLINT NOT NULL,
  HoraCod    SMALLINT NOT NULL,
  EnviStatus INTEGER,
  EnviUltLin SMALLINT,
  PRIMARY KEY (EnviFecha, CamiCod, HoraCod)
);

CREATE TABLE ENVILIN (
  EnviFecha  DATE NOT NULL,
  CamiCod    SMALLINT NOT NULL,
  HoraCod    SMALLINT NOT NULL,
  EnviLin    SMALLINT NOT NULL,
  EnviLStat  SMALLINT,
  TraGarCod  INTEGER,
  EnviCedSoc CHAR(14),
  EnviAsoSis SMALLINT,
  EnviSocio  INTEGER,
  EnviOriFec DATE,
  EnviOriHor SMALLINT,
  EnviOriCam SMALLINT,
  EnviOriLin SMALLINT,
  EnviLModo  CHAR(2),
  EnviFamiNo CHAR(50),
  EnviEntrDi CHAR(50),
  EnviEntrEn CHAR(50),
  EnviEntrTe CHAR(50),
  EnviEntrCe CHAR(20),
  EnviDepa   SMALLINT,
  Cod_loc    INTEGER,
  Des_LocPOS CHAR(30),
  ZonaCod    CHAR(4),
  EnviEmbal  CHAR(1),
  EnviOrigen CHAR(4),
  EnviLObs   TEXT,
  EnviNro    INTEGER,
  EnviLCaoIm DECIMAL(12,2),
  EnviLFleAg DECIMAL(12,2),
  EnviLPerfi INTEGER,
  EnviLCant  DECIMAL(12,2),
  EnviLFcRet DATE,
  EnviAsoFec DATE,
  EnviAsoCam INTEGER,
  EnviAsoHor INTEGER,
  EnViAsoLin INTEGER,
  DocuTipAso CHAR(7),
  DocuNroAso INTEGER,
  DocuCtaAso INTEGER,
  EnviLFlete DECIMAL(12,2),
  EnviLCPost CHAR(12),
  PostV_ult_ INTEGER,
  EnviTipo   CHAR(7),
  EnviFacFle CHAR(1),
  EnviLRepor DATE,
  EnviLEtiqu DATE,
  PRIMARY KEY (EnviFecha, CamiCod, HoraCod, EnviLin)
);

CREATE TABLE ENVDA (
  EnviFecha  DATE NOT NULL,
  CamiCod    SMALLINT NOT NULL,
  HoraCod    SMALLINT NOT NULL,
  EnviLin    SMALLINT NOT NULL,
  EnviLAsoTi CHAR(7) NOT NULL,
  EnviLAsoNr INTEGER NOT NULL,
  EnviLAsoCu INTEGER NOT NULL,
  EnviLAsoLi INTEGER NOT NULL,
  EnviCodP   DECIMAL(15,0),
  EnviLIF    DECIMAL(12,2),
  PRIMARY KEY (EnviFecha, CamiCod, HoraCod, EnviLin, EnviLAsoTi, EnviLAsoNr, EnviLAsoCu, EnviLAsoLi)
);

CREATE TABLE DIFEPE (
  PerFMes SMALLINT NOT NULL,
  PerFDia SMALLINT NOT NULL,
  PRIMARY KEY (PerFMes, PerFDia)
);

CREATE TABLE FICHA (
  FichaCod  CHAR(14) NOT NULL,
  FichaDir2 CHAR(80),
  FichDepa2 SMALLINT,
  FichLoca2 INTEGER,
  PRIMARY KEY (FichaCod)
);
