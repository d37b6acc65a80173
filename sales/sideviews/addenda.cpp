/*
 * Gathers what the addenda screen shows for one sales document and picks the print route for its
 * copy. The loader runs up to three queries in turn: the document row first, since it supplies the
 * customer and sub-client keys for the second, then the earliest note, whose text is cut down to
 * its impact. The print choice touches no database and depends only on its arguments.
 */
#include "sales/sideviews/addenda.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/sales_header.h"

namespace nax::sales::sideviews {

AddendaView loadAddenda(const std::string& type, int number, const std::string& subClientName) {
  AddendaView v;
  v.SCliNom = subClientName;
  // The left joins keep a document whose currency or customer row is missing.
  auto& q = db::Default().stmt(
      "WVerAdenda:1",
      "SELECT D.DocuMoneda, D.DocuTip, D.DocuNro, D.DocuSCli, D.Nro_deudor, D.DocuTotal, D.DocuPend, D.DocuStatus, "
      "D.DocuEntrDi, D.DocuAdenda, D.CarpNro, D.CarpTipo, D.DocuComent, C.Ruc_deudor, C.Nom_deudor, D.DocuAfcFch, "
      "D.DocuAfcNro, D.DocuAfcTip, M.Simbolo_mo, D.DocuFchEmi "
      "FROM DOCUME D LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda "
      "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
      "WHERE D.DocuTip = ? AND D.DocuNro = ? LIMIT 1");
  // A failed query ends here just like a missing row, and the caller's name is dropped so that no
  // value outlives a document that was not found.
  if (q.exec(type, number) != db::kOk) {
    q.close();
    v.SCliNom.clear();
    return v;
  }
  v.found = true;
  v.DocuMoneda = q.num(0);
  v.DocuSCli = q.num(3);
  v.Nro_deudor = q.num(4);
  v.DocuTotal = q.d(5);
  v.DocuPend = q.d(6);
  v.DocuStatus = q.num(7);
  v.DocuEntrDi = q.s(8);
  v.DocuAdenda = q.s(9);
  v.CarpNro = q.num(10);
  v.CarpTipo = q.s(11);
  v.DocuComent = q.s(12);
  v.Ruc_deudor = q.s(13);
  v.Nom_deudor = q.s(14);
  v.DocuAfcFch = q.date(15);
  v.DocuAfcNro = q.num(16);
  v.DocuAfcTip = q.s(17);
  v.Simbolo_mo = q.s(18);
  v.DocuFchEmi = q.date(19);
  q.close();

  if (v.DocuSCli <= 0) {
    v.SCliNom.clear();
  } else if (common::fitsSmallint(v.DocuSCli)) {
    auto& s = db::Default().stmt("WVerAdenda:2",
                                 "SELECT SCliNom FROM SUBCLI WHERE Nro_deudor = ? AND SCliNro = ? LIMIT 1");
    if (s.exec(v.Nro_deudor, v.DocuSCli) == db::kOk) v.SCliNom = s.s(0);
    s.close();
  }
  v.shownStatus = viewer::statusShown(v.DocuStatus, v.DocuPend, v.DocuTotal);

  auto& m = db::Default().stmt("WVerAdenda:3",
                               "SELECT vMemoTS, vMemoTexto FROM VMEMO WHERE DocuTip = ? AND DocuNro = ? "
                               "ORDER BY vMemoTS LIMIT 1");
  // Only the earliest note counts: if it is too short, later ones are not tried and the time stays
  // unset.
  if (m.exec(type, number) == db::kOk) {
    v.impact = impactText(m.s(1));
    if (!v.impact.empty()) v.vMemoTS = m.timestamp(0);
  }
  m.close();
  return v;
}

std::string impactText(std::string_view memoText) {
  const std::string stripped = trimBlanks(memoText);
  if (common::charCount(stripped) < 22) return "";
  // The skip is the byte length of the first 21 characters, because substr counts bytes. A
  // stripped note of 22 characters yields one character, one of 100 yields the 22nd to the 87th.
  const std::size_t skip = common::cutChars(stripped, 21).size();
  return common::cutChars(std::string_view(stripped).substr(skip), 66);
}

CopyDispatch copyDispatch(std::string_view type, int dgiCode, std::string_view associatedType,
                          std::string_view folderType, int siteFlag) {
  const std::string t = common::fixedWidth(type, 7);
  if (t.starts_with("PA")) return {CopyTarget::PaymentReceipt};
  if (!viewer::electronicType(t) || dgiCode == 0)
    return {CopyTarget::ConfirmDriver, viewer::copyControlCode(t, folderType)};
  if (associatedType.starts_with("TICK"))
    return {siteFlag == 1 ? CopyTarget::TicketPrinter : CopyTarget::TicketPreview};
  switch (dgiCode) {
    case 121: case 122: case 123: case 124: case 221: case 224: return {CopyTarget::ExportCfe};
    default: break;
  }
  // Reached only by codes outside the list above: an "ER" type with code 124 has already gone to
  // ExportCfe.
  if (t.starts_with("ER")) return {CopyTarget::Resguardo};
  return {CopyTarget::NationalCfe};
}

}  // namespace nax::sales::sideviews
