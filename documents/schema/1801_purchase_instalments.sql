-- The due dates of the purchase side: the instalments of a purchase
-- document and the amounts other documents of the same supplier applied to
-- it. One row per key; a second application with the same key adds to it.
CREATE TABLE CVENCI (
  CDocuTip   CHAR(7) NOT NULL,
  CDocuNro   INTEGER NOT NULL,
  Nro_acreed INTEGER NOT NULL,
  CDocuFchVt DATE NOT NULL,
  CDocuAsoTi CHAR(7) NOT NULL,
  CDocuAsoNr INTEGER NOT NULL,
  CVencTipo  CHAR(3) NOT NULL,
  CDocuMonto DECIMAL(12,2),
  CDocuPagad DECIMAL(12,2),
  CVencPlazC SMALLINT,
  CVencAPaga DECIMAL(12,2),
  CVencDocum DECIMAL(12,2),
  CVencEfect DECIMAL(12,2),
  PRIMARY KEY (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo)
);
-- The amounts a document applied to others.
CREATE INDEX CVENCI_ASO ON CVENCI (CDocuAsoTi, CDocuAsoNr, Nro_acreed, CDocuFchVt);
-- A document's rows of one due date and type (the replacement's lock test).
CREATE INDEX CVENCI_VTP ON CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CVencTipo);
