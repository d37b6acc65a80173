-- The catalogues an instalment's reference text comes from: the range codes
-- of documents and the folder types.
CREATE TABLE RANGOS (
  RangCod CHAR(6) NOT NULL,
  RangDes CHAR(30),
  PRIMARY KEY (RangCod)
);

CREATE TABLE CARPTI (
  CarpTipo   CHAR(4) NOT NULL,
  CarpTipoDe CHAR(30),
  CTiPrC1    DECIMAL(15,0),
  CTipImputa DECIMAL(8,3),
  PRIMARY KEY (CarpTipo)
);
