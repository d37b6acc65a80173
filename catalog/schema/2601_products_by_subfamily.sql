-- The products of one subfamily, which the carry-over of a changed sales
-- account into the price lists walks.
CREATE INDEX PRODUC_SFAM ON PRODUC (Cod_famili, SFamCod);
