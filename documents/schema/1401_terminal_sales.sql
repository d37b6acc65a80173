-- Terminal sales: a sale collected at a selling terminal, keyed like a
-- sales document by its 7-character type and its number. The selling
-- terminals write the lines; this system reads them.

-- The header of a terminal sale, with the columns its readers use.
CREATE TABLE KVENTA (
  kventip    CHAR(7) NOT NULL,
  kvennro    INTEGER NOT NULL,
  Nro_deudor INTEGER,
  SCliNro    SMALLINT,
  ksescod    CHAR(12),
  LogiWkSt   CHAR(10),
  kvenmoneda INTEGER,
  kvenafctip CHAR(7),
  kvenafcnro INTEGER,
  kvenobs    CHAR(60),
  kvenTimeSt TIMESTAMP,
  kvensucu   SMALLINT,
  kvenCedula CHAR(14),
  kvenRznSoc CHAR(50),
  kvenDir    CHAR(80),
  kvenRollSe CHAR(2),
  kvenProvee INTEGER,
  KvenDigest CHAR(30),
  PRIMARY KEY (kventip, kvennro)
);

-- One line of a terminal sale; readers take a sale's lines in line order.
-- kvenflag: "A" and "C" lines print on no ticket; "R", "F" and "K" are
-- rounding, financing surcharge and credit-to-capital lines, "V" goods.
-- kvenplazo is the payment profile, 999 what is paid on the day.
-- klinFpor_i is the financing percentage that stands for kvenreclin
-- when that is 0.
CREATE TABLE KVENTA1 (
  kventip    CHAR(7) NOT NULL,
  kvennro    INTEGER NOT NULL,
  kvennrolin SMALLINT NOT NULL,
  Cod_prod   DECIMAL(15,0),
  kvencantid DECIMAL(11,4),
  kvenprecio DECIMAL(12,2),
  kvenbonili DECIMAL(6,3),
  kvendtolin DECIMAL(5,2),
  kvenreclin DECIMAL(5,2),
  kPor_iva   DECIMAL(4,2),
  kvenplazo  INTEGER,
  kvenflag   CHAR(1),
  klinmoneda SMALLINT,
  klinPagoHo DECIMAL(12,2),
  klinCapita DECIMAL(5,2),
  klinFpor_i DECIMAL(5,2),
  klinFami   SMALLINT,
  PRIMARY KEY (kventip, kvennro, kvennrolin)
);
