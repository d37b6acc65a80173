#include "cfe/model/testing/gateway_fixtures.h"

#include "cfe/model/gateway_send.h"

namespace nax::cfe::model::testing {

net::testing::Reply gatewayAnswer(const char* code) {
  std::string result = code ? std::string("<CodRta>") + code + "</CodRta>" : "<MensajeRta>sin codigo</MensajeRta>";
  return net::testing::httpReply(
      200, std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
                       "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><InvokeResponse xmlns=\"") +
               kGatewayNamespace + "\"><InvokeResult xmlns:a=\"" + kGatewayNamespace + "\">" + result +
               "<TipoMensaje>301</TipoMensaje></InvokeResult></InvokeResponse></s:Body></s:Envelope>");
}

void pointGatewayAt(Settings& settings, const net::testing::TestHttpsServer& server) {
  settings.set(kGatewaySetting, server.url("/Inbox/CfeService.svc?singleWsdl"));
  settings.set(kGatewayConsolidatedSetting, server.url("/consolidado/Inbox/CfeService.svc?singleWsdl"));
  settings.set(kGatewayNamespaceSetting, kGatewayNamespace);
  settings.set("net.ca_file", net::testing::testTls().caFile);
}

}  // namespace nax::cfe::model::testing
