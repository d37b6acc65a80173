// SOAP 1.1 over HTTPS: one post with its SOAPAction, and the answer read
// safely (libxml2 without network, DTD or entities, after the size limit of
// the transport). Anything but a 200 with a well-formed envelope and no
// Fault is an error with its reason, and never a result.
#pragma once

#include <string>

#include "platform/net/https.h"
#include "platform/pki/xml.h"

namespace nax::net {

inline constexpr const char* kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

struct SoapAnswer {
  HttpsAnswer http;
  bool ok = false;
  std::string error;         // why there is no result: transport, HTTP, Fault or unreadable
  std::string faultString;   // the Fault's faultstring, when the server sent one
  pki::XmlDocument document; // the parsed envelope when ok
  pki::XmlNode body;         // the envelope's Body when ok
};

// Posts `envelope` (UTF-8) with Content-Type text/xml and the SOAPAction
// header exactly as `action` is written (quoted).
SoapAnswer soapCall(const std::string& url, const std::string& action, const std::string& envelope,
                    const HttpsOptions& options);

// Reads an answer's text as a SOAP envelope.
SoapAnswer readSoapAnswer(HttpsAnswer http);

// The first element under `node` (at any depth) with this local name; an
// invalid node when none.
pki::XmlNode findElement(const pki::XmlNode& node, const std::string& localName);

}  // namespace nax::net
