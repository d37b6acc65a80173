// Posting a request over HTTPS and reading the answer, over libcurl. The
// peer's certificate chain and host name are always checked (nothing turns
// that off); trust comes from the system's store or a configured CA file.
// What happened is told apart, because a request that may have reached the
// other side is never reported as not sent, nor as accepted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nax::net {

struct HttpsOptions {
  // A PEM file of the certificate authorities to trust; empty: the system's.
  std::string caFile;
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 60000;
  // An answer longer than this is cut off and told as too large.
  std::size_t maxAnswerBytes = 8 * 1024 * 1024;
  // Plain http:// addresses are refused unless this is set (the text then
  // travels in the clear).
  bool allowPlainHttp = false;
};

// The settings `net.ca_file` (empty), `net.connect_timeout_s` (10) and
// `net.total_timeout_s` (60).
HttpsOptions httpsOptionsFromSettings();

enum class Outcome {
  Answered,   // the server answered (any HTTP status)
  Refused,    // nothing was delivered: no connection, TLS refused, bad address
  NoAnswer,   // the request may have arrived, no answer came: unknown
  TooLarge,   // the answer passed the size limit
};

struct HttpsAnswer {
  Outcome outcome = Outcome::Refused;
  long status = 0;      // the HTTP status when answered
  std::string body;     // the answer's bytes when answered
  std::string error;    // what went wrong, for the person (no secret in it)
  bool ok() const { return outcome == Outcome::Answered && status == 200; }
};

struct Header {
  std::string name;
  std::string value;
};

// POSTs `body`; `headers` go as given (a value must hold no CR or LF).
HttpsAnswer httpsPost(const std::string& url, const std::string& body, const std::vector<Header>& headers,
                      const HttpsOptions& options);
HttpsAnswer httpsGet(const std::string& url, const HttpsOptions& options);

// A person-readable line for an outcome that is not a plain 200.
std::string describe(const HttpsAnswer& answer);

}  // namespace nax::net
