// SMTP, POP3 and IMAP over libcurl. Header values lose their line breaks so
// no text of a caller can add a header or a recipient; attachment names
// from a received message never leave the folder they are saved into.
#include "kernel/mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "kernel/basics.h"
#include "kernel/text.h"
#include "kernel/text_codec.h"
#include "platform/core/session.h"

namespace nax {
namespace {

void curlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value on one line.
std::string oneLine(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\r' || c == '\n' ? ' ' : c;
  return trimSpace(out);
}

const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::string& in, size_t lineLength = 76) {
  std::string out;
  size_t col = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kB64[v & 63] : '=';
    col += 4;
    if (lineLength && col >= lineLength && i + 3 < in.size()) {
      out += "\r\n";
      col = 0;
    }
  }
  return out;
}

std::string unbase64(const std::string& in) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : in) {
    const char* p = std::strchr(kB64, c);
    if (!p || c == '\0') continue;
    v = (v << 6) | static_cast<unsigned>(p - kB64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  return out;
}

std::string unquotedPrintable(const std::string& in, bool underscoreIsBlank) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '=' && i + 1 < in.size() && (in[i + 1] == '\r' || in[i + 1] == '\n')) {
      i += in[i + 1] == '\r' && i + 2 < in.size() && in[i + 2] == '\n' ? 2 : 1;  // a soft line break
    } else if (c == '=' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
      out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (c == '_' && underscoreIsBlank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

bool ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An encoded word for a header holding letters beyond ASCII.
std::string encodeHeader(const std::string& s) {
  if (ascii(s)) return s;
  return "=?UTF-8?B?" + base64(s, 0) + "?=";
}

// Encoded words decoded to UTF-8.
std::string decodeHeader(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    size_t a = s.find("=?", i);
    if (a == std::string::npos) {
      out += s.substr(i);
      break;
    }
    size_t q1 = s.find('?', a + 2), q2 = q1 == std::string::npos ? q1 : s.find('?', q1 + 1);
    size_t end = q2 == std::string::npos ? q2 : s.find("?=", q2 + 1);
    if (end == std::string::npos) {
      out += s.substr(i);
      break;
    }
    std::string between = s.substr(i, a - i);
    if (!trimSpace(between).empty() || out.empty()) out += between;  // blanks between encoded words vanish
    std::string charset = toLower(s.substr(a + 2, q1 - a - 2));
    char enc = static_cast<char>(std::toupper(static_cast<unsigned char>(s[q1 + 1])));
    std::string text = s.substr(q2 + 1, end - q2 - 1);
    std::string raw = enc == 'B' ? unbase64(text) : unquotedPrintable(text, true);
    out += charset == "utf-8" ? raw : latin1ToUtf8(raw);
    i = end + 2;
  }
  return out;
}

struct MimePart {
  std::vector<std::pair<std::string, std::string>> headers;  // name in lower case
  std::string body;
  std::string header(const std::string& name) const {
    for (const auto& [n, v] : headers)
      if (n == name) return v;
    return "";
  }
};

MimePart splitPart(const std::string& raw) {
  MimePart p;
  size_t end = raw.find("\r\n\r\n");
  size_t bodyAt = end == std::string::npos ? std::string::npos : end + 4;
  size_t lf = raw.find("\n\n");
  if (lf != std::string::npos && (end == std::string::npos || lf < end)) {
    end = lf;
    bodyAt = lf + 2;
  }
  std::string head = end == std::string::npos ? raw : raw.substr(0, end);
  p.body = bodyAt == std::string::npos ? "" : raw.substr(bodyAt);
  std::istringstream in(head);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !p.headers.empty()) {
      p.headers.back().second += " " + trimSpace(line);  // a folded header goes on
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    p.headers.emplace_back(toLower(trimSpace(line.substr(0, colon))), trimSpace(line.substr(colon + 1)));
  }
  return p;
}

std::string param(const std::string& header, const std::string& name) {
  std::string h = toLower(header);
  for (size_t at = 0; (at = h.find(name, at)) != std::string::npos; at += name.size()) {
    if (at > 0 && h[at - 1] != ';' && h[at - 1] != ' ' && h[at - 1] != '\t') continue;
    size_t eq = at + name.size();
    while (eq < h.size() && h[eq] == ' ') ++eq;
    bool extended = eq < h.size() && h[eq] == '*';
    if (extended) ++eq;
    if (eq >= h.size() || h[eq] != '=') continue;
    std::string v = header.substr(eq + 1);
    v = trimSpace(v);
    if (!v.empty() && v[0] == '"') {
      size_t close = v.find('"', 1);
      v = v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
      v = v.substr(0, v.find(';'));
    }
    if (extended) {  // charset''percent-encoded
      size_t q = v.find("''");
      std::string cs = q == std::string::npos ? "" : toLower(v.substr(0, q));
      std::string enc = q == std::string::npos ? v : v.substr(q + 2), out;
      for (size_t i = 0; i < enc.size(); ++i)
        if (enc[i] == '%' && i + 2 < enc.size()) {
          out += static_cast<char>(std::stoi(enc.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          out += enc[i];
        }
      return cs == "utf-8" ? out : latin1ToUtf8(out);
    }
    return decodeHeader(trimSpace(v));
  }
  return "";
}

void collect(const std::string& raw, ParsedMail& out, int depth) {
  if (depth > 10) return;
  MimePart p = splitPart(raw);
  std::string type = p.header("content-type");
  if (toLower(type).rfind("multipart/", 0) == 0) {
    std::string boundary = param(type, "boundary");
    if (boundary.empty()) return;
    std::string delim = "--" + boundary;
    size_t at = p.body.find(delim);
    while (at != std::string::npos) {
      size_t start = p.body.find('\n', at);
      if (start == std::string::npos || p.body.compare(at + delim.size(), 2, "--") == 0) break;
      size_t next = p.body.find("\n" + delim, start);
      std::string part = p.body.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
      if (!part.empty() && part.back() == '\r') part.pop_back();
      collect(part, out, depth + 1);
      at = next == std::string::npos ? next : next + 1;
    }
    return;
  }
  std::string disposition = p.header("content-disposition");
  std::string name = param(disposition, "filename");
  if (name.empty()) name = param(type, "name");
  if (name.empty() && toLower(disposition).rfind("attachment", 0) != 0) return;
  std::string cte = toLower(p.header("content-transfer-encoding"));
  MailAttachment a;
  a.name = name.empty() ? "adjunto" : name;
  a.type = trimSpace(type.substr(0, type.find(';')));
  a.content = cte == "base64" ? unbase64(p.body) : cte == "quoted-printable" ? unquotedPrintable(p.body, false) : p.body;
  out.attachments.push_back(std::move(a));
}

// A file name that cannot leave its folder.
std::string safeName(const std::string& name) {
  std::string n = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
  std::string out;
  for (char c : n) out += static_cast<unsigned char>(c) < 32 ? '_' : c;
  if (out.empty() || out == "." || out == "..") out = "adjunto";
  return out;
}

std::string nowHeaderDate() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S %z", &tm);
  return buf;
}

std::string scheme(const std::string& base, MailSecurity s) { return s == MailSecurity::Tls ? base + "s" : base; }

size_t toString(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

struct Upload {
  const std::string* text;
  size_t at = 0;
};
size_t fromString(char* buf, size_t size, size_t n, void* in) {
  auto* u = static_cast<Upload*>(in);
  size_t len = std::min(size * n, u->text->size() - u->at);
  std::memcpy(buf, u->text->data() + u->at, len);
  u->at += len;
  return len;
}

void secure(CURL* c, const MailAccount& a) {
  if (a.security == MailSecurity::StartTls) curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!a.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, a.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, a.password.c_str());
  }
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

std::string hostPort(const MailAccount& a, int plainPort, int tlsPort) {
  int port = a.port ? a.port : (a.security == MailSecurity::Tls ? tlsPort : plainPort);
  std::string h = a.host.find(':') != std::string::npos && a.host.front() != '[' ? "[" + a.host + "]" : a.host;
  return h + ":" + std::to_string(port);
}

MailSecurity securityOf(int enc) {
  return enc == 1 ? MailSecurity::Tls : enc == 2 ? MailSecurity::StartTls : MailSecurity::None;
}

std::vector<std::string> addresses(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : list + ";") {
    if (c == ';' || c == ',') {
      if (!trimSpace(cur).empty()) out.push_back(oneLine(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// The bare address of "Name <a@b>" for the envelope.
std::string envelopeAddress(const std::string& a) {
  size_t lt = a.find('<'), gt = a.find('>');
  std::string addr = lt != std::string::npos && gt != std::string::npos && gt > lt ? a.substr(lt + 1, gt - lt - 1) : a;
  return "<" + oneLine(addr) + ">";
}

}  // namespace

// --- sending --------------------------------------------------------------

std::string composeMail(const MailMessage& m) {
  static std::mt19937_64 rng{std::random_device{}()};
  std::string boundary = "=_nax_" + std::to_string(rng());
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + oneLine(x);
    return s;
  };
  std::string out;
  out += "Date: " + nowHeaderDate() + "\r\n";
  out += "From: " + oneLine(m.from) + "\r\n";
  if (!m.to.empty()) out += "To: " + join(m.to) + "\r\n";
  if (!m.cc.empty()) out += "Cc: " + join(m.cc) + "\r\n";
  out += "Subject: " + encodeHeader(oneLine(m.subject)) + "\r\n";
  out += "Message-ID: <" + std::to_string(rng()) + "@nax>\r\n";
  out += "MIME-Version: 1.0\r\n";
  std::string body = m.body;
  // Lines end in CRLF on the wire.
  std::string text;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) text += '\r';
    text += body[i];
  }
  if (m.attachments.empty()) {
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += base64(text) + "\r\n";
    return out;
  }
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  out += base64(text) + "\r\n";
  for (const auto& a : m.attachments) {
    std::string name = oneLine(safeName(a.name));
    std::string quoted;
    for (char c : name) quoted += c == '"' || c == '\\' ? '_' : c;
    std::string n = ascii(quoted) ? "\"" + quoted + "\"" : "\"" + encodeHeader(quoted) + "\"";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + oneLine(a.type) + "; name=" + n + "\r\n";
    out += "Content-Disposition: attachment; filename=" + n + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64(a.content) + "\r\n";
  }
  out += "--" + boundary + "--\r\n";
  return out;
}

bool smtpSend(const MailAccount& account, const MailMessage& message, std::string& error) {
  return smtpSubmit(account, message, error) == 0;
}

std::string mailbox(const std::string& displayName, const std::string& address) {
  std::string name;
  for (char c : oneLine(displayName))
    if (c != '"' && c != '\\') name += c;
  name = trimSpace(name);
  std::string addr = trimSpace(oneLine(address));
  if (name.empty()) return addr;
  // An encoded word is not read inside quotes: a name beyond ASCII travels
  // encoded and unquoted.
  return (ascii(name) ? "\"" + name + "\"" : encodeHeader(name)) + " <" + addr + ">";
}

int smtpSubmit(const MailAccount& account, const MailMessage& message, std::string& error) {
  curlOnce();
  error.clear();
  if (account.host.empty()) {
    error = "No hay servidor de correo";
    return CURLE_URL_MALFORMAT;
  }
  std::vector<std::string> rcpt;
  for (const auto* list : {&message.to, &message.cc, &message.bcc})
    for (const auto& a : *list)
      if (!trimSpace(a).empty()) rcpt.push_back(envelopeAddress(a));
  if (rcpt.empty()) {
    error = "El mensaje no tiene destinatarios";
    return CURLE_SEND_ERROR;
  }
  CURL* c = curl_easy_init();
  if (!c) {
    error = "No se pudo iniciar el envío";
    return CURLE_FAILED_INIT;
  }
  std::string url = scheme("smtp", account.security) + "://" + hostPort(account, 25, 465);
  std::string text = composeMail(message);
  Upload up{&text};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* list = nullptr;
  for (const auto& r : rcpt) list = curl_slist_append(list, r.c_str());
  std::string from = envelopeAddress(message.from.empty() ? account.from : message.from);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  secure(c, account);
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, fromString);
  curl_easy_setopt(c, CURLOPT_READDATA, &up);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // A mail server may keep the call for minutes: never while the
  // connection holds work other stations wait on.
  checkNothingPending("mail: " + url);
  CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
  curl_slist_free_all(list);
  curl_easy_cleanup(c);
  return static_cast<int>(rc);
}

int smtpLogin(const MailAccount& a) {
  curlOnce();
  if (a.host.empty()) return CURLE_URL_MALFORMAT;
  CURL* c = curl_easy_init();
  if (!c) return CURLE_FAILED_INIT;
  std::string url = scheme("smtp", a.security) + "://" + hostPort(a, 25, 465);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  secure(c, a);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  checkNothingPending("mail: " + url);
  CURLcode rc = curl_easy_perform(c);
  curl_easy_cleanup(c);
  return static_cast<int>(rc);
}

MailAccount mailProfile(const std::string& perfil) {
  MailAccount a;
  if (!hasSession()) return a;
  const Settings& s = settings();
  auto get = [&](const std::string& key) {
    std::string p = trimSpace(perfil);
    if (!p.empty())
      if (auto v = s.find("mail." + p + "." + key)) return *v;
    return s.get("mail." + key);
  };
  a.host = trimSpace(get("host"));
  a.port = std::atoi(get("port").c_str());
  std::string sec = toLower(trimSpace(get("security")));
  a.security = sec == "tls" ? MailSecurity::Tls : sec == "starttls" ? MailSecurity::StartTls : MailSecurity::None;
  a.user = trimSpace(get("user"));
  a.password = xencripta(get("password"));  // kept scrambled in the settings
  a.from = trimSpace(get("from"));
  if (a.from.empty()) a.from = a.user;
  return a;
}

// --- the mail client ------------------------------------------------------

namespace {

// Checks that the server answers and accepts the log-on: an SMTP session
// that ends before any message.
bool smtpLogon(const MailAccount& a) { return smtpLogin(a) == 0; }

std::shared_ptr<naxMail>& xmailer() {
  static std::shared_ptr<naxMail> m;
  return m;
}

}  // namespace

naxMail::naxMail(const std::string& perfil) {
  getMailApplication();
  if (oapp_) {
    logon = true;
    getMailSession(perfil);
  }
}

bool naxMail::getMailApplication() {
  oapp_ = std::make_unique<MailAccount>();
  newapp_ = true;
  return true;
}

bool naxMail::getMailSession(const std::string& perfil) {
  MailAccount a = mailProfile(perfil);
  // A profile that does not answer falls back to the default one.
  if (a.host.empty() || !smtpLogon(a)) a = mailProfile("");
  *oapp_ = a;
  logon = true;
  if (a.host.empty() || !smtpLogon(a)) error(1, "getMailSession", 0);
  return logon;
}

void naxMail::error(int numero, const std::string& metodo, int linea) {
  if (metodo == "getMailApplication" || metodo == "exitMailApplication") return;
  if (metodo == "getMailSession") {
    logon = false;
    return;
  }
  throw std::runtime_error("naxMail." + metodo + ": error " + std::to_string(numero) + " en la línea " +
                           std::to_string(linea));
}

bool naxMail::newMessage(const std::string& sto, const std::string& scc, const std::string& sbcc,
                         const std::string& ssubject, const std::string& stext, const std::string&) {
  if (!isActive()) return false;
  MailMessage m;
  m.from = oapp_->from;
  m.to = addresses(sto);
  m.cc = addresses(scc);
  m.bcc = addresses(sbcc);
  m.subject = ssubject;
  m.body = stext;
  std::string err;
  return smtpSend(*oapp_, m, err);
}

void naxMail::exitMailApplication() {
  if (newapp_) logon = false;
  oapp_.reset();
}

std::shared_ptr<naxMail> getMailApplication(const std::string& perfil) {
  auto m = std::make_shared<naxMail>(perfil);
  return m->isActive() ? m : nullptr;
}

bool newMessage(naxMail& m, const std::string& sto, const std::string& scc, const std::string& sbcc,
                const std::string& ssubject, const std::string& stext, const std::string& sattach) {
  return m.newMessage(sto, scc, sbcc, ssubject, stext, sattach);
}

int xmLogin(const std::string& perfil) {
  xmailer() = std::make_shared<naxMail>(perfil);
  if (!xmailer()->isActive()) {
    xmhandler();
    return 1;
  }
  return 0;
}

bool xmSend(const std::string& sto, const std::string&, const std::string&, const std::string& ssubject,
            const std::string& stext, const std::string&) {
  if (!xmailer()) return false;
  return xmailer()->newMessage(sto, "", "", ssubject, stext);
}

bool xmLogout() {
  if (xmailer()) xmailer()->exitMailApplication();
  xmailer().reset();
  return true;
}

void xmhandler() {}

// --- received mail --------------------------------------------------------

ParsedMail parseMail(const std::string& raw) {
  ParsedMail m;
  MimePart p = splitPart(raw);
  m.from = decodeHeader(p.header("from"));
  m.date = p.header("date");
  collect(raw, m, 0);
  return m;
}

int mailAgeDays(const std::string& dateHeader) {
  static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string d = dateHeader;
  size_t comma = d.find(',');
  if (comma != std::string::npos) d = d.substr(comma + 1);
  int day = 0, year = 0, h = 0, mi = 0, s = 0;
  char mon[8] = {0}, zone[8] = {0};
  int n = std::sscanf(d.c_str(), " %d %3s %d %d:%d:%d %7s", &day, mon, &year, &h, &mi, &s, zone);
  if (n < 3) return -1;
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (toLower(mon) == months[i]) month = i + 1;
  if (!month) return -1;
  if (year < 100) year += year < 50 ? 2000 : 1900;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  std::time_t t = timegm(&tm);
  if ((zone[0] == '+' || zone[0] == '-') && std::strlen(zone) >= 5) {
    int off = ((zone[1] - '0') * 10 + (zone[2] - '0')) * 60 + (zone[3] - '0') * 10 + (zone[4] - '0');
    t -= (zone[0] == '-' ? -1 : 1) * off * 60;
  }
  // The day it was sent on the clock's own dial, the zone today is
  // counted in: a fixed clock's as well as the station's.
  const DateTime now = Clock::now();
  t += static_cast<std::time_t>(now.utcOffsetMinutes) * 60;
  std::tm local{};
  gmtime_r(&t, &local);
  Date sent = Date::ymd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  if (sent.empty()) return -1;
  return static_cast<int>(now.date.daysSince(sent));
}

// --- the mail manager -----------------------------------------------------

struct MailManager::Impl {
  CURL* curl = nullptr;
  MailAccount account;
  bool imap = false;
  std::string base;
  int count = -1;
  std::map<int, std::string> cache;
  std::vector<int> deletedImap;
  char errbuf[CURL_ERROR_SIZE] = {0};

  ~Impl() { close(); }
  void close() {
    if (curl) curl_easy_cleanup(curl);  // ends the session: POP3 deletions take effect
    curl = nullptr;
  }
  bool perform(const std::string& url, const char* custom, bool nobody, std::string& out, std::string& error) {
    errbuf[0] = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, custom);
    curl_easy_setopt(curl, CURLOPT_NOBODY, nobody ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, toString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    checkNothingPending("mail: " + url);
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    return rc == CURLE_OK;
  }
  const std::string* message(int n, std::string& error) {
    if (n < 1) {
      error = "Número de mensaje inválido";
      return nullptr;
    }
    auto it = cache.find(n);
    if (it != cache.end()) return &it->second;
    std::string out;
    std::string url = imap ? base + "/INBOX;MAILINDEX=" + std::to_string(n) : base + "/" + std::to_string(n);
    if (!perform(url, nullptr, false, out, error)) return nullptr;
    return &(cache[n] = out);
  }
};

MailManager::MailManager() : impl_(std::make_unique<Impl>()) {}
MailManager::~MailManager() { disconnect(); }

bool MailManager::connectreceiver(const std::string& host, int port, int enc, int modo, const std::string& user,
                                  const std::string& pass) {
  curlOnce();
  disconnect();
  impl_ = std::make_unique<Impl>();
  Impl& m = *impl_;
  m.account = {trimSpace(host), port, securityOf(enc), user, pass, ""};
  m.imap = modo == 1;
  m.curl = curl_easy_init();
  if (!m.curl) {
    error_ = "No se pudo iniciar la conexión";
    return false;
  }
  m.base = scheme(m.imap ? "imap" : "pop3", m.account.security) + "://" +
           hostPort(m.account, m.imap ? 143 : 110, m.imap ? 993 : 995);
  secure(m.curl, m.account);
  curl_easy_setopt(m.curl, CURLOPT_ERRORBUFFER, m.errbuf);
  std::string out;
  bool ok = m.imap ? m.perform(m.base + "/INBOX", "STATUS INBOX (MESSAGES)", false, out, error_)
                   : m.perform(m.base + "/", nullptr, false, out, error_);
  if (!ok) {
    m.close();
    return false;
  }
  if (m.imap) {
    size_t at = out.find("MESSAGES");
    m.count = at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 8);
  } else {
    m.count = 0;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
      if (!trimSpace(line).empty() && std::isdigit(static_cast<unsigned char>(trimSpace(line)[0]))) ++m.count;
  }
  error_.clear();
  return true;
}

int MailManager::getmessagecount() { return impl_->curl ? impl_->count : -1; }

int MailManager::getagedays(int msg) {
  const std::string* raw = impl_->curl ? impl_->message(msg, error_) : nullptr;
  return raw ? mailAgeDays(parseMail(*raw).date) : -1;
}

std::string MailManager::getsender(int msg) {
  const std::string* raw = impl_->curl ? impl_->message(msg, error_) : nullptr;
  return raw ? parseMail(*raw).from : "";
}

int MailManager::getattcount(int msg) {
  const std::string* raw = impl_->curl ? impl_->message(msg, error_) : nullptr;
  return raw ? static_cast<int>(parseMail(*raw).attachments.size()) : 0;
}

std::string MailManager::getattname(int msg, int att) {
  const std::string* raw = impl_->curl ? impl_->message(msg, error_) : nullptr;
  if (!raw) return "";
  auto atts = parseMail(*raw).attachments;
  return att >= 1 && att <= static_cast<int>(atts.size()) ? atts[static_cast<size_t>(att - 1)].name : "";
}

bool MailManager::saveattachment(int msg, int att, const std::string& ruta) {
  const std::string* raw = impl_->curl ? impl_->message(msg, error_) : nullptr;
  if (!raw) return false;
  auto atts = parseMail(*raw).attachments;
  if (att < 1 || att > static_cast<int>(atts.size())) {
    error_ = "Número de adjunto inválido";
    return false;
  }
  const MailAttachment& a = atts[static_cast<size_t>(att - 1)];
  std::string path = trimSpace(ruta);
  struct stat st{};
  if (path.empty() || path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += safeName(a.name);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error_ = "No se pudo escribir " + path;
    return false;
  }
  out.write(a.content.data(), static_cast<std::streamsize>(a.content.size()));
  out.close();
  if (!out) error_ = "No se pudo escribir " + path;
  return static_cast<bool>(out);
}

int MailManager::deletemessage(int msg) {
  Impl& m = *impl_;
  if (!m.curl) return 1;
  std::string out;
  if (m.imap) {
    std::string cmd = "STORE " + std::to_string(msg) + " +FLAGS (\\Deleted)";
    if (!m.perform(m.base + "/INBOX", cmd.c_str(), false, out, error_)) return 0;
    m.deletedImap.push_back(msg);
    return 1;
  }
  return m.perform(m.base + "/" + std::to_string(msg), "DELE", true, out, error_) ? 1 : 0;
}

void MailManager::disconnect() {
  if (!impl_) return;
  Impl& m = *impl_;
  if (m.curl && m.imap && !m.deletedImap.empty()) {
    std::string out, err;
    m.perform(m.base + "/INBOX", "EXPUNGE", false, out, err);
  }
  m.close();
  m.cache.clear();
  m.count = -1;
}

bool MailManager::sendmail(const std::string& host, int port, int enc, const std::string& user, const std::string& pass,
                           const std::string& from, const std::string& to, const std::string& subject,
                           const std::string& body, const std::string& file) {
  MailAccount a{trimSpace(host), port, securityOf(enc), user, pass, from};
  MailMessage m;
  m.from = from;
  m.to = addresses(to);
  m.subject = subject;
  m.body = body;
  if (!trimSpace(file).empty()) {
    std::ifstream in(trimSpace(file), std::ios::binary);
    if (!in) {
      error_ = "No se pudo leer " + trimSpace(file);
      return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    m.attachments.push_back({safeName(trimSpace(file)), ss.str()});
  }
  return smtpSend(a, m, error_);
}

namespace {
std::shared_ptr<MailManager>& loMail() {
  static std::shared_ptr<MailManager> m;
  return m;
}
}  // namespace

int xDIRurConnect(const std::string& tchost, int tnport, int tnenc, int tnmodo, const std::string& tcuser,
                  const std::string& tcpass) {
  loMail() = std::make_shared<MailManager>();
  return loMail()->connectreceiver(tchost, tnport, tnenc, tnmodo, tcuser, tcpass) ? 1 : 0;
}
int xDIRurGetCount() { return loMail() ? loMail()->getmessagecount() : -1; }
int xDIRurGetAgeDays(int tnmsgindex) { return loMail() ? loMail()->getagedays(tnmsgindex) : -1; }
std::string xDIRurGetSender(int tnmsgindex) { return loMail() ? loMail()->getsender(tnmsgindex) : ""; }
int xDIRurGetAttCount(int tnmsgindex) { return loMail() ? loMail()->getattcount(tnmsgindex) : 0; }
std::string xDIRurGetAttName(int tnmsgindex, int tnattindex) {
  return loMail() ? loMail()->getattname(tnmsgindex, tnattindex) : "";
}
int xDIRurGetAtt(int tnmsg, int tnatt, const std::string& tcruta) {
  return loMail() && loMail()->saveattachment(tnmsg, tnatt, tcruta) ? 1 : 0;
}
int xDIRurDelete(int tnmsgindex) { return loMail() ? loMail()->deletemessage(tnmsgindex) : 1; }
std::string xDIRurError() { return loMail() ? loMail()->getlasterror() : "Objeto no inicializado"; }
int xDIRurDisconnect() {
  if (loMail()) loMail()->disconnect();
  loMail().reset();
  return 1;
}
int xDIRurSend(const std::string& tchost, int tnport, int tnenc, const std::string& tcuser, const std::string& tcpass,
               const std::string& tcfrom, const std::string& tcto, const std::string& tcsub, const std::string& tcbody,
               const std::string& tcfile) {
  MailManager own;
  return own.sendmail(tchost, tnport, tnenc, tcuser, tcpass, tcfrom, tcto, tcsub, tcbody, tcfile) ? 1 : 0;
}

}  // namespace nax
