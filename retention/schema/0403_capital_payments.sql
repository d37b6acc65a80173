-- Payments charged to folders (a member's capital folder "GECT" among
-- them): a header and its lines.
CREATE TABLE PAGOS (
  PagoTip  CHAR(4) NOT NULL,
  PagoNro  INTEGER NOT NULL,
  PagoFch  DATE,
  PagoStat SMALLINT,
  PRIMARY KEY (PagoTip, PagoNro)
);

-- Type "PAGO" lowers the member's capital, every other type raises it.
CREATE TABLE PAGOLI (
  PagoTip    CHAR(4) NOT NULL,
  PagoNro    INTEGER NOT NULL,
  PagoNroLin SMALLINT NOT NULL,
  CarpTipo   CHAR(4),
  CarpNro    INTEGER,
  CRubCod    INTEGER,
  PagoImport DECIMAL(12,2),
  PRIMARY KEY (PagoTip, PagoNro, PagoNroLin)
);
-- The payments of one folder.
CREATE INDEX PAGOLI_CARP ON PAGOLI (CarpTipo, CarpNro, CRubCod);
