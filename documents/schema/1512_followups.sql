-- What a confirmation's follow-ups write: the terminal sale header of a
-- collection order in full (the columns KVENTA's readers did not need), and
-- the campaign calls, each linked to the sales document it produced.
ALTER TABLE KVENTA ADD COLUMN kvenstatus INTEGER;
ALTER TABLE KVENTA ADD COLUMN kvenpagous DECIMAL(12,2);
ALTER TABLE KVENTA ADD COLUMN kvenpagomn DECIMAL(12,2);
ALTER TABLE KVENTA ADD COLUMN kVenForm   INTEGER;
ALTER TABLE KVENTA ADD COLUMN kvenAdenda TEXT;
ALTER TABLE KVENTA ADD COLUMN kvenXML    TEXT;
ALTER TABLE KVENTA ADD COLUMN kvenRollNr INTEGER;
ALTER TABLE KVENTA ADD COLUMN kvenStatDG SMALLINT;
ALTER TABLE KVENTA ADD COLUMN kvenFirmaT CHAR(25);
ALTER TABLE KVENTA ADD COLUMN kvenFirmaF DATE;
ALTER TABLE KVENTA ADD COLUMN kvenIdResp DECIMAL(10,0);
ALTER TABLE KVENTA ADD COLUMN kvenSobre  CHAR(40);
ALTER TABLE KVENTA ADD COLUMN kvenCotiza DECIMAL(14,4);
ALTER TABLE KVENTA ADD COLUMN kvenTipoRe SMALLINT;
ALTER TABLE KVENTA ADD COLUMN kvenModo   SMALLINT;
ALTER TABLE KVENTA ADD COLUMN kvenEmisor SMALLINT;

CREATE TABLE CAMPCALL (
  CampCod    CHAR(12) NOT NULL,
  FichaCod   CHAR(14) NOT NULL,
  CallNro    INTEGER NOT NULL,
  CallPediTi CHAR(7),
  CallPediNr INTEGER,
  CallPediMo SMALLINT,
  CallPediTo DECIMAL(12,2),
  CallMemo   TEXT,
  UsuaCod    SMALLINT,
  CallDate   DATE,
  CallTime   CHAR(5),
  CallElapse INTEGER,
  CallInOut  CHAR(2),
  PRIMARY KEY (CampCod, FichaCod, CallNro)
);
-- The calls linked to one document, which pass to the order made from it.
CREATE INDEX CAMPCALL_PEDI ON CAMPCALL (CallPediTi, CallPediNr);
