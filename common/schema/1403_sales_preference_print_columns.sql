-- The sales preferences of the character-printer templates: the height of
-- the lines area, the name of the single copy, and whether an order prints
-- its delivery and payment detail.
ALTER TABLE PREFVE ADD COLUMN prefcantma SMALLINT;
ALTER TABLE PREFVE ADD COLUMN prefviauni CHAR(20);
ALTER TABLE PREFVE ADD COLUMN prefentreg CHAR(1);
ALTER TABLE PREFVE ADD COLUMN prefvencim CHAR(1);
