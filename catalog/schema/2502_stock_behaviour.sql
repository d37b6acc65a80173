-- How a subfamily's products behave in stock: kept in stock, bought, sold,
-- costed ("S" for each), and the subfamily type ("CJ" returnable
-- containers).
ALTER TABLE SUBFAM ADD COLUMN StkActua CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN ComActua CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN VenActua CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN CstActua CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN SFamTipo CHAR(2);
