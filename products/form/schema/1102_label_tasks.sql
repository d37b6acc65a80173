-- The line of a queued task for the external system: one product to label
-- per label job. Written once, in its queued state.
CREATE TABLE TASKLIN (
  CoboFech   DATE NOT NULL,
  CoboTStamp TIMESTAMP NOT NULL,
  TaskLin    INTEGER NOT NULL,
  TaskLTip   CHAR(7),
  TaskLNro   INTEGER,
  TaskLProd  DECIMAL(15,0),
  TaskLCant  INTEGER,
  TaskLTSIni TIMESTAMP,
  TaskLTSFin TIMESTAMP,
  TaskError  INTEGER,
  TaskMensaj CHAR(200),
  PRIMARY KEY (CoboFech, CoboTStamp, TaskLin)
);
