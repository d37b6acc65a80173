// The local HTTPS test server over OpenSSL, and its certificates.
#include "platform/net/testing/test_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "platform/pki/testing/test_certs.h"

namespace nax::net::testing {
namespace {

using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;

// Builds one extension from its text form, as an OpenSSL configuration file would write it. The
// certificate takes a copy, so the extension is freed here.
void addExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext) {
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
}

// A certificate of `key` for `cn`, signed by `issuerKey` under `issuer`'s
// name (itself when null), valid from `from` to `to` (seconds from now).
X509Ptr makeCert(EVP_PKEY* key, const std::string& cn, X509* issuer, EVP_PKEY* issuerKey, const char* san,
                 bool ca, long from, long to) {
  X509Ptr x(X509_new(), X509_free);
  // Versions count from zero, so 2 means X.509 v3, the version that allows the extensions added
  // below.
  X509_set_version(x.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // With the top bit clear, the 16 random bytes encode as a positive number without an extra
  // leading zero byte.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x.get()));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(x.get()), from);
  X509_gmtime_adj(X509_getm_notAfter(x.get()), to);
  X509_set_pubkey(x.get(), key);
  X509_NAME* name = X509_get_subject_name(x.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  // Without an issuer the certificate names itself; together with its own key as `issuerKey` this
  // makes it self-signed.
  X509_set_issuer_name(x.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : x.get();
  if (ca) {
    addExt(x.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    addExt(x.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExt(x.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExt(x.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // Clients match the host against these alternative names, so a server certificate needs them
  // besides its CN.
  if (san) addExt(x.get(), signer, NID_subject_alt_name, san);
  // Signing comes last because the signature covers all the fields above; a later change would
  // invalidate it.
  X509_sign(x.get(), issuerKey, EVP_sha256());
  return x;
}

void writePem(const std::string& path, X509* cert) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) throw std::runtime_error("cannot write " + path);
  PEM_write_X509(f, cert);
  fclose(f);
}

void writeKey(const std::string& path, EVP_PKEY* key) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) throw std::runtime_error("cannot write " + path);
  // No cipher is given, so the key is written unencrypted and the server can load it without a
  // passphrase.
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  fclose(f);
}

// The scratch directory is a member, so the files stay as long as this object does. `dir` belongs
// to the base, which is built before `scratch`, and so is set in the constructor's body.
struct Tls : TestTls {
  pki::testing::ScratchDir scratch;
  Tls() {
    dir = scratch.path();
    pki::PrivateKey caKey = pki::testing::makeKey(2048);
    pki::PrivateKey serverKey = pki::testing::makeKey(2048);
    const long day = 86400;
    X509Ptr ca = makeCert(caKey.raw(), "Nax Test CA", nullptr, caKey.raw(), nullptr, true, -day, 30 * day);
    // The address is listed as well as the name because url() builds its addresses with 127.0.0.1.
    const char* good = "DNS:localhost,IP:127.0.0.1";
    X509Ptr trusted = makeCert(serverKey.raw(), "localhost", ca.get(), caKey.raw(), good, false, -day, 30 * day);
    // The bad certificates each differ from the trusted one in a single respect, so a refusal
    // points to one check. This one has a good chain and dates but another name.
    X509Ptr wrongName = makeCert(serverKey.raw(), "otherhost.invalid", ca.get(), caKey.raw(),
                                 "DNS:otherhost.invalid", false, -day, 30 * day);
    // Valid from ten days ago until yesterday, with the right name and chain.
    X509Ptr expired = makeCert(serverKey.raw(), "localhost", ca.get(), caKey.raw(), good, false, -10 * day, -day);
    // Signed with the server's own key, so no chain leads to the test authority. The four server
    // certificates share one key, which is why a single server.key serves them all.
    X509Ptr untrusted = makeCert(serverKey.raw(), "localhost", nullptr, serverKey.raw(), good, false, -day, 30 * day);
    caFile = scratch.file("ca.pem");
    writePem(caFile, ca.get());
    writePem(scratch.file("trusted.pem"), trusted.get());
    writePem(scratch.file("wrongname.pem"), wrongName.get());
    writePem(scratch.file("expired.pem"), expired.get());
    writePem(scratch.file("untrusted.pem"), untrusted.get());
    writeKey(scratch.file("server.key"), serverKey.raw());
  }
};

std::string certFile(ServerCert c) {
  // The order must follow ServerCert, whose value is the index: WrongName is 2 and picks
  // wrongname.pem.
  const char* names[] = {"trusted.pem", "untrusted.pem", "wrongname.pem", "expired.pem"};
  return testTls().dir + "/" + names[static_cast<int>(c)];
}

std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
  // the cast to unsigned char.
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Waits for `fd` to be readable, at most `ms`.
bool readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  // A time-out (0) and an error (-1) both count as not readable. A hang-up counts as readable, and
  // the read that follows then reports it.
  return poll(&p, 1, ms) > 0;
}

}  // namespace

const TestTls& testTls() {
  // Built on the first call, even when several threads ask at once, and kept until the process
  // ends, so the keys are generated once.
  static Tls tls;
  return tls;
}

std::string Request::header(const std::string& name) const {
  // When a header is repeated, the first one is returned.
  for (const auto& [k, v] : headers)
    if (lower(k) == lower(name)) return v;
  return "";
}

Reply httpReply(int status, const std::string& body, const std::string& contentType) {
  Reply r;
  // The length is that of the body in bytes. "Connection: close" matches the server, which takes
  // one request per connection.
  r.raw = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") + "\r\nContent-Type: " +
          contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  return r;
}

TestHttpsServer::TestHttpsServer(Handler handler, ServerCert cert, int lifetimeSeconds)
    : handler_(std::move(handler)), lifetimeSeconds_(lifetimeSeconds) {
  // A client that hangs up mid-handshake must not end the test process.
  signal(SIGPIPE, SIG_IGN);
  const TestTls& tls = testTls();
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  // The certificate is loaded before the key, because OpenSSL checks the key against the
  // certificate already in the context.
  if (!ctx || SSL_CTX_use_certificate_file(ctx, certFile(cert).c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, (tls.dir + "/server.key").c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("test server: TLS setup failed");
  ctx_ = ctx;
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so servers can run side by side; getsockname below
  // reads which one it was.
  addr.sin_port = 0;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 8) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // The thread starts last, when the socket, the context and the port it relies on are set. The
  // socket already listens, so a client that connects at once waits in the queue.
  thread_ = std::thread([this] { serve(); });
}

TestHttpsServer::~TestHttpsServer() {
  // The order matters: raise the flag, wait for the thread, and only then release the socket and
  // the context that the thread uses.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close(listenFd_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string TestHttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<Request> TestHttpsServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so a test can read it while the server thread adds more.
  return requests_;
}

void TestHttpsServer::serve() {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetimeSeconds_);
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    // Waiting in slices of 50 ms lets the loop notice `stop_` and the end of its lifetime.
    if (!readable(listenFd_, 50)) continue;
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    // Connections are handled one at a time on this thread; while a reply is silent or delayed,
    // the next client waits.
    handle(fd);
    close(fd);
  }
}

void TestHttpsServer::handle(int fd) {
  // A client that stalls inside the handshake or a read holds the thread for about five seconds at
  // a time, not for ever.
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(static_cast<SSL_CTX*>(ctx_)), SSL_free);
  SSL_set_fd(ssl.get(), fd);
  if (SSL_accept(ssl.get()) != 1) {
    // OpenSSL keeps its errors per thread, and a leftover one could be taken for a failure of the
    // next connection.
    ERR_clear_error();
    return;
  }
  ++handshakes_;
  Request req;
  std::string data;
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  char buf[16384];
  while (!stop_) {
    // Decrypted bytes may already wait inside OpenSSL while the socket has nothing new; polling
    // the socket alone would miss them.
    if (SSL_pending(ssl.get()) == 0 && !readable(fd, 100)) continue;
    int n = SSL_read(ssl.get(), buf, sizeof buf);
    // A client that leaves before its request is complete is not recorded.
    if (n <= 0) return;
    data.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      // The blank line may arrive split over several reads, so the search runs again on all the
      // data gathered so far.
      if (headerEnd == std::string::npos) continue;
      std::string head = data.substr(0, headerEnd);
      size_t lineEnd = head.find("\r\n");
      std::string first = head.substr(0, lineEnd);
      req.method = first.substr(0, first.find(' '));
      // For "POST /svc HTTP/1.1" the first space is at 4, so t is 5 and the target runs to the
      // next space: "/svc".
      size_t t = first.find(' ') + 1;
      req.target = first.substr(t, first.find(' ', t) - t);
      // A request with no headers has no line end in `head`; starting at its end skips the loop.
      size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
      while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string::npos) e = head.size();
        std::string line = head.substr(pos, e - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
          std::string v = line.substr(colon + 1);
          while (!v.empty() && v.front() == ' ') v.erase(0, 1);
          req.headers.emplace_back(line.substr(0, colon), v);
        }
        pos = e + 2;
      }
      std::string cl = req.header("Content-Length");
      contentLength = cl.empty() ? 0 : std::stoul(cl);
    }
    // The 4 is the blank line's CR LF CR LF. With headerEnd at 100 and a length of 20, the request
    // is complete at 124 bytes.
    if (data.size() >= headerEnd + 4 + contentLength) break;
  }
  if (stop_) return;
  req.raw = data;
  req.body = data.substr(headerEnd + 4, contentLength);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the handler runs, so a test also sees requests whose reply is silent or
    // late. The lock is released first, so a slow handler does not block requests().
    requests_.push_back(req);
  }
  Reply reply = handler_(req);
  // Sleeps in steps of 10 ms so that the destructor need not wait out a long delay.
  auto waitMs = [&](int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  if (reply.silent) {
    // Hold the connection until the client hangs up or the server stops.
    while (!stop_) {
      if (readable(fd, 50)) {
        int n = SSL_read(ssl.get(), buf, sizeof buf);
        // The client's hang-up makes the socket readable and the read then fails, which ends the
        // silent connection.
        if (n <= 0) return;
      }
    }
    return;
  }
  if (reply.delayMs > 0) waitMs(reply.delayMs);
  if (stop_) return;
  // The bytes go out as the handler gave them, so a test can also send a malformed answer.
  SSL_write(ssl.get(), reply.raw.data(), static_cast<int>(reply.raw.size()));
  // Sends TLS's closing message, so the client can tell a finished answer from a cut connection.
  SSL_shutdown(ssl.get());
}

}  // namespace nax::net::testing
