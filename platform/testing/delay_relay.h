// Benchmark support: a station on a shop's network. A DelayRelay listens on
// 127.0.0.1 and forwards every connection to the server's Unix socket, each
// byte held `delay` in each direction, as a network between a station and
// its server holds it; a benchmark connects through it to show what its
// round trips cost there.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nax::testing {

class DelayRelay {
 public:
  // Listens on a free port of 127.0.0.1 for connections to `unixSocket`
  // (the server's socket file, "/tmp/pg/.s.PGSQL.5432"). Throws
  // std::runtime_error when it cannot listen.
  DelayRelay(std::string unixSocket, std::chrono::microseconds delay);
  ~DelayRelay();
  DelayRelay(const DelayRelay&) = delete;
  DelayRelay& operator=(const DelayRelay&) = delete;

  int port() const { return port_; }

  // The socket file of a libpq key=value string's server (its host folder
  // and port; a leading "pg:" is the layer's), "" when it names a TCP host.
  static std::string unixSocketOf(const std::string& conninfo);

 private:
  struct Pipe;
  void accept();

  std::string target_;
  std::chrono::microseconds delay_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::unique_ptr<Pipe>> pipes_;
};

}  // namespace nax::testing
