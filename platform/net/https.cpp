// HTTPS over libcurl: verification always on, bounded time and size.
#include "platform/net/https.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/core/session.h"

namespace nax::net {
namespace {

// Why a call failed, in the system's words: the library's own text is
// English and names its internals, and a person reads it on the status
// line.
std::string reasonOf(CURLcode rc) {
  // Codes without a text of their own keep their number in the default branch, so an unusual
  // failure can still be told from another.
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: return "no se encontró el servidor";
    case CURLE_COULDNT_RESOLVE_PROXY: return "no se encontró el proxy";
    case CURLE_COULDNT_CONNECT: return "el servidor no aceptó la conexión";
    case CURLE_OPERATION_TIMEDOUT: return "se agotó el tiempo de espera";
    case CURLE_SSL_CONNECT_ERROR: return "falló la conexión segura";
    // libcurl gives this one code for a chain that does not verify and for a host name that does
    // not match, so the text names both.
    case CURLE_PEER_FAILED_VERIFICATION:
      return "el certificado del servidor no es de confianza o no es el de su nombre";
    case CURLE_SSL_CACERT_BADFILE: return "no se pudo leer el archivo de autoridades (net.ca_file)";
    case CURLE_SSL_CERTPROBLEM: return "el certificado del cliente no es válido";
    case CURLE_SEND_ERROR: return "falló el envío";
    case CURLE_RECV_ERROR: return "falló la recepción";
    case CURLE_GOT_NOTHING: return "el servidor cerró la conexión sin responder";
    default: return "error de conexión " + std::to_string(static_cast<int>(rc));
  }
}

void globalInit() {
  // Threads making their first call together wait here until one of them has finished the global
  // set-up.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state writeBody shares with perform. `body` points into the answer being built and must
// outlive the transfer; `tooLarge` lets perform tell this stop from other write failures.
struct Sink {
  std::string* body;
  std::size_t limit;
  bool tooLarge = false;
};

// libcurl calls this once per piece received, and a piece is not zero-terminated, so its length
// comes from size * count. With a limit of 1000 and 900 bytes held, a piece of 200 is dropped
// whole and ends the transfer.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  if (sink->body->size() + n > sink->limit) {
    sink->tooLarge = true;
    return 0;  // libcurl stops the transfer
  }
  sink->body->append(data, n);
  return n;
}

bool schemeAllowed(const std::string& url, const HttpsOptions& options) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  return starts("https://") || (options.allowPlainHttp && starts("http://"));
}

// A CR or LF would end the header's line and let the rest of the value pass as another header.
bool cleanHeaderValue(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

// Failures that stop before anything of the request could leave.
bool nothingSent(CURLcode rc, CURL* curl) {
  switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ISSUER_ERROR:
      return true;
    default:
      break;
  }
  // A time-out or a cut connection before the TLS handshake ended sent
  // nothing either; after it, the request may have gone out.
  curl_off_t pre = 0;
  // This time stays 0 until the connection is ready for the request. The same time-out code
  // therefore gives two results: while still connecting it reads 0 and the call is Refused; with a
  // server that falls silent after the handshake it is above 0 and the call is NoAnswer.
  curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pre);
  return pre == 0;
}

HttpsAnswer perform(const std::string& url, const std::string* body, const std::vector<Header>& headers,
                    const HttpsOptions& options) {
  // The outcome starts as Refused, so the early returns below only need to set the error.
  HttpsAnswer out;
  if (!schemeAllowed(url, options)) {
    out.error = "La dirección no es https://: no se envía";
    return out;
  }
  globalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    out.error = "No se pudo preparar la conexión";
    return out;
  }
  CURL* c = curl.get();
  Sink sink{&out.body, options.maxAnswerBytes};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, options.allowPlainHttp ? "https,http" : "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // A redirect is not followed: a 302 comes back as an answer with that status, and the body is
  // not posted to another address.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 asks for the certificate to match the host name in the URL.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  // This bounds the whole call, connecting included: with the defaults, 10 s spent connecting
  // leave 50 s for the rest.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  // Keeps libcurl from using signals for its time-outs, which does not suit a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Calls to the local machine go direct even when the environment names a proxy.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,localhost");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_off_t limit = static_cast<curl_off_t>(options.maxAnswerBytes);
  // Stops early when the server announces a longer body; writeBody still counts the bytes for
  // answers that announce no length.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, limit);
  struct curl_slist* list = nullptr;
  for (const auto& h : headers) {
    if (!cleanHeaderValue(h.name) || !cleanHeaderValue(h.value)) {
      // The handle frees itself on return, but the header list belongs to this function and must
      // be freed on each way out.
      curl_slist_free_all(list);
      out.error = "Cabecera no válida: no se envía";
      return out;
    }
    list = curl_slist_append(list, (h.name + ": " + h.value).c_str());
  }
  // No "Expect: 100-continue" pause: the body goes with the request.
  list = curl_slist_append(list, "Expect:");
  // libcurl keeps the pointer and does not copy the list, so it can be freed only after the
  // transfer.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  if (body) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The bytes are not copied either, so `body` must live until the transfer ends. The explicit
    // size below lets the body hold zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  // The server may keep the call up to its whole time: never while the
  // connection holds work other stations wait on.
  checkNothingPending("network: " + url);
  CURLcode rc = curl_easy_perform(c);
  curl_slist_free_all(list);
  // OK means that an HTTP answer arrived, whatever its status: a 500 is Answered too, and callers
  // must look at the status.
  if (rc == CURLE_OK) {
    out.outcome = Outcome::Answered;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    return out;
  }
  // Part of an answer may have been stored before the failure; it is dropped so that no caller
  // reads it as whole.
  out.body.clear();
  const std::string why = reasonOf(rc);
  // This test comes first because a stop by writeBody surfaces as a general write error, which
  // would otherwise end up as NoAnswer.
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    out.outcome = Outcome::TooLarge;
    out.error = "La respuesta excede el tamaño admitido";
  } else if (nothingSent(rc, c)) {
    out.outcome = Outcome::Refused;
    out.error = "No se pudo conectar: " + why;
  } else {
    out.outcome = Outcome::NoAnswer;
    out.error = "Sin respuesta del servidor (resultado desconocido): " + why;
  }
  return out;
}

}  // namespace

HttpsOptions httpsOptionsFromSettings() {
  HttpsOptions o;
  const auto& s = settings();
  o.caFile = s.get("net.ca_file", "");
  // The settings are in seconds and the options in milliseconds: 10 becomes 10000.
  o.connectTimeoutMs = 1000L * s.getInt("net.connect_timeout_s", 10);
  o.totalTimeoutMs = 1000L * s.getInt("net.total_timeout_s", 60);
  return o;
}

HttpsAnswer httpsPost(const std::string& url, const std::string& body, const std::vector<Header>& headers,
                      const HttpsOptions& options) {
  // The pointer selects the method: non-null means POST, even for an empty body, and null means
  // GET.
  return perform(url, &body, headers, options);
}

HttpsAnswer httpsGet(const std::string& url, const HttpsOptions& options) {
  return perform(url, nullptr, {}, options);
}

std::string describe(const HttpsAnswer& a) {
  // An empty text means there is nothing to report; any other status, such as 204 or 302, gets a
  // line with its code.
  if (a.outcome == Outcome::Answered)
    return a.status == 200 ? std::string() : "El servidor respondió con el código " + std::to_string(a.status);
  return a.error;
}

}  // namespace nax::net
