-- One stock movement: one document line that moved a product in or out of
-- a depot, or one side of a transfer of returnable containers between
-- holders. Stock and cost at a date are rebuilt by walking a product's
-- movements in the order of the two stored keys.
--
-- StkmOrden (date, priority, document number, line, blank-padded) is
-- compared byte by byte on every engine: a blank sorts before a digit and
-- both before "z", the day bound. Under a linguistic collation "    345"
-- and "  12345" could swap places and the replays would drift.
CREATE TABLE STKMOV (
  SisCod     CHAR(3) NOT NULL,
  StkMTipo   CHAR(7) NOT NULL,
  StkMNro    INTEGER NOT NULL,
  StkMCuen   INTEGER NOT NULL,
  StkMLin    SMALLINT NOT NULL,
  Cod_deposi SMALLINT NOT NULL,
  StkMFech   DATE,
  Cod_prod   DECIMAL(15,0),
  StkMLogCan DECIMAL(11,3),
  StkMBltCan INTEGER,
  StkMPrec   DECIMAL(13,4),
  StkMMon    SMALLINT,
  StkMCMNUCo DECIMAL(13,4),
  StkMCMOUCo DECIMAL(13,4),
  StkMCUSUCo DECIMAL(13,4),
  StkMCMNPon DECIMAL(13,4),
  StkMCMOPon DECIMAL(13,4),
  StkMCUSPon DECIMAL(13,4),
  StkmOrden  CHAR(20) COLLATE BINARY,
  StkMOriCan DECIMAL(11,3),
  StkMCDif   CHAR(1),
  StkMDto    DECIMAL(13,4),
  StkMTipoOr CHAR(1),
  DCMV_COD_M INTEGER,
  DMSK_ORDEN INTEGER,
  DMSK_FEC_P DATE,
  PRIMARY KEY (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi)
);

-- Forward replays: a product's movements in a range of the text key.
CREATE INDEX STKMOV_ORD ON STKMOV (Cod_prod, StkmOrden);
-- Backward walks and sums at a date: a product's movements by date.
CREATE INDEX STKMOV_FCH ON STKMOV (Cod_prod, StkMFech, StkMOriCan);
