// The one outgoing-mail account of the purchase side: the company row 0
// names the sender and the server, the mail settings the password and how
// the connection is secured. A sender beginning with "[" logs in with the
// rest of the address; "]" does the same without authentication; any other
// logs in with the part before the at sign and, refused, once more with the
// whole address. The password travels to the mail client only.
#pragma once

#include <string>

#include "kernel/mail.h"

namespace nax::purchases::output {

struct CompanyMail {
  std::string companyName;  // Des_empres, trimmed
  std::string senderSetting;  // Email_empr, trimmed, marker included
  std::string serverSetting;  // EmprWeb, trimmed
};
CompanyMail readCompanyMail();

// The account for a sender setting and a server setting read as host[:port]
// (25 by default); false when the sender holds no at sign. `sender` is the
// address without its marker.
bool mailAccountFor(const std::string& senderSetting, const std::string& serverSetting, MailAccount& account,
                    std::string& sender);

// Logs in; when refused, once more with the whole sender address as user.
// 0, or the client's code of the last refusal.
int loginWithRetry(MailAccount& account, const std::string& sender);

// Lines joined by a carriage return alone, the whole trimmed of blanks.
std::string crText(const std::initializer_list<std::string>& lines);

}  // namespace nax::purchases::output
