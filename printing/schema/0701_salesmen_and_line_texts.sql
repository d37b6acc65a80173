-- Salesmen, the extra text lines of a sales line and the doctors who
-- prescribe on sales lines.

CREATE TABLE CORRED (
  Cod_corred SMALLINT NOT NULL,
  Nom_corred CHAR(30),
  PRIMARY KEY (Cod_corred)
);

-- A text that begins with "[" is a heading line.
CREATE TABLE LINT (
  DocuTip    CHAR(7) NOT NULL,
  DocuNro    INTEGER NOT NULL,
  DocuNroLin SMALLINT NOT NULL,
  LinTNro    SMALLINT NOT NULL,
  LinTexto   CHAR(40),
  PRIMARY KEY (DocuTip, DocuNro, DocuNroLin, LinTNro)
);

CREATE TABLE MEDICO (
  MediCod INTEGER NOT NULL,
  MediNom CHAR(50),
  PRIMARY KEY (MediCod)
);
