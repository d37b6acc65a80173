/*
 * Plays the server side of an SMTP conversation and keeps what the client sent for the tests to
 * read. Log-ins, messages and the count of mail begun without AUTH are shared with the accessors,
 * so each is changed under m_, and before the reply goes out: a client that has its answer finds
 * its entry there.
 */
#include "purchases/output/testing/smtp_catcher.h"

#include <cctype>

namespace nax::purchases::output::testing {

std::string SmtpCatcher::unb64(const std::string& in) {
  static const std::string t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // bits is the number of bits collected less 8, so a byte is ready once it reaches 0: four
  // characters take it through -2, 4, 2 and 0 and give three bytes. The padding sign is not in t
  // and ends the loop.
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

void SmtpCatcher::session(nax::testing::Conn& c) {
  std::string line;
  Message msg;
  bool authed = false;
  c.send("220 localhost ESMTP catcher\r\n");
  while (c.readLine(line)) {
    std::string verb = line.substr(0, line.find(' '));
    for (char& ch : verb) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (verb == "EHLO") {
      c.send("250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
    } else if (verb == "AUTH") {
      std::string user;
      if (line.substr(5, 5) == "PLAIN") {
        std::string token = line.size() > 11 ? line.substr(11) : "";
        if (token.empty()) {
          c.send("334 \r\n");
          c.readLine(token);
        }
        std::string plain = unb64(token);
        // The user stands between the two NULs: for NUL, "abc", NUL, "x", a is 0, b is 4 and the 3
        // characters from 1 are taken.
        size_t a = plain.find('\0');
        size_t b = plain.find('\0', a + 1);
        user = plain.substr(a + 1, b - a - 1);
      } else {
        std::string u, p;
        c.send("334 VXNlcm5hbWU6\r\n");
        c.readLine(u);
        c.send("334 UGFzc3dvcmQ6\r\n");
        c.readLine(p);
        user = unb64(u);
      }
      {
        std::lock_guard<std::mutex> g(m_);
        logins_.push_back(user);
      }
      // Set for a refused log-in too, so a MAIL after the 535 does not count in plain_.
      authed = true;
      c.send(refuseUsers.count(user) ? "535 no\r\n" : "235 ok\r\n");
    } else if (verb == "MAIL") {
      if (!authed) {
        std::lock_guard<std::mutex> g(m_);
        ++plain_;
      }
      // Starts empty, so a second mail in one session does not inherit the first one's recipients.
      msg = Message{};
      msg.from = line;
      c.send("250 ok\r\n");
    } else if (verb == "RCPT") {
      msg.rcpt.push_back(line);
      c.send("250 ok\r\n");
    } else if (verb == "DATA") {
      c.send("354 go on\r\n");
      std::string d;
      while (c.readLine(line) && line != ".") d += line + "\r\n";
      msg.data = d;
      if (refuseData) {
        c.send("554 refused\r\n");
      } else {
        {
          std::lock_guard<std::mutex> g(m_);
          messages_.push_back(msg);
        }
        c.send("250 queued\r\n");
      }
    } else if (verb == "QUIT") {
      c.send("221 bye\r\n");
      return;
    } else {
      c.send("250 ok\r\n");
    }
  }
}

}  // namespace nax::purchases::output::testing
