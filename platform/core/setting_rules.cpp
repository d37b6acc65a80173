/*
 * Holds the table of known settings and judges values against it. settingRule finds the row for a
 * key, and that row, with the key and the value, goes to settingFault, which answers an empty
 * string or the refusal in Spanish. takes words what a kind accepts and kindTakes tests it: two
 * switches over the same kinds, so a kind that is added or changed has to be dealt with in both.
 */
#include "platform/core/setting_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/money/decimal.h"

namespace nax {
namespace {

using K = SettingKind;
constexpr SettingsFile kMain = SettingsFile::Main;

// Every setting the programs read. A setting whose absence means "none"
// (no mail server, no gateway, the system's printer) may be left empty; one
// with a default of its own, or that something needs, may not.
const std::vector<SettingRule>& rules() {
  // The columns are key, file, kind, needed, min, max and shown. Whole uses both bounds, Name only
  // max. A Choice row must have its shown list, because takes and kindTakes build strings from it
  // and a null there is undefined behaviour. The table is built on the first call and stays
  // unchanged until the program ends, so pointers to its rows remain good.
  static const std::vector<SettingRule> table{
      // The database (platform/db): its address, its user, how long a lock is waited for.
      {"db", kMain, K::Text, true, 0, 0, "una dirección sqlite:ARCHIVO, postgresql://... o pg:clave=valor ..."},
      {"db.user", kMain, K::Text, true, 0, 0, "el usuario del servidor de la base de datos"},
      {"db.password", kMain, K::Text, false},
      {"db.lock_timeout_ms", kMain, K::Whole, true, 1, 60000},
      {"db.statement_timeout_ms", kMain, K::Whole, true, 0, 24LL * 3600 * 1000},
      // The station's name (common), else the computer's.
      {"station", kMain, K::Name, true, 0, 10},
      // The 'VRK' site's run rate (retention).
      {"retention.vrk_rate", kMain, K::Rate, true},
      // HTTPS calls (platform/net).
      {"net.ca_file", kMain, K::Text, false},
      {"net.connect_timeout_s", kMain, K::Whole, true, 1, 600},
      {"net.total_timeout_s", kMain, K::Whole, true, 1, 3600},
      // Mail (kernel): the default account and the named profiles' own.
      {"mail.host", kMain, K::Text, false},
      {"mail.port", kMain, K::Whole, false, 1, 65535},
      {"mail.security", kMain, K::Choice, false, 0, 0, "tls|starttls|none"},
      {"mail.user", kMain, K::Text, false},
      {"mail.password", kMain, K::Text, false},
      {"mail.from", kMain, K::Text, false},
      {"mail.*.host", kMain, K::Text, false},
      {"mail.*.port", kMain, K::Whole, false, 1, 65535},
      {"mail.*.security", kMain, K::Choice, false, 0, 0, "tls|starttls|none"},
      {"mail.*.user", kMain, K::Text, false},
      {"mail.*.password", kMain, K::Text, false},
      {"mail.*.from", kMain, K::Text, false},
      // Electronic documents (cfe): the certificate, the schemas, the tax
      // authority's services, the gateway, the central bank.
      {"cfe.certificate.password", kMain, K::Text, false},
      {"cfe.xsd_dir", kMain, K::Text, true, 0, 0, "la carpeta de los esquemas"},
      {"cfe.dgi.namespace", kMain, K::Text, true, 0, 0, "el espacio de nombres de los servicios"},
      {"cfe.dgi.reception_url", kMain, K::Url, true},
      {"cfe.dgi.certification_url", kMain, K::Url, true},
      {"cfe.dgi.test_url", kMain, K::Url, true},
      {"cfe.dgi.query_url", kMain, K::Url, true},
      {"cfe.dgi.action.*", kMain, K::Text, true, 0, 0, "la acción SOAP de la operación"},
      {"cfe.ucfe.url", kMain, K::Url, false},
      {"cfe.ucfe.url_consolidado", kMain, K::Url, false},
      {"cfe.ucfe.namespace", kMain, K::Text, false},
      {"cfe.ucfe.allow_http", kMain, K::Flag, true},
      {"cfe.ucfe.qr_url", kMain, K::Url, false},
      {"cfe.ucfe.post", kMain, K::Flag, true},
      {"cfe.ucfe.merchant", kMain, K::Text, true, 0, 0, "el comercio ante el servicio uCFE"},
      {"cfe.ucfe.terminal", kMain, K::Text, true, 0, 0, "la terminal ante el servicio uCFE"},
      {"cfe.ucfe.certificate", kMain, K::FileName, true},
      {"cfe.ucfe.certificate_password", kMain, K::Text, false},
      {"cfe.messages.namespace", kMain, K::Text, false},
      {"cfe.bcu.host", kMain, K::Text, false},
      {"cfe.company_web", kMain, K::Text, false},
      // The repair log (purchases): its folder and the share it is mapped from.
      {"repairs.folder", kMain, K::Text, false},
      {"repairs.map_command", kMain, K::Text, false},
      {"repairs.server", kMain, K::Text, false},
      {"repairs.share", kMain, K::Text, true, 0, 0, "el recurso compartido del servidor"},
      {"repairs.user", kMain, K::Text, false},
      {"repairs.password", kMain, K::Text, false},
      // The daemons an event restarts (purchases).
      {"events.daemon.*.stop", kMain, K::Text, false},
      {"events.daemon.*.program", kMain, K::Text, false},
      // The external system's folder and commands (products).
      {"cobol.folder", kMain, K::RootFolder, false},
      {"cobol.runnax", kMain, K::FileName, false},
      {"cobol.borrarbar", kMain, K::FileName, false},
      // The station's printers (platform/print).
      {"print.printer", SettingsFile::Print, K::Text, false},
      {"print.raw", SettingsFile::Print, K::Text, false},
      {"print.folder", SettingsFile::Print, K::Text, true, 0, 0, "una carpeta"},
  };
  return table;
}

// Whether `key` is what `pattern` names: a "*" is one word of letters,
// digits, "_" or "-".
bool matches(std::string_view pattern, std::string_view key) {
  // Only the first star counts as a wildcard; a pattern holds one at most.
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == key;
  const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  // The star stands for at least one character, so the key must be longer than head and tail
  // together. "mail.port" starts and ends as "mail.*.port" does, but its 9 characters are fewer
  // than the 10 of "mail." and ".port". The test also keeps the subtraction below from wrapping
  // around.
  if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail)) return false;
  // A dot is not part of a word: "mail.ventas.port" fits "mail.*.port", "mail.a.b.port" does not.
  // The cast is needed because isalnum is undefined for negative values.
  for (char c : key.substr(head.size(), key.size() - head.size() - tail.size()))
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx), so "SALÓN" is 5 although
// it takes 6 bytes.
size_t characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// What the rule's kind takes, as the refusal says it.
std::string takes(const SettingRule& r) {
  switch (r.kind) {
    case K::Text: return r.shown ? r.shown : "un texto";
    case K::Name: return "un nombre de 1 a " + std::to_string(r.max) + " caracteres sin blancos";
    case K::Whole: return "un número entero de " + std::to_string(r.min) + " a " + std::to_string(r.max);
    case K::Rate: return "un número mayor que 0 (43 o 43.5)";
    case K::Flag: return "0 o 1";
    case K::Choice: {
      std::string list = r.shown, out;
      // Turns "tls|starttls|none" into "tls, starttls o none". The last value has no bar after it,
      // so `bar` becomes the list's size; that picks " o " as the joint and moves `at` past the
      // end, which stops the loop.
      for (size_t at = 0; at <= list.size();) {
        const size_t bar = std::min(list.find('|', at), list.size());
        if (!out.empty()) out += bar == list.size() ? " o " : ", ";
        out += list.substr(at, bar - at);
        at = bar + 1;
      }
      return out;
    }
    case K::Url: return "una dirección http://... o https://...";
    case K::FileName: return "un nombre de archivo, sin carpeta";
    case K::RootFolder: return "una carpeta escrita desde la raíz (/...)";
  }
  return "";
}

// `v` must not be empty, since several cases look at its first or last character; settingFault
// deals with empty values before it calls this.
bool kindTakes(const SettingRule& r, const std::string& v) {
  switch (r.kind) {
    case K::Text: return true;
    case K::Name: return blanklessName(v, r.max);
    case K::Whole: {
      long long n = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The whole text must be the number: "30s" stops before the end and is refused, as are
      // blanks, a leading plus and a number too big for long long. Both bounds are included, so a
      // port may be 65535 but not 65536.
      return ec == std::errc() && end == v.data() + v.size() && v[0] != '+' && n >= r.min && n <= r.max;
    }
    case K::Rate: {
      // Letting through only digits and points rules out signs, exponents and a decimal comma.
      // ".5" and "43." are refused here, "0" by the comparison with zero below.
      if (v.find_first_not_of("0123456789.") != std::string::npos || v.front() == '.' || v.back() == '.') return false;
      const auto d = Decimal::parse(v);
      return d && *d > Decimal(0);
    }
    case K::Flag: return v == "0" || v == "1";
    case K::Choice: {
      // Bars around both list and value make only whole values match: "start" is not found in
      // "|tls|starttls|none|". A value with a bar of its own is refused first, as "tls|starttls"
      // would otherwise be found.
      const std::string list = std::string("|") + r.shown + "|";
      return v.find('|') == std::string::npos && list.find("|" + v + "|") != std::string::npos;
    }
    case K::Url:
      return (v.starts_with("http://") || v.starts_with("https://")) && v.find_first_of(" \t") == std::string::npos &&
             v.size() > v.find("//") + 2;
    case K::FileName: return v.find('/') == std::string::npos && v != "." && v != "..";
    case K::RootFolder: return v.front() == '/';
  }
  return false;
}

}  // namespace

bool blanklessName(const std::string& value, long long max) {
  return !value.empty() && static_cast<long long>(characters(value)) <= max &&
         value.find_first_of(" \t\r\n") == std::string::npos;
}

const SettingRule* settingRule(const std::string& key) {
  for (const SettingRule& r : rules())
    if (matches(r.key, key)) return &r;
  return nullptr;
}

std::vector<std::string> settingKeys(SettingsFile file) {
  std::vector<std::string> keys;
  // A key with a star names a family of settings, not one that could be listed.
  for (const SettingRule& r : rules())
    if (r.file == file && std::string_view(r.key).find('*') == std::string_view::npos) keys.push_back(r.key);
  return keys;
}

const char* settingsFileName(SettingsFile file) { return file == SettingsFile::Print ? "nax-print.conf" : "nax.conf"; }

std::string settingFault(const SettingRule& rule, const std::string& key, const std::string& value) {
  // An empty value never reaches kindTakes: it is refused where the rule needs one and accepted
  // elsewhere, whatever the kind.
  if (value.empty()) return rule.needed ? key + " no tiene valor: es " + takes(rule) : "";
  if (kindTakes(rule, value)) return "";
  // The value is repeated here, as in "mail.port es un número entero de 1 a 65535: 70000".
  // Passwords stay out of it because their rows are of kind Text, which takes any value; a
  // stricter kind for one of them would print it.
  return key + " es " + takes(rule) + ": " + value;
}

}  // namespace nax
