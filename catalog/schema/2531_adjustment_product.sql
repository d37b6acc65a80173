-- The product that carries a subfamily's invoice-versus-delivery adjustments.
ALTER TABLE SUBFAM ADD COLUMN SFamProdAj DECIMAL(15,0);
