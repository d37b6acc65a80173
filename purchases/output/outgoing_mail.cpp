/*
 * Turns the company row's mail settings into an account and logs in with it. readCompanyMail
 * fetches the settings, mailAccountFor splits them into host, port, user and password, and
 * loginWithRetry takes the account and sender that it filled. crText stands apart and only joins
 * text.
 */
#include "purchases/output/outgoing_mail.h"

#include <cstdlib>

#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::purchases::output {

CompanyMail readCompanyMail() {
  CompanyMail c;
  auto& q = db::Default().stmt("PurchaseMail:1",
                               "SELECT Des_empres, Email_empr, EmprWeb FROM EMPRES WHERE Cod_empres = 0");
  // Without a row the three fields stay empty, and mailAccountFor then returns false for want of
  // an at sign.
  if (q.exec() == db::kOk) {
    c.companyName = trimBlanks(q.s(0));
    c.senderSetting = trimBlanks(q.s(1));
    c.serverSetting = trimBlanks(q.s(2));
  }
  return c;
}

bool mailAccountFor(const std::string& senderSetting, const std::string& serverSetting, MailAccount& account,
                    std::string& sender) {
  sender = trimBlanks(senderSetting);
  MailAccount base = mailProfile("");  // password (kept scrambled) and security
  account = MailAccount{};
  account.password = trimBlanks(base.password);
  account.security = base.security;
  const std::string server = trimBlanks(serverSetting);
  size_t colon = server.find(':');
  if (colon == std::string::npos) {
    account.host = server;
    account.port = 25;
  } else {
    account.host = server.substr(0, colon);
    account.port = std::atoi(server.substr(colon + 1).c_str());
    // atoi gives 0 for an empty or non-numeric port, so "host:" also ends at 25.
    if (account.port <= 0) account.port = 25;
  }
  bool auth = true;
  std::string user;
  if (!sender.empty() && (sender[0] == '[' || sender[0] == ']')) {
    auth = sender[0] == '[';
    sender = trimBlanks(sender.substr(1));
    user = sender;
  } else {
    user = sender.substr(0, sender.find('@'));
  }
  if (sender.find('@') == std::string::npos) return false;
  account.from = sender;
  if (auth) {
    account.user = user;
  } else {
    account.user.clear();
    account.password.clear();
  }
  return true;
}

int loginWithRetry(MailAccount& account, const std::string& sender) {
  int rc = smtpLogin(account);
  // An empty user means no authentication, so there is no other name to try.
  if (rc == 0 || account.user.empty()) return rc;
  account.user = sender;
  return smtpLogin(account);
}

std::string crText(const std::initializer_list<std::string>& lines) {
  std::string out;
  bool first = true;
  for (const auto& l : lines) {
    // The flag, unlike a test of out.empty(), keeps the separator after an empty first line.
    if (!first) out += '\r';
    out += l;
    first = false;
  }
  return trimBlanks(out);
}

}  // namespace nax::purchases::output
