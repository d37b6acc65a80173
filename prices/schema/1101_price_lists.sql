-- Price lists, the products in each list with their VAT code and sales
-- account, and the dated prices of a product in a list.

CREATE TABLE LISTA (
  Cod_lista  INTEGER NOT NULL,
  ListaTipo  CHAR(1),
  Cod_moneda SMALLINT,
  CodListAso INTEGER,
  PRIMARY KEY (Cod_lista)
);

CREATE TABLE PRODPR (
  Cod_lista  INTEGER NOT NULL,
  Cod_prod   DECIMAL(15,0) NOT NULL,
  Upre_venta DECIMAL(12,4),
  Pcod_iva   SMALLINT,
  PromAble   CHAR(1),
  Precio_vig DECIMAL(13,4),
  VigFecha   DATE,
  VigPromo   DECIMAL(13,4),
  PromoPct   DECIMAL(6,2),
  Lista_impu DECIMAL(8,3),
  CodCaPro   INTEGER,
  Cod_imesi  INTEGER,
  Upre_imesi DECIMAL(12,4),
  PrecioMapa DECIMAL(13,4),
  PRIMARY KEY (Cod_lista, Cod_prod)
);
-- A product's lists are read by product.
CREATE INDEX PRODPR_PROD ON PRODPR (Cod_prod, Cod_lista);

CREATE TABLE FECHAP (
  Cod_lista  INTEGER NOT NULL,
  Cod_prod   DECIMAL(15,0) NOT NULL,
  Fecha_prec DATE NOT NULL,
  Precio_lis DECIMAL(13,4),
  VigHFMai   DATE,
  PRIMARY KEY (Cod_lista, Cod_prod, Fecha_prec)
);
