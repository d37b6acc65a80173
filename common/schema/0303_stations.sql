-- One row per station, keyed by the first 10 characters of the computer's
-- name: who is logged on, the branch, the remote flag, the document number
-- the station holds in reserve and its folders.
CREATE TABLE LOGIN (
  LogiWkSt   CHAR(10) NOT NULL,
  WkStDesc   CHAR(30),
  WkstUsua   SMALLINT,
  SucuCod    SMALLINT,
  WKstModulo CHAR(3),
  WkstDTip   CHAR(7),
  WkstDNro   INTEGER,
  RollNro    INTEGER,
  RollSer    CHAR(2),
  WksSeNr    CHAR(30),
  ResPedi    INTEGER,
  WkstRemoto CHAR(1),
  Cod_sector SMALLINT,
  Cod_seccio SMALLINT,
  WkStFPerPa CHAR(100),
  WkStFProPa CHAR(100),
  WkstDGIPat CHAR(100),
  PRIMARY KEY (LogiWkSt)
);
-- Numbering skips a number that another station holds in reserve.
CREATE INDEX LOGIN_RESERVA ON LOGIN (WkstDTip, WkstDNro);
