// The central bank's rate query against the local test server.
#include "cfe/model/exchange_rate.h"

#include <gtest/gtest.h>

#include "platform/net/testing/test_https_server.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::model {
namespace {

using net::testing::httpReply;
using net::testing::Request;
using net::testing::TestHttpsServer;

// Wraps the inner text in the SOAP response. Its TCC elements carry no prefix and so inherit the
// Cotiza namespace, while a Fault inside can use the SOAP-ENV prefix declared on the Envelope.
std::string answer(const std::string& inner) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<wsbcucotizaciones.ExecuteResponse xmlns=\"Cotiza\"><Salida><datoscotizaciones>" +
         inner + "</datoscotizaciones></Salida></wsbcucotizaciones.ExecuteResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A comma or a point both read as the decimal mark, exactly; no TCC or a
// bad answer is 0; no host is -1 with the status line.
TEST(ExchangeRate, TheRateIsTheFirstTccOfTheAnswer) {
  nax::testing::HeadlessSession hs;
  hs.session.settings.set("net.ca_file", net::testing::testTls().caFile);
  // The comma case holds two TCC, 38,512 and then 1, so 38.512 shows that the first wins; "40,1
  // UYU" gives 40.1 with the text after the number dropped. The cut body keeps 80 characters,
  // which end just inside the opening tag of Body, so no TCC is left although the status is 200.
  struct Case {
    const char* what;
    std::string body;
    int status;
    Decimal rate;
  } cases[] = {
      {"comma", answer("<TCC>38,512</TCC><TCC>1</TCC>"), 200, Decimal("38.512")},
      {"point", answer("<TCC>38.512</TCC>"), 200, Decimal("38.512")},
      {"trailing text", answer("<TCC>40,1 UYU</TCC>"), 200, Decimal("40.1")},
      {"no TCC", answer(""), 200, Decimal(0)},
      {"fault", answer("<SOAP-ENV:Fault><faultstring>x</faultstring></SOAP-ENV:Fault>"), 500, Decimal(0)},
      {"cut", answer("<TCC>38,512</TCC>").substr(0, 80), 200, Decimal(0)},
  };
  // A new server for each case starts with an empty request list and its own port, so the host
  // setting must be written again before the query.
  for (const auto& c : cases) {
    TestHttpsServer server([&](const Request&) { return httpReply(c.status, c.body); });
    hs.session.settings.set(kCentralBankHostSetting, "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(xgetCot("2024-03-01", "219999830019"), c.rate) << c.what;
    auto reqs = server.requests();
    // Exactly one request also means that a bad answer is not retried; the assertion stops the
    // test before reqs[0] could be read from an empty list.
    ASSERT_EQ(reqs.size(), 1u) << c.what;
    EXPECT_EQ(reqs[0].target, "/wscotizaciones/servlet/awsbcucotizaciones");
    EXPECT_EQ(reqs[0].header("SOAPAction"), "\"Cotizaaction/AWSBCUCOTIZACIONES.Execute\"");
    // The one date passed fills both FechaDesde and FechaHasta, and the number passed second
    // appears nowhere in the body.
    EXPECT_EQ(reqs[0].body,
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:cot=\"Cotiza\">\n"
              "<soapenv:Header/><soapenv:Body><cot:wsbcucotizaciones.Execute><cot:Entrada>"
              "<cot:Moneda><cot:item>2225</cot:item></cot:Moneda><cot:FechaDesde>2024-03-01</cot:FechaDesde>"
              "<cot:FechaHasta>2024-03-01</cot:FechaHasta><cot:Grupo>?</cot:Grupo></cot:Entrada>"
              "</cot:wsbcucotizaciones.Execute></soapenv:Body></soapenv:Envelope>");
  }
  hs.session.settings.set(kCentralBankHostSetting, "");
  EXPECT_EQ(xgetCot("2024-03-01", ""), Decimal(-1));
  // back() on an empty list is undefined, hence the assertion.
  ASSERT_FALSE(hs.messages.entries().empty());
  EXPECT_EQ(hs.messages.entries().back().text,
            "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices");
}

}  // namespace
}  // namespace nax::cfe::model
