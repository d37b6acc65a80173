-- Purchase documents as the purchase journal entry reads and stamps them:
-- the header, its lines and the supplier. A new document carries 0, 0 and
-- the empty date in its posting columns.

CREATE TABLE ACREED (
  Nro_acreed INTEGER NOT NULL,
  Nom_acreed CHAR(30),
  Cod_imputa DECIMAL(8,3),
  PrTrIVA    SMALLINT,
  PRIMARY KEY (Nro_acreed)
);

CREATE TABLE CDOCUM (
  CDocuTip   CHAR(7) NOT NULL,
  CDocuNro   INTEGER NOT NULL,
  Nro_acreed INTEGER NOT NULL,
  CDocuMoned SMALLINT,
  CDocuFchEm DATE,
  SucuCod    SMALLINT,
  CDocuDto1  DECIMAL(5,2),
  CDocuDto2  DECIMAL(5,2),
  CDocuAfcFc DATE,
  CDocuAfFcC DATE,
  CDocuFcCot DATE,
  CarpTipo   CHAR(4),
  CarpNro    INTEGER,
  CDocuMerca DECIMAL(12,2),
  CDocuIva   DECIMAL(12,2),
  CDocuTotal DECIMAL(12,2),
  CDocuComet DECIMAL(12,2),
  CDocuCodIv SMALLINT,
  Cod_sector SMALLINT,
  Cod_seccio SMALLINT,
  cDocuDeven CHAR(1),
  C_NCRF_Nro INTEGER,
  DREL_Inver DECIMAL(10,0),
  CDocuFcCon DATE,
  PRIMARY KEY (CDocuTip, CDocuNro, Nro_acreed)
);

CREATE TABLE CDOCUL (
  CDocuTip   CHAR(7) NOT NULL,
  CDocuNro   INTEGER NOT NULL,
  Nro_acreed INTEGER NOT NULL,
  CDocuNroLi SMALLINT NOT NULL,
  Cod_prod   DECIMAL(15,0),
  CDocuNetoL DECIMAL(12,2),
  CDocuIvaLi SMALLINT,
  PRIMARY KEY (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi)
);
