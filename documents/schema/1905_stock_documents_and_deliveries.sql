-- What the stock side reads of the purchase side: the affected document of
-- a purchase document (a credit note's invoice), the line state, the stock
-- documents with the document they refer to and their folder, and the
-- delivery records of purchase-order lines.
ALTER TABLE CDOCUM ADD COLUMN CDocuAfcTi CHAR(7);
ALTER TABLE CDOCUM ADD COLUMN CDocuAfcNr INTEGER;
ALTER TABLE CDOCUL ADD COLUMN CLinFlag SMALLINT;
-- The open lines of a product.
CREATE INDEX CDOCUL_PRO ON CDOCUL (Cod_prod, CLinFlag);

-- One stock document header: transfers between depots, intakes and the
-- other stock documents; RasiAfcTip/RasiAfcNro the document it refers to
-- (number 0 none), CarpTipo the type of its folder ("CIMP" an import).
CREATE TABLE TRASIE (
  RasiTip    CHAR(7) NOT NULL,
  RasiNro    INTEGER NOT NULL,
  RasiFch    DATE,
  RasiAfcTip CHAR(7),
  RasiAfcNro INTEGER,
  CarpTipo   CHAR(4),
  CarpNro    INTEGER,
  PRIMARY KEY (RasiTip, RasiNro)
);

-- One delivery record of a purchase-order line: what was expected, received
-- and invoiced on a date, per associated document line.
CREATE TABLE CENTRELE (
  CDocuTip   CHAR(7) NOT NULL,
  CDocuNro   INTEGER NOT NULL,
  Nro_acreed INTEGER NOT NULL,
  CDocuNroLi SMALLINT NOT NULL,
  CEntrFecha DATE NOT NULL,
  CEntrAsoTi CHAR(7) NOT NULL,
  CEntrAsoNr INTEGER NOT NULL,
  CEntrAsoLi SMALLINT NOT NULL,
  CEntrPrevi DECIMAL(11,3),
  CEntrRemit DECIMAL(11,3),
  CEntrFactu DECIMAL(11,3),
  CEntrStatu SMALLINT,
  PRIMARY KEY (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, CEntrAsoLi)
);
