// Opening a connection: no password built in, none shown in what a failed
// connection says, and a server that asks for one without it set is told
// in terms of the setting.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/session.h"
#include "platform/db/connection.h"

using namespace nax;
using namespace nax::db;

namespace {

// What opening `options` says when it fails ("" when it opened).
std::string failureOf(const ConnectOptions& options) {
  try {
    Connection::open(options)->close();
  } catch (const ConnectError& e) {
    return e.what();
  }
  return "";
}

// Addresses that carry a password, written every way the settings allow,
// each failing differently (an unknown scheme, a bad escape, no server):
// the password shows in no form in what is said.
TEST(Connect, NoPasswordShowsInTheTextOfAFailedConnection) {
  struct Case {
    const char* url;
    const char* password;
  } cases[] = {
      {"postgressql://nax:S3cr3t@dbhost/nax", ""},
      {"postgresql://nax:S3cr3t%zz@127.0.0.1:1/nax", ""},
      {"postgresql://nax:S3cr3t@127.0.0.1:1/nax?connect_timeout=2", ""},
      {"postgresql://nax:S3%63r3t@127.0.0.1:1/nax", ""},
      {"pg:host=127.0.0.1 port=1 password=S3cr3t dbname=nax", ""},
      {"pg:host=127.0.0.1 port=1 password = 'S3cr3t' dbname='nax", ""},
      {"pg:host=127.0.0.1 port=1 dbname=nax", "S3cr3t"},
      {"pg:host=127.0.0.1 port=1 dbname=nax password=S3cr3t&x", ""},
  };
  for (const Case& c : cases) {
    ConnectOptions o;
    o.url = c.url;
    o.password = c.password;
    const std::string said = failureOf(o);
    EXPECT_FALSE(said.empty()) << c.url;
    for (const char* secret : {"S3cr3t", "S3%63r3t", "%zz"}) EXPECT_EQ(said.find(secret), std::string::npos) << said;
  }
  EXPECT_EQ(maskSecrets("cannot reach postgresql://nax:S3cr3t@dbhost/nax (password=S3cr3t)", {}),
            "cannot reach postgresql://nax:****@dbhost/nax (password=****)");
}

// No credential is compiled in: without db.password there is none.
TEST(Connect, NoPasswordIsBuiltIn) {
  Session s;
  ScopedSession scope(s);
  const ConnectOptions o = optionsFromSettings();
  EXPECT_EQ(o.password, "");
  EXPECT_EQ(o.url, "sqlite:nax2.db");
  EXPECT_FALSE(o.createFile) << "only the admin tool's init creates a database";
  s.settings.set("db.lock_timeout_ms", "99999999999");
  EXPECT_THROW(optionsFromSettings(), SettingsRefused);
}

// A server that asks for a password, and none set: the station is told
// which setting is missing. The server here is a socket that answers the
// start of a session with the request for a clear-text password, as a
// server set up for passwords does.
TEST(Connect, AServerAskingForAPasswordNamesTheMissingSetting) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::atomic<bool> stop{false};
  std::thread server([&] {
    while (!stop) {
      pollfd p{listener, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int c = accept(listener, nullptr, nullptr);
      if (c < 0) continue;
      unsigned char head[4];
      if (recv(c, head, 4, MSG_WAITALL) == 4) {
        const size_t n = (size_t{head[0]} << 24 | size_t{head[1]} << 16 | size_t{head[2]} << 8 | head[3]) - 4;
        std::string rest(n, '\0');
        (void)!recv(c, rest.data(), n, MSG_WAITALL);
        const unsigned char ask[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
        (void)!send(c, ask, sizeof ask, MSG_NOSIGNAL);
        char sink[256];
        while (recv(c, sink, sizeof sink, 0) > 0) {
        }
      }
      close(c);
    }
  });
  ConnectOptions o;
  o.url = "pg:host=127.0.0.1 port=" + std::to_string(ntohs(addr.sin_port)) +
          " dbname=nax user=nax sslmode=disable gssencmode=disable connect_timeout=5";
  const std::string said = failureOf(o);
  stop = true;
  server.join();
  close(listener);
  EXPECT_NE(said.find("db.password"), std::string::npos) << said;
}

}  // namespace
