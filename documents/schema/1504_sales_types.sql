-- The sales type catalogue: one row per sales type (the first five
-- characters of a document type code) with its title and its CFE type code
-- (0 = not electronic).
CREATE TABLE VDTIPO (
  VDTiTip  CHAR(5) NOT NULL,
  VDTiDes  CHAR(20),
  VDocuDGI SMALLINT,
  PRIMARY KEY (VDTiTip)
);
