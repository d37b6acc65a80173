-- Production formulas: the dated revisions of a manufactured product's
-- formula, their raw materials with the criterion each is costed by, and
-- the labour activities of a revision with the job position doing them.
CREATE TABLE PRPROM (
  PrPrProd   DECIMAL(15,0) NOT NULL,
  PrPrTipo   CHAR(4) NOT NULL,
  PrPrInicio DATE NOT NULL,
  PRIMARY KEY (PrPrProd, PrPrTipo, PrPrInicio)
);

CREATE TABLE PRMP (
  PrPrProd   DECIMAL(15,0) NOT NULL,
  PrPrTipo   CHAR(4) NOT NULL,
  PrPrInicio DATE NOT NULL,
  PrPrMatP   DECIMAL(15,0) NOT NULL,
  PrPrMPRef  DECIMAL(11,2),
  PrPrMPCant DECIMAL(11,2),
  PrMPRevisi DATE,
  PrPrMPCrit CHAR(4),
  PrPrMPList INTEGER,
  PrPrMPDto1 DECIMAL(5,2),
  PrPrMPDto2 DECIMAL(5,2),
  PrPrMPReca DECIMAL(5,2),
  PRIMARY KEY (PrPrProd, PrPrTipo, PrPrInicio, PrPrMatP)
);
-- The product master refuses to delete a product used as a raw material.
CREATE INDEX PRMP_MAT ON PRMP (PrPrMatP);

CREATE TABLE ACTIVI (
  ActiCod    SMALLINT NOT NULL,
  ActiHs     SMALLINT,
  ActiMin    SMALLINT,
  ActiSeg    SMALLINT,
  Cod_cargo  INTEGER,
  PRIMARY KEY (ActiCod)
);

CREATE TABLE ZHORAS (
  PrPrProd   DECIMAL(15,0) NOT NULL,
  PrPrTipo   CHAR(4) NOT NULL,
  PrPrInicio DATE NOT NULL,
  ActiCod    SMALLINT NOT NULL,
  PrPrHabRef DECIMAL(11,2),
  PrPrHabCan DECIMAL(11,2),
  PrPrHabPct DECIMAL(7,2),
  PRIMARY KEY (PrPrProd, PrPrTipo, PrPrInicio, ActiCod)
);
