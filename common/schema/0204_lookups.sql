-- Payment profiles, depots and the sub-clients of an account.

-- A payment term or financing plan; 999 is what is paid at once.
CREATE TABLE PERFIL (
  PlazCod    SMALLINT NOT NULL,
  PlazDesc   CHAR(30),
  PlazObs    CHAR(60),
  PlazTip    CHAR(1),
  PlazMoraPc DECIMAL(7,2),
  PlazMoraDo DECIMAL(7,2),
  PlazGracia SMALLINT,
  PlazDesFvs CHAR(1),
  MPagCod    SMALLINT,
  MPagCuot   SMALLINT,
  PRIMARY KEY (PlazCod)
);

CREATE TABLE DEPOSI (
  Cod_deposi SMALLINT NOT NULL,
  Des_deposi CHAR(30),
  PRIMARY KEY (Cod_deposi)
);

-- A dependant or branch of an account holder, chosen on a document; also
-- found by identity number.
CREATE TABLE SUBCLI (
  Nro_deudor INTEGER NOT NULL,
  SCliNro    SMALLINT NOT NULL,
  SCliNom    CHAR(30),
  SCliCed    INTEGER,
  PRIMARY KEY (Nro_deudor, SCliNro)
);
CREATE INDEX SUBCLI_CED ON SUBCLI (SCliCed);
