-- Sales documents: the header, its lines and the deliveries of a line.
-- A document is keyed by its 7-character type code and its number.

CREATE TABLE DOCUME (
  DocuTip    CHAR(7) NOT NULL,
  DocuNro    INTEGER NOT NULL,
  DocuFchEmi DATE,
  DocuAfcTip CHAR(7),
  DocuAfcNro INTEGER,
  DocuAfcFch DATE,
  DocuMoneda SMALLINT,
  Nro_deudor INTEGER,
  DocuStatus SMALLINT,
  DocuComent CHAR(60),
  SucuCod    SMALLINT,
  DocuMerca  DECIMAL(12,2),
  DocuPend   DECIMAL(12,2),
  DocuTotal  DECIMAL(12,2),
  DocuCorr   SMALLINT,
  DocuXML    TEXT,
  DocuDeposi SMALLINT,
  DocuForm   INTEGER,
  DocuDto1   DECIMAL(4,2),
  DocuDto2   DECIMAL(4,2),
  DocuNeto   DECIMAL(12,2),
  DocuIva    DECIMAL(12,2),
  DocuRecarg DECIMAL(5,2),
  DocuSCli   SMALLINT,
  CarpTipo   CHAR(4),
  CarpNro    INTEGER,
  DocuRango  CHAR(6),
  DocuDUA    CHAR(10),
  DocuBROU   CHAR(10),
  DocuNAsie  INTEGER,
  DocuStatDG SMALLINT,
  DocuFirmaT CHAR(25),
  DocuFirmaF DATE,
  DocuIdResp DECIMAL(10,0),
  DocuCodIva SMALLINT,
  DocuPorIva DECIMAL(4,2),
  PRIMARY KEY (DocuTip, DocuNro)
);
-- A customer's documents by status in issue-date order: the open documents
-- of the debt loaders, the global owed amount and the capital lookups.
CREATE INDEX DOCUME_DEUDOR ON DOCUME (Nro_deudor, DocuStatus, DocuFchEmi);
-- The documents charged to a folder (a member's capital instalments).
CREATE INDEX DOCUME_CARP ON DOCUME (CarpTipo, CarpNro);

CREATE TABLE DOCULI (
  DocuTip    CHAR(7) NOT NULL,
  DocuNro    INTEGER NOT NULL,
  DocuNroLin SMALLINT NOT NULL,
  Cod_prod   DECIMAL(15,0),
  Cod_deposi SMALLINT,
  DocuCantid DECIMAL(11,4),
  DocuCantBl SMALLINT,
  Precio     DECIMAL(13,5),
  Precio2    DECIMAL(14,5),
  DocuDescLi DECIMAL(4,2),
  DocuBoniLi DECIMAL(5,2),
  DocuNetoLi DECIMAL(12,2),
  Por_iva    DECIMAL(4,2),
  DLinIndFac SMALLINT,
  DLinList   INTEGER,
  DLinPlazo  SMALLINT,
  DocuORDEN  INTEGER,
  DLinVend   SMALLINT,
  DLinDevoPr DECIMAL(11,4),
  DLinDevoRe DECIMAL(11,4),
  DLinPacien INTEGER,
  MediCod    INTEGER,
  LogCantida DECIMAL(11,3),
  LogCriteri CHAR(4),
  PRIMARY KEY (DocuTip, DocuNro, DocuNroLin)
);

-- What was foreseen, delivered and invoiced of a line, per associated
-- document and date.
CREATE TABLE ENTREG (
  DocuTip    CHAR(7) NOT NULL,
  DocuNro    INTEGER NOT NULL,
  DocuNroLin SMALLINT NOT NULL,
  EntrFecha  DATE NOT NULL,
  EntrAsoTip CHAR(7) NOT NULL,
  EntrAsoNro INTEGER NOT NULL,
  EntrCantPr DECIMAL(11,3),
  EntrCantRe DECIMAL(11,3),
  EntrCantFa DECIMAL(11,3),
  PRIMARY KEY (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro)
);
