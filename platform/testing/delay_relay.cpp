/*
 * Accepts TCP connections on the loopback address and joins each to a new connection to a Unix
 * socket, with two threads that copy the bytes across, one for each direction. The acceptor thread
 * makes the pairs, and `pipes_` keeps them until the destructor. One flag, `stopping_`, ends the
 * loops of all these threads. The destructor joins the acceptor before it clears `pipes_`, so the
 * two never touch the list at once.
 */
#include "platform/testing/delay_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <sstream>
#include <stdexcept>

namespace nax::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from one side, due on the other at `due`.
struct Chunk {
  Clock::time_point due;
  std::string bytes;
};

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE could end the
    // whole test program.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One direction of a connection: what `from` sends reaches `to` `delay`
// later, in order, until `from` closes or the relay stops.
void carry(int from, int to, std::chrono::microseconds delay, const std::atomic<bool>& stopping) {
  std::deque<Chunk> held;
  bool open = true;
  char buffer[64 * 1024];
  // After `from` closes, the loop goes on until the held chunks are sent; a stop drops them.
  while (!stopping && (open || !held.empty())) {
    if (open) {
      // With nothing held the wait is for `from`; with bytes held it only
      // looks, and the bytes' time is slept below.
      pollfd p{from, POLLIN, 0};
      // The 50 ms limit lets an idle thread see `stopping` soon.
      const int ready = ::poll(&p, 1, held.empty() ? 50 : 0);
      if (ready > 0) {
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n > 0)
          held.push_back({Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n))});
        else if (n == 0 || errno != EINTR)
          open = false;
        continue;
      }
    }
    if (held.empty()) continue;
    // Wait for the first chunk's time in short naps, reading what comes
    // meanwhile.
    const auto now = Clock::now();
    if (held.front().due > now) {
      // A chunk due in 250 microseconds is slept for as 100, 100 and 50, with a look at `from`
      // between the naps.
      std::this_thread::sleep_for(std::min<Clock::duration>(held.front().due - now, std::chrono::microseconds(100)));
      continue;
    }
    if (!writeAll(to, held.front().bytes)) break;
    held.pop_front();
  }
  ::shutdown(to, SHUT_WR);
}

}  // namespace

// Owns both sockets and both threads. The shutdowns wake a thread blocked in a poll or a send, the
// joins wait for both, and only then are the descriptors closed, so neither thread can use a
// number the system has given to another file.
struct DelayRelay::Pipe {
  int client = -1, server = -1;
  std::thread up, down;
  ~Pipe() {
    if (client >= 0) ::shutdown(client, SHUT_RDWR);
    if (server >= 0) ::shutdown(server, SHUT_RDWR);
    if (up.joinable()) up.join();
    if (down.joinable()) down.join();
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
  }
};

DelayRelay::DelayRelay(std::string unixSocket, std::chrono::microseconds delay)
    : target_(std::move(unixSocket)), delay_(delay) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("relay: no socket");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  // Port 0 leaves the choice to the system, so getsockname reads back the one given. A constructor
  // that throws gets no destructor call, hence the close by hand.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(listener_);
    throw std::runtime_error(std::string("relay: cannot listen: ") + std::strerror(errno));
  }
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { accept(); });
}

DelayRelay::~DelayRelay() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  pipes_.clear();
  ::close(listener_);
}

void DelayRelay::accept() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un u{};
    u.sun_family = AF_UNIX;
    std::strncpy(u.sun_path, target_.c_str(), sizeof u.sun_path - 1);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0) {
      if (server >= 0) ::close(server);
      ::close(client);
      continue;
    }
    auto pipe = std::make_unique<Pipe>();
    pipe->client = client;
    pipe->server = server;
    // A thread copies its arguments and an atomic cannot be copied, so the flag goes by reference.
    pipe->up = std::thread(carry, client, server, delay_, std::cref(stopping_));
    pipe->down = std::thread(carry, server, client, delay_, std::cref(stopping_));
    pipes_.push_back(std::move(pipe));
  }
}

// "pg:host=/tmp/pg port=5433" gives "/tmp/pg/.s.PGSQL.5433". Words without these two keys are
// passed over, a repeated key's last value counts, and a missing one leaves /tmp or 5432.
std::string DelayRelay::unixSocketOf(const std::string& conninfo) {
  std::string host = "/tmp", port = "5432";
  std::istringstream in(conninfo.rfind("pg:", 0) == 0 ? conninfo.substr(3) : conninfo);
  for (std::string word; in >> word;) {
    if (word.rfind("host=", 0) == 0) host = word.substr(5);
    if (word.rfind("port=", 0) == 0) port = word.substr(5);
  }
  if (host.empty() || host[0] != '/') return "";
  return host + "/.s.PGSQL." + port;
}

}  // namespace nax::testing
