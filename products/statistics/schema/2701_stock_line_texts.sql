-- The free text lines of a stock-document line, and the entries that
-- satisfied a requisition line: an administrator document, the document
-- that satisfied it and the quantities expected and fulfilled.
CREATE TABLE RLINTX (
  RasiTip    CHAR(7) NOT NULL,
  RasiNro    INTEGER NOT NULL,
  RasiNroLin SMALLINT NOT NULL,
  rLinNro    SMALLINT NOT NULL,
  rLinTexto  CHAR(40),
  PRIMARY KEY (RasiTip, RasiNro, RasiNroLin, rLinNro)
);

CREATE TABLE PIENTR (
  RasiTip    CHAR(7) NOT NULL,
  RasiNro    INTEGER NOT NULL,
  RasiNroLin SMALLINT NOT NULL,
  RasiEFch   DATE NOT NULL,
  RasiEADMI  INTEGER NOT NULL,
  RasiENro   INTEGER NOT NULL,
  RasiEAcr   INTEGER NOT NULL,
  RasiELin   SMALLINT NOT NULL,
  RasiEPrev  DECIMAL(11,3),
  RasiEDone  DECIMAL(11,3),
  PRIMARY KEY (RasiTip, RasiNro, RasiNroLin, RasiEFch, RasiEADMI, RasiENro, RasiEAcr, RasiELin)
);
