-- The PLU code of a product on each scale that sells it by weight.
CREATE TABLE BLZPRD (
  Cod_prod DECIMAL(15,0) NOT NULL,
  BalaCod  SMALLINT NOT NULL,
  BalaProd INTEGER,
  PRIMARY KEY (Cod_prod, BalaCod)
);
