/*
 * Reads tax numbers, a currency's index and CFE type codes from the database, and converts dates
 * and computes check digits without it. The functions do not call one another; the lookups share
 * the default connection and close their statement after reading. The tax number and the type code
 * stay as passed when no row gives one, so the caller's initial value matters there.
 */
#include "cfe/emission/fiscal_helpers.h"

#include <cstdio>

#include "common/fixed_text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::cfe::emission {
namespace {

constexpr std::size_t kRucWidth = 14;

std::string trimmed(const std::string& s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool allDigits(const std::string& s, std::size_t from, std::size_t n) {
  if (s.size() < from + n) return false;
  for (std::size_t i = from; i < from + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

void PGetRuc(int branchCode, std::string& ruc) {
  if (branchCode != 0 && common::fitsSmallint(branchCode)) {
    auto& q = db::Default().stmt("PGetRuc:1", "SELECT SucuRuc FROM SUCU WHERE SucuCod = ?");
    if (q.exec(branchCode) == db::kOk && !trimmed(q.s(0)).empty())
      ruc = common::fixedWidth(q.s(0), kRucWidth);
    q.close();
  }
  // A number the caller passed in also stops here: the company's is read only while `ruc` is still
  // blank.
  if (!trimmed(ruc).empty()) return;
  auto& e = db::Default().stmt("PGetRuc:2", "SELECT Ruc_empres FROM EMPRES WHERE Cod_empres = 0");
  if (e.exec() == db::kOk && !trimmed(e.s(0)).empty()) ruc = trimmed(e.s(0));
  e.close();
}

void PgetIsoDate(const std::string& timestamp, Date& date) {
  date = Date();
  // The digit checks come first so that std::stoi cannot throw on short or non-numeric text.
  if (!allDigits(timestamp, 0, 4) || !allDigits(timestamp, 5, 2) || !allDigits(timestamp, 8, 2)) return;
  int y = std::stoi(timestamp.substr(0, 4)), m = std::stoi(timestamp.substr(5, 2)),
      d = std::stoi(timestamp.substr(8, 2));
  // The month is checked before daysInMonth uses it; "2023-02-29" leaves the empty date.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > Date::daysInMonth(y, m)) return;
  date = Date::ymd(y, m, d);
}

void Pgetbase(int currency, const Date& date, Decimal& index) {
  index = Decimal();
  if (!common::fitsSmallint(currency) || date.empty()) return;
  auto& q = db::Default().stmt("Pgetbase:1",
                               "SELECT MoneIndice FROM COTIZA WHERE Cod_moneda = ? AND Fecha_coti <= ? "
                               "ORDER BY Fecha_coti");
  // Rows come oldest first and each overwrites the last, so the value left is the latest; the
  // ascending order must stay.
  for (int rc = q.exec(currency, date); rc == db::kOk; rc = q.next()) {
    index = q.d(0);
    if (messages().cancelRequested()) break;
  }
  q.close();
}

void PdgiDate(const Date& date, std::string& text) {
  if (date.empty()) {
    text = std::string(10, ' ');
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  text = buf;
}

void PChDCed(const std::string& text, long long number, int& digit) {
  long long n = number;
  if (n == 0) {
    std::size_t i = text.find_first_not_of(' ');
    // Leading digits only; more than 18 of them cannot matter to the seven
    // weighted ones but would overflow, so the value keeps its last 18.
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      n = (n % 100000000000000000LL) * 10 + (text[i] - '0');
  }
  digit = 0;
  if (n <= 0) return;
  static constexpr int kWeights[] = {4, 3, 6, 7, 8, 9, 2};  // from the rightmost digit
  // For 1234567 the sum is 7*4 + 6*3 + 5*6 + 4*7 + 3*8 + 2*9 + 1*2 = 148, so the digit is 10 - 8 =
  // 2. Shorter numbers add zeros.
  int sum = 0;
  for (int w : kWeights) {
    sum += static_cast<int>(n % 10) * w;
    n /= 10;
  }
  digit = sum % 10 == 0 ? 0 : 10 - sum % 10;
}

void PEqDGI(const std::string& documentType, int& code) {
  auto& q = db::Default().stmt("PEqDGI:1", "SELECT VDocuDGI FROM VDTIPO WHERE VDTiTip = ?");
  if (q.exec(documentType.substr(0, 5)) == db::kOk) code = q.num(0);
  q.close();
}

}  // namespace nax::cfe::emission
