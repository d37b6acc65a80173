/*
 * Looks up the company's certificate file, first under the name in the company row and then under
 * the first word of the company's name, and opens it through xCrypCreate, which leaves the session
 * that later signing and service calls depend on.
 */
#include "cfe/model/company_certificate.h"

#include <filesystem>

#include "cfe/model/crypto_session.h"
#include "kernel/basics.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::cfe::model {

void PGetCertEmp(std::string& certificate) {
  std::string company, file;
  auto& st = db::Default().stmt("PGetCertEmp:1",
                                "SELECT Des_empres, EmprCertif FROM EMPRES WHERE Cod_empres = 0 "
                                "ORDER BY Cod_empres LIMIT 1");
  for (int rc = st.exec(); rc == db::kOk; rc = st.next()) {
    company = st.s(0);
    file = st.s(1);
  }
  // A blank file name turns into just ".pem", which is normally no file, so the fallback below
  // takes over.
  std::string name = trimBlanks(file);
  std::string password = trimBlanks(settings().get(kCertificatePasswordSetting));
  if (name.find(".pem") == std::string::npos) name += ".pem";
  // With an error code the file test answers false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) {
    // The fallback: the company name's first word, with the password the
    // scrambler derives from it unless the installation set one.
    std::string word = company.substr(0, company.find(' '));
    name = toLower(trimBlanks(word)) + ".pem";
    if (password.empty()) password = xencripta(word);
  }
  if (std::filesystem::is_regular_file(name, ec)) certificate = xCrypCreate(name, password);
}

}  // namespace nax::cfe::model
