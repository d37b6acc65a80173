/*
 * Builds the gateway's request and answer as SOAP text and sets the addresses the post uses; all
 * three share one namespace, so a request, its answer and the settings agree.
 */
#include "cfe/model/testing/gateway_fixtures.h"

#include "cfe/model/gateway_send.h"
#include "platform/net/soap.h"

namespace nax::cfe::model::testing {

// The CFE goes in as it is, padded with a space on each side, so it must not contain "]]>".
std::string gatewayRequest(const std::string& cfe) {
  return std::string("<?xml version=\"1.0\"?>\n<soapenv:Envelope xmlns:soapenv=\"") + net::kSoapEnvelopeNs +
         "\" xmlns:web=\"" + kGatewayNamespace +
         "\"><soapenv:Header/><soapenv:Body><web:Invoke><web:req><web:Req><web:CfeXmlOTexto><![CDATA[ " + cfe +
         " ]]></web:CfeXmlOTexto><web:TipoMensaje>300</web:TipoMensaje></web:Req></web:req></web:Invoke>"
         "</soapenv:Body></soapenv:Envelope>";
}

// A null code still gives a well-formed 200 answer, with MensajeRta in place of CodRta.
net::testing::Reply gatewayAnswer(const char* code) {
  std::string result = code ? std::string("<CodRta>") + code + "</CodRta>" : "<MensajeRta>sin codigo</MensajeRta>";
  return net::testing::httpReply(
      200, std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
                       "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><InvokeResponse xmlns=\"") +
               kGatewayNamespace + "\"><InvokeResult xmlns:a=\"" + kGatewayNamespace + "\">" + result +
               "<TipoMensaje>301</TipoMensaje></InvokeResult></InvokeResponse></s:Body></s:Envelope>");
}

// The two paths differ, so the server's request list shows which address was used.
void pointGatewayAt(Settings& settings, const net::testing::TestHttpsServer& server) {
  settings.set(kGatewaySetting, server.url("/Inbox/CfeService.svc?singleWsdl"));
  settings.set(kGatewayConsolidatedSetting, server.url("/consolidado/Inbox/CfeService.svc?singleWsdl"));
  settings.set(kGatewayNamespaceSetting, kGatewayNamespace);
  settings.set("net.ca_file", net::testing::testTls().caFile);
}

}  // namespace nax::cfe::model::testing
