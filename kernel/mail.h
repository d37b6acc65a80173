// Mail: sending through an SMTP server (TLS and authentication) and reading
// a mailbox over POP3 or IMAP, all over libcurl. Two families of calls keep
// the shapes callers know: the mail-client object `naxMail` with the xm*
// functions over one program-wide client, and the mail-manager functions
// xDIRurConnect .. xDIRurDisconnect over one program-wide connection
// `loMail`, each answering a plain number or text.
//
// A mail profile is a group of installation settings (nax.conf or NAX_*
// environment variables): "mail.host", "mail.port", "mail.security"
// ("tls" connects with TLS, "starttls" upgrades, "none"), "mail.user",
// "mail.password" (kept scrambled with xencripta, never in the clear),
// "mail.from". A named profile P reads "mail.P.host" and so on first.
// No password, message text or server answer is ever written to a log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax {

// How a connection is secured.
enum class MailSecurity { None = 0, Tls = 1, StartTls = 2 };

struct MailAccount {
  std::string host;
  int port = 0;  // 0: the protocol's default for the security chosen
  MailSecurity security = MailSecurity::None;
  std::string user;
  std::string password;  // in the clear, in memory only
  std::string from;
};

struct MailAttachment {
  std::string name;     // the file name the receiver sees
  std::string content;  // the bytes
  std::string type = "application/octet-stream";
};

struct MailMessage {
  std::string from;
  std::vector<std::string> to, cc, bcc;
  std::string subject;
  std::string body;  // UTF-8 plain text
  std::vector<MailAttachment> attachments;
};

// Sends one message; false with a reason in `error` (never the password).
bool smtpSend(const MailAccount& account, const MailMessage& message, std::string& error);
// The message as it travels: headers, body, attachments in base64.
std::string composeMail(const MailMessage& message);
// The account of a mail profile from the installation settings.
MailAccount mailProfile(const std::string& perfil);
// A header mailbox "Display Name" <address>: the name quoted (its quotes and
// backslashes dropped), the address alone when the name is blank.
std::string mailbox(const std::string& displayName, const std::string& address);
// Log-in and send told apart: smtpLogin opens a session with the account's
// log-in and closes it before any message; smtpSubmit sends one message.
// Both answer 0 or libcurl's code (67 a refused log-in).
int smtpLogin(const MailAccount& account);
int smtpSubmit(const MailAccount& account, const MailMessage& message, std::string& error);

// --- the mail client ------------------------------------------------------

class naxMail : public Object {
 public:
  // Init: reaches the profile's server and logs on; isActive() tells.
  explicit naxMail(const std::string& perfil = "");
  ~naxMail() override { destroy(); }

  // A message sent at once; the attachment argument has no effect.
  bool newMessage(const std::string& sto, const std::string& scc, const std::string& sbcc,
                  const std::string& ssubject, const std::string& stext, const std::string& sattach = "");
  bool getMailApplication();
  bool getMailSession(const std::string& perfil);
  bool isActive() const { return oapp_ && logon; }
  void exitMailApplication();
  void destroy() { exitMailApplication(); }
  // A failure inside a method: ignored in getMailApplication and
  // exitMailApplication, a failed log-on in getMailSession; others go on to
  // the caller as an exception.
  void error(int numero, const std::string& metodo, int linea);

  bool logon = false;

 protected:
  std::unique_ptr<MailAccount> oapp_;
  bool newapp_ = false;
};

// A new client when it is active afterwards, else nullptr.
std::shared_ptr<naxMail> getMailApplication(const std::string& perfil = "");
bool newMessage(naxMail& m, const std::string& sto, const std::string& scc, const std::string& sbcc,
                const std::string& ssubject, const std::string& stext, const std::string& sattach = "");

// The program-wide client: 0 when logged on, 1 otherwise.
int xmLogin(const std::string& perfil = "");
// A message to sto alone (copies and attachment have no effect).
bool xmSend(const std::string& sto, const std::string& scc, const std::string& sbcc, const std::string& ssubject,
            const std::string& stext, const std::string& sattach = "");
bool xmLogout();
void xmhandler();

// --- the mail manager -----------------------------------------------------

// tnenc: 0 plain, 1 TLS, 2 STARTTLS. tnmodo: 0 POP3, 1 IMAP (the INBOX).
// Messages and attachments are numbered from 1. Deletions take effect when
// the connection ends.
class MailManager : public Object {
 public:
  MailManager();
  ~MailManager() override;
  bool connectreceiver(const std::string& host, int port, int enc, int modo, const std::string& user,
                       const std::string& pass);
  int getmessagecount();
  int getagedays(int msg);
  std::string getsender(int msg);
  int getattcount(int msg);
  std::string getattname(int msg, int att);
  // Saves the attachment into a folder (under its own name, made safe) or
  // into the file named.
  bool saveattachment(int msg, int att, const std::string& ruta);
  int deletemessage(int msg);
  std::string getlasterror() const { return error_; }
  void disconnect();
  bool sendmail(const std::string& host, int port, int enc, const std::string& user, const std::string& pass,
                const std::string& from, const std::string& to, const std::string& subject, const std::string& body,
                const std::string& file);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

int xDIRurConnect(const std::string& tchost, int tnport, int tnenc, int tnmodo, const std::string& tcuser,
                  const std::string& tcpass);
int xDIRurGetCount();
int xDIRurGetAgeDays(int tnmsgindex);
std::string xDIRurGetSender(int tnmsgindex);
int xDIRurGetAttCount(int tnmsgindex);
std::string xDIRurGetAttName(int tnmsgindex, int tnattindex);
int xDIRurGetAtt(int tnmsg, int tnatt, const std::string& tcruta);
int xDIRurDelete(int tnmsgindex);
std::string xDIRurError();
int xDIRurDisconnect();
int xDIRurSend(const std::string& tchost, int tnport, int tnenc, const std::string& tcuser, const std::string& tcpass,
               const std::string& tcfrom, const std::string& tcto, const std::string& tcsub, const std::string& tcbody,
               const std::string& tcfile);

// Parts of a received message, for the mailbox layer and its tests.
struct ParsedMail {
  std::string from;
  std::string date;  // the Date header as written
  std::vector<MailAttachment> attachments;
};
ParsedMail parseMail(const std::string& raw);
// The days from a mail Date header ("Tue, 15 Mar 2021 10:20:30 -0300") to
// today, both days in the clock's zone; -1 when it cannot be read.
int mailAgeDays(const std::string& dateHeader);

}  // namespace nax
