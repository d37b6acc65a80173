-- The closing calendar: the payroll units (habilitations) through which
-- members' instalments are retained, the closing codes they follow and the
-- closing-day exceptions of single months.

-- HabiTipo "1": a mother habilitation; "2" and "4": its members retain
-- through an account of the same person in a mother habilitation.
CREATE TABLE HABILI (
  HabiCod    INTEGER NOT NULL,
  HabiDes    CHAR(40),
  CierCod    SMALLINT,
  AreaCod    SMALLINT,
  HabiTopeRe DECIMAL(7,2),
  HabiTipo   CHAR(1),
  PRIMARY KEY (HabiCod)
);

-- CierDay 1 to 27 is that day of the month; 0 and 28 or more the month's
-- last day. CierMVen is the month offset to the collecting run; CierTopePc
-- the retention ceiling as a whole percentage of the monthly credit.
CREATE TABLE CIERRES (
  CierCod    SMALLINT NOT NULL,
  CierDay    SMALLINT,
  CierMVen   SMALLINT,
  CierTopePc SMALLINT,
  PRIMARY KEY (CierCod)
);

-- The closing day of one month of a closing code; CierFch is always the
-- last day of that month.
CREATE TABLE CIEFCH (
  CierCod  SMALLINT NOT NULL,
  CierFch  DATE NOT NULL,
  CierFDay SMALLINT,
  PRIMARY KEY (CierCod, CierFch)
);
