-- Replacement values of products: what one unit would cost to buy again,
-- from a date until the product's next row, in the currency of the row.
CREATE TABLE VREPO (
  Cod_prod   DECIMAL(15,0) NOT NULL,
  VRepoFech  DATE NOT NULL,
  VRepoMone  SMALLINT,
  VRepoImpo  DECIMAL(13,4),
  PRIMARY KEY (Cod_prod, VRepoFech)
);
