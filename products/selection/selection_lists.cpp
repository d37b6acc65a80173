/*
 * Holds four code-and-name lists as constant data, with the read and the insert that work on them.
 * A caller takes a list from its accessor and passes it to readSelectionRows or addMasterRow,
 * which both use the default connection. The read is driven wholly by the list's own SQL, while
 * the insert chooses its statements by the object name.
 */
#include "products/selection/selection_lists.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::products::selection {

const SelectionList& selIva() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The SQL must keep its order: code then name in the columns, lowest code then pattern in
  // the parameters, since readSelectionRows goes by position.
  static const SelectionList l{"WSelIva", "Seleccionar Ivas", "Nombre : :", 10, "WSelIva:1",
                               "SELECT Cod_iva, Des_res_iv FROM IVAS WHERE Cod_iva >= ? AND Des_res_iv LIKE ? "
                               "ORDER BY Cod_iva",
                               "tivas"};
  return l;
}
const SelectionList& selMedi() {
  static const SelectionList l{"WSelMedi", "Seleccionar Medidas", "Nombre ::", 10, "WSelMedi:1",
                               "SELECT Cod_medida, Des_medida FROM MEDIDA WHERE Cod_medida >= ? AND Des_medida LIKE ? "
                               "ORDER BY Cod_medida",
                               "tmedida"};
  return l;
}
// An elaboration is named by the section of its code; one without a section
// is never listed.
const SelectionList& selElab() {
  static const SelectionList l{"WSelElab", "Seleccionar Elaboración", "Nombre ::", 20, "WSelElab:1",
                               "SELECT E.ElabCod, S.Des_seccio FROM ELABOR E INNER JOIN SECCIO S "
                               "ON S.Cod_seccio = E.ElabCod WHERE E.ElabCod >= ? AND S.Des_seccio LIKE ? "
                               "ORDER BY E.ElabCod",
                               "telabor"};
  return l;
}
const SelectionList& selEmpa() {
  static const SelectionList l{"WSelEmpa", "Seleccionar Empaque", "Nombre ::", 30, "WSelEmpa:1",
                               "SELECT EmpaCod, EmpaDes FROM EMPAQU WHERE EmpaCod >= ? AND EmpaDes LIKE ? "
                               "ORDER BY EmpaCod",
                               "tempaqu"};
  return l;
}

void readSelectionRows(const SelectionList& list, int fromCode, const std::string& nameFilter,
                       const std::function<bool(const SelectionRow&)>& take) {
  auto& q = db::Default().stmt(list.statementId, list.sql);
  // With a width of 10, the filter "AB" becomes "AB" and eight "%"; an empty filter becomes ten
  // "%" and lets every name through.
  for (int rc = q.exec(fromCode, common::nameFilterPattern(nameFilter, static_cast<size_t>(list.nameWidth))); rc == db::kOk; rc = q.next())
    if (!take({q.num(0), q.s(1)})) break;
  // Reached after the last row and also when take stops early, so a partly read statement is
  // closed too.
  q.close();
}

// Commit and rollback act on the connection's whole transaction, so work the caller left pending
// there is kept or dropped with the new row. A refused code or a missing section does neither.
bool addMasterRow(const SelectionList& list, int code, const std::string& name, std::string& error) {
  error.clear();
  if (code < 1 || code > 999) {
    error = "Campo Código fuera de rango";
    return false;
  }
  auto& db = db::Default();
  // As a std::string, the == tests below compare text and not pointers.
  const std::string object = list.object;
  const std::string text = common::fixedWidth(trimBlanks(name), list.nameWidth);
  // The lookup is closed before the answer is returned, so it is finished when the insert runs.
  auto exists = [&](const char* id, const char* sql) {
    auto& q = db.stmt(id, sql);
    const bool found = q.exec(code) == db::kOk;
    q.close();
    return found;
  };
  // Stays kOk when a check refuses the row and no insert runs; error then tells the refusal.
  int rc = db::kOk;
  if (object == "WSelIva") {
    if (exists("tivas:1", "SELECT Cod_iva FROM IVAS WHERE Cod_iva = ?")) error = "Código ya existe";
    else rc = db.stmt("tivas:2", "INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)").exec(code, text);
  } else if (object == "WSelMedi") {
    if (exists("tmedida:1", "SELECT Cod_medida FROM MEDIDA WHERE Cod_medida = ?")) error = "Código ya existe";
    else rc = db.stmt("tmedida:2", "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (?, ?)").exec(code, text);
  } else if (object == "WSelElab") {
    // An elaboration takes its name from the section of its code.
    if (exists("telabor:1", "SELECT ElabCod FROM ELABOR WHERE ElabCod = ?")) error = "Código ya existe";
    else if (!exists("telabor:2", "SELECT Cod_seccio FROM SECCIO WHERE Cod_seccio = ?")) error = "No existe \"Sección\"..";
    else rc = db.stmt("telabor:3", "INSERT INTO ELABOR (ElabCod) VALUES (?)").exec(code);
  } else {
    // Takes every object name not matched above, so a further list needs its own branch before
    // this one.
    if (exists("tempaqu:1", "SELECT EmpaCod FROM EMPAQU WHERE EmpaCod = ?")) error = "Código ya existe";
    else rc = db.stmt("tempaqu:2", "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)").exec(code, text);
  }
  if (!error.empty()) return false;
  if (rc != db::kOk) {
    db.rollback();
    error = "No se pudo agregar";
    return false;
  }
  return db.commit() == db::kOk;
}

}  // namespace nax::products::selection
