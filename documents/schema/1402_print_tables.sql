-- What the printed documents read besides the documents themselves: a
-- customer's own product names, the terminal sessions, the delivery records
-- of customer orders, the payment means and schedules of the terminal
-- payment plans, and the field dictionary and copy names of the
-- character-printer templates. This system only reads them.

-- A customer's own name for a product, printed in place of Des_prod on
-- that customer's documents.
CREATE TABLE SINON (
  DeudNro   INTEGER NOT NULL,
  Cod_prod  DECIMAL(15,0) NOT NULL,
  ProdSinon CHAR(40),
  PRIMARY KEY (DeudNro, Cod_prod)
);

-- A terminal session and its cashier.
CREATE TABLE KSESION (
  ksescod CHAR(12) NOT NULL,
  UsuaCod SMALLINT,
  PRIMARY KEY (ksescod)
);

-- The delivery record of a customer order: a sales document reaches it
-- through its branch, order date and order number, the order document
-- itself through PediAsoTip and PediAsoNro.
CREATE TABLE SPED (
  SucuCod    SMALLINT NOT NULL,
  PediFch    DATE NOT NULL,
  PediNro    INTEGER NOT NULL,
  EntrDir    CHAR(30),
  PediAsoTip CHAR(7),
  PediAsoNro INTEGER,
  HoraCod    SMALLINT,
  TraGarCod  INTEGER,
  PRIMARY KEY (SucuCod, PediFch, PediNro)
);
CREATE INDEX SPED_ASOC ON SPED (PediAsoTip, PediAsoNro);

-- A payment means of the terminal payment plans (PERFIL.MPagCod).
CREATE TABLE KMPAG (
  MPagCod   SMALLINT NOT NULL,
  MPagDocu  CHAR(7),
  MPagTipo  CHAR(1),
  MPagClase CHAR(1),
  PRIMARY KEY (MPagCod)
);

-- One day of a plan's schedule: the percentage of the price due that day;
-- day 0 is what is paid at the sale.
CREATE TABLE PLAZOS (
  PlazCod    SMALLINT NOT NULL,
  PlazDias   SMALLINT NOT NULL,
  PlazPorcen DECIMAL(8,4),
  PRIMARY KEY (PlazCod, PlazDias)
);

-- The field dictionary of the character-printer templates. The template
-- editor reads the code from the first column and the length from the
-- fourth: keep this column order.
CREATE TABLE NAXDEF (
  codigo     SMALLINT NOT NULL,
  code_block TEXT,
  descrip    CHAR(40),
  largo      SMALLINT,
  may_hide   CHAR(1),
  PRIMARY KEY (codigo)
);

-- The names of the copies a pre-printed form is printed in.
CREATE TABLE VIAS (
  prefcod SMALLINT NOT NULL,
  vianro  SMALLINT NOT NULL,
  viadesc CHAR(20),
  PRIMARY KEY (prefcod, vianro)
);
