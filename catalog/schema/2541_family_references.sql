-- The rows that keep a family or a subfamily from being deleted: a family's
-- purchase budget by year and month, a subfamily's segments per supplier
-- and its entries in the policies. Only their keys and the columns the
-- deletion looks at stand here; each is looked up by family and subfamily.
CREATE TABLE VRKP (
  Cod_famili SMALLINT NOT NULL,
  VRKPYear   SMALLINT NOT NULL,
  VRKPMes    SMALLINT NOT NULL,
  PRIMARY KEY (Cod_famili, VRKPYear, VRKPMes)
);

CREATE TABLE SEGMENTO (
  SegmId     SMALLINT NOT NULL,
  Nro_acreed INTEGER NOT NULL,
  Cod_famili SMALLINT NOT NULL,
  SFamCod    INTEGER NOT NULL,
  PRIMARY KEY (SegmId, Nro_acreed, Cod_famili, SFamCod)
);
CREATE INDEX SEGMENTO_SFAM ON SEGMENTO (Cod_famili, SFamCod);

CREATE TABLE POLMSF (
  PoliCod    SMALLINT NOT NULL,
  PoliMoneda SMALLINT NOT NULL,
  Cod_famili SMALLINT NOT NULL,
  SFamCod    INTEGER NOT NULL,
  PRIMARY KEY (PoliCod, PoliMoneda, Cod_famili, SFamCod)
);
CREATE INDEX POLMSF_SFAM ON POLMSF (Cod_famili, SFamCod);

CREATE INDEX SECIMP_SFAM ON SECIMP (Cod_famili, SFamCod);
