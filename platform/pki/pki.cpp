/*
 * Turns OpenSSL's raw handles and error queue into value types that own what they hold. The
 * certificate and key readers call init() first, decode the bytes and wrap the result in a
 * shared_ptr with its matching free function. noteError() moves the thread's error queue into a
 * thread-local text that lastError() hands out once. Signing and verifying hash the data and reuse
 * a context prepared per thread, while encrypting and decrypting build a fresh one per call.
 * readPkcs12() joins these parts, using PrivateKey::matches() to pick the certificate that belongs
 * to the key.
 */
#include "platform/pki/pki.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

namespace nax::pki {
namespace {

std::once_flag initOnce;
OSSL_PROVIDER* defaultProvider = nullptr;
OSSL_PROVIDER* legacyProvider = nullptr;
thread_local std::string lastErrorText;

// Drains the queue, which hands out the oldest entry first, and keeps the text of the newest. An
// empty queue leaves the earlier text in place, so noting one failure twice does no harm:
// signSha1() does that after prepared() has already emptied the queue.
void noteError() {
  unsigned long e = ERR_get_error();
  unsigned long last = e;
  while (e != 0) {
    last = e;
    e = ERR_get_error();
  }
  if (last != 0) lastErrorText = errorText(last).substr(0, 511);
}

// Takes over the caller's reference to k, which must not be freed again afterwards. Null gives an
// empty pointer, so the key built from it answers false from valid().
std::shared_ptr<EVP_PKEY> own(EVP_PKEY* k) { return k ? std::shared_ptr<EVP_PKEY>(k, EVP_PKEY_free) : nullptr; }

std::string bioText(BIO* b) {
  char* p = nullptr;
  // p points into the BIO's own memory, so the bytes are copied out before the caller's BIO is
  // freed.
  long n = BIO_get_mem_data(b, &p);
  return n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::string nameText(const X509_NAME* name) {
  if (!name) return {};
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
  // RFC 2253/4514 order and separators, UTF-8 values kept as they are.
  unsigned long flags = (XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_COMMA_PLUS;
  // The separator is a numeric field, not a set of independent bits: the old value must be masked
  // out first, because "," and ", " ORed together would select the "; " style.
  flags = (flags & ~XN_FLAG_SEP_MASK) | XN_FLAG_SEP_CPLUS_SPC;
  if (!b || X509_NAME_print_ex(b.get(), name, 0, flags) < 0) {
    noteError();
    return {};
  }
  return bioText(b.get());
}

int64_t instantOf(const ASN1_TIME* t) {
  struct tm tmv {};
  // The null test has to come first, since ASN1_TIME_to_tm() answers the current time for a null
  // pointer. A failure gives 0, the same value as 1970-01-01T00:00:00Z.
  if (!t || ASN1_TIME_to_tm(t, &tmv) != 1) return 0;
  // timegm() reads the fields as UTC; mktime() would shift them by the machine's time zone.
  return static_cast<int64_t>(timegm(&tmv));
}

}  // namespace

bool init() {
  std::call_once(initOnce, [] {
    // Loading a provider by name switches off OpenSSL's automatic fallback to the default one, so
    // the default is loaded explicitly next to the legacy one.
    defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
    legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
    // A missing legacy provider is tolerated, but it leaves entries in the queue that a later
    // noteError() could otherwise report as the cause of an unrelated failure.
    ERR_clear_error();
  });
  return defaultProvider != nullptr;
}

bool legacyAvailable() {
  init();
  return legacyProvider != nullptr;
}

std::string lastError() {
  std::string t = std::move(lastErrorText);
  // A moved-from string has an unspecified value, so the clear is what guarantees that a second
  // call answers an empty text.
  lastErrorText.clear();
  return t;
}

std::string errorText(unsigned long code) {
  char buf[256] = {};
  ERR_error_string_n(code, buf, sizeof buf);
  return std::string(buf).substr(0, 127);
}

std::string base64(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for each started group of three bytes, plus one for the terminating NUL that
  // EVP_EncodeBlock() writes. For 4 bytes that is 4 * 2 + 1 = 9; the call returns 8 and the resize
  // drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  if (n < 0) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

Bytes fromBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') clean += c;
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock() counts the fill characters as zero bytes, so each trailing "=" takes one
  // byte off. "TWE=" decodes to 3 bytes and is cut to the 2 bytes of "Ma"; "TQ==" is cut to the
  // single byte "M".
  size_t len = static_cast<size_t>(n);
  if (clean.size() >= 1 && clean[clean.size() - 1] == '=') --len;
  if (clean.size() >= 2 && clean[clean.size() - 2] == '=') --len;
  out.resize(len);
  return out;
}

std::string hex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type keeps c >> 4 within 0 to 15; a signed char from 0x80 up would give a
  // negative index into the digits.
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

Bytes fromHex(std::string_view text) {
  if (text.size() % 2 != 0) return {};
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Bytes out;
  for (size_t i = 0; i < text.size(); i += 2) {
    int h = val(text[i]), l = val(text[i + 1]);
    // One bad digit discards what was decoded so far, so a caller doesn't get a prefix. With good
    // digits "4f" gives 4 * 16 + 15 = 79.
    if (h < 0 || l < 0) return {};
    out += static_cast<char>(h * 16 + l);
  }
  return out;
}

static Bytes digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &n, md, nullptr) != 1) {
    noteError();
    return {};
  }
  return Bytes(reinterpret_cast<char*>(out), n);
}

Bytes sha1(std::string_view bytes) { return digest(EVP_sha1(), bytes); }
Bytes sha256(std::string_view bytes) { return digest(EVP_sha256(), bytes); }

Bytes randomBytes(size_t n) {
  Bytes out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    noteError();
    return {};
  }
  return out;
}

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough: 0xF3
      // becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x33 = 0xB3.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8ToLatin1(std::string_view text, bool* ok) {
  std::string out;
  // An empty input also gives an empty result, so ok is what tells it apart from a refused text.
  if (ok) *ok = true;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      // Lead bytes 0xC2 and 0xC3 cover exactly U+0080 to U+00FF. 0xC3 0xB3 gives (3 << 6) | 0x33 =
      // 0xF3; other lead bytes, a stray continuation byte or a cut-off pair end in the failure
      // branch.
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      ++i;
    } else {
      if (ok) *ok = false;
      return {};
    }
  }
  return out;
}

Certificate Certificate::fromPemOrDer(std::string_view bytes) {
  init();
  Certificate c;
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
  if (!b) return c;
  X509* x = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr);
  if (!x) {
    // Bytes that aren't PEM are an ordinary case here. Dropping that error lets noteError() report
    // the DER attempt if it fails too.
    ERR_clear_error();
    // d2i_X509() moves the pointer it is given, hence the separate p.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    x = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()));
  }
  if (!x) {
    noteError();
    return c;
  }
  // Copies of a Certificate share this one X509, which is freed with the last of them.
  c.x_.reset(x, X509_free);
  return c;
}

Certificate Certificate::fromFile(const std::string& path) {
  bool ok = false;
  Bytes b = readFile(path, &ok);
  return ok ? fromPemOrDer(b) : Certificate();
}

Bytes Certificate::der() const {
  if (!x_) return {};
  unsigned char* p = nullptr;
  // With p null, i2d_X509() allocates the buffer itself, which is why it is released with
  // OPENSSL_free() once copied.
  int n = i2d_X509(x_.get(), &p);
  if (n <= 0) {
    noteError();
    return {};
  }
  Bytes out(reinterpret_cast<char*>(p), static_cast<size_t>(n));
  OPENSSL_free(p);
  return out;
}

std::string Certificate::derBase64() const { return base64(der()); }

std::string Certificate::serialDecimal() const {
  if (!x_) return {};
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x_.get()), nullptr);
  if (!bn) {
    noteError();
    return {};
  }
  BN_set_negative(bn, 0);  // the DER serial read as an unsigned number
  char* d = BN_bn2dec(bn);
  std::string out = d ? d : "";
  OPENSSL_free(d);
  BN_free(bn);
  return out;
}

std::string Certificate::issuerName() const { return x_ ? nameText(X509_get_issuer_name(x_.get())) : ""; }
std::string Certificate::subjectName() const { return x_ ? nameText(X509_get_subject_name(x_.get())) : ""; }
int64_t Certificate::notBefore() const { return x_ ? instantOf(X509_get0_notBefore(x_.get())) : 0; }
int64_t Certificate::notAfter() const { return x_ ? instantOf(X509_get0_notAfter(x_.get())) : 0; }

PublicKey Certificate::publicKey() const {
  if (!x_) return {};
  // X509_get_pubkey() returns a reference of its own, so the PublicKey stays usable after the
  // certificate is gone.
  EVP_PKEY* k = X509_get_pubkey(x_.get());
  if (!k) noteError();
  return PublicKey(own(k));
}

std::string isoUtc(int64_t instant) {
  time_t t = static_cast<time_t>(instant);
  struct tm tmv {};
  gmtime_r(&t, &tmv);
  char buf[64];  // room for any year an int holds
  // tm_year counts from 1900 and tm_mon from 0: instant 86400 has 70 and 0 there and prints as
  // "1970-01-02T00:00:00Z".
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday,
                tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
  return buf;
}

int PublicKey::sizeBytes() const { return k_ ? EVP_PKEY_get_size(k_.get()) : 0; }
int PrivateKey::sizeBytes() const { return k_ ? EVP_PKEY_get_size(k_.get()) : 0; }

namespace {

// One prepared context per key and operation for this thread: preparing
// one costs as much as a tenth of the signature itself. The context holds
// its own reference to the key.
struct PreparedCtx {
  // Only compared, not freed through this pointer. While ctx lives, its reference keeps the key's
  // address from being given to another key, so equal pointers mean the same key.
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* ctx = nullptr;
  ~PreparedCtx() { EVP_PKEY_CTX_free(ctx); }
};

// Returns the slot's context, which the slot still owns, so callers must not free it. The
// direction is not compared, so a slot must serve either signing or verifying, not both.
EVP_PKEY_CTX* prepared(PreparedCtx& slot, EVP_PKEY* key, bool sign) {
  if (slot.key == key && slot.ctx) return slot.ctx;
  EVP_PKEY_CTX_free(slot.ctx);
  // Both fields are emptied before the new context is built, so a failed preparation leaves an
  // empty slot instead of a pointer to freed memory.
  slot.ctx = nullptr;
  slot.key = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  bool ok = ctx && (sign ? EVP_PKEY_sign_init(ctx) : EVP_PKEY_verify_init(ctx)) == 1 &&
            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha1()) == 1;
  if (!ok) {
    noteError();
    EVP_PKEY_CTX_free(ctx);
    return nullptr;
  }
  slot.ctx = ctx;
  slot.key = key;
  return ctx;
}

// An operation's output in OpenSSL's two calls: its length without a buffer,
// then its bytes. Empty, with the error noted, when either call fails or
// there is nothing to hand back.
using KeyOperation = int (*)(EVP_PKEY_CTX*, unsigned char*, size_t*, const unsigned char*, size_t);
Bytes twoCalls(KeyOperation op, EVP_PKEY_CTX* ctx, std::string_view in) {
  const auto* from = reinterpret_cast<const unsigned char*>(in.data());
  size_t len = 0;
  if (op(ctx, nullptr, &len, from, in.size()) != 1 || len == 0) {
    noteError();
    return {};
  }
  Bytes out(len, '\0');
  if (op(ctx, reinterpret_cast<unsigned char*>(out.data()), &len, from, in.size()) != 1) {
    noteError();
    return {};
  }
  // The first call gives an upper bound and the second the real length. Decrypting a 24-byte text
  // under a 2048-bit key allocates 256 bytes and keeps 24.
  out.resize(len);
  return out;
}

// An RSA operation with PKCS #1 v1.5 padding under `key`.
Bytes pkcs1(EVP_PKEY* key, int (*init)(EVP_PKEY_CTX*), KeyOperation op, std::string_view data) {
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
  // The init call fixes the operation and must come before the padding, which can't be set on a
  // context without one.
  if (!ctx || init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
    noteError();
    return {};
  }
  return twoCalls(op, ctx.get(), data);
}

}  // namespace

bool PublicKey::verifySha1(std::string_view data, std::string_view signature) const {
  if (!k_) return false;
  // One slot per thread, shared by the PublicKey objects used on it: switching between keys
  // prepares the context again at each change. signSha1() has a separate slot for its direction.
  thread_local PreparedCtx slot;
  EVP_PKEY_CTX* ctx = prepared(slot, k_.get(), false);
  Bytes md = sha1(data);
  bool ok = ctx && md.size() == 20 &&
            EVP_PKEY_verify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(md.data()), md.size()) == 1;
  if (!ok) noteError();
  return ok;
}

Bytes PrivateKey::signSha1(std::string_view data) const {
  if (!k_) return {};
  thread_local PreparedCtx slot;
  EVP_PKEY_CTX* ctx = prepared(slot, k_.get(), true);
  Bytes md = sha1(data);
  if (!ctx || md.size() != 20) {
    noteError();
    return {};
  }
  return twoCalls(EVP_PKEY_sign, ctx, md);
}

Bytes PublicKey::encryptPkcs1(std::string_view data) const {
  if (!k_) return {};
  return pkcs1(k_.get(), EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, data);
}

Bytes PrivateKey::decryptPkcs1(std::string_view data) const {
  if (!k_) return {};
  return pkcs1(k_.get(), EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, data);
}

std::string PublicKey::rsaKeyValueXml() const {
  if (!k_) return {};
  BIGNUM *n = nullptr, *e = nullptr;
  if (EVP_PKEY_get_bn_param(k_.get(), OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
      EVP_PKEY_get_bn_param(k_.get(), OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
    // When only the second read fails, n is already allocated; when the first fails it is null,
    // which BN_free() accepts.
    BN_free(n);
    noteError();
    return {};
  }
  auto bytesOf = [](const BIGNUM* b) {
    // BN_num_bytes() gives the shortest big-endian form without leading zeros: exponent 65537
    // becomes 01 00 01, "AQAB" in base64.
    Bytes out(static_cast<size_t>(BN_num_bytes(b)), '\0');
    BN_bn2bin(b, reinterpret_cast<unsigned char*>(out.data()));
    return out;
  };
  std::string xml = "<RSAKeyValue><Modulus>" + base64(bytesOf(n)) + "</Modulus><Exponent>" + base64(bytesOf(e)) +
                    "</Exponent></RSAKeyValue>";
  BN_free(n);
  BN_free(e);
  return xml;
}

bool PrivateKey::matches(const Certificate& cert) const {
  if (!k_ || !cert.valid()) return false;
  PublicKey pub = cert.publicKey();
  bool same = pub.valid() && EVP_PKEY_eq(k_.get(), pub.raw()) == 1;
  // A mismatch is an ordinary answer here, as readPkcs12() tries several certificates, so its
  // errors are not kept for lastError().
  ERR_clear_error();
  return same;
}

KeyFile readPkcs12(const std::string& path, const std::string& password) {
  init();
  KeyFile out;
  bool ok = false;
  Bytes data = readFile(path, &ok);
  if (!ok) {
    out.error = KeyFile::Error::Unreadable;
    return out;
  }
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())), BIO_free);
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(b ? d2i_PKCS12_bio(b.get(), nullptr) : nullptr, PKCS12_free);
  if (!p12) {
    noteError();
    out.error = KeyFile::Error::Unreadable;
    return out;
  }
  // The MAC is checked before anything is unpacked, so a wrong password is recognised here, apart
  // from a failure to open the bags below.
  if (PKCS12_verify_mac(p12.get(), password.c_str(), static_cast<int>(password.size())) != 1) {
    noteError();
    out.error = KeyFile::Error::BadPassword;
    return out;
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  if (PKCS12_parse(p12.get(), password.c_str(), &key, &cert, &ca) != 1) {
    // Peeked before noteError(), which empties the queue and would leave nothing to read.
    unsigned long e = ERR_peek_last_error();
    noteError();
    // A file whose bags are sealed with RC2-40 needs the legacy provider.
    out.error = (!legacyAvailable() && ERR_GET_REASON(e) != 0) ? KeyFile::Error::LegacyMissing
                                                                  : KeyFile::Error::BadPassword;
    return out;
  }
  out.key = PrivateKey(own(key));
  // Each certificate from the parse gets an owner here, the key's own first. Only the stack itself
  // is then freed; freeing its elements as well would release them twice.
  std::vector<std::shared_ptr<X509>> all;
  if (cert) all.emplace_back(cert, X509_free);
  for (int i = 0; ca && i < sk_X509_num(ca); ++i) all.emplace_back(sk_X509_value(ca, i), X509_free);
  sk_X509_free(ca);
  for (auto& x : all) {
    Certificate c;
    Bytes der;
    unsigned char* p = nullptr;
    int n = i2d_X509(x.get(), &p);
    if (n > 0) der.assign(reinterpret_cast<char*>(p), static_cast<size_t>(n));
    OPENSSL_free(p);
    // A Certificate can only be filled through its factories, hence the round trip through DER. A
    // failed encoding gives an invalid certificate, which matches() refuses.
    c = Certificate::fromPemOrDer(der);
    if (out.key.valid() && out.key.matches(c)) {
      out.certificate = c;
      break;
    }
  }
  // A key without a matching certificate is no error: certificate then stays empty, so callers
  // that need it must test valid().
  if (!out.key.valid()) out.error = KeyFile::Error::NoKey;
  return out;
}

PrivateKey readPrivateKeyPem(const std::string& path, const std::string& password) {
  init();
  bool ok = false;
  Bytes data = readFile(path, &ok);
  if (!ok) return {};
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())), BIO_free);
  // Without a callback, OpenSSL takes the last argument as the NUL-terminated password. It is
  // never null here, which would make OpenSSL ask for one on the terminal.
  EVP_PKEY* k = b ? PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr, const_cast<char*>(password.c_str())) : nullptr;
  if (!k) noteError();
  return PrivateKey(own(k));
}

PublicKey readPublicKeyPem(const std::string& path) {
  init();
  bool ok = false;
  Bytes data = readFile(path, &ok);
  if (!ok) return {};
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())), BIO_free);
  EVP_PKEY* k = b ? PEM_read_bio_PUBKEY(b.get(), nullptr, nullptr, nullptr) : nullptr;
  if (!k) noteError();
  return PublicKey(own(k));
}

Bytes tripleDesCbc(std::string_view key, std::string_view iv, std::string_view data, bool encrypt) {
  if (key.size() != 24 || iv.size() != 8 || data.size() % 8 != 0) return {};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // One spare block, as EVP_CipherUpdate() may ask for room beyond its input. With padding off the
  // final call adds nothing, so 24 bytes in give 24 out.
  Bytes out(data.size() + 8, '\0');
  int n1 = 0, n2 = 0;
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                        reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                       reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1) {
    noteError();
    return {};
  }
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

bool writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings a late write error, such as a full disk, into the result; the destructor
  // would swallow it.
  return static_cast<bool>(f.flush());
}

Bytes readFile(const std::string& path, bool* ok) {
  std::ifstream f(path, std::ios::binary);
  // ok tells whether the file could be opened, so an empty file answers true with no bytes.
  if (ok) *ok = static_cast<bool>(f);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace nax::pki
