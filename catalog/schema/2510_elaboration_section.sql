-- The elaboration section of a subfamily, handed to the value of a labour
-- hour when its products are costed from their formula.
ALTER TABLE SUBFAM ADD COLUMN ElabCod SMALLINT;
