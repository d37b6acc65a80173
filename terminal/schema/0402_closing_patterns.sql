-- The closing pattern of a closing code: which instalments a retention run
-- takes, line by line (1-100 the ordinary pattern, 101-200 the alternative).
-- Each bound is a date mode letter and a number of days (30 to a month).
CREATE TABLE CIEPAU (
  CierCod  SMALLINT NOT NULL,
  CiePCod  SMALLINT NOT NULL,
  CiePMone SMALLINT,
  CiePTipo CHAR(1),
  CiePVTip CHAR(3),
  CiePDMod CHAR(1),
  CiePDNro SMALLINT,
  CiePHMod CHAR(1),
  CiePHNro SMALLINT,
  PRIMARY KEY (CierCod, CiePCod)
);

-- Links between habilitations; kind "C" leads to the mother habilitation.
CREATE TABLE HABISIN (
  HabiCod  INTEGER NOT NULL,
  HabiSino SMALLINT NOT NULL,
  SinoTipo CHAR(1),
  PRIMARY KEY (HabiCod, HabiSino)
);
