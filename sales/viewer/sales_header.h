// The header of one sales document as the header screen shows it: the
// DOCUME row with its currency symbol, account and the account's salesman,
// and what the screen derives from it (the status shown, the sub-customer's
// name, the name of the salesman recorded on the document, the folder
// captions and the DGI status sentence of an electronic type). Every load
// starts from empty values, so nothing of an earlier document survives.
#pragma once

#include <string>
#include <string_view>

#include "cfe/model/ver_xml.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::viewer {

// The longest DocuXML the screen takes.
inline constexpr size_t kXmlLimit = cfe::model::kDocuXmlLimit;

// The name of the salesman a document records: on the 'PILU' site the code
// is a user code and names USUARI.UsuaNom; elsewhere CORRED.Nom_corred. An
// empty text when no row has the code.
void PGetCorHis(int code, std::string& name);

// The header record: the document's columns, its currency's symbol, and its
// account with the salesman the account has now.
struct SalesHeader {
  int DocuMoneda = 0;
  std::string DocuTip;
  int DocuNro = 0;
  int DocuSCli = 0;
  int Nro_deudor = 0;
  int DocuStatus = 0;
  std::string DocuXML;
  std::string DocuRango;
  Date DocuFirmaF;
  std::string DocuFirmaT;
  Decimal DocuIdResp;
  int DocuStatDG = 0;
  std::string DocuBROU, DocuDUA;
  int CarpNro = 0;
  std::string CarpTipo;
  int DocuNAsie = 0;
  int DocuCorr = 0;
  std::string DocuComent;
  Decimal DocuPend, DocuTotal, DocuIva, DocuPorIva;
  int DocuCodIva = 0;
  Decimal DocuRecarg, DocuDto2, DocuDto1, DocuMerca, DocuNeto;
  int DocuForm = 0;
  int SucuCod = 0;
  int DocuDeposi = 0;
  std::string Nom_corred;  // the account's salesman now
  int Cod_corred = 0;
  std::string Ruc_deudor, Nom_deudor;
  Date DocuAfcFch;
  int DocuAfcNro = 0;
  std::string DocuAfcTip;
  std::string DocuSimbMo;
  Date DocuFchEmi;
};

// The caption over DocuBROU when the screen opens.
inline constexpr const char* kBrouCaption = "B.R.O.U.";

// Everything the header screen shows after a load.
struct HeaderView {
  bool found = false;
  SalesHeader rec;
  int stat = 0;                 // the status shown
  std::string SCliNom;          // the sub-customer's name
  std::string DocuCorNombre;    // the name of the salesman recorded on the document
  std::string TextoDGI;         // the DGI status sentence
  bool duaShown = true;         // "D.U.A." and DocuDUA
  bool brouShown = true;        // the caption over DocuBROU and the field
  std::string brouCaption = kBrouCaption;
  bool dgiShown = true;         // "Status DGI" and its fields
};

// Reads the document and derives the screen's values; a document that does
// not exist gives the empty view with the type and number asked for.
HeaderView loadSalesHeader(const std::string& type, int number);

// 1 for a confirmed document (status 0) whose pending amount is below its
// total; the document's status otherwise.
int statusShown(int docuStatus, const Decimal& pending, const Decimal& total);

// A type whose fifth character is not blank is electronic.
bool electronicType(std::string_view type);

// The DGI status sentence of an electronic document from its DGI status and
// stored XML (leading and trailing blanks ignored): the element named for
// the status goes in whole, tags included; "" for a status without one.
std::string dgiStatusText(int statusDG, std::string_view xml);

}  // namespace nax::sales::viewer
