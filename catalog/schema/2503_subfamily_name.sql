-- The subfamily's name, which the product screens and the records for the
-- external system show beside its code.
ALTER TABLE SUBFAM ADD COLUMN SFamDesc CHAR(30);
