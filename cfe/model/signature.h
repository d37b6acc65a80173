// The enveloped XML signature of each CFE and the CFE digest. The signed
// texts are written in their canonical form by construction (the data
// classes write canonical element text; the start tag and the signature's
// own parts are fixed texts), so the digest and the signature are computed
// over the bytes as they stand, with no canonicaliser.
#pragma once

#include <string>

namespace nax::cfe::model {

inline constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

// Mode 2 signs one element (SignTag2), any other mode every element of the
// tag in a whole text (SignXML). Empty without a session, with an expired
// certificate, or when any signing step fails.
std::string xCryptoSign(int mode, const std::string& xml, const std::string& tag, int includeCert = 0);
// The content of the first DigestValue of a signed text.
std::string xGetDigest(const std::string& signedText);

// Our own check of a signed envelope, on its exact bytes, before it is
// stored as signed and before it is posted: every CFE cut from the text
// hashes, without its Signature, to its DigestValue; its SignedInfo verifies
// with the cover's certificate, which is the one its KeyInfo carries. `why`
// says what failed.
bool xCheckSigned(const std::string& envelope, std::string* why = nullptr);

}  // namespace nax::cfe::model
