// The fiscal footer's texts. The QR text carries no blank of its own: every
// field is trimmed, and the number and amount carry no padding.
#include "printing/cfe_footer.h"

#include <cstdio>
#include <filesystem>

#include "cfe/model/gateway_send.h"
#include "cfe/model/cfe_files.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/core/session.h"

namespace nax::printing {

std::string qrAddress() { return cfe::model::cfeQrAddress() + "?"; }

// For example, type 101, series "A ", number 7 and amount 1220 signed on 3 March 2024 give
// "101,A,7,1220.00,03/03/2024" between the RUT and the digest.
std::string CfeQrText(const CfeQrFields& f, bool withAddress) {
  char type[8];
  std::snprintf(type, sizeof type, "%3d", f.cfeType);
  std::string t = withAddress ? qrAddress() : "";
  t += trimBlanks(f.issuerRut) + "," + type + "," + trimBlanks(f.series) + "," + std::to_string(f.number) + "," +
       f.amount.str(2) + "," + f.date.dmy() + "," +
       trimBlanks(f.digest);
  return t;
}

// The element's tag is looked for before its value is read, so a stated 0 comes back as 0 and a
// missing element as nothing. Only the Totales block is searched; the same tag elsewhere does not
// count.
std::optional<Decimal> signedCfeAmount(const std::string& docuXml, const char* element) {
  if (docuXml.find("<CFE") == std::string::npos) return std::nullopt;
  std::string totals = gettoken(docuXml, "Totales");
  if (totals.find(std::string("<") + element + ">") == std::string::npos) return std::nullopt;
  return Decimal::parse(trimBlanks(getValue(gettoken(totals, element))));
}

// With 1219.60 signed and 1220.00 payable the result is 1219.60; with both at 1220.00 it is
// nothing, unless billedApart is set.
std::optional<Decimal> separateCfeTotal(const std::string& docuXml, const Decimal& payable, bool billedApart) {
  const auto total = signedCfeAmount(docuXml, "MntTotal");
  if (total && (*total != payable || billedApart)) return total;
  return std::nullopt;
}

Decimal CfeQrAmount(int cfeType, const std::string& docuXml, const Decimal& documentAmount) {
  if (cfeType == 181 || cfeType == 281) return Decimal(0);
  const char* element = cfeType == 182 || cfeType == 282   ? "MntTotRetenido"
                        : cfeType == 124 || cfeType == 224 ? "MntTotal"
                                                           : "MntPagar";
  // The document's amount also stands in when the signed CFE lacks the chosen element.
  return signedCfeAmount(docuXml, element).value_or(documentAmount);
}

std::string CfeVerifyText(int cfeType) {
  const bool ticket = (cfeType >= 101 && cfeType <= 103) || (cfeType >= 131 && cfeType <= 133);
  // The session is tested before the settings are read, so without one the text falls back to the
  // authority's address.
  std::string web = ticket && hasSession() ? trimBlanks(settings().get(kCompanyWebSetting, "")) : "";
  return "Puede verificar comprobante en " + (web.empty() ? std::string(kDgiWeb) : web);
}

// A shorter digest comes back whole, an empty one as "".
std::string CfeSecurityCode(const std::string& digest) { return trimBlanks(digest).substr(0, 6); }

// "FCCREA" and 12 give "FCCRE12.bmp". No separator is added, so the folder must end with its own.
std::string qrImageFile(const std::string& folder, const std::string& docuTip, int number) {
  std::string five = docuTip.substr(0, 5);
  if (five.size() < 5) five.resize(5, ' ');
  return folder + five + std::to_string(number) + ".bmp";
}

std::string writeQrImage(const std::string& text, const std::string& file) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // The error code keeps a failure from throwing; it then shows in the bitmap call's result.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return cfe::model::xQRBitMap(text, file) == 1 ? file : std::string();
}

CaeLine caeLine(const cfe::model::CaeData& cae) {
  CaeLine l;
  l.caeNro = formatPicture(cae.caeNro, "999999999999");
  l.series = cae.series;
  l.first = formatPicture(Decimal(cae.first), "9999999");
  l.last = formatPicture(Decimal(cae.last), "9999999");
  // An empty date would otherwise print as blanks between slashes.
  l.expiry = cae.expiry.empty() ? "00/00/0000" : cae.expiry.dmy();
  return l;
}

}  // namespace nax::printing
