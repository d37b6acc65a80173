-- What the family transaction keeps of a family and its subfamilies beside
-- the columns other subsystems laid: the commission percentage and range
-- of a family, the columns a new family or subfamily is born with, and the
-- subfamily's price-request flag, priority, export refund and promotion.
ALTER TABLE FAMILI ADD COLUMN FamiPct DECIMAL(4,2);
ALTER TABLE FAMILI ADD COLUMN FamiRango CHAR(6);
ALTER TABLE FAMILI ADD COLUMN FamiLiFiTe CHAR(30);
ALTER TABLE FAMILI ADD COLUMN FamiMastPi INTEGER;
ALTER TABLE FAMILI ADD COLUMN FamiMastTe INTEGER;
ALTER TABLE FAMILI ADD COLUMN FamiPrdTes INTEGER;
ALTER TABLE FAMILI ADD COLUMN FamiDecima CHAR(1);

ALTER TABLE SUBFAM ADD COLUMN PPRCActua CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN SFamPrior CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN SFamReinE DECIMAL(7,3);
ALTER TABLE SUBFAM ADD COLUMN kPrmCod SMALLINT;
ALTER TABLE SUBFAM ADD COLUMN SFamCodPro INTEGER;
ALTER TABLE SUBFAM ADD COLUMN SFamIVACta INTEGER;
ALTER TABLE SUBFAM ADD COLUMN SfamPromAb CHAR(1);
ALTER TABLE SUBFAM ADD COLUMN SFamPadre INTEGER;
ALTER TABLE SUBFAM ADD COLUMN SFamD2 CHAR(30);

-- The general promotions a subfamily may name.
CREATE TABLE KPROMO (
  kPrmCod SMALLINT NOT NULL,
  PRIMARY KEY (kPrmCod)
);
