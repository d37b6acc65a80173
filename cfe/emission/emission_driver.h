// The emission of one confirmed sales document: its CFE built, checked
// against its CAE range and the company certificate, wrapped in the
// authority's envelope, signed, checked again, stored with the document's
// CFE state and then handed to the CFE gateway.
//
// A fiscal number serves one document: a CFE whose type, series and number
// another document's CFE already carries is refused (kEmitNumberTaken),
// and the claim of the number in CFENRO is stored with the CFE, so two
// stations storing at once cannot both keep it.
//
// A document gets one CFE: the six CFE columns are stored by a conditional
// update (DGI status 0, no signed CFE in DocuXML, one row changed) that is
// committed before anything is posted, and once at status 1 they never
// change here again. A document at 1 posts its stored CFE again, byte for
// byte; it is never built or numbered a second time.
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::cfe::emission {

// Codes the emission answers besides the build statuses (7 to 11) and the
// gateway's answer (its CodRta, or -1). Each is a refusal: nothing is
// posted, and where noted a mark naming the reason is stored in DocuXML
// (shown after "Sin Firmar. ") while the document stays at status 0.
inline constexpr int kEmitWrongCertificate = -3;  // the certificate's tax number is not the issuer's: nothing signed
inline constexpr int kEmitNotSigned = -4;         // the signing gave no text: nothing stored
inline constexpr int kEmitSchemaRefused = -5;     // the envelope fails the authority's schema: marked
inline constexpr int kEmitSignatureRefused = -6;  // the signed envelope fails our check: marked
inline constexpr int kEmitTooLong = -7;           // the envelope passes DocuXML's 120,832 characters: marked
inline constexpr int kEmitNotStored = -8;         // another station stored the document first, or the write failed
inline constexpr int kEmitSignedAtZero = -9;      // status 0 holding a signed CFE: neither built again nor posted
inline constexpr int kEmitNumberTaken = -10;      // another document holds a CFE of this type, series and number: marked

// The longest text DocuXML holds, in characters.
inline constexpr size_t kDocuXmlLimit = 120832;

// 0 stores the signed CFE without posting it (as on the 'PILU' site); 1 by default.
inline constexpr const char* kGatewayPostSetting = "cfe.ucfe.post";

// Whether the CFE text of a document, before it is signed, lies inside an
// active range: the CAE range that covers the document (its type, series
// and number, its issue date up to the expiry day) has a CAE number, the
// CFE's type, series, number and CAE data are that range's, and the
// signing timestamp's date is not after the expiry day.
bool cfeInsideActiveRange(const std::string& docuTip, int docuNro, const std::string& cfe, const std::string& stamp);

// `error` keeps the value passed when the type is not electronic, when the
// document has no row or a settled status, and on a site that does not post
// when nothing was built; no company certificate found, or one that does
// not open ("No se encontró Certificado Digital"), gives the build status 8;
// else it takes the build status, one of the codes above, 0 after a build
// that is not posted, or the gateway's code.
// Every end commits the connection. `posting`, when given, runs right
// before the CFE goes to the gateway, with nothing pending (a confirmation
// claims its step there, so that one CFE is posted once), and false there
// posts nothing.
void PnaxEnviaCFE2(const std::string& docuTip, int docuNro, Decimal& error,
                   const std::function<bool()>& posting = nullptr);

}  // namespace nax::cfe::emission
