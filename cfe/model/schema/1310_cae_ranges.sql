-- One CAE range: the authorisation granted by the tax authority for a run
-- of numbers of one sales type at a branch, valid between two dates, and
-- the last number recorded as used. Rows come from outside; the system
-- writes only CAESUltNum. Every reader takes a type and branch's ranges in
-- ascending CAESDFch (the key's order), so lockers never cross.
CREATE TABLE VTIPSUC (
  VDTiTip    CHAR(5) NOT NULL,
  SucuCod    SMALLINT NOT NULL,
  CAESDFch   DATE NOT NULL,
  CAESHFch   DATE,
  CAESNro    DECIMAL(15,0),
  CAESSerie  CHAR(2),
  CAESInicio INTEGER,
  CAESFinal  INTEGER,
  CAESUltNum INTEGER,
  PRIMARY KEY (VDTiTip, SucuCod, CAESDFch)
);
