-- The purchase printout's named copies and cost-centre sectors, the
-- supplier's note log, and the events with their instances and their
-- subscribed users.

CREATE TABLE CVIAS (
  CPrefCod SMALLINT NOT NULL,
  CViaNro  SMALLINT NOT NULL,
  CViaDesc CHAR(20),
  PRIMARY KEY (CPrefCod, CViaNro)
);

CREATE TABLE SECTOR (
  Cod_sector SMALLINT NOT NULL,
  Des_sector CHAR(20),
  PRIMARY KEY (Cod_sector)
);

CREATE TABLE ACRLIN (
  Nro_acreed INTEGER NOT NULL,
  Acr_linea  SMALLINT NOT NULL,
  Acr_texto  CHAR(70),
  PRIMARY KEY (Nro_acreed, Acr_linea)
);

CREATE TABLE EVENTOS (
  EvenCod CHAR(10) NOT NULL,
  EvenNom CHAR(40),
  EvenUlt INTEGER,
  PRIMARY KEY (EvenCod)
);

CREATE TABLE INSTAN (
  EvenCod    CHAR(10) NOT NULL,
  InstNro    INTEGER NOT NULL,
  InstTStamp TIMESTAMP,
  InstWkst   CHAR(10),
  InstUsua   SMALLINT,
  InstAsoTip CHAR(7),
  InstAsoNro INTEGER,
  InstAsoCue INTEGER,
  InstAdjunt CHAR(200),
  InstMemo   TEXT,
  SisCod     CHAR(3),
  InstCarpTi CHAR(4),
  InstCarpNr INTEGER,
  PRIMARY KEY (EvenCod, InstNro)
);

CREATE TABLE SUSCRIP (
  EvenCod CHAR(10) NOT NULL,
  UsuaCod SMALLINT NOT NULL,
  PRIMARY KEY (EvenCod, UsuaCod)
);
