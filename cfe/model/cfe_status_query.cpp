// The status query of one CFE: its state, and for a rejected one the
// acknowledgement lines of the envelopes that carried it.
#include "cfe/model/cfe_status_query.h"

#include <cstdio>
#include <cstdlib>

#include "cfe/model/company_certificate.h"
#include "cfe/model/dgi_services.h"
#include "cfe/model/fiscal_lookups.h"
#include "common/fixed_text.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/core/session.h"

namespace nax::cfe::model {
namespace {

// Replies are built from short lines ended by CR LF, so the two-character answer code stands on a
// line of its own.
const char* kCrLf = "\r\n";

// The content of the n-th element `tag` of a text; "" when absent.
std::string valueOf(const std::string& text, const char* tag, int n = 1) { return getValue(gettoken(text, tag, n)); }

// The numeric value of a text, leading zeros and blanks allowed; 0 when empty.
long numberOf(const std::string& text) { return std::strtol(trimBlanks(text).c_str(), nullptr, 10); }

}  // namespace

// Up to three services answer in turn: "statcfe" for the state and, for a rejected CFE alone,
// "envios" for its envelopes and "estado" once per envelope. PGetCertEmp must run first, because
// xcall returns "" without an open certificate session.
void PConsultaCFE(const std::string& docuTip, int docuNro, std::string& reply) {
  reply.clear();
  std::string certificate;
  PGetCertEmp(certificate);
  if (certificate.empty()) return;
  int code = kNotElectronic;
  PgetE2(docuTip, code);
  if (code < 100) return;

  char number[16];
  // Sixteen characters hold the longest int (eleven with its sign) and the terminator.
  std::snprintf(number, sizeof number, "%7d", docuNro);
  messages().status("Consultando Estado de Comprobante " + common::fixedWidth(docuTip, 7) + " " + number);
  // substr throws when its start lies past the end of the text, so a type shorter than six
  // characters takes the empty series instead.
  const std::string series = trimBlanks(docuTip.size() > 5 ? docuTip.substr(5, 2) : std::string());

  std::string status = xStatCFE(code, series, docuNro);
  if (status.empty()) {
    reply = std::string("  ") + kCrLf + "No hubo respuesta de DGI";
    return;
  }
  std::string state = trimBlanks(valueOf(status, "EstadoCFE"));
  if (state.empty()) {
    // A blank state alone does not mean "not received": the date must also begin with "0000". With
    // another date the reply stays empty.
    if (valueOf(status, "Fechahora").substr(0, 4) == "0000") {
      reply = std::string("??") + kCrLf + "No Recibido";
      return;
    }
  } else if (state == "AE") {
    reply = std::string("AE") + kCrLf + "Aceptado";
    return;
  } else if (state == "BE") {
    std::string envelopes = xEnviosCFE(code, series, docuNro);
    int found = 0;
    // Tokens count from 1, and the first empty one ends the list.
    for (int i = 1;; ++i) {
      std::string envelope = gettoken(envelopes, "DatosSobres", i);
      if (envelope.empty()) break;
      ++found;
      // Plain markup is right here: "estado" is a reception operation, so SignSoap escapes the
      // whole payload itself.
      std::string payload = "<ConsultaCFE xmlns=\"" + dgiServiceNamespace() + "\"><IdReceptor>" +
                            trimBlanks(valueOf(envelope, "IdReceptor")) + "</IdReceptor><Token>" +
                            trimBlanks(valueOf(envelope, "Token")) + "</Token></ConsultaCFE>";
      std::string ack = xcall("estado", payload);
      // A failed call gives an empty text and so 0 lines; the envelope has still been counted.
      long lines = numberOf(valueOf(ack, "CantenSobre"));
      for (int k = 1; k <= lines; ++k) {
        std::string line = gettoken(ack, "ACKCFE_Det", k);
        // The same number in another series is another CFE.
        if (numberOf(valueOf(line, "TipoCFE")) != code || numberOf(valueOf(line, "NroCFE")) != docuNro ||
            trimBlanks(valueOf(line, "Serie")) != series)
          continue;
        std::string lineState = trimBlanks(valueOf(line, "Estado"));
        if (lineState == "AE") {
          // An acceptance goes in front of what is already there, so the reply opens with "AE"
          // even when an earlier envelope gave "BE".
          reply = std::string("AE") + kCrLf + "Aceptado" + kCrLf + reply;
        } else if (lineState == "BE") {
          reply += std::string("BE") + kCrLf + "Rechazado" + kCrLf + valueOf(line, "MotivosRechazoCF") + kCrLf;
        }
        // The time stamp is added for each line of this CFE, also when its state is neither "AE"
        // nor "BE".
        reply += "<TS>" + valueOf(line, "TmstCFE") + "</TS>" + kCrLf;
      }
    }
    char count[16];
    std::snprintf(count, sizeof count, "%3d", found);
    // This counts envelopes, not matching lines; two of them give "  2", padded to three places.
    reply += std::string("Cantidad de Envíos: ") + count;
  }
  messages().status(" ");
}

}  // namespace nax::cfe::model
