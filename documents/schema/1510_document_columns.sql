-- The header, line, folder and delivery columns that the confirmation, the
-- delivery matching and the posting read and write: the counts a header is
-- created with, the sector and section it is charged to, the quantity an
-- order line has invoiced, the logistic stamp and costs of a line, the
-- folder's salesman, document account and currency, and the product of a
-- delivery record.
ALTER TABLE DOCUME ADD COLUMN DocuAtados SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuPaquet SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuCajas  SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuUltLin SMALLINT;
ALTER TABLE DOCUME ADD COLUMN LinTUltNro SMALLINT;
ALTER TABLE DOCUME ADD COLUMN Cod_sector SMALLINT;
ALTER TABLE DOCUME ADD COLUMN Cod_seccio SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuCedula CHAR(12);
ALTER TABLE DOCUME ADD COLUMN DocuTipoRe SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuFmaPag SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuSobre  CHAR(10);
ALTER TABLE DOCUME ADD COLUMN DocuViaTra SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuModVen SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuDepoDe SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuSector SMALLINT;
ALTER TABLE DOCUME ADD COLUMN DocuSeccD  SMALLINT;
-- The order that a delivery or invoice is matched against is found by its
-- affected document: index it.
CREATE INDEX DOCUME_AFC ON DOCUME (DocuAfcTip, DocuAfcNro);

ALTER TABLE DOCULI ADD COLUMN DocuCantFa DECIMAL(11,3);
ALTER TABLE DOCULI ADD COLUMN LogFecha   DATE;
ALTER TABLE DOCULI ADD COLUMN LogCosMN   DECIMAL(13,4);
ALTER TABLE DOCULI ADD COLUMN LogCosMO   DECIMAL(13,4);
ALTER TABLE DOCULI ADD COLUMN LogCosUS   DECIMAL(13,4);

ALTER TABLE FOLDER ADD COLUMN CarpCor    SMALLINT;
ALTER TABLE FOLDER ADD COLUMN CarpDCuent INTEGER;
ALTER TABLE FOLDER ADD COLUMN CarpMone   SMALLINT;

ALTER TABLE ENTREG ADD COLUMN EntrProd DECIMAL(15,0);
-- The rows that name a document as the associated one: the once-only test
-- of the matching and the documents an order was drawn on.
CREATE INDEX ENTREG_ASO ON ENTREG (EntrAsoTip, EntrAsoNro);
