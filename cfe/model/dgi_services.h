// The tax authority's reception and query services: each request signed
// under WS-Security with the open certificate session, posted over HTTPS
// with its SOAP action, and the answer's element handed back. Any failure
// (no session, no address, refused, no answer, a Fault, an unreadable
// answer) hands back an empty text after saying why; nothing is retried.
#pragma once

#include <string>

#include "cfe/model/cfe_checks.h"
#include "platform/money/date.h"

namespace nax::cfe::model {

// The settings of the services, with their defaults.
inline constexpr const char* kDgiNamespaceSetting = "cfe.dgi.namespace";           // http://dgi.gub.uy
inline constexpr const char* kDgiReceptionSetting = "cfe.dgi.reception_url";
inline constexpr const char* kDgiCertificationSetting = "cfe.dgi.certification_url";
inline constexpr const char* kDgiTestSetting = "cfe.dgi.test_url";
inline constexpr const char* kDgiQuerySetting = "cfe.dgi.query_url";
// The SOAP action of a query code is `cfe.dgi.action.<code>`. The folder
// of the authority's schemas is `kSchemaDirSetting` (cfe_checks.h).

// The services' namespace (the setting, `http://dgi.gub.uy` by default).
std::string dgiServiceNamespace();

// Whether a document passes the authority's schema `mainFile`
// ("EnvioCFE.xsd") of the schema folder; `why` names the first error, or
// that the schema could not be read.
bool xCheckSchema(const std::string& mainFile, const std::string& document, std::string* why = nullptr);

// The request of a code ("sobre", "reporte", "estado", "ruc", "statcfe",
// "envios", "statrep", "resprep", "diacfe", any case) for a payload; empty
// for another code or without a session.
std::string SignSoap(const std::string& payload, const std::string& code);

// Posts the request of a code and hands back the answer's element (tags
// included): `xmlData`'s document for the reception codes, the code's
// acknowledgement for the query codes; "" after a shown reason. An
// envelope ("sobre") goes only when it passes its schema and our own check
// of its signatures, a daily report ("reporte") only when it passes its
// schema: what the authority would refuse is never sent.
std::string xcall(const std::string& code, const std::string& payload);

std::string xStatCFE(int cfeType, const std::string& series, int number);
std::string xEnviosCFE(int cfeType, const std::string& series, int number);
std::string xStatRep(const std::string& date, const std::string& sequence);
std::string xRespRep(const std::string& receiver);
std::string xDiaCFE(const std::string& issuer, int cfeType, const std::string& from, const std::string& to);
std::string xRutMail(const std::string& taxNumber);
Date xRutFecha(const std::string& taxNumber);

// 1 when the services' addresses are set, else 0 after the status line's
// "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices".
int xHayWS();

}  // namespace nax::cfe::model
