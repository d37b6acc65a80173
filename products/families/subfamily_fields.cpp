/*
 * Turns a subfamily field's value, together with the answers of lookups made elsewhere, into the
 * message that refuses it, with an empty string for a pass. The checks keep no state between calls
 * and read no database, so the caller has to do the lookups first. When several faults apply, the
 * order of the tests decides which message is shown. The flag and type tables are built once and
 * handed out by reference.
 */
#include "products/families/subfamily_fields.h"

#include "kernel/text.h"

namespace nax::products::families {

std::string lookupMessage(const std::string& word) { return "No existe \"" + word + "\".."; }

std::string unitCheck(int unit, bool unitFound) {
  if (!unitFound) return lookupMessage("Medida");
  if (unit < 0) return "Campo Medida fuera de rango";
  return "";
}

const std::vector<FlagField>& flagFields() {
  static const std::vector<FlagField> flags = {
      {"ComActua", " Compras", "Campo Se Compra fuera de rango"},
      {"PdxActua", " Producción", "Campo Se Produce fuera de rango"},
      {"CstActua", " Costos", "Campo Se Costea fuera de rango"},
      {"StkActua", " Stock", "Campo Se Stockea fuera de rango"},
      {"VenActua", " Ventas", "Campo Se Vende fuera de rango"},
      {"LoteActua", " Lotes", "Campo Abre por Lotes fuera de rango"},
      {"ORDCActua", " Orden de Compra", "Campo Se incluye en ORDC fuera de rango"},
      {"PPRCActua", " Pedido de Precios", "Campo Se incluye en PPRC fuera de rango"}};
  return flags;
}

std::string flagCheck(const FlagField& flag, const std::string& value) {
  return value == "S" || value == "N" ? "" : flag.message;
}

std::string vatCheck(int vat, bool vatFound) {
  if (!vatFound) return lookupMessage("prodiva");
  if (vat < 0 || vat > 20) return "Campo ProdIva fuera de rango";
  return "";
}

// Elaboration 0 skips the lookup results, so the last test decides it: 0 with produced "S" is
// refused, 0 with "N" passes.
std::string elaborationCheck(int elaboration, bool elaborFound, bool sectionFound, const std::string& produced) {
  if (elaboration != 0 && (!elaborFound || !sectionFound)) return lookupMessage("Elaboracion");
  if (elaboration < 0) return "Campo Elaboración fuera de rango";
  if (produced == "S" && elaboration == 0) return "Debe Indicarse Elaboración";
  return "";
}

std::string packagingCheck(bool packagingFound) { return packagingFound ? "" : lookupMessage("Empaque"); }

std::string accountCheck(AccountKind kind, const AccountCheckInput& in) {
  static const char* const words[] = {"ComPrd", "VenPrd", "CosPrd", "RubCons"};
  static const char* const ranges[] = {"Campo Codigo de Imputación fuera de rango", "Campo Ven Imputacion fuera de rango",
                                       "Campo Cst Imputacion fuera de rango", "Campo  fuera de rango"};
  // The arrays above follow the order of AccountKind, so a new kind needs an entry in both.
  const int k = static_cast<int>(kind);
  const bool empty = in.account == Decimal(0);
  if (!empty && (!in.accountFound || !in.groupFound)) return lookupMessage(words[k]);
  // Reached when both lookups succeeded: an existing account 0.500 is refused here.
  if (!empty && in.account < Decimal(1)) return ranges[k];
  if (kind == AccountKind::Purchases && empty && (in.purchased == "S" || in.stocked == "S"))
    return "Debe Indicarse Imputación de Compras/Stock";
  // A missing sales account is refused here and not under its own kind: with sold "S", cost
  // 5111.001 and sales 0, the message comes from the cost account's check.
  if (kind == AccountKind::Cost && in.sold == "S" && (empty || in.salesAccount == Decimal(0)))
    return "Debe Indicarse Imputación de Ventas y Costo de Ventas";
  return "";
}

const std::vector<SubfamilyType>& subfamilyTypes() {
  static const std::vector<SubfamilyType> types = {
      {"BC", "Bienes de Cambio"}, {"BU", "Bienes de Uso"},
      {"GA", "Gastos"},           {"PF", "Productos Financieros"},
      {"CE", "Cobranza de Entes"}, {"OT", "Otros"},
      {"ME", "Medicamentos"},     {"MC", "Medicamentos Controlados"},
      {"SP", "SubProducto"},      {"MO", "Mano de Obra"},
      {"IM", "Impuestos"},        {"CT", "Por Cuenta y Orden Terceros"},
      {"OF", "Operciones Financieras"}, {"CJ", "Cajas Retornables"},
      {"PU", "Publicidad"}};
  return types;
}

// Blanks are trimmed for the test alone; a type with text comes back as it was given.
std::string typeOrOther(const std::string& type) { return trimBlanks(type).empty() ? "OT" : type; }

}  // namespace nax::products::families
