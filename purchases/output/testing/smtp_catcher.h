// An SMTP server on loopback that catches the purchase side's mail: every
// session's log-in user, every message as it arrived. It refuses the log-in
// of the users named in `refuseUsers` and, with `refuseData`, every message.
#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kernel/testing/test_server.h"

namespace nax::purchases::output::testing {

class SmtpCatcher {
 public:
  struct Message {
    std::string from;
    std::vector<std::string> rcpt;
    std::string data;
  };

  SmtpCatcher() : server_([this](nax::testing::Conn& c) { session(c); }) {}
  int port() const { return server_.port(); }

  std::vector<Message> messages() {
    std::lock_guard<std::mutex> g(m_);
    return messages_;
  }
  std::vector<std::string> logins() {
    std::lock_guard<std::mutex> g(m_);
    return logins_;
  }
  // Sessions that never authenticated.
  int plainSessions() {
    std::lock_guard<std::mutex> g(m_);
    return plain_;
  }

  std::set<std::string> refuseUsers;
  std::atomic<bool> refuseData{false};

 private:
  static std::string unb64(const std::string& in);
  void session(nax::testing::Conn& c);

  std::mutex m_;
  std::vector<Message> messages_;
  std::vector<std::string> logins_;
  int plain_ = 0;
  nax::testing::TestServer server_;  // last: it stops before the rest goes
};

}  // namespace nax::purchases::output::testing
