// The HTTPS and SOAP client against the local test server: what arrives,
// what is refused before anything is sent, and every kind of bad answer
// told as an error, never as a result.
#include "platform/net/soap.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/testing/test_https_server.h"

using namespace nax::net;
using namespace nax::net::testing;

namespace {

HttpsOptions trusting() {
  HttpsOptions o;
  o.caFile = testTls().caFile;
  o.connectTimeoutMs = 5000;
  o.totalTimeoutMs = 20000;
  return o;
}

std::string envelope(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" +
         inner + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The body and the SOAPAction arrive byte for byte: markup, CR and accents
// included; the answer comes back whole.
TEST(Https, APostArrivesByteForByteAndItsAnswerComesBack) {
  TestHttpsServer server([](const Request&) { return httpReply(200, envelope("<r>listo</r>")); });
  std::string body = envelope("<x>a &amp; b &lt; c\r\nñandú</x>");
  SoapAnswer a = soapCall(server.url("/svc"), "http://example.test/action?A", body, trusting());
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(findElement(a.body, "r").text(), "listo");
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].target, "/svc");
  EXPECT_EQ(reqs[0].body, body);
  EXPECT_EQ(reqs[0].header("SOAPAction"), "\"http://example.test/action?A\"");
  EXPECT_EQ(reqs[0].header("Content-Type"), "text/xml; charset=utf-8");
}

// The chain and the host name are always checked: an untrusted, a
// wrong-name and an expired certificate refuse the call before any request
// is sent.
TEST(Https, ACertificateThatFailsTheChecksSendsNothing) {
  for (ServerCert cert : {ServerCert::Untrusted, ServerCert::WrongName, ServerCert::Expired}) {
    TestHttpsServer server([](const Request&) { return httpReply(200, envelope("<r/>")); }, cert);
    HttpsAnswer a = httpsPost(server.url(), "secret body", {}, trusting());
    EXPECT_EQ(a.outcome, Outcome::Refused) << static_cast<int>(cert) << " " << a.error;
    EXPECT_TRUE(server.requests().empty()) << static_cast<int>(cert);
    // A chain that fails ends the handshake; a name that does not match is
    // checked by the client once the handshake is done, so the server may
    // count that one, but no request reaches it.
    if (cert != ServerCert::WrongName) { EXPECT_EQ(server.handshakes(), 0) << static_cast<int>(cert); }
  }
  // Without the test authority the system store does not know it either.
  TestHttpsServer server([](const Request&) { return httpReply(200, envelope("<r/>")); });
  HttpsOptions system;
  EXPECT_EQ(httpsPost(server.url(), "x", {}, system).outcome, Outcome::Refused);
  EXPECT_TRUE(server.requests().empty());
}

// Plain http, a closed port, a header that would inject lines: refused,
// nothing sent.
TEST(Https, RefusedCallsAreToldApartFromUnansweredOnes) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int closedPort = ntohs(addr.sin_port);
  close(fd);
  const HttpsAnswer closed = httpsPost("https://127.0.0.1:" + std::to_string(closedPort) + "/", "x", {}, trusting());
  EXPECT_EQ(closed.outcome, Outcome::Refused);
  // Told in the system's words, not the library's English.
  EXPECT_EQ(closed.error, "No se pudo conectar: el servidor no aceptó la conexión");
  EXPECT_EQ(httpsPost("http://127.0.0.1:" + std::to_string(closedPort) + "/", "x", {}, trusting()).outcome,
            Outcome::Refused);

  TestHttpsServer server([](const Request&) { return httpReply(200, "ok"); });
  HttpsAnswer injected = httpsPost(server.url(), "x", {{"SOAPAction", "a\r\nX-Evil: 1"}}, trusting());
  EXPECT_EQ(injected.outcome, Outcome::Refused);
  EXPECT_TRUE(server.requests().empty());
}

// A server that takes the request and never answers, or answers after the
// time-out, is "no answer" (unknown), returned at the time-out; an answer
// over the limit is "too large". Neither is a result.
TEST(Https, SilenceAndOversizedAnswersAreNotResults) {
  HttpsOptions quick = trusting();
  quick.totalTimeoutMs = 1500;
  {
    TestHttpsServer server([](const Request&) {
      Reply r;
      r.silent = true;
      return r;
    });
    HttpsAnswer a = httpsPost(server.url(), "x", {}, quick);
    EXPECT_EQ(a.outcome, Outcome::NoAnswer) << a.error;
    EXPECT_EQ(server.requests().size(), 1u);
  }
  {
    TestHttpsServer server([](const Request&) {
      Reply r = httpReply(200, envelope("<late/>"));
      r.delayMs = 4000;
      return r;
    });
    SoapAnswer a = soapCall(server.url(), "a", "x", quick);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.http.outcome, Outcome::NoAnswer);
  }
  {
    TestHttpsServer server([](const Request&) { return httpReply(200, std::string(5000, 'a')); });
    HttpsOptions small = trusting();
    small.maxAnswerBytes = 1000;
    HttpsAnswer a = httpsPost(server.url(), "x", {}, small);
    EXPECT_EQ(a.outcome, Outcome::TooLarge);
    EXPECT_TRUE(a.body.empty());
  }
}

// Every malformed answer is an error with its reason: a Fault (its
// faultstring shown), HTTP 500, an HTML 502, an empty or cut 200, another
// root than an envelope; and a DOCTYPE's entities are never expanded.
TEST(Soap, MalformedAnswersAreErrors) {
  struct Case {
    const char* what;
    Reply reply;
    const char* errorHas;
  } cases[] = {
      {"fault",
       httpReply(500, envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                               "<faultstring>Firma invalida</faultstring></SOAP-ENV:Fault>")),
       "Firma invalida"},
      {"fault with 200", httpReply(200, envelope("<SOAP-ENV:Fault><faultstring>Mal</faultstring></SOAP-ENV:Fault>")),
       "Mal"},
      {"500", httpReply(500, "oops", "text/plain"), "500"},
      {"html 502", httpReply(502, "<html><body>Bad Gateway</body></html>", "text/html"), "502"},
      {"empty 200", httpReply(200, ""), "no se pudo leer"},
      {"cut", httpReply(200, envelope("<r>listo</r>").substr(0, 60)), "no se pudo leer"},
      {"not an envelope", httpReply(200, "<r>listo</r>"), "no se pudo leer"},
  };
  for (const auto& c : cases) {
    TestHttpsServer server([&](const Request&) { return c.reply; });
    SoapAnswer a = soapCall(server.url(), "a", "x", trusting());
    EXPECT_FALSE(a.ok) << c.what;
    EXPECT_NE(a.error.find(c.errorHas), std::string::npos) << c.what << ": " << a.error;
  }
  std::string withEntity =
      "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
      "<r>&x;</r></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  TestHttpsServer server([&](const Request&) { return httpReply(200, withEntity); });
  SoapAnswer a = soapCall(server.url(), "a", "x", trusting());
  if (a.ok) {
    EXPECT_EQ(findElement(a.body, "r").text().find("root:"), std::string::npos);
  }
}

}  // namespace
