// The CFE gateway as the tests meet it: its answers, shaped as the
// gateway's Invoke answer, and the settings that point the gateway post at
// the local test server.
#pragma once

#include <string>

#include "platform/core/settings.h"
#include "platform/net/testing/test_https_server.h"

namespace nax::cfe::model::testing {

inline constexpr const char* kGatewayNamespace = "http://gateway.test/ucfe/inbox/webservice";

// The gateway's Invoke request carrying `cfe`, as the emission posts it.
std::string gatewayRequest(const std::string& cfe);
// A 200 answer whose `CodRta` holds `code`; without one when `code` is null.
net::testing::Reply gatewayAnswer(const char* code);
// The gateway's two addresses, namespace and trust pointed at the server.
void pointGatewayAt(Settings& settings, const net::testing::TestHttpsServer& server);

}  // namespace nax::cfe::model::testing
