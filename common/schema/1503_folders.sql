-- A folder that documents point to: an export or import operation, a
-- management case, a collector, a member's capital ("GECT", numbered by the
-- account), a member's withdrawal ("BAJA", numbered by the identity
-- number), and the site marker rows ("VRK" 1, "PILU" 1).
CREATE TABLE FOLDER (
  CarpTipo   CHAR(4) NOT NULL,
  CarpNro    INTEGER NOT NULL,
  CarpDes1   CHAR(30),
  CarpDes2   CHAR(60),
  CarpCli    INTEGER,
  CarpDepo   SMALLINT,
  CarpStat   SMALLINT,
  CarpDNro   INTEGER,
  CarpDTipo  CHAR(7),
  CarpFchIni DATE,
  CarpImpCum DECIMAL(12,2),
  CarpFch2   DATE,
  CarpFch4   DATE,
  Carpimputa DECIMAL(8,3),
  AsoCarpTip CHAR(4),
  AsoCarpNro INTEGER,
  PRIMARY KEY (CarpTipo, CarpNro)
);
