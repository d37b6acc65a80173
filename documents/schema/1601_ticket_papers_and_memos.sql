-- The payment papers of a terminal sale, written by the selling terminals:
-- each names the payment document (OPFI) it stands for. A ticket's papers
-- are found by the ticket key; nothing orders them within one ticket.
CREATE TABLE KPAGO (
  kventip    CHAR(7) NOT NULL,
  kvennro    INTEGER NOT NULL,
  OpFiTipo   CHAR(7) NOT NULL,
  kOpFiNro   CHAR(14) NOT NULL,
  kOpFiEmitN INTEGER NOT NULL,
  kCod_moned SMALLINT,
  kOpFiImpor DECIMAL(14,2),
  kOpFiVencF DATE,
  PRIMARY KEY (kventip, kvennro, OpFiTipo, kOpFiNro, kOpFiEmitN)
);

-- The trace notes of a sales document: one per run of the balance update,
-- which is their only writer. The addenda view reads the earliest.
CREATE TABLE VMEMO (
  DocuTip    CHAR(7) NOT NULL,
  DocuNro    INTEGER NOT NULL,
  vMemoTS    TIMESTAMP NOT NULL,
  vMemoTexto CHAR(256),
  vMemoUsua  SMALLINT,
  vMemoStat  SMALLINT,
  PRIMARY KEY (DocuTip, DocuNro, vMemoTS)
);
