-- The print and stock set-up a confirmation reads: the installation's print
-- row (IMPLIM; its presence lets the stock switches be read), the installed
-- systems (SISIMP, "S" in SisActStoc = the system's documents move stock),
-- the systems enabled at each branch (SISUC) and the printing set-up of a
-- sales type at a branch (VTSUC: a format beginning "*" draws nothing, a
-- printer above 0 prints).
CREATE TABLE IMPLIM (
  Global     SMALLINT NOT NULL,
  ImpComLimp CHAR(50),
  PRIMARY KEY (Global)
);

CREATE TABLE SISIMP (
  Global     SMALLINT NOT NULL,
  SisCod     CHAR(3) NOT NULL,
  SisActStoc CHAR(1),
  PRIMARY KEY (Global, SisCod)
);

CREATE TABLE SISUC (
  Global  SMALLINT NOT NULL,
  SisCod  CHAR(3) NOT NULL,
  SucuCod SMALLINT NOT NULL,
  PRIMARY KEY (Global, SisCod, SucuCod)
);

CREATE TABLE VTSUC (
  VDTiTip    CHAR(5) NOT NULL,
  SucuCod    SMALLINT NOT NULL,
  VDTiFmt    CHAR(8),
  VDTiImprRe SMALLINT,
  VDTiImprDi SMALLINT,
  VDTiImprPa SMALLINT,
  VDTiImprEl SMALLINT,
  PRIMARY KEY (VDTiTip, SucuCod)
);
