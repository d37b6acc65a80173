// The company's signing certificate: found from the company row and opened
// as the program's certificate session.
#pragma once

#include <string>

namespace nax::cfe::model {

// The setting that holds the password of the company key file. The stored
// company row's password column is never read: a password lives only in
// the installation's settings, never in a table.
inline constexpr const char* kCertificatePasswordSetting = "cfe.certificate.password";

// The certificate in base64 when its file was found and opened, "" when it
// was found and did not open, unchanged when no file exists. After a
// non-empty answer the session is open on it.
void PGetCertEmp(std::string& certificate);

}  // namespace nax::cfe::model
