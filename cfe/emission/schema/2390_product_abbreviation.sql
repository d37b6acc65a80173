-- A product's abbreviation; on a withholding item of an e-Resguardo it holds
-- the withholding code the fiscal document carries.
ALTER TABLE PRODUC ADD COLUMN ProdDetAbr CHAR(10);
