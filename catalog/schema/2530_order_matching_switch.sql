-- A subfamily whose products stay out of purchase-order matching ("N").
ALTER TABLE SUBFAM ADD COLUMN ORDCActua CHAR(1);
