/*
 * Builds what accompanies a CFE by working on its text: elements are cut out with gettoken and
 * getValue, and the results are joined as strings without an XML parser. xtriple does not ask
 * isEncryptedCertificationDocument whether a CFE qualifies, so that choice stays with the caller.
 * The addenda and the QR image end in a file, the other results are returned. Both QR functions
 * encode with the same settings, which keeps the size one reports equal to the symbol the other
 * draws.
 */
#include "cfe/model/cfe_files.h"

#include <qrencode.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "cfe/model/sdt.h"
#include "cfe/model/sdt_schema.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/pki/pki.h"

namespace nax::cfe::model {
namespace {

constexpr const char* kElement = "http://www.w3.org/2001/04/xmlenc#Element";
constexpr const char* kTripleDes = "http://www.w3.org/2001/04/xmlenc#tripledes-cbc";
constexpr const char* kRsa15 = "http://www.w3.org/2001/04/xmlenc#rsa-1_5";
constexpr const char* kRecipient = "CERT_DGI_EFACTURA";

// Appends the low 16 bits, least significant byte first, as the BMP headers need: 40 becomes the
// bytes 28 00 in hex. le32 sends the low half first for the same reason.
void le16(std::string& b, unsigned v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void le32(std::string& b, unsigned v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}

}  // namespace

std::string xtriple(const std::string& cfe, const std::string& recipientCert) {
  std::string m = gettoken(cfe, "Compl_Fiscal_Data");
  if (m.empty()) return cfe;
  pki::Certificate cert = pki::Certificate::fromFile(recipientCert);
  pki::PublicKey pub = cert.publicKey();
  pki::Bytes key = pki::randomBytes(24), iv = pki::randomBytes(8);
  // Triple-DES takes a 24-byte key and an 8-byte IV; a short result from the random source stops
  // here, before anything is encrypted.
  if (!pub.valid() || key.size() != 24 || iv.size() != 8) return {};
  // XML-Enc padding: up to a whole block, the last byte telling how many.
  size_t pad = 8 - m.size() % 8;
  // A 20-byte element gets 3 random bytes and a final 4, 24 in all. A 16-byte one gets a whole
  // extra block, 7 random bytes and an 8, so the last byte is a count whatever the length.
  pki::Bytes fill = pki::randomBytes(pad - 1);
  pki::Bytes plain = m + fill + static_cast<char>(pad);
  pki::Bytes body = pki::tripleDesCbc(key, iv, plain);
  pki::Bytes wrapped = pub.encryptPkcs1(key);
  if (body.empty() || wrapped.empty()) return {};
  std::string e;
  e.reserve(1024);
  e += "<xenc:EncryptedData xmlns:xenc=\"";
  e += kXencNs;
  e += "\" Type=\"";
  e += kElement;
  e += "\"><xenc:EncryptionMethod Algorithm=\"";
  e += kTripleDes;
  e += "\"></xenc:EncryptionMethod><dsig:KeyInfo xmlns:dsig=\"";
  e += kDsigNs;
  e += "\"><xenc:EncryptedKey Recipient=\"name:";
  e += kRecipient;
  e += "\"><xenc:EncryptionMethod Algorithm=\"";
  e += kRsa15;
  e += "\"></xenc:EncryptionMethod><dsig:KeyInfo><dsig:KeyName>";
  e += kRecipient;
  e += "</dsig:KeyName></dsig:KeyInfo><xenc:CipherData><xenc:CipherValue>" + pki::base64(wrapped) +
       "</xenc:CipherValue></xenc:CipherData></xenc:EncryptedKey></dsig:KeyInfo><xenc:CipherData><xenc:CipherValue>" +
       pki::base64(iv + body) + "</xenc:CipherValue></xenc:CipherData></xenc:EncryptedData>";
  std::string out = cfe;
  out.replace(out.find(m), m.size(), e);
  return out;
}

bool isEncryptedCertificationDocument(const std::string& cfe) {
  std::string info = getValue(gettoken(cfe, "InfoAdicionalDoc"));
  // Seven characters of type and series, one skipped, then seven for the number: "FCREJ A 0000003"
  // gives 3 and matches. The length test keeps both substr calls in range, and seven digits cannot
  // overflow an int.
  if (info.size() < 15 || info[4] != 'J') return false;
  std::string type = info.substr(0, 7);
  std::string digits = std::string(trimBlanks(info.substr(8, 7)));
  int nro = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    nro = nro * 10 + (c - '0');
  }
  return (type == "FCREJ A" && (nro == 1 || nro == 3)) || (type == "FCDOJ A" && (nro == 2 || nro == 4));
}

std::string adendaFileName(const std::string& file) {
  std::filesystem::path p(file);
  std::string name = p.filename().string();
  // The stem ends at the first dot, so out/a.b.xml gives out/aAD.xml.
  auto dot = name.find('.');
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  return (p.parent_path() / (stem + "AD.xml")).string();
}

bool xAdenda(const std::string& file, const std::string& observations, const std::string& notes) {
  bool ok = false;
  std::string t = pki::readFile(file, &ok);
  if (!ok) return true;
  auto value = [&](const char* tag) { return getValue(gettoken(t, tag)); };
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += std::string("<EnvioCFE_entreEmpresas version=\"1.0\" xmlns=\"") + kCfeNs + "\">\n";
  out += "<Caratula version=\"1.0\">\n";
  out += "<RutReceptor>" + trimBlanks(value("DocRecep")) + "</RutReceptor>\n";
  out += "<RUCEmisor>" + trimBlanks(value("RUCEmisor")) + "</RUCEmisor>\n";
  out += "<Idemisor>" + trimBlanks(value("Idemisor")) + "</Idemisor>\n";
  out += "<CantCFE>1</CantCFE>\n";
  out += "<Fecha>" + value("Fecha") + "</Fecha>\n";
  out += "<X509Certificate>" + value("X509Certificate") + "</X509Certificate>\n";
  out += "</Caratula>\n<CFE_Adenda>\n";
  // The signed element is copied as text, not rebuilt, since a change to its bytes could break the
  // signature.
  out += gettoken(t, "CFE") + "\n";
  out += "<Adenda>\n<Observaciones>" + xmlEscape(observations) + "</Observaciones>\n<Notas>" + xmlEscape(notes) +
         "</Notas>\n</Adenda>\n</CFE_Adenda>\n</EnvioCFE_entreEmpresas>";
  return pki::writeFile(adendaFileName(file), out);
}

int xQRModules(const std::string& text) {
  // Version 0 lets the library pick the smallest symbol that holds the text at level L; an empty
  // or too long text gives null.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_L),
                                                     QRcode_free);
  return qr ? qr->width : 0;
}

int xQRBitMap(const std::string& text, const std::string& destination) {
  std::error_code ec;
  std::filesystem::remove(destination, ec);
  // A destination that could not be removed ends the call, so an old image does not pass for the
  // new one.
  if (std::filesystem::exists(destination, ec)) return 0;
  std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_L),
                                                     QRcode_free);
  if (!qr) return 0;
  const int scale = 3, margin = kQrQuietModules;
  int modules = qr->width + 2 * margin;
  int side = modules * scale;
  // The smallest symbol, 21 modules, gives 29 with the margins, so 87 pixels and 12 bytes a row;
  // the pixels take 1044 bytes and the file 1106.
  int rowBytes = ((side + 31) / 32) * 4;  // 1 bit per pixel, rows padded to 4 bytes
  std::string bmp;
  unsigned dataSize = static_cast<unsigned>(rowBytes * side);
  bmp += "BM";
  le32(bmp, 14 + 40 + 8 + dataSize);
  le32(bmp, 0);
  le32(bmp, 14 + 40 + 8);
  le32(bmp, 40);
  le32(bmp, static_cast<unsigned>(side));
  le32(bmp, static_cast<unsigned>(side));
  le16(bmp, 1);
  le16(bmp, 1);
  le32(bmp, 0);
  le32(bmp, dataSize);
  le32(bmp, 2835);
  le32(bmp, 2835);
  le32(bmp, 2);
  le32(bmp, 2);
  le32(bmp, 0x00000000);  // palette 0: black
  le32(bmp, 0x00FFFFFF);  // palette 1: white
  for (int y = side - 1; y >= 0; --y) {  // bottom row first
    std::string row(static_cast<size_t>(rowBytes), '\0');
    for (int x = 0; x < side; ++x) {
      int mx = x / scale - margin, my = y / scale - margin;
      // Margin pixels fall outside the symbol and count as light: x = 11 gives 3 - 4 = -1, x = 12
      // gives column 0. The lowest bit of a libqrencode module marks it dark.
      bool dark = mx >= 0 && my >= 0 && mx < qr->width && my < qr->width && (qr->data[my * qr->width + mx] & 1);
      // A row starts as zeros, which is black, so the light pixels are the ones set, from the
      // highest bit down: x = 10 sets 0x20 in byte 1.
      if (!dark) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    bmp += row;
  }
  return pki::writeFile(destination, bmp) ? 1 : 0;
}

std::string xGetHash(const std::string& text, int tipoCfe, const std::string& serie, long long nro) {
  char type[8];
  std::snprintf(type, sizeof type, "%3d", tipoCfe);
  // The CFE is picked by its type, series and number elements in this order, with a newline after
  // each; the type is right-aligned in three columns, which 111 fills.
  std::string seq = std::string("<TipoCFE>") + type + "</TipoCFE>\n<Serie>" + trimBlanks(serie) + "</Serie>\n<Nro>" +
                    std::to_string(nro) + "</Nro>\n";
  std::string cfe = getEnvToken(text, seq, "CFE", 1);
  if (cfe.empty()) return {};
  return getValue(gettoken(cfe, "DigestValue"));
}

}  // namespace nax::cfe::model
