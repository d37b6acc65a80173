-- A product's label kind ("N" none, "P" with the cash price, "E" without
-- sale price) and its margin over cost, and the queue of tasks for the
-- external system, keyed by the date and the time stamp to the second
-- that every writer of the queue shares.
ALTER TABLE PRODUC ADD COLUMN DSTK_TIPET CHAR(1);
ALTER TABLE PRODUC ADD COLUMN ProdMargen DECIMAL(7,2);

CREATE TABLE COBOL (
  CoboFech   DATE NOT NULL,
  CoboTStamp TIMESTAMP NOT NULL,
  CoboStat   SMALLINT,
  CoboID     CHAR(12),
  TaskTipo   CHAR(4),
  TaskUltLin INTEGER,
  TaskVTipo  CHAR(7),
  TaskVNro   INTEGER,
  TaskVCuent INTEGER,
  TaskVFEmi  DATE,
  CoboParm1  CHAR(100),
  CoboParm2  CHAR(100),
  CoboTSProc TIMESTAMP,
  TaskSuspen TIMESTAMP,
  TaskPriori INTEGER,
  TaskRealiz INTEGER,
  TaskUsua   INTEGER,
  PRIMARY KEY (CoboFech, CoboTStamp)
);
