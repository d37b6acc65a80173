// What travels with a signed CFE besides its signature: the encrypted
// fiscal complement of the certification documents, the inter-company
// addenda file, the QR image of the printouts and the digest of one CFE
// among several.
#pragma once

#include <string>

namespace nax::cfe::model {

// The text with its first Compl_Fiscal_Data element replaced by an
// EncryptedData element readable only with the private key of the
// certificate file `recipientCert` (the tax authority's test certificate
// `dgiprueba.pem`): a fresh random Triple-DES key and IV each call, the
// cipher value IV followed by the CBC text with XML-Enc padding, the key
// under rsa-1_5. The text unchanged when it holds no complement; empty
// when a step fails, so nothing unencrypted passes as encrypted.
std::string xtriple(const std::string& cfe, const std::string& recipientCert = "dgiprueba.pem");

// Whether a CFE element is one of the four certification documents whose
// complement goes encrypted (read from the start of its InfoAdicionalDoc).
bool isEncryptedCertificationDocument(const std::string& cfe);

// The addenda file of a signed envelope file: the same name with "AD"
// before the last component's extension, beside it. Does nothing when the
// input does not exist; false when the output cannot be written.
bool xAdenda(const std::string& file, const std::string& observations, const std::string& notes);
std::string adendaFileName(const std::string& file);

// The QR image of a text as a BMP with 3 pixels per module and a quiet zone
// of 4 modules; 1 only when this call wrote the destination (an earlier file
// is removed first).
int xQRBitMap(const std::string& text, const std::string& destination);
// The modules of that image: its QR symbol's side (0 when the text gives
// none) and the quiet zone on each side, so a printout can size the symbol
// itself whatever the text's length.
inline constexpr int kQrQuietModules = 4;
int xQRModules(const std::string& text);

// The DigestValue of the signed CFE of that type, series and number.
std::string xGetHash(const std::string& text, int tipoCfe, const std::string& serie, long long nro);

}  // namespace nax::cfe::model
