-- One fiscal number, one document: the type, series (trimmed) and number
-- of every CFE stored as signed, with the document that holds it. Its key
-- refuses a second CFE under a number the authority already knows, whatever
-- sales type or branch the second document has. Written in the same
-- transaction as the document's signed CFE; CFEs stored before this table
-- existed are found through their documents (cfe/emission/README.md).
CREATE TABLE CFENRO (
  CfeTipo  SMALLINT NOT NULL,
  CfeSerie CHAR(2) NOT NULL,
  CfeNro   INTEGER NOT NULL,
  DocuTip  CHAR(7) NOT NULL,
  DocuNro  INTEGER NOT NULL,
  PRIMARY KEY (CfeTipo, CfeSerie, CfeNro)
);
