-- The parts (PIEZAS) of a barcode or lot of a product. Nothing here writes them;
-- a part only keeps its barcode from being deleted.
CREATE TABLE PIEZAS (
  Cod_prod DECIMAL(15,0) NOT NULL,
  LoteCod  CHAR(15) NOT NULL,
  PiezCod  CHAR(15) NOT NULL,
  PRIMARY KEY (Cod_prod, LoteCod, PiezCod)
);
