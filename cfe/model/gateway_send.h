// The post of a prepared request to the CFE gateway (uCFE) and its answer
// code. The gateway sits on the company's network; its address, namespace
// and whether plain http may be used are installation settings without
// defaults. Nothing is posted unless the CFE the request carries passes
// the authority's schema and our own signature check.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::cfe::model {

// The gateway's address for working folders whose path holds "consolid" or
// "data008", and for every other folder.
inline constexpr const char* kGatewayConsolidatedSetting = "cfe.ucfe.url_consolidado";
inline constexpr const char* kGatewaySetting = "cfe.ucfe.url";
// The gateway's web-service namespace (its path is /ucfe/inbox/webservice):
// the request's `web` prefix and the start of the SOAP action.
inline constexpr const char* kGatewayNamespaceSetting = "cfe.ucfe.namespace";
// 1 lets an http:// address be used: the CFE then travels in the clear.
inline constexpr const char* kGatewayAllowHttpSetting = "cfe.ucfe.allow_http";
// The tax authority's QR verification address, which the gateway request
// carries and every printed CFE's QR code starts with ("?" and the fields
// follow it).
inline constexpr const char* kGatewayQrSetting = "cfe.ucfe.qr_url";
inline constexpr const char* kGatewayQrDefault = "https://www.efactura.dgi.gub.uy/consultaQR/cfe";
std::string cfeQrAddress();

// The numeric `CodRta` of the gateway's answer ("00" 0, "11" 11, "1,5"
// 1.5); -1 when nothing was posted (no address, a plain-http address not
// allowed, a CFE that fails a check), when no answer came, when the answer
// is not a well-formed SOAP answer without Fault, and when its `CodRta` is
// missing or not a number. The reason is on the status line.
Decimal xEnvioUCFE(const std::string& request);

// The CFE element a gateway request carries in its CDATA section, byte for
// byte; "" when the request carries none.
std::string gatewayRequestCfe(const std::string& request);

}  // namespace nax::cfe::model
