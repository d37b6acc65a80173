// SOAP posts and the safe reading of their answers.
#include "platform/net/soap.h"

namespace nax::net {

// Searches depth first in document order, testing a child before its descendants. `node` itself is
// not tested, and namespaces are ignored, so a prefix makes no difference.
pki::XmlNode findElement(const pki::XmlNode& node, const std::string& localName) {
  if (!node.valid()) return {};
  for (const auto& child : node.children()) {
    if (child.localName() == localName) return child;
    pki::XmlNode deeper = findElement(child, localName);
    if (deeper.valid()) return deeper;
  }
  return {};
}

SoapAnswer readSoapAnswer(HttpsAnswer http) {
  SoapAnswer out;
  out.http = std::move(http);
  if (out.http.outcome != Outcome::Answered) {
    out.error = out.http.error;
    return out;
  }
  pki::XmlDocument doc = pki::XmlDocument::parse(out.http.body);
  pki::XmlNode root = doc.valid() ? doc.root() : pki::XmlNode();
  bool envelope = root.valid() && root.localName() == "Envelope" && root.namespaceUri() == kSoapEnvelopeNs;
  pki::XmlNode body;
  if (envelope)
    for (const auto& c : root.children())
      if (c.localName() == "Body" && c.namespaceUri() == kSoapEnvelopeNs) body = c;
  if (body.valid()) {
    // The Fault is read before the status is judged, because SOAP 1.1 sends faults with HTTP 500.
    // Testing the status first would replace the service's own reason with a bare code.
    pki::XmlNode fault = findElement(body, "Fault");
    if (fault.valid()) {
      pki::XmlNode fs = findElement(fault, "faultstring");
      out.faultString = fs.valid() ? fs.text() : std::string();
      out.error = "El servicio respondió con un error: " + out.faultString;
      return out;
    }
  }
  if (out.http.status != 200) {
    out.error = describe(out.http);
    return out;
  }
  // Reached only with status 200: text that is not XML, another root or an envelope without a Body
  // all end here.
  if (!body.valid()) {
    out.error = doc.refusedDtd() ? "La respuesta del servicio trae una DTD y no se lee"
                                 : "La respuesta del servicio no se pudo leer";
    return out;
  }
  out.ok = true;
  // The body is a node of this document, so the two are handed over together.
  out.document = std::move(doc);
  out.body = body;
  return out;
}

SoapAnswer soapCall(const std::string& url, const std::string& action, const std::string& envelope,
                    const HttpsOptions& options) {
  // The quotes around the action are added here, so callers pass it bare.
  std::vector<Header> headers{{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"" + action + "\""}};
  return readSoapAnswer(httpsPost(url, envelope, headers, options));
}

}  // namespace nax::net
