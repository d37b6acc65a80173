-- The stock of a product in a depot, born with the first posting of the
-- product to the depot; the product form refuses to delete a product that
-- has rows here.
CREATE TABLE STKDEP (
  Cod_prod   DECIMAL(15,0) NOT NULL,
  Cod_deposi SMALLINT NOT NULL,
  StkDMinimo DECIMAL(11,3),
  Stk_deposi DECIMAL(11,3),
  StkDUComFe DATE,
  StkDCMNPon DECIMAL(13,4),
  StkDCMOPon DECIMAL(13,4),
  StkDCUSPon DECIMAL(13,4),
  StkDCMNUCo DECIMAL(13,4),
  StkDCMOUCo DECIMAL(13,4),
  StkDCUSUCo DECIMAL(13,4),
  PRIMARY KEY (Cod_prod, Cod_deposi)
);
