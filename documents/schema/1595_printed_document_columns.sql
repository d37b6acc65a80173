-- What the printed documents show that the sales documents did not hold
-- yet: the addendum, the delivery address and the customer order a
-- delivery comes from; a line's print flag ("B" and "C" lines do not print
-- on the character-printer templates); the folder's third description and
-- the template of its export documents.
ALTER TABLE DOCUME ADD COLUMN DocuAdenda CHAR(2500);
ALTER TABLE DOCUME ADD COLUMN DocuEntrDi CHAR(80);
ALTER TABLE DOCUME ADD COLUMN PediFch DATE;
ALTER TABLE DOCUME ADD COLUMN PediNro INTEGER;
ALTER TABLE DOCULI ADD COLUMN prprflag CHAR(1);
ALTER TABLE FOLDER ADD COLUMN CarpDes3 CHAR(60);
ALTER TABLE FOLDER ADD COLUMN carpfmt CHAR(8);
