// The print lookups. Folder settings are char(100) columns: a blank one
// counts as not set, and the station's own setting hides its branch's.
#include "printing/print_lookups.h"

#include <filesystem>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/esc_check.h"
#include "platform/db/connection.h"

namespace nax::printing {
namespace {

// The column of a kind in a LOGIN or SUCU row read as (person, product,
// invoice); -1 for a kind without a setting.
int kindIndex(const std::string& kind) {
  if (kind == kPersonPhotos) return 0;
  if (kind == kProductPhotos) return 1;
  if (kind == kInvoiceFiles) return 2;
  return -1;
}

}  // namespace

void Ppathimag(const std::string& kind, std::string& path) {
  std::string base;
  const int k = kindIndex(kind);
  int branch = 0;
  auto& st = db::Default().stmt("Ppathimag:1",
      "SELECT WkStFPerPa, WkStFProPa, WkstDGIPat, SucuCod FROM LOGIN WHERE LogiWkSt = ?");
  if (st.exec(common::stationName()) == db::kOk) {
    // `k` serves as column number in this query and in the SUCU one, so both must select person,
    // product and invoice folders in the order `kindIndex` gives.
    if (k >= 0) base = trimBlanks(st.s(k));
    // The branch is taken only when the station has no folder of its own. Otherwise it stays 0,
    // which skips the second query.
    if (base.empty()) branch = st.num(3);
  }
  if (base.empty() && branch > 0 && k >= 0) {
    auto& su = db::Default().stmt("Ppathimag:2",
        "SELECT SucuFPerPa, SucuFProPa, SucuDGIPat FROM SUCU WHERE SucuCod = ?");
    if (su.exec(branch) == db::kOk) base = trimBlanks(su.s(k));
  }
  // "D:/img" becomes "D:/img/FOTOPRO/" for product photos. An empty base gets no separator, since
  // a leading "/" would turn the relative path into one from the root.
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  path = base + kind + "/";
}

void PGetVDes(const std::string& docuTip, std::string& description) {
  auto& st = db::Default().stmt("PGetVDes:1", "SELECT VDTiDes FROM VDTIPO WHERE VDTiTip = ?");
  // Without a matching row `description` is not touched, so the caller must set its default
  // beforehand.
  if (st.exec(docuTip.substr(0, 5)) == db::kOk) description = st.s(0);
}

void PBscoFS(int branch, std::string& found, std::string& logo) {
  found = "N";
  std::string folder;
  Ppathimag(kProductPhotos, folder);
  if (branch != 0) {
    // The order of the extensions decides which file wins: for branch 3, logo3.bmp hides
    // logo3.jpg.
    for (const char* ext : {"bmp", "jpg", "gif"}) {
      std::string candidate = folder + "logo" + std::to_string(branch) + "." + ext;
      // With an `error_code` the test does not throw; a folder that cannot be read simply counts
      // as having no logo.
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        found = "S";
        logo = candidate;
        return;
      }
    }
  }
  // This path is returned without testing that the file exists.
  logo = folder + "none.bmp";
}

void PgetGtoP(const std::string& carpTipo, int carpNro, array& list, int& count) {
  // The list is replaced before the query, so a folder without products gives a fresh list and a
  // count of 0 rather than the caller's old rows.
  list = xarray(20, 2);
  count = 0;
  auto& st = db::Default().stmt("PgetGtoP:1",
      "SELECT P.CRubProdCo, P.CRubCod FROM FLDRUB F JOIN PRRUBR P ON P.CRubCod = F.CRubCod "
      "WHERE F.CarpTipo = ? AND F.CarpNro = ?");
  EscCheck esc;
  for (int rc = st.exec(carpTipo, carpNro); rc == db::kOk; rc = st.next()) {
    // Counted before storing because the list's rows are numbered from 1; after an Esc `count`
    // therefore still matches the rows stored.
    ++count;
    xassign(list, count, st.d(0), st.num(1));
    if (esc.afterRow()) break;
  }
}

void PgetDirPedi(const std::string& docuTip, int docuNro, std::string& address) {
  if (docuTip.substr(0, 4) != "PEDI") return;
  auto& st = db::Default().stmt("PgetDirPedi:1",
      "SELECT EntrDir FROM SPED WHERE PediAsoTip = ? AND PediAsoNro = ?");
  EscCheck esc;
  for (int rc = st.exec(docuTip, docuNro); rc == db::kOk; rc = st.next()) {
    address = st.s(0);
    if (esc.afterRow()) break;
  }
}

void PgetDirEntr(const std::string& docuTip, int docuNro, std::string& address) {
  if (docuTip.substr(0, 4) == "PEDI") {
    // PgetDirPedi leaves its argument alone when it finds no record. The blank work text makes
    // such an order return blanks instead of the address the caller passed in.
    std::string work(30, ' ');
    PgetDirPedi(docuTip, docuNro, work);
    address = work;
    return;
  }
  auto& st = db::Default().stmt("PgetDirEntr:1",
      "SELECT D.DocuEntrDi, S.EntrDir, C.Dir_deudor FROM DOCUME D "
      "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
      "LEFT JOIN SPED S ON S.SucuCod = D.SucuCod AND S.PediFch = D.PediFch AND S.PediNro = D.PediNro "
      "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (st.exec(docuTip, docuNro) != db::kOk) return;
  address = st.s(0);
  // Each fallback is tried only while the address so far is all blanks. The trimming serves the
  // test alone; the address returned keeps its blanks.
  if (trimBlanks(address).empty()) address = st.s(1);
  if (trimBlanks(address).empty()) address = st.s(2);
}

void PGetSuCl(int account, int subClient, std::string& name) {
  // Cleared first, unlike the lookups that keep the caller's value, so a name from an earlier call
  // cannot remain.
  name.clear();
  if (subClient <= 0) return;
  auto& st = db::Default().stmt("PGetSuCl:1", "SELECT SCliNom FROM SUBCLI WHERE Nro_deudor = ? AND SCliNro = ?");
  if (st.exec(account, subClient) == db::kOk) name = st.s(0);
}

}  // namespace nax::printing
