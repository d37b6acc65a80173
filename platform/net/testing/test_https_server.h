// A local HTTPS server for tests: 127.0.0.1 on a free port, a certificate
// made at test time (a test authority's "localhost", or an untrusted, a
// wrong-name or an expired one), answers programmed by the test and every
// request recorded byte for byte. It stops with its scope, and by itself
// after its lifetime, so no test leaves it behind.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pki/pki.h"
#include "platform/pki/testing/xmlsec_tool.h"

namespace nax::net::testing {

struct Request {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string raw;  // the request as it arrived
  std::string header(const std::string& name) const;  // case-insensitive; "" when absent
};

struct Reply {
  std::string raw;       // the bytes sent back
  int delayMs = 0;       // wait before answering
  bool silent = false;   // never answer; the connection stays open until the client gives up
};

// An HTTP answer with a Content-Length.
Reply httpReply(int status, const std::string& body, const std::string& contentType = "text/xml; charset=utf-8");

enum class ServerCert { Trusted, Untrusted, WrongName, Expired };

// The test authority and the server certificates, made once per process.
struct TestTls {
  std::string caFile;  // the PEM file to trust
  std::string dir;
};
const TestTls& testTls();

class TestHttpsServer {
 public:
  using Handler = std::function<Reply(const Request&)>;
  explicit TestHttpsServer(Handler handler, ServerCert cert = ServerCert::Trusted, int lifetimeSeconds = 120);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;
  // The requests received so far (complete ones only).
  std::vector<Request> requests() const;
  // Connections whose TLS handshake completed.
  int handshakes() const { return handshakes_; }

 private:
  void serve();
  void handle(int fd);

  Handler handler_;
  void* ctx_ = nullptr;
  int listenFd_ = -1;
  int port_ = 0;
  int lifetimeSeconds_;
  std::atomic<bool> stop_{false};
  std::atomic<int> handshakes_{0};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace nax::net::testing
