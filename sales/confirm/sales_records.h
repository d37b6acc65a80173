// The sales document as the confirmation and posting steps read it: its
// lines (DOCULI) and its folder (FOLDER), the tests on a type code and the
// values several steps derive from a header alike (the header's read, its
// statuses and the moves between them are documents/lifecycle.h's). Type
// tests are prefix tests cut by characters, so "SEÑA" is four.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"
#include "documents/lifecycle.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::confirm {

using nax::Date;
using nax::Decimal;

// Characters 1-2 (family), 1-4 (kind) and 1-5 (sales type) of a type code.
std::string family(std::string_view type);
std::string kind(std::string_view type);
std::string salesType(std::string_view type);
// A number right-aligned in `width` positions, as audit and status texts
// write a document number or an account.
using common::rightAligned;
// A type begins with the given letters.
bool typeIs(std::string_view type, std::string_view prefix);
// The fifth character is not blank: a CFE type.
bool isElectronicType(std::string_view type);

// One line of a sales document.
struct DoculiRow {
  int DocuNroLin = 0;
  Decimal Cod_prod;
  int Cod_deposi = 0;
  Decimal DocuCantid;
  int DocuCantBl = 0;
  Decimal DocuCantFa, Precio, Precio2, DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva;
  int DLinPlazo = 0;
  int DLinVend = 0;
  Date LogFecha;
  Decimal LogCantida;
  std::string LogCriteri;
  Decimal LogCosMN, LogCosUS;
};

// One folder.
struct FolderRow {
  std::string CarpTipo;
  int CarpNro = 0;
  int CarpCli = 0, CarpCor = 0, CarpDepo = 0, CarpStat = 0;
  int CarpDCuent = 0, CarpDNro = 0;
  std::string CarpDTipo;
  int CarpMone = 0;
  Decimal Carpimputa;
};

// Plain reads, no lock: false when the row is missing (`out` then holds
// defaults). The lines come in line-number order. The header's read is
// documents::readDocume, with the moves that write its status.
std::vector<DoculiRow> readDoculi(const std::string& type, int number);
bool readFolder(const std::string& folderType, int folderNumber, FolderRow& out);

// The rate date: DocuAfcFch for a type beginning with "N" that has one,
// else DocuFchEmi.
Date rateDate(std::string_view type, const Date& issued, const Date& affectedDate);
// (1 - d1/100) x (1 - d2/100) as 1 - (d1 + d2)/100 + d1 x d2/10000, exact.
Decimal discountFactor(const Decimal& d1, const Decimal& d2);
inline Decimal headerDiscountFactor(const documents::DocumeRow& h) { return discountFactor(h.DocuDto1, h.DocuDto2); }
inline Decimal lineDiscountFactor(const DoculiRow& l) { return discountFactor(l.DocuDescLi, l.DocuBoniLi); }
// The status the screens show is the viewer's statusShown
// (sales/viewer/sales_header.h).

}  // namespace nax::sales::confirm
