-- The follow-ups of a stored confirmation that could not be done and are
-- not tried again (a mail the server refused, a notice with no address),
-- one row each, kept so that a later confirmation of the document tells
-- them truly instead of calling the document missing. Written by the step
-- that failed, once its claim in PASOPEN is gone; the keys are PASOPEN's.

CREATE TABLE PASOFAL (
  PasoSis CHAR(3) NOT NULL,
  PasoTip CHAR(7) NOT NULL,
  PasoNro INTEGER NOT NULL,
  PasoCta INTEGER NOT NULL,
  PasoCod CHAR(10) NOT NULL,
  PRIMARY KEY (PasoSis, PasoTip, PasoNro, PasoCta, PasoCod)
);
