-- What the CFE of a sales document takes from its row and its folder: the
-- document's own exchange rate (above 0 it replaces the dated rate), the
-- supplier account of a document issued on another party's account, the
-- digest of the signed CFE (its first 6 characters are the printed
-- security code), and an export folder's sale clause and transport route.
ALTER TABLE DOCUME ADD COLUMN DocuCotiza DECIMAL(14,4);
ALTER TABLE DOCUME ADD COLUMN DocuProvee INTEGER;
ALTER TABLE DOCUME ADD COLUMN DocuDigest CHAR(30);
ALTER TABLE FOLDER ADD COLUMN CarpNro4 CHAR(10);
ALTER TABLE FOLDER ADD COLUMN CarpViaTra SMALLINT;
