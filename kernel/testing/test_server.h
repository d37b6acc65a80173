// A small line-oriented server on loopback for tests of the mail clients:
// it listens on a free local port and runs the handler for each connection,
// one after the other.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace nax::testing {

// One line-oriented connection of a test server.
class Conn {
 public:
  explicit Conn(int fd) : fd_(fd) {}
  bool readLine(std::string& line);
  void send(const std::string& s);

 private:
  int fd_;
  std::string buf_;
};

// Listens on a free local port and runs the handler for each connection.
class TestServer {
 public:
  explicit TestServer(std::function<void(Conn&)> handler);
  ~TestServer();
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::function<void(Conn&)> handler_;
  std::thread thread_;
};

}  // namespace nax::testing
