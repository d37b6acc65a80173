-- Physical inventories: the dates they were taken per depot (depot 0 the
-- general one), and what each found per product and depot. Counts are the
-- stock at the end of the inventory date; the depot-0 row holds the
-- product's totals with its costs at that date.
CREATE TABLE INVEFI (
  InvFFch    DATE NOT NULL,
  Cod_deposi SMALLINT NOT NULL,
  PRIMARY KEY (InvFFch, Cod_deposi)
);
CREATE INDEX INVEFI_DEP ON INVEFI (Cod_deposi, InvFFch);

CREATE TABLE INVFIS (
  InvFFch    DATE NOT NULL,
  Cod_deposi SMALLINT NOT NULL,
  Cod_prod   DECIMAL(15,0) NOT NULL,
  InvFCant   DECIMAL(11,3),
  InvFBlts   INTEGER,
  InvFPondMN DECIMAL(13,4),
  InvFPondMC DECIMAL(13,4),
  InvFUComMN DECIMAL(13,4),
  InvFUComMC DECIMAL(13,4),
  InvFUComFc DATE,
  PRIMARY KEY (InvFFch, Cod_deposi, Cod_prod)
);
CREATE INDEX INVFIS_PRO ON INVFIS (Cod_prod, InvFFch);
