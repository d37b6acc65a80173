-- The gross amount of a sales line, which the character-printer templates
-- sum into the document's gross total.
ALTER TABLE DOCULI ADD COLUMN docubrutol DECIMAL(12,2);
