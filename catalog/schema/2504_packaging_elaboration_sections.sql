-- What a subfamily's products take over besides their unit: the packaging
-- kind, the sections that name the elaborations (an elaboration's code is also a
-- section's code), whether they are produced, and the abbreviation of
-- the subfamily's name that the subfamily list shows.
ALTER TABLE SUBFAM ADD COLUMN PdxActua CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN EmpaCod SMALLINT;
ALTER TABLE SUBFAM ADD COLUMN SFamAbrv CHAR(6);

CREATE TABLE EMPAQU (
  EmpaCod SMALLINT NOT NULL,
  EmpaDes CHAR(30),
  PRIMARY KEY (EmpaCod)
);

CREATE TABLE ELABOR (
  ElabCod SMALLINT NOT NULL,
  PRIMARY KEY (ElabCod)
);

CREATE TABLE SECCIO (
  Cod_seccio SMALLINT NOT NULL,
  Des_seccio CHAR(20),
  PRIMARY KEY (Cod_seccio)
);
