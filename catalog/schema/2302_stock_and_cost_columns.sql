-- What the stock writers and readers keep on a product: the parent that
-- takes the movements of a product kept in another unit, the master
-- product and size of a variant, the minimum and running stock, the last
-- purchase and the weighted-average cost in three currencies.
ALTER TABLE PRODUC ADD COLUMN ProdMult DECIMAL(15,0);
ALTER TABLE PRODUC ADD COLUMN ProdMastCo DECIMAL(10,0);
ALTER TABLE PRODUC ADD COLUMN TalleNro SMALLINT;
ALTER TABLE PRODUC ADD COLUMN Stkmin_pro DECIMAL(11,2);
ALTER TABLE PRODUC ADD COLUMN Stk_prod DECIMAL(11,3);
ALTER TABLE PRODUC ADD COLUMN ProdUCOMFe DATE;
ALTER TABLE PRODUC ADD COLUMN Ucomn_prod DECIMAL(13,4);
ALTER TABLE PRODUC ADD COLUMN Ucodo_prod DECIMAL(13,4);
ALTER TABLE PRODUC ADD COLUMN Ucomo_prod DECIMAL(13,4);
ALTER TABLE PRODUC ADD COLUMN UCOMCant DECIMAL(11,3);
ALTER TABLE PRODUC ADD COLUMN UCOMMon SMALLINT;
ALTER TABLE PRODUC ADD COLUMN Cosmn_prod DECIMAL(13,4);
ALTER TABLE PRODUC ADD COLUMN Cosme_prod DECIMAL(13,4);
ALTER TABLE PRODUC ADD COLUMN Cosdo_prod DECIMAL(13,4);
-- The variants of a master product.
CREATE INDEX PRODUC_MAS ON PRODUC (ProdMastCo);
