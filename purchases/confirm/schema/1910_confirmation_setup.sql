-- What a confirmation reads besides the purchase records: whether the
-- systems' stock switches are kept (IMPLIM) and each system's switch
-- (SISIMP, "S" = the system's documents move stock), and the supplier and
-- currency of the document that opened an import folder.
CREATE TABLE IMPLIM (
  Global     SMALLINT NOT NULL,
  PRIMARY KEY (Global)
);

CREATE TABLE SISIMP (
  Global     SMALLINT NOT NULL,
  SisCod     CHAR(3) NOT NULL,
  SisActStoc CHAR(1),
  PRIMARY KEY (Global, SisCod)
);

ALTER TABLE FOLDER ADD COLUMN CarpDCuent INTEGER;
ALTER TABLE FOLDER ADD COLUMN CarpMone SMALLINT;
