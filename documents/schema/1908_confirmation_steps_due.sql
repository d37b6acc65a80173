-- The follow-ups a confirmation still has to do once it is stored, one row
-- each: written with the confirmation, so that they are stored with it,
-- and each deleted with its follow-up's own work. A confirmation cut after
-- its commit leaves the rows of what it did not do, for the next
-- confirmation of the document to do. `PasoSis` is the side's system
-- ('VEN', 'COM'), `PasoCta` the supplier of a purchase document (0 on the
-- sales side), `PasoOrd` the step's place among the document's, `PasoCod`
-- the step and `PasoUsua` the user who confirmed.

CREATE TABLE PASOPEN (
  PasoSis  CHAR(3) NOT NULL,
  PasoTip  CHAR(7) NOT NULL,
  PasoNro  INTEGER NOT NULL,
  PasoCta  INTEGER NOT NULL,
  PasoCod  CHAR(10) NOT NULL,
  PasoOrd  SMALLINT NOT NULL,
  PasoUsua SMALLINT,
  PRIMARY KEY (PasoSis, PasoTip, PasoNro, PasoCta, PasoCod)
);
