// What the "Ver XML" screen shows of a sales document's CFE, and its
// status query: ask the tax authority, decide from the answer code, and
// correct the DGI state and the signature time stamp. The screen is a thin
// layer over these two.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::cfe::model {

// The longest DocuXML a screen shows.
inline constexpr size_t kDocuXmlLimit = 120832;

// The CFE columns of one document with its customer's name; a key without
// a row gives `found` false and blank values.
struct VerXmlRecord {
  bool found = false;
  std::string DocuTip;
  int DocuNro = 0;
  Date DocuFchEmi;
  std::string Nom_deudor;
  int DocuStatDG = 0;
  Decimal DocuIdResp;
  std::string DocuFirmaT;
  std::string DocuXML;  // cut to kDocuXmlLimit characters
};
VerXmlRecord loadVerXml(const std::string& docuTip, int docuNro);

// The status query of the screen for the state and stamp it shows. Shows
// "Este Comprobante No es Electrónico" or "No se pudo realizar consulta a
// DGI" in an exclamation box, or else the "Consulta de Estado" box with the
// reply and the corrections made ("AE" on a state below 2 sets 2, "BE" on
// a state of 0 or more sets -1; a received stamp that differs to the
// minute replaces the stored one).
void consultaVerXml(const std::string& docuTip, int docuNro, int shownState, const std::string& shownStamp);

// The text of the "Consulta de Estado" box. A query that got no answer
// (the reply without a status code) says only that: nothing was received.
std::string consultaText(const std::string& reply, const std::string& stateMessage, const std::string& stampMessage);

}  // namespace nax::cfe::model
