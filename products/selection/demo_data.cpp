// Demo rows of the selection lists: further packagings and elaborations
// with their sections (and one elaboration without a section, which the
// list never shows), a decoy automatic account of another Con_pre for the
// consumption purpose, and the sales account of subfamily 10/1 in its
// products' price-list rows, one row keeping an account of its own.
#include "platform/db/demo.h"

namespace nax::products::selection {

void demo(demo::Context& ctx) {
  ctx.say("listas de selección");
  ctx.insert("SelectionDemo:1", "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)", 3, "BOLSA PLASTICA");
  ctx.insert("SelectionDemo:1", "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)", 4, "BANDEJA DE ESPUMAPLAST");
  for (auto [code, name] : {std::pair{2, "PANADERIA"}, std::pair{3, "ROTISERIA"}}) {
    ctx.insert("SelectionDemo:2", "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (?, ?)", code, name);
    ctx.insert("SelectionDemo:3", "INSERT INTO ELABOR (ElabCod) VALUES (?)", code);
  }
  ctx.insert("SelectionDemo:3", "INSERT INTO ELABOR (ElabCod) VALUES (?)", 9);
  ctx.insert("SelectionDemo:4",
             "INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa, Cod_sector, Cod_seccio) VALUES (1, 29, ?, 0, 0)",
             Decimal("6199.001"));
  // Subfamily 10/1 sells on 4111.010: its rows in lists 1 and 50 carry it,
  // rice in the supplier's list carries 4111.020 of its own.
  ctx.insert("SelectionDemo:5",
             "UPDATE PRODPR SET Lista_impu = ? WHERE Cod_lista IN (1, 50) AND Cod_prod IN "
             "(SELECT Cod_prod FROM PRODUC WHERE Cod_famili = 10 AND SFamCod = 1)",
             Decimal("4111.010"));
  ctx.insert("SelectionDemo:6", "UPDATE PRODPR SET Lista_impu = ? WHERE Cod_lista = 100040 AND Cod_prod = ?",
             Decimal("4111.020"), Decimal(10001000));
}

}  // namespace nax::products::selection
