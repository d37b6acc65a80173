-- The company, its branches, the users and their rights, and the general
-- audit trail. The station row (LOGIN) that names a station's user and
-- branch belongs to the terminal.

CREATE TABLE EMPRES (
  Cod_empres SMALLINT NOT NULL,
  Des_empres CHAR(40),
  Dir_empres CHAR(40),
  PisoApto_e CHAR(6),
  Tel_empres CHAR(25),
  Cod_pais   SMALLINT,
  Cod_dep    SMALLINT,
  Cod_loc    INTEGER,
  Ruc_empres CHAR(14),
  EmprResolD CHAR(20),
  Email_empr CHAR(50),
  EmprWeb    CHAR(100),
  EmprCertif CHAR(100),
  EmprCertPw CHAR(20),
  PRIMARY KEY (Cod_empres)
);

CREATE TABLE SUCU (
  SucuCod    SMALLINT NOT NULL,
  SucuNom    CHAR(25),
  SucuDir    CHAR(40),
  SucuTel    CHAR(25),
  SucuRuc    CHAR(14),
  SucuCDGI   SMALLINT,
  SucuFPerPa CHAR(100),
  SucuFProPa CHAR(100),
  SucuDGIPat CHAR(100),
  PRIMARY KEY (SucuCod)
);

CREATE TABLE USUARI (
  UsuaCod   SMALLINT NOT NULL,
  UsuaNom   CHAR(10),
  UsuaPwd   CHAR(10),
  UsuaeMail CHAR(40),
  PRIMARY KEY (UsuaCod)
);

-- One granted right: the row is the right.
CREATE TABLE RIGHTS (
  MenuCod SMALLINT NOT NULL,
  UsuaCod SMALLINT NOT NULL,
  MenuOpt SMALLINT NOT NULL,
  PRIMARY KEY (MenuCod, UsuaCod, MenuOpt)
);

-- The options under rights control; an option not listed here is free.
CREATE TABLE OPCION (
  MenuCod    SMALLINT NOT NULL,
  MenuOpt    SMALLINT NOT NULL,
  MenuOptPrg CHAR(10),
  PRIMARY KEY (MenuCod, MenuOpt)
);
-- The confirmation right of a document type finds its option by kind.
CREATE INDEX OPCION_PRG ON OPCION (MenuCod, MenuOptPrg);

-- Audit lines, keyed by the station's date and its time to the
-- millisecond ("hh:mm:ss:mmm"), unique across all stations.
CREATE TABLE AUDITO (
  AudiFecha DATE NOT NULL,
  AudiHora  CHAR(12) NOT NULL,
  UsuaCod   SMALLINT,
  LogiWkSt  CHAR(10),
  AudiTexto CHAR(80),
  PRIMARY KEY (AudiFecha, AudiHora)
);
