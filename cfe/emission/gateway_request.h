// The gateway request of one signed envelope: the SOAP "Invoke" that hands
// the envelope's CFE to the CFE gateway (uCFE), with the gateway's client
// certificate, the merchant and terminal codes, the QR data and the request
// stamps. Every value is escaped; the CFE travels in a CDATA section byte
// for byte, signature included.
#pragma once

#include <string>

namespace nax::cfe::emission {

// Installation settings of the request, with their defaults.
inline constexpr const char* kGatewayMerchantSetting = "cfe.ucfe.merchant";        // "NAX"
inline constexpr const char* kGatewayTerminalSetting = "cfe.ucfe.terminal";        // "NAX-01"
inline constexpr const char* kGatewayCertificateSetting = "cfe.ucfe.certificate";  // "vurak7.pem"
// The client certificate's password: no default, it must be configured.
inline constexpr const char* kGatewayCertificatePasswordSetting = "cfe.ucfe.certificate_password";

// The request text for a signed envelope (`SignedCfeEnvelope`); "" when
// the envelope holds no CFE or its CFE could not travel in a CDATA section.
// Opens the certificate session on the client certificate, which replaces
// the company's: the next emission opens that one again before it signs.
std::string xucfe(const std::string& envelope);

}  // namespace nax::cfe::emission
