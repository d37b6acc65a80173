-- Payroll retention: the runs (one retention date of one habilitation), a
-- member's retention inside a run, the instalments retained and the events
-- of the generation and of the run's exchange rate.

-- ReteCoti is the run's US-dollar rate (0 while not fixed); ReteFCob the
-- collection date, empty while the run is not collected.
CREATE TABLE RETENC (
  ReteFEmi DATE NOT NULL,
  HabiCod  INTEGER NOT NULL,
  ReteCoti DECIMAL(12,4),
  ReteFCob DATE,
  PRIMARY KEY (ReteFEmi, HabiCod)
);

CREATE TABLE RETCLI (
  ReteFEmi   DATE NOT NULL,
  HabiCod    INTEGER NOT NULL,
  CliNro     INTEGER NOT NULL,
  ReteMonto  DECIMAL(12,2),
  RetePagado DECIMAL(12,2),
  -- Member first: a member's retentions by run date are read through it.
  PRIMARY KEY (CliNro, ReteFEmi, HabiCod)
);

-- One instalment retained from a member in a run; its document, due date,
-- associated document and type repeat the key of the VENCIM row.
CREATE TABLE RETVEN (
  ReteFEmi   DATE NOT NULL,
  HabiCod    INTEGER NOT NULL,
  CliNro     INTEGER NOT NULL,
  VDocTip    CHAR(7) NOT NULL,
  VDocNro    INTEGER NOT NULL,
  VenRFVto   DATE NOT NULL,
  VenrATip   CHAR(7) NOT NULL,
  VenrANro   INTEGER NOT NULL,
  VenRVTip   CHAR(3) NOT NULL,
  VenRMonto  DECIMAL(12,2),
  VenRPagado DECIMAL(12,2),
  VenRIntere DECIMAL(12,2),
  VenROrig   DECIMAL(12,2),
  VenRMone   SMALLINT,
  VenRCTip   CHAR(4),
  VenRCNro   INTEGER,
  VenRPlaz   SMALLINT,
  -- Member first: a member's retained instalments of a run are read
  -- through it; those of one instalment through RETVEN_DOC.
  PRIMARY KEY (CliNro, ReteFEmi, HabiCod, VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro, VenRVTip)
);
CREATE INDEX RETVEN_DOC ON RETVEN (VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro);

CREATE TABLE RETAUD (
  ReteFEmi   DATE NOT NULL,
  HabiCod    INTEGER NOT NULL,
  RetATStamp TIMESTAMP NOT NULL,
  RetAUsua   SMALLINT,
  RetAEvento CHAR(80),
  PRIMARY KEY (ReteFEmi, HabiCod, RetATStamp)
);
