-- Member accounts and what hangs on them: the member audit lines, the
-- credit grades, the retention ceiling of a grade within an area, and the
-- one-row sales preferences. Money columns hold national currency.

-- One customer account, member or ordinary customer. A person may hold
-- several accounts under one identity number (Ruc_deudor).
CREATE TABLE DEUDOR (
  Nro_deudor INTEGER NOT NULL,
  Nom_deudor CHAR(30),
  ClieNom2   CHAR(60),
  DeuRazSoc  CHAR(50),
  Ruc_deudor CHAR(20),
  DeudChDNro SMALLINT,
  DeudChDCed SMALLINT,
  CateTip    SMALLINT,
  Dir_deudor CHAR(40),
  DeudDir2   CHAR(40),
  Cod_postal CHAR(12),
  Cod_dep    SMALLINT,
  Cod_loc    INTEGER,
  Cod_pais   SMALLINT,
  Cod_corred SMALLINT,
  CodCobrad  SMALLINT,
  Cod_imputa DECIMAL(8,3),
  Cod_lista  INTEGER,
  HabiCod    INTEGER,
  GradCod    SMALLINT,
  DeudCobNro DECIMAL(10,0),
  DeudKey    SMALLINT,
  DeudSusp   CHAR(1),
  DeudWindMN DECIMAL(12,2),
  DeudWindow DECIMAL(12,2),
  DeudCredMN DECIMAL(12,2),
  DeudAdeuda DECIMAL(12,2),
  DeudAdeuCa DECIMAL(12,2),
  DeudCredxG CHAR(1),
  DeudTRetxG CHAR(1),
  DeudTimeSt TIMESTAMP,
  DeudCapSus DECIMAL(12,2),
  DeudCapInt DECIMAL(12,2),
  DeudCuoCap DECIMAL(12,2),
  Deu_ult_li INTEGER,
  PRIMARY KEY (Nro_deudor)
);
-- The terminal, the name lookups and the mother-account search find a
-- person's accounts by identity number.
CREATE INDEX DEUDOR_RUC ON DEUDOR (Ruc_deudor, CateTip);
-- The members of one payroll unit, for its retention runs.
CREATE INDEX DEUDOR_HABI ON DEUDOR (HabiCod);

-- One member audit line, numbered by the account's Deu_ult_li.
CREATE TABLE DEULIN (
  Nro_deudor INTEGER NOT NULL,
  Deu_linea  INTEGER NOT NULL,
  Deu_texto  CHAR(70),
  DeudFecMov DATE,
  DeudFunc   CHAR(10),
  DeudStat   SMALLINT,
  PRIMARY KEY (Nro_deudor, Deu_linea)
);

-- One credit grade: the global credit is the monthly credit times the
-- factor, kept between the two bounds.
CREATE TABLE GRADOS (
  GradCod    SMALLINT NOT NULL,
  GradDes    CHAR(40),
  GradCredFa SMALLINT,
  GradCredMi INTEGER,
  GradCredMa INTEGER,
  PRIMARY KEY (GradCod)
);

-- The retention ceiling of a grade within the area of a habilitation.
CREATE TABLE AGRADO (
  AreaCod  SMALLINT NOT NULL,
  GradCod  SMALLINT NOT NULL,
  GradTope DECIMAL(12,2),
  PRIMARY KEY (AreaCod, GradCod)
);

-- The sales preferences: one row, PrefCod 0.
CREATE TABLE PREFVE (
  PrefCod    SMALLINT NOT NULL,
  PrefCrMen  DECIMAL(12,2),
  PrefCrGlo  DECIMAL(12,2),
  PrefEmiCCC CHAR(1),
  PrefAcuCCC CHAR(1),
  PrefPRCapi DECIMAL(15,0),
  PrefPrInte DECIMAL(15,0),
  PrefPrRedo DECIMAL(15,0),
  PrefCPNoA  CHAR(1),
  PrefDevoSa CHAR(1),
  PrefSepDes CHAR(1),
  PrefCstVta CHAR(1),
  PrefAsient CHAR(1),
  PRIMARY KEY (PrefCod)
);
