-- VAT codes, their ledger accounts and their dated rates. The rate in force
-- at a date is the code's row with the latest validity date on or before it.

CREATE TABLE IVAS (
  Cod_iva    SMALLINT NOT NULL,
  Des_res_iv CHAR(10),
  PRIMARY KEY (Cod_iva)
);

-- Item "IV" the sales VAT account, "IC" the purchase VAT account.
CREATE TABLE IVAS2 (
  Cod_iva    SMALLINT NOT NULL,
  ItemIVA    CHAR(2) NOT NULL,
  Cod_imputa DECIMAL(13,3),
  PRIMARY KEY (Cod_iva, ItemIVA)
);

CREATE TABLE IVAHIS (
  Cod_iva   SMALLINT NOT NULL,
  IvaFchVig DATE NOT NULL,
  IvaPor    DECIMAL(5,2),
  IvaPct1   DECIMAL(5,2),
  IvaPct2   DECIMAL(5,2),
  PRIMARY KEY (Cod_iva, IvaFchVig)
);
