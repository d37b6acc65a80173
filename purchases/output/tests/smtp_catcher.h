// An SMTP server on loopback that catches the purchase side's mail: every
// session's log-in user, every message as it arrived. It refuses the log-in
// of the users named in `refuseUsers` and, with `refuseData`, every message.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace nax::purchases::output::testing {

// One background thread accepts and serves sessions one after another, while the test reads the
// results through locked copies. The constructor returns with the port known and listening, so a
// client may connect at once. Change refuseUsers only while no session is running: the server
// thread reads it without the lock.
class SmtpCatcher {
 public:
  struct Message {
    std::string from;
    std::vector<std::string> rcpt;
    std::string data;
  };

  SmtpCatcher() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and several catchers can coexist.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    // The chosen port is known only after the bind, and is read back before the thread starts.
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) break;
        session(c);
        ::close(c);
      }
    });
  }
  ~SmtpCatcher() {
    // The flag goes up before the shutdown wakes the blocked accept, so the loop ends and the join
    // can return. A session still open must end first.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int port() const { return port_; }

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
  // Atomic because the test flips it while the server thread is running.
  std::atomic<bool> refuseData{false};

 private:
  // Each character adds six bits, and a byte leaves once eight are there: for "TW", 19*64+22 =
  // 1238, shifted right by 4, gives 77, "M". Padding or any character outside the alphabet ends
  // the decoding.
  static std::string unb64(const std::string& in) {
    static const std::string t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -8;
    for (char c : in) {
      size_t p = t.find(c);
      if (p == std::string::npos) break;
      val = (val << 6) + static_cast<int>(p);
      bits += 6;
      if (bits >= 0) {
        out += static_cast<char>((val >> bits) & 0xFF);
        bits -= 8;
      }
    }
    return out;
  }
  // Bytes received past the line end stay in buf for the next call, so the same buffer must serve
  // the whole session. False means the peer closed or the read failed.
  bool readLine(int fd, std::string& buf, std::string& line) {
    while (true) {
      size_t nl = buf.find("\r\n");
      if (nl != std::string::npos) {
        line = buf.substr(0, nl);
        buf.erase(0, nl + 2);
        return true;
      }
      char b[4096];
      ssize_t n = ::recv(fd, b, sizeof b, 0);
      if (n <= 0) return false;
      buf.append(b, static_cast<size_t>(n));
    }
  }
  // Without MSG_NOSIGNAL, a client that hung up early would end the test process with SIGPIPE.
  static void say(int fd, const std::string& s) { ::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

  void session(int fd) {
    std::string buf, line;
    Message msg;
    bool authed = false;
    say(fd, "220 localhost ESMTP catcher\r\n");
    while (readLine(fd, buf, line)) {
      std::string verb = line.substr(0, line.find(' '));
      for (char& ch : verb) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (verb == "EHLO") {
        say(fd, "250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
      } else if (verb == "AUTH") {
        std::string user;
        if (line.substr(5, 5) == "PLAIN") {
          // The token may follow the mechanism name on the same line, from position 11, or come
          // alone after an empty prompt.
          std::string token = line.size() > 11 ? line.substr(11) : "";
          if (token.empty()) {
            say(fd, "334 \r\n");
            readLine(fd, buf, token);
          }
          std::string plain = unb64(token);
          // The user stands between the two NUL bytes: with an empty first part and "compras", a
          // is 0, b is 8, and seven characters are taken.
          size_t a = plain.find('\0');
          size_t b = plain.find('\0', a + 1);
          user = plain.substr(a + 1, b - a - 1);
        } else {
          std::string u, p;
          say(fd, "334 VXNlcm5hbWU6\r\n");
          readLine(fd, buf, u);
          say(fd, "334 UGFzc3dvcmQ6\r\n");
          // The password is read only to keep the dialogue in step and is then dropped.
          readLine(fd, buf, p);
          user = unb64(u);
        }
        {
          // Recorded before the verdict, so refused log-ins are listed too, and before the reply,
          // so a client that has its answer finds the entry in place.
          std::lock_guard<std::mutex> g(m_);
          logins_.push_back(user);
        }
        authed = true;
        say(fd, refuseUsers.count(user) ? "535 no\r\n" : "235 ok\r\n");
      } else if (verb == "MAIL") {
        if (!authed) {
          std::lock_guard<std::mutex> g(m_);
          ++plain_;
        }
        // A session may carry several messages; starting afresh keeps the recipients of the
        // previous one out.
        msg = Message{};
        // The whole command line is kept, not just the address, so tests compare against "MAIL
        // FROM:<...>"; the recipients are kept the same way.
        msg.from = line;
        say(fd, "250 ok\r\n");
      } else if (verb == "RCPT") {
        msg.rcpt.push_back(line);
        say(fd, "250 ok\r\n");
      } else if (verb == "DATA") {
        say(fd, "354 go on\r\n");
        // A line with a lone dot ends the message and is not stored; readLine strips each CRLF, so
        // it is put back here.
        std::string d;
        while (readLine(fd, buf, line) && line != ".") d += line + "\r\n";
        msg.data = d;
        if (refuseData) {
          say(fd, "554 refused\r\n");
        } else {
          {
            // Stored before the 250 goes out: once the client's send returns, messages() already
            // holds it.
            std::lock_guard<std::mutex> g(m_);
            messages_.push_back(msg);
          }
          say(fd, "250 queued\r\n");
        }
      } else if (verb == "QUIT") {
        say(fd, "221 bye\r\n");
        return;
      } else {
        say(fd, "250 ok\r\n");
      }
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Guards messages_, logins_ and plain_, which the server thread writes and the test thread
  // reads.
  std::mutex m_;
  std::vector<Message> messages_;
  std::vector<std::string> logins_;
  int plain_ = 0;
};

}  // namespace nax::purchases::output::testing
