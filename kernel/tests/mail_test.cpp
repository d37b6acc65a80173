// Mail against small servers started by the test itself: an SMTP server that
// records what it was told, and POP3 and IMAP mailboxes with two messages.
#include "kernel/mail.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "kernel/basics.h"
#include "kernel/testing/test_server.h"
#include "kernel/tests/test_support.h"
#include "platform/core/session.h"
#include "platform/testing/headless_session.h"

namespace {

using nax::kerneltest::readAll;
using nax::kerneltest::TempFolder;

using nax::testing::Conn;
using nax::testing::TestServer;

// An SMTP server that takes AUTH PLAIN or LOGIN and keeps every message.
struct SmtpRecorder {
  std::mutex m;
  // Only lines read by the main loop land here; answers to a 334 and the text after DATA are read
  // elsewhere and not listed.
  std::vector<std::string> commands;
  // Recipients pile up over all sessions, while from, data and auth hold the latest one, so a test
  // that sends twice clears this list in between.
  std::vector<std::string> rcpt;
  std::string from, data, auth;
  std::string user = "cajero", pass = "s3creto";
  // The credentials are recorded but not compared; this flag alone decides between 235 and 535.
  bool acceptAuth = true;

  void operator()(Conn& c) {
    auto log = [&](const std::string& l) {
      std::lock_guard<std::mutex> g(m);
      commands.push_back(l);
    };
    c.send("220 localhost ESMTP test\r\n");
    std::string line;
    while (c.readLine(line)) {
      log(line);
      // For a line without a blank, such as QUIT, find gives npos and substr returns the whole
      // line. The verb is then put in upper case because SMTP verbs may come in either case.
      std::string verb = line.substr(0, line.find(' '));
      for (char& ch : verb) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (verb == "EHLO") {
        // A hyphen after the code announces a further line and a blank marks the last one. The
        // AUTH line is what tells the client that it can log on.
        c.send("250-localhost\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
      } else if (verb == "AUTH") {
        // Both mechanism names have five letters, so they sit at offset 5, and what follows the
        // next blank starts at offset 11.
        std::string mech = line.substr(5, 5);
        std::string token;
        if (mech == "PLAIN") {
          token = line.size() > 11 ? line.substr(11) : "";
          // PLAIN may carry its token on the command line or wait for an empty challenge; both
          // ways end in the same field.
          if (token.empty()) {
            c.send("334 \r\n");
            c.readLine(token);
          }
          auth = token;
        } else {
          c.send("334 VXNlcm5hbWU6\r\n");
          // LOGIN answers two challenges, first the user and then the password. They are kept as
          // received, joined by a colon, which is not a base64 character and so keeps the halves
          // apart.
          std::string u, p;
          c.readLine(u);
          c.send("334 UGFzc3dvcmQ6\r\n");
          c.readLine(p);
          auth = u + ":" + p;
        }
        c.send(acceptAuth ? "235 ok\r\n" : "535 no\r\n");
      } else if (verb == "MAIL") {
        from = line;
        c.send("250 ok\r\n");
      } else if (verb == "RCPT") {
        rcpt.push_back(line);
        c.send("250 ok\r\n");
      } else if (verb == "DATA") {
        c.send("354 go on\r\n");
        // The text is collected up to the line with a single dot and gets its CRLF back line by
        // line. Doubled dots are kept as they came, so a body line that starts with a dot is
        // stored with two.
        std::string d;
        while (c.readLine(line) && line != ".") d += line + "\r\n";
        data = d;
        c.send("250 queued\r\n");
      } else if (verb == "QUIT") {
        c.send("221 bye\r\n");
        return;
      } else {
        // Any other verb is accepted, so the client may send commands that the tests do not look
        // at.
        c.send("250 ok\r\n");
      }
    }
  }
};

// Packs three bytes into 24 bits and cuts them into four groups of six. "Hi" gives 0x486900, that
// is 18, 6, 36 and 0; the last group has no byte behind it and becomes padding, so the result is
// "SGk=".
std::string b64(const std::string& s) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string o;
  for (size_t i = 0; i < s.size(); i += 3) {
    // Without the cast to unsigned char, bytes above 127, as in the accented sender name, could be
    // sign-extended and spoil the neighbouring bits.
    unsigned v = static_cast<unsigned char>(s[i]) << 16;
    if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
    if (i + 2 < s.size()) v |= static_cast<unsigned char>(s[i + 2]);
    o += t[(v >> 18) & 63];
    o += t[(v >> 12) & 63];
    o += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
    o += i + 2 < s.size() ? t[v & 63] : '=';
  }
  return o;
}

// The messages of the test mailboxes: one plain, one with two attachments
// (one of them named to climb out of its folder).
std::vector<std::string> mailbox() {
  // The first body has a line that starts with a dot, to exercise the POP3 dot doubling. The
  // second mail has an encoded sender name, a base64 part, a quoted-printable part and a file name
  // on a folded header line.
  return {
      "From: Proveedor Uno <ventas@uno.com.uy>\r\nDate: Mon, 11 Mar 2024 09:00:00 -0300\r\nSubject: hola\r\n\r\n"
      "Sin adjuntos.\r\n.punto al comienzo\r\n",
      "From: =?UTF-8?B?" + b64("Facturación Dos") + "?= <fe@dos.com.uy>\r\nDate: Fri, 1 Mar 2024 23:30:00 +0000\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XYZ\"\r\n\r\n"
      "--XYZ\r\nContent-Type: text/plain\r\n\r\nVer adjuntos\r\n"
      "--XYZ\r\nContent-Type: text/xml; name=\"cfe.xml\"\r\nContent-Disposition: attachment; filename=\"cfe.xml\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n" + b64("<CFE>111</CFE>") + "\r\n"
      "--XYZ\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment;\r\n filename=\"../../evil.pdf\"\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n\r\n%PDF=3D1\r\n"
      "--XYZ--\r\n"};
}

struct Pop3Box {
  std::vector<std::string> messages = mailbox();
  std::vector<int> deleted;
  std::vector<std::string> commands;
  void operator()(Conn& c) {
    c.send("+OK ready\r\n");
    std::string line;
    // Deletions wait here for the session's QUIT; a connection that drops without one loses them,
    // as POP3 prescribes.
    std::vector<int> pending;
    while (c.readLine(line)) {
      // The password is masked before the line is stored.
      commands.push_back(line.rfind("PASS", 0) == 0 ? "PASS ***" : line);
      std::string verb = line.substr(0, line.find(' '));
      // Messages count from 1, so 0 can stand for a command without a number.
      int n = line.find(' ') == std::string::npos ? 0 : std::atoi(line.c_str() + line.find(' ') + 1);
      if (verb == "CAPA") {
        c.send("+OK\r\nUSER\r\nUIDL\r\n.\r\n");
      } else if (verb == "LIST") {
        std::string r = "+OK\r\n";
        // Sizes are those of the stored messages, before any dot is doubled.
        for (size_t i = 0; i < messages.size(); ++i)
          r += std::to_string(i + 1) + " " + std::to_string(messages[i].size()) + "\r\n";
        c.send(r + ".\r\n");
      } else if (verb == "RETR" && n >= 1 && n <= static_cast<int>(messages.size())) {
        std::string body, msg = messages[static_cast<size_t>(n - 1)];
        for (size_t a = 0, b; a < msg.size(); a = b + 2) {  // dot-stuffing
          b = msg.find("\r\n", a);
          // A last line without CRLF runs to the end of the message. When the message does end in
          // CRLF, a lands exactly on its size and the loop stops without adding an empty line.
          if (b == std::string::npos) b = msg.size();
          std::string l = msg.substr(a, b - a);
          // ".punto al comienzo" goes out as "..punto al comienzo", so that only the closing line
          // is a single dot.
          body += (l.rfind(".", 0) == 0 ? "." : "") + l + "\r\n";
        }
        c.send("+OK\r\n" + body + ".\r\n");
      } else if (verb == "DELE") {
        pending.push_back(n);
        c.send("+OK\r\n");
      } else if (verb == "QUIT") {
        deleted.insert(deleted.end(), pending.begin(), pending.end());
        c.send("+OK bye\r\n");
        return;
      } else {
        c.send("+OK\r\n");
      }
    }
  }
};

struct ImapBox {
  std::vector<std::string> messages = mailbox();
  std::vector<std::string> commands;
  void operator()(Conn& c) {
    c.send("* OK IMAP4rev1 ready\r\n");
    std::string line;
    while (c.readLine(line)) {
      // The log-on line holds the password, so just a marker is stored.
      commands.push_back(line.find("LOGIN") != std::string::npos ? "LOGIN ***" : line);
      // "A1 FETCH 2 BODY[]" splits into the tag "A1", the rest "FETCH 2 BODY[]" and the verb
      // "FETCH". Each final answer repeats the tag, by which the client matches it to its command.
      std::string tag = line.substr(0, line.find(' '));
      std::string rest = line.substr(line.find(' ') + 1);
      std::string verb = rest.substr(0, rest.find(' '));
      if (verb == "CAPABILITY") {
        c.send("* CAPABILITY IMAP4rev1\r\n" + tag + " OK done\r\n");
      } else if (verb == "STATUS") {
        c.send("* STATUS INBOX (MESSAGES " + std::to_string(messages.size()) + ")\r\n" + tag + " OK done\r\n");
      } else if (verb == "SELECT" || verb == "EXAMINE") {
        c.send("* " + std::to_string(messages.size()) + " EXISTS\r\n* OK [UIDVALIDITY 1]\r\n" + tag +
               " OK [READ-WRITE] done\r\n");
      } else if (verb == "FETCH") {
        // Skips the six characters of "FETCH " to reach the message number, which counts from 1.
        int n = std::atoi(rest.c_str() + 6);
        const std::string& m = messages.at(static_cast<size_t>(n - 1));
        // The number in braces is the exact byte count of the literal that follows. The client
        // reads by that count, so dots are not doubled here and the closing bracket comes straight
        // after the message.
        c.send("* " + std::to_string(n) + " FETCH (BODY[] {" + std::to_string(m.size()) + "}\r\n" + m + ")\r\n" + tag +
               " OK done\r\n");
      } else if (verb == "LOGOUT") {
        c.send("* BYE\r\n" + tag + " OK done\r\n");
        return;
      } else {
        // STORE and EXPUNGE end up here: they are acknowledged but messages stays as it is, so a
        // test has to look for them in commands.
        c.send(tag + " OK done\r\n");
      }
    }
  }
};

class Mail : public ::testing::Test {
 protected:
  void TearDown() override {
    // The mail functions take no connection handle, so an open connection or log-on would carry
    // over into the next test. TearDown also runs when an ASSERT has left the test early.
    nax::xDIRurDisconnect();
    nax::xmLogout();
  }
  nax::testing::HeadlessSession headless_;
};

// A mail with copies and an attachment reaches the server: the envelope
// names every recipient, the headers only the visible ones, the log-on
// carries the user's password, line breaks in a subject add no header.
TEST_F(Mail, SendsThroughSmtpWithAuthAndAttachment) {
  // Declared before the server so that it is destroyed after it.
  SmtpRecorder rec;
  // std::ref makes the server write into this very object, where the test can read the results.
  TestServer server(std::ref(rec));
  nax::MailAccount acc{"127.0.0.1", server.port(), nax::MailSecurity::None, "cajero", "s3creto", "nax@coop.uy"};
  nax::MailMessage m;
  m.from = "Compras <nax@coop.uy>";
  m.to = {"prov@uno.com.uy"};
  m.cc = {"copia@coop.uy"};
  m.bcc = {"oculto@coop.uy"};
  m.subject = "Orden de compra 15\r\nBcc: intruso@x.com";
  m.body = "Adjuntamos la orden.\n.Línea con punto";
  // The explicit length keeps the NUL and what follows it: 8 characters, the NUL and 3 more make
  // 12. A plain literal would stop at the NUL.
  m.attachments = {{"orden 15.pdf", std::string("%PDF-1.4\0bin", 12), "application/pdf"}};
  std::string err;
  ASSERT_TRUE(nax::smtpSend(acc, m, err)) << err;
  EXPECT_EQ(rec.from, "MAIL FROM:<nax@coop.uy>");
  EXPECT_EQ(rec.rcpt, (std::vector<std::string>{"RCPT TO:<prov@uno.com.uy>", "RCPT TO:<copia@coop.uy>",
                                                 "RCPT TO:<oculto@coop.uy>"}));
  // The PLAIN token is an empty identity, NUL, user, NUL, password: 1 + 6 + 1 + 7 = 15 bytes.
  std::string plain = std::string("\0cajero\0s3creto", 15);
  // The client may choose either of the offered mechanisms.
  EXPECT_TRUE(rec.auth == b64(plain) || rec.auth == b64("cajero") + ":" + b64("s3creto")) << rec.auth;
  EXPECT_NE(rec.data.find("To: prov@uno.com.uy\r\n"), std::string::npos);
  EXPECT_NE(rec.data.find("Cc: copia@coop.uy\r\n"), std::string::npos);
  EXPECT_EQ(rec.data.find("oculto"), std::string::npos);
  // The CR and the LF each become a blank, hence the two blanks before "Bcc:".
  EXPECT_NE(rec.data.find("Subject: Orden de compra 15  Bcc: intruso@x.com\r\n"), std::string::npos);
  EXPECT_EQ(rec.data.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(rec.data.find("filename=\"orden 15.pdf\""), std::string::npos);
  // Twelve bytes make 16 base64 characters without padding, short enough to stay on one line of
  // the mail.
  EXPECT_NE(rec.data.find(b64(std::string("%PDF-1.4\0bin", 12))), std::string::npos);
  // What arrived parses back to the same attachment.
  auto parsed = nax::parseMail(rec.data);
  ASSERT_EQ(parsed.attachments.size(), 1u);
  EXPECT_EQ(parsed.attachments[0].content, std::string("%PDF-1.4\0bin", 12));

  // A refused log-on is a failure with a reason, and the reason never
  // carries the password.
  rec.acceptAuth = false;
  EXPECT_FALSE(nax::smtpSend(acc, m, err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(err.find("s3creto"), std::string::npos);
}

TEST_F(Mail, MailManagerSendNeedsNoConnection) {
  SmtpRecorder rec;
  TestServer server(std::ref(rec));
  TempFolder tmp;
  nax::kerneltest::writeAll(tmp.file("nota.txt"), "contenido");
  // The address list has two entries separated by a semicolon and a blank, and each must become
  // its own RCPT. User and password are empty.
  EXPECT_EQ(nax::xDIRurSend("127.0.0.1", server.port(), 0, "", "", "a@b.uy", "c@d.uy; e@f.uy", "Asunto", "Cuerpo",
                            tmp.file("nota.txt")),
            1);
  EXPECT_EQ(rec.rcpt.size(), 2u);
  EXPECT_NE(rec.data.find("filename=\"nota.txt\""), std::string::npos);
  // A server that is not there: 0.
  EXPECT_EQ(nax::xDIRurSend("127.0.0.1", 1, 0, "", "", "a@b.uy", "c@d.uy", "x", "y", ""), 0);
}

// The mail client takes its server from a mail profile of the settings,
// with the password kept scrambled.
TEST_F(Mail, MailClientUsesTheProfileOfTheSettings) {
  SmtpRecorder rec;
  TestServer server(std::ref(rec));
  EXPECT_EQ(nax::getMailApplication("compras"), nullptr);  // no profile: no client
  // xmLogin answers 1 for failure and 0 for success, the reverse of xDIRurConnect.
  EXPECT_EQ(nax::xmLogin("compras"), 1);
  // The profile name passed to the client is the middle part of each settings key.
  headless_.session.settings.set("mail.compras.host", "127.0.0.1");
  headless_.session.settings.set("mail.compras.port", std::to_string(server.port()));
  headless_.session.settings.set("mail.compras.user", "cajero");
  headless_.session.settings.set("mail.compras.password", nax::xencripta("s3creto"));
  headless_.session.settings.set("mail.compras.from", "compras@coop.uy");
  auto client = nax::getMailApplication("compras");
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->isActive());
  EXPECT_TRUE(nax::newMessage(*client, "prov@uno.com.uy", "", "", "Aviso", "Texto"));
  EXPECT_EQ(rec.from, "MAIL FROM:<compras@coop.uy>");
  EXPECT_NE(rec.data.find("Subject: Aviso"), std::string::npos);
  EXPECT_EQ(nax::xmLogin("compras"), 0);
  // The list still holds the recipient of the earlier message, which would break the exact
  // comparison below.
  rec.rcpt.clear();
  EXPECT_TRUE(nax::xmSend("uno@x.uy", "copia@x.uy", "oculta@x.uy", "S", "T"));
  EXPECT_EQ(rec.rcpt, (std::vector<std::string>{"RCPT TO:<uno@x.uy>"}));  // copies have no effect
  nax::xmLogout();
  // The server is still running, so the refusal comes from the missing log-on.
  EXPECT_FALSE(nax::xmSend("uno@x.uy", "", "", "S", "T"));
}

// Before a connection and after it every function answers its neutral value.
TEST_F(Mail, MailManagerWithoutConnectionAnswersNeutrally) {
  // The second round follows the disconnect that closes the first, so a repeated disconnect is
  // covered too. Delete and Disconnect answer 1 even with nothing to act on.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(nax::xDIRurGetCount(), -1);
    EXPECT_EQ(nax::xDIRurGetAgeDays(1), -1);
    EXPECT_EQ(nax::xDIRurGetSender(1), "");
    EXPECT_EQ(nax::xDIRurGetAttCount(1), 0);
    EXPECT_EQ(nax::xDIRurGetAttName(1, 1), "");
    EXPECT_EQ(nax::xDIRurGetAtt(1, 1, "/tmp"), 0);
    EXPECT_EQ(nax::xDIRurDelete(1), 1);
    EXPECT_EQ(nax::xDIRurError(), "Objeto no inicializado");
    EXPECT_EQ(nax::xDIRurDisconnect(), 1);
  }
  // Nothing is expected to listen on port 1, so the connection fails and must leave an error text.
  EXPECT_EQ(nax::xDIRurConnect("127.0.0.1", 1, 0, 0, "u", "p"), 0);
  EXPECT_NE(nax::xDIRurError(), "");
}

// A POP3 mailbox: count, sender, age, attachments saved under safe names,
// and a deletion that takes effect when the connection ends.
TEST_F(Mail, ReadsAPop3Mailbox) {
  Pop3Box box;
  TestServer server(std::ref(box));
  // Holding the clock at 15 March 2024 makes the first message, dated 11 March, 4 days old
  // whenever the test runs.
  nax::Clock::setFixed(nax::DateTime{nax::Date::ymd(2024, 3, 15), 12, 0, 0, 0, -180});
  ASSERT_EQ(nax::xDIRurConnect("127.0.0.1", server.port(), 0, 0, "buzon", "clave"), 1) << nax::xDIRurError();
  EXPECT_EQ(nax::xDIRurGetCount(), 2);
  EXPECT_EQ(nax::xDIRurGetSender(1), "Proveedor Uno <ventas@uno.com.uy>");
  EXPECT_EQ(nax::xDIRurGetSender(2), "Facturación Dos <fe@dos.com.uy>");
  EXPECT_EQ(nax::xDIRurGetAgeDays(1), 4);
  EXPECT_EQ(nax::xDIRurGetAttCount(1), 0);
  EXPECT_EQ(nax::xDIRurGetAttCount(2), 2);
  EXPECT_EQ(nax::xDIRurGetAttName(2, 1), "cfe.xml");
  // The name is reported as the mail gives it, path included; only saving reduces it to its last
  // part.
  EXPECT_EQ(nax::xDIRurGetAttName(2, 2), "../../evil.pdf");
  TempFolder tmp;
  EXPECT_EQ(nax::xDIRurGetAtt(2, 1, tmp.path()), 1);
  EXPECT_EQ(readAll(tmp.file("cfe.xml")), "<CFE>111</CFE>");
  // The folder is passed with a closing slash here and without one above; both must work.
  EXPECT_EQ(nax::xDIRurGetAtt(2, 2, tmp.path() + "/"), 1);
  // The quoted-printable "=3D" has been decoded to "=".
  EXPECT_EQ(readAll(tmp.file("evil.pdf")), "%PDF=1");  // stays inside the folder
  EXPECT_EQ(nax::xDIRurGetAtt(2, 3, tmp.path()), 0);
  EXPECT_EQ(nax::xDIRurDelete(1), 1);
  // The delete call has been answered, but the mailbox changes only at the QUIT that the
  // disconnect brings.
  EXPECT_TRUE(box.deleted.empty());
  EXPECT_EQ(nax::xDIRurDisconnect(), 1);
  EXPECT_EQ(box.deleted, (std::vector<int>{1}));
  for (const auto& c : box.commands) EXPECT_EQ(c.find("clave"), std::string::npos);
  // The fixed clock is shared by the whole process and would reach later tests.
  nax::Clock::reset();
}

TEST_F(Mail, ReadsAnImapMailbox) {
  ImapBox box;
  TestServer server(std::ref(box));
  // The fifth argument is 1 here and 0 in the POP3 test; it selects the protocol.
  ASSERT_EQ(nax::xDIRurConnect("127.0.0.1", server.port(), 0, 1, "buzon", "clave"), 1) << nax::xDIRurError();
  EXPECT_EQ(nax::xDIRurGetCount(), 2);
  EXPECT_EQ(nax::xDIRurGetAttName(2, 1), "cfe.xml");
  EXPECT_EQ(nax::xDIRurDelete(2), 1);
  nax::xDIRurDisconnect();
  // The deletion shows only in the command log: the message must be flagged and then removed with
  // EXPUNGE, since the flag alone leaves it in the mailbox.
  bool stored = false, expunged = false;
  for (const auto& c : box.commands) {
    if (c.find("STORE 2 +FLAGS (\\Deleted)") != std::string::npos) stored = true;
    if (c.find("EXPUNGE") != std::string::npos) expunged = true;
  }
  EXPECT_TRUE(stored);
  EXPECT_TRUE(expunged);
}

TEST(MailDates, AgeInDaysFromTheDateHeader) {
  nax::Clock::setFixed(nax::DateTime{nax::Date::ymd(2024, 3, 15), 12, 0, 0, 0, -180});
  setenv("TZ", "America/Montevideo", 1);
  // The C library picks up a changed TZ for certain only after tzset, here and again after the
  // variable is removed.
  tzset();
  // Eleven hours have passed, but ages count calendar days, so the same date gives 0.
  EXPECT_EQ(nax::mailAgeDays("Fri, 15 Mar 2024 01:00:00 -0300"), 0);
  // 02:00 UTC is 23:00 of the previous day at three hours behind, and 15 - 14 = 1.
  EXPECT_EQ(nax::mailAgeDays("15 Mar 2024 02:00:00 +0000"), 1);  // still the 14th in Montevideo
  // 2024 is a leap year: from 29 February to 15 March is 15 days.
  EXPECT_EQ(nax::mailAgeDays("Thu, 29 Feb 2024 10:00:00 -0300"), 15);
  // A date that cannot be read gives -1, which no mail of today or earlier can give.
  EXPECT_EQ(nax::mailAgeDays("nonsense"), -1);
  unsetenv("TZ");
  tzset();
  nax::Clock::reset();
}

}  // namespace
