-- The company CAE ranges: the tax authority's authorisation of a run of
-- numbers of one sales type for the whole company, ordered by its
-- valid-from date. Configuration data: the system only reads it.
CREATE TABLE CAETIPO (
  VDTiTip    CHAR(5) NOT NULL,
  CAETDFch   DATE NOT NULL,
  CAETHFch   DATE,
  CAETSerie  CHAR(2),
  CAETInicio INTEGER,
  CAETFinal  INTEGER,
  CAETNro    DECIMAL(15,0),
  PRIMARY KEY (VDTiTip, CAETDFch)
);
