// The central bank's rate query.
#include "cfe/model/exchange_rate.h"

#include <cctype>

#include "platform/core/session.h"
#include "platform/net/soap.h"

namespace nax::cfe::model {
namespace {

// The date is the program's own text; escaped all the same, so that no
// text can change the request's markup.
std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The leading decimal number of a text, a comma read as the point; 0 when
// it starts with none.
Decimal leadingNumber(std::string t) {
  for (auto& c : t)
    if (c == ',') c = '.';
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  size_t start = i;
  if (i < t.size() && t[i] == '-') ++i;
  size_t digits = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i == digits) return Decimal(0);
  if (i + 1 < t.size() && t[i] == '.' && std::isdigit(static_cast<unsigned char>(t[i + 1]))) {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  }
  return Decimal(t.substr(start, i - start));
}

}  // namespace

Decimal xgetCot(const std::string& date, const std::string& /*taxNumber*/) {
  std::string host = settings().get(kCentralBankHostSetting, "");
  if (host.empty()) {
    messages().status("En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices");
    return Decimal(-1);
  }
  std::string d = escaped(date);
  std::string request =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:cot=\"Cotiza\">\n"
      "<soapenv:Header/><soapenv:Body><cot:wsbcucotizaciones.Execute><cot:Entrada>"
      "<cot:Moneda><cot:item>2225</cot:item></cot:Moneda><cot:FechaDesde>" +
      d + "</cot:FechaDesde><cot:FechaHasta>" + d +
      "</cot:FechaHasta><cot:Grupo>?</cot:Grupo></cot:Entrada></cot:wsbcucotizaciones.Execute>"
      "</soapenv:Body></soapenv:Envelope>";
  net::SoapAnswer a = net::soapCall("https://" + host + "/wscotizaciones/servlet/awsbcucotizaciones",
                                    "Cotizaaction/AWSBCUCOTIZACIONES.Execute", request,
                                    net::httpsOptionsFromSettings());
  if (!a.ok) {
    messages().status(a.error);
    return Decimal(0);
  }
  pki::XmlNode tcc = net::findElement(a.body, "TCC");
  return tcc.valid() ? leadingNumber(tcc.text()) : Decimal(0);
}

}  // namespace nax::cfe::model
