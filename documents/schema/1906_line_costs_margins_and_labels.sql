-- What the prices read of the purchase side: whether a purchase asks for
-- shelf labels, and a line's quantity, unit price, discounts, depot and the
-- margin that raises the list price after it.
ALTER TABLE CDOCUM ADD COLUMN CDocuVale CHAR(1);
ALTER TABLE CDOCUL ADD COLUMN CPrecio DECIMAL(13,4);
ALTER TABLE CDOCUL ADD COLUMN CDocuCanti DECIMAL(11,3);
ALTER TABLE CDOCUL ADD COLUMN CDocuDescL DECIMAL(5,2);
ALTER TABLE CDOCUL ADD COLUMN CDocuBoniL DECIMAL(6,2);
ALTER TABLE CDOCUL ADD COLUMN Cod_deposi SMALLINT;
ALTER TABLE CDOCUL ADD COLUMN cLinMargen DECIMAL(7,2);
ALTER TABLE CDOCUL ADD COLUMN cLinMModo CHAR(1);
