-- The sizes and colours of the variants of a master product, read by the
-- size and colour grid of a purchase document; the system never writes them.
CREATE TABLE TALLES (
  TalleNro   SMALLINT NOT NULL,
  TalleCod   CHAR(3),
  TalleDes   CHAR(20),
  PRIMARY KEY (TalleNro)
);

CREATE TABLE COLOR (
  ColrCod    SMALLINT NOT NULL,
  ColrAbrv   CHAR(4),
  ColrDes    CHAR(30),
  PRIMARY KEY (ColrCod)
);
