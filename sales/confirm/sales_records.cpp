// Reads of a sales document's header, lines and folder, and the type tests.
#include "sales/confirm/sales_records.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::sales::confirm {

// Cuts by characters and pads nothing, so a type shorter than the cut comes back whole. "FCCRA1 "
// gives "FC" here, then "FCCR" and "FCCRA" from the next two.
std::string family(std::string_view type) { return common::cutChars(type, 2); }
std::string kind(std::string_view type) { return common::cutChars(type, 4); }
std::string salesType(std::string_view type) { return common::cutChars(type, 5); }

bool typeIs(std::string_view type, std::string_view prefix) {
  // The size test makes a type shorter than the prefix false; an empty prefix matches any type.
  return type.size() >= prefix.size() && type.substr(0, prefix.size()) == prefix;
}

bool isElectronicType(std::string_view type) {
  std::string fifth = common::cutChars(type, 5);
  // The fifth character is what the first five hold beyond the first four.
  std::string four = common::cutChars(type, 4);
  if (fifth.size() == four.size()) return false;  // shorter than five: blank
  // Starts at the byte length of the first four characters, however many bytes a letter such as Ñ
  // takes. "FCCRA1 " leaves "A" and is true; "FCCR   " leaves a blank and is false.
  return fifth.substr(four.size()) != " ";
}

std::vector<DoculiRow> readDoculi(const std::string& type, int number) {
  std::vector<DoculiRow> lines;
  // The fields below are read by position, 0 to 18, so a column added or moved here must move its
  // index too.
  auto& q = db::Default().stmt("readDoculi:1",
      "SELECT DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, DocuCantBl, DocuCantFa, Precio, Precio2, DocuDescLi, "
      "DocuBoniLi, DocuNetoLi, Por_iva, DLinPlazo, DLinVend, LogFecha, LogCantida, LogCriteri, LogCosMN, LogCosUS "
      "FROM DOCULI WHERE DocuTip = ? AND DocuNro = ? ORDER BY DocuNroLin");
  for (int rc = q.exec(type, number); rc == db::kOk; rc = q.next()) {
    DoculiRow l;
    l.DocuNroLin = q.num(0);
    l.Cod_prod = q.d(1);
    l.Cod_deposi = q.num(2);
    l.DocuCantid = q.d(3);
    l.DocuCantBl = q.num(4);
    l.DocuCantFa = q.d(5);
    l.Precio = q.d(6);
    l.Precio2 = q.d(7);
    l.DocuDescLi = q.d(8);
    l.DocuBoniLi = q.d(9);
    l.DocuNetoLi = q.d(10);
    l.Por_iva = q.d(11);
    l.DLinPlazo = q.num(12);
    l.DLinVend = q.num(13);
    l.LogFecha = q.date(14);
    l.LogCantida = q.d(15);
    l.LogCriteri = q.s(16);
    l.LogCosMN = q.d(17);
    l.LogCosUS = q.d(18);
    lines.push_back(std::move(l));
  }
  return lines;
}

bool readFolder(const std::string& folderType, int folderNumber, FolderRow& out) {
  // Cleared before the read, so a caller that reuses `out` never keeps the previous folder's
  // values when this one is missing.
  out = FolderRow{};
  auto& q = db::Default().stmt("readFolder:1",
      "SELECT CarpTipo, CarpNro, CarpCli, CarpCor, CarpDepo, CarpStat, CarpDCuent, CarpDNro, CarpDTipo, CarpMone, "
      "Carpimputa FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (q.exec(folderType, folderNumber) != db::kOk) return false;
  out.CarpTipo = q.s(0);
  out.CarpNro = q.num(1);
  out.CarpCli = q.num(2);
  out.CarpCor = q.num(3);
  out.CarpDepo = q.num(4);
  out.CarpStat = q.num(5);
  out.CarpDCuent = q.num(6);
  out.CarpDNro = q.num(7);
  out.CarpDTipo = q.s(8);
  out.CarpMone = q.num(9);
  out.Carpimputa = q.d(10);
  return true;
}

Date rateDate(std::string_view type, const Date& issued, const Date& affectedDate) {
  // An "NCCR" issued on 10 December against a document of 3 November takes 3 November; with an
  // empty affected date it falls back to its own.
  if (typeIs(type, "N") && affectedDate != Date()) return affectedDate;
  return issued;
}

Decimal discountFactor(const Decimal& d1, const Decimal& d2) {
  // Discounts of 10 and 5 give 1 - 0.15 + 0.005 = 0.855, the same as 0.90 x 0.95; two zeros give
  // 1.
  return Decimal(1) - (d1 + d2) / Decimal(100) + d1 * d2 / Decimal(10000);
}

}  // namespace nax::sales::confirm
