-- The staff and the payroll that value an hour of a job position: each
-- employee's position and timetable, the kinds of payroll item with the
-- way each counts in amount and hours, and the items of each settlement.
CREATE TABLE HORARI (
  Cod_horari INTEGER NOT NULL,
  Hxd_horari DECIMAL(5,2),
  PRIMARY KEY (Cod_horari)
);

CREATE TABLE PERSON (
  Cod_per    INTEGER NOT NULL,
  Cod_cargo  INTEGER,
  Cod_horari INTEGER,
  Fecegr_per DATE,
  PRIMARY KEY (Cod_per)
);
CREATE INDEX PERSON_CAR ON PERSON (Cod_cargo);

CREATE TABLE HABYDE (
  Cod_hade   SMALLINT NOT NULL,
  Form_hade  SMALLINT,
  PRIMARY KEY (Cod_hade)
);

CREATE TABLE SUEUNI (
  Cod_per    INTEGER NOT NULL,
  Fech_liq   DATE NOT NULL,
  Liq_tipo   CHAR(3) NOT NULL,
  Cod_hade   SMALLINT NOT NULL,
  Liq_total  DECIMAL(13,2),
  Liq_cantid DECIMAL(11,2),
  PRIMARY KEY (Cod_per, Fech_liq, Liq_tipo, Cod_hade)
);
