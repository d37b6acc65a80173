// The sales document as the confirmation and posting steps read it: the
// header (DOCUME), its lines (DOCULI) and its folder (FOLDER), the tests on a
// type code and the values several steps derive from a header alike. Type
// tests are prefix tests cut by characters, so "SEÑA" is four.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::confirm {

using nax::Date;
using nax::Decimal;

// DocuStatus.
inline constexpr int kHeld = -9;
inline constexpr int kKeptUnconfirmed = -8;
inline constexpr int kNotConfirmed = -1;
inline constexpr int kConfirmed = 0;
inline constexpr int kClosed = 2;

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

// A sales document header, the columns the confirmation and posting read.
struct DocumeRow {
  std::string DocuTip;
  int DocuNro = 0;
  Date DocuFchEmi;
  std::string DocuAfcTip;
  int DocuAfcNro = 0;
  Date DocuAfcFch;
  int DocuMoneda = 0;
  int Nro_deudor = 0;
  int DocuStatus = 0;
  std::string DocuComent;
  int SucuCod = 0;
  Decimal DocuMerca, DocuPend, DocuTotal;
  int DocuCorr = 0;
  int DocuDeposi = 0;
  int DocuForm = 0;
  Decimal DocuDto1, DocuDto2, DocuNeto, DocuIva, DocuRecarg;
  int DocuSCli = 0;
  int Cod_sector = 0, Cod_seccio = 0;
  std::string CarpTipo;
  int CarpNro = 0;
  std::string DocuRango, DocuDUA;
  int DocuNAsie = 0;
  int DocuStatDG = 0;
  int DocuCodIva = 0;
  Decimal DocuPorIva, DocuCotiza;
  Date PediFch;
  int PediNro = 0;
};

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
// defaults). The lines come in line-number order.
bool readDocume(const std::string& type, int number, DocumeRow& out);
std::vector<DoculiRow> readDoculi(const std::string& type, int number);
bool readFolder(const std::string& folderType, int folderNumber, FolderRow& out);

// The rate date: DocuAfcFch for a type beginning with "N" that has one,
// else DocuFchEmi.
Date rateDate(std::string_view type, const Date& issued, const Date& affectedDate);
// (1 - d1/100) x (1 - d2/100) as 1 - (d1 + d2)/100 + d1 x d2/10000, exact.
Decimal discountFactor(const Decimal& d1, const Decimal& d2);
inline Decimal headerDiscountFactor(const DocumeRow& h) { return discountFactor(h.DocuDto1, h.DocuDto2); }
inline Decimal lineDiscountFactor(const DoculiRow& l) { return discountFactor(l.DocuDescLi, l.DocuBoniLi); }
// The status the screens show is the viewer's statusShown
// (sales/viewer/sales_header.h).

}  // namespace nax::sales::confirm
