-- One line of a stock document (a transfer, a requisition, an inventory),
-- under the TRASIE header of the same type and number, with the costs it
-- was posted at and the status letter of the step that took it up.
CREATE TABLE RASILI (
  RasiTip    CHAR(7) NOT NULL,
  RasiNro    INTEGER NOT NULL,
  RasiNroLin SMALLINT NOT NULL,
  Cod_prod   DECIMAL(15,0),
  RasiCantid DECIMAL(14,3),
  RasiPrecio DECIMAL(15,4),
  RLogCrit   CHAR(4),
  RLogCosMN  DECIMAL(15,4),
  RLogCosMO  DECIMAL(15,4),
  RLogCosUS  DECIMAL(15,4),
  RLinDoc    CHAR(1),
  RasiORDP   INTEGER,
  PRIMARY KEY (RasiTip, RasiNro, RasiNroLin)
);
