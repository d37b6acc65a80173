#include "cfe/model/gateway_send.h"

#include <filesystem>

#include "cfe/model/cfe_checks.h"
#include "cfe/model/signature.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/net/soap.h"

namespace nax::cfe::model {

std::string cfeQrAddress() {
  if (!hasSession()) return kGatewayQrDefault;
  std::string v = settings().get(kGatewayQrSetting, "");
  while (!v.empty() && (v.back() == ' ' || v.back() == '?')) v.pop_back();
  while (!v.empty() && v.front() == ' ') v.erase(v.begin());
  return v.empty() ? std::string(kGatewayQrDefault) : v;
}
namespace {

constexpr const char* kCdataOpen = "<![CDATA[";
constexpr const char* kCdataClose = "]]>";

// The working folder picks one of the two gateways, as the stations of the
// consolidated company work from their own folders.
std::string gatewayAddress() {
  std::error_code ec;
  std::string folder = toLower(std::filesystem::current_path(ec).string());
  bool consolidated = folder.find("consolid") != std::string::npos || folder.find("data008") != std::string::npos;
  return trimBlanks(settings().get(consolidated ? kGatewayConsolidatedSetting : kGatewaySetting));
}

// The answer code as a number: digits with an optional sign and a decimal
// part after a comma or a point. Anything else is no code at all, never a
// 0 that would read as accepted.
std::optional<Decimal> answerCode(std::string text) {
  text = trimSpace(text);
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  size_t digits = 0, separators = 0;
  for (size_t k = i; k < text.size(); ++k) {
    char c = text[k];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if ((c == ',' || c == '.') && separators == 0 && digits > 0 && k + 1 < text.size()) {
      ++separators;
      text[k] = '.';
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return Decimal::parse(text);
}

Decimal refuse(const std::string& why) {
  messages().status(why);
  return Decimal(-1);
}

}  // namespace

std::string gatewayRequestCfe(const std::string& request) {
  auto field = request.find("<web:CfeXmlOTexto>");
  if (field == std::string::npos) return "";
  auto open = request.find(kCdataOpen, field);
  if (open == std::string::npos) return "";
  open += std::char_traits<char>::length(kCdataOpen);
  auto close = request.find(kCdataClose, open);
  if (close == std::string::npos) return "";
  // One blank stands on each side of the CFE inside the section.
  std::string cfe = request.substr(open, close - open);
  if (cfe.size() >= 2 && cfe.front() == ' ' && cfe.back() == ' ') cfe = cfe.substr(1, cfe.size() - 2);
  return cfe;
}

Decimal xEnvioUCFE(const std::string& request) {
  std::string url = gatewayAddress();
  if (url.empty()) return refuse("No está configurada la dirección del servicio uCFE");
  bool allowHttp = settings().getInt(kGatewayAllowHttpSetting, 0) == 1;
  bool https = toLower(url.substr(0, 8)) == "https://";
  bool http = toLower(url.substr(0, 7)) == "http://";
  if (!https && !(http && allowHttp))
    return refuse("La dirección del servicio uCFE debe comenzar con https://");
  std::string ns = trimBlanks(settings().get(kGatewayNamespaceSetting));
  if (ns.empty()) return refuse("No está configurado el espacio de nombres del servicio uCFE");

  // What goes out is a CFE the authority's schema takes and whose
  // signature holds: a broken one is not handed on.
  std::string cfe = gatewayRequestCfe(request);
  if (cfe.empty()) return refuse("La solicitud al servicio uCFE no trae un CFE");
  if (std::string e = cfeSchemaError(cfe, "CFEDGI.xsd"); !e.empty())
    return refuse("El CFE no cumple el esquema: " + e);
  std::string why;
  if (!xCheckSigned(cfe, &why)) return refuse("La firma del CFE no es válida: " + why);

  net::HttpsOptions options = net::httpsOptionsFromSettings();
  options.allowPlainHttp = allowHttp;
  net::SoapAnswer answer = net::soapCall(url, ns + "/ICfeService/Invoke", request, options);
  if (!answer.ok) return refuse(answer.error);
  pki::XmlNode code = net::findElement(answer.body, "CodRta");
  if (!code.valid()) return refuse("La respuesta del servicio uCFE no trae CodRta");
  auto value = answerCode(code.text());
  if (!value) return refuse("La respuesta del servicio uCFE trae un CodRta no numérico");
  return *value;
}

}  // namespace nax::cfe::model
