-- Instalments and payments of sales documents, and what each retention run
-- retained of a document.

-- One instalment of a document (associated document = the document
-- itself) or one payment applied to it (associated document = the paying
-- document). What a document still owes is the sum of DocuMonto less the
-- sum of DocuPagado over its rows.
CREATE TABLE VENCIM (
  DocuTip    CHAR(7) NOT NULL,
  DocuNro    INTEGER NOT NULL,
  DocuFchVto DATE NOT NULL,
  DocuAsoTip CHAR(7) NOT NULL,
  DocuAsoNro INTEGER NOT NULL,
  VencTipo   CHAR(3) NOT NULL,
  DocuMonto  DECIMAL(12,2),
  DocuPagado DECIMAL(12,2),
  VencPlazCo SMALLINT,
  VencOrden  DECIMAL(12,2),
  VencDocum  DECIMAL(12,2),
  VencEfect  DECIMAL(12,2),
  PRIMARY KEY (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo)
);
-- A document's own rows come in due-date order by the key; the rows a
-- paying document wrote under the documents it paid by this index.
CREATE INDEX VENCIM_ASO ON VENCIM (DocuAsoTip, DocuAsoNro);

-- What a retention run asked for and retained of one sales document of a
-- member, and the payments applied to its retained instalments.
CREATE TABLE RETDOC (
  ReteFEmi   DATE NOT NULL,
  HabiCod    INTEGER NOT NULL,
  CliNro     INTEGER NOT NULL,
  VDocTip    CHAR(7) NOT NULL,
  VDocNro    INTEGER NOT NULL,
  RetDMonto  DECIMAL(12,2),
  RetDPagado DECIMAL(12,2),
  RetDOrig   DECIMAL(12,2),
  RetDPrior  CHAR(3),
  -- Member first: the previous budget of a member sums its documents of one
  -- run date; the posting of a payment reaches a row by the whole key.
  PRIMARY KEY (CliNro, ReteFEmi, HabiCod, VDocTip, VDocNro)
);
