/*
 * Builds the text of one SOAP request from a signed envelope and sends nothing itself. xucfe cuts
 * out the CFE, rereads a few of its fields to repeat them beside it, and takes the certificate and
 * codes from the session's settings. The clock is read once, so every stamp of a request agrees.
 */
#include "cfe/emission/gateway_request.h"

#include <cstdio>

#include "cfe/model/crypto_session.h"
#include "cfe/model/gateway_send.h"
#include "cfe/model/sdt.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/core/session.h"
#include "platform/money/date.h"

namespace nax::cfe::emission {
namespace {

using model::xmlEscape;

// Escapes the value only: `name` goes in as it is, so it must be a valid element name.
std::string el(const char* name, const std::string& value) {
  return std::string("<web:") + name + ">" + xmlEscape(value) + "</web:" + name + ">";
}

std::string first(const std::string& cfe, const char* name) { return getValue(gettoken(cfe, name)); }

// The client certificate in base64, or "" after the session's message.
std::string clientCertificate() {
  std::string file = trimBlanks(settings().get(kGatewayCertificateSetting, "vurak7.pem"));
  auto password = settings().find(kGatewayCertificatePasswordSetting);
  if (!password || password->empty()) {
    messages().status("Falta la contraseña del certificado del servicio uCFE (" +
                      std::string(kGatewayCertificatePasswordSetting) + ")");
    return "";
  }
  // The file name is lowered, so a setting of "Vurak7.PEM" opens "vurak7.pem"; where case counts,
  // the file on disk needs a lower-case name.
  return model::xCrypCreate(toLower(file), *password);
}

}  // namespace

std::string xucfe(const std::string& envelope) {
  std::string cfe = gettoken(envelope, "CFE");
  // No text this system signs can close the section early (every ">" of
  // its texts is escaped), and none that could goes out.
  if (cfe.empty() || cfe.find("]]>") != std::string::npos) return "";
  std::string tipo = first(cfe, "TipoCFE"), serie = first(cfe, "Serie"), nro = first(cfe, "Nro");
  std::string fch = first(cfe, "FchEmis");
  // "2026-12-26" becomes "26/12/2026". The length test comes first because substr throws when it
  // starts past the end of a short or missing date.
  std::string qrDate = fch.size() >= 10 ? fch.substr(8, 2) + "/" + fch.substr(5, 2) + "/" + fch.substr(0, 4) : "";

  DateTime now = Clock::now();
  char stamp[32];
  // Fourteen digits, cut below into 8 for the day and 6 for the time: "20261226" and "101500".
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.date.year(), now.date.month(), now.date.day(),
                now.hour, now.minute, now.second);
  std::string day(stamp, 8), time(stamp + 8, 6);
  // Milliseconds since midnight: 10:15:00.000 gives 615 minutes, 36900 seconds, 36900000. Appended
  // to the stamp, they tell apart requests made within one second.
  long long sinceMidnight = ((now.hour * 60LL + now.minute) * 60 + now.second) * 1000 + now.millisecond;
  std::string uuid = stamp + std::to_string(sinceMidnight);

  std::string qr = model::cfeQrAddress() + "?" + first(cfe, "RUCEmisor") + "," + tipo + "," + serie + "," + nro + "," + qrDate + "," +
                   first(cfe, "DigestValue");
  std::string merchant = settings().get(kGatewayMerchantSetting, "NAX");
  std::string terminal = settings().get(kGatewayTerminalSetting, "NAX-01");
  std::string certificate = clientCertificate();
  std::string ns = trimBlanks(settings().get(model::kGatewayNamespaceSetting));

  std::string out;
  out.reserve(cfe.size() + certificate.size() + 1500);
  out += "<?xml version=\"1.0\"?>\n";
  out += "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:web=\"" +
         xmlEscape(ns, true) + "\">";
  out += "<soapenv:Header/><soapenv:Body><web:Invoke><web:req><web:Req>";
  out += el("Certificado", certificate);
  // Not through el(): escaping would change the signed text. The blanks lie outside the CFE
  // element.
  out += "<web:CfeXmlOTexto><![CDATA[ " + cfe + " ]]></web:CfeXmlOTexto>";
  out += el("CodComercio", merchant) + el("CodTerminal", terminal) + el("DatosQr", qr) + el("FechaReq", day) +
         el("HoraReq", time) + el("IdReq", "1") + el("NumeroCfe", nro) + el("Serie", serie) + el("TipoCfe", tipo) +
         el("TipoMensaje", "300") + el("Uuid", uuid);
  out += "</web:Req>";
  // Merchant and terminal go out twice, inside web:Req and again here in the outer web:req.
  out += el("RequestDate", day) + el("Tout", "30000") + el("CodComercio", merchant) + el("CodTerminal", terminal);
  out += "</web:req></web:Invoke></soapenv:Body></soapenv:Envelope>";
  return out;
}

}  // namespace nax::cfe::emission
