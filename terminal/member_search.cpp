#include "terminal/member_search.h"

#include "cfe/emission/fiscal_helpers.h"
#include "common/fixed_text.h"
#include "platform/db/connection.h"
#include "terminal/member_status.h"

namespace nax::terminal {

namespace {

bool allDigits(std::string_view t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos; }

// The digits of a number grouped by dots as the card prints it
// ("1.234.567"): a first group of one to three digits, then groups of
// three; "" when `t` is not so written.
std::string undotted(std::string_view t) {
  std::string digits;
  size_t group = 0;
  bool dotted = false;
  for (char c : t) {
    if (c == '.') {
      if (group == 0 || (dotted ? group != 3 : group > 3)) return "";
      dotted = true;
      group = 0;
      continue;
    }
    if (c < '0' || c > '9') return "";
    digits += c;
    ++group;
  }
  if (dotted && group != 3) return "";
  return digits;
}

}  // namespace

std::string identityKey(const std::string& typed) {
  const size_t b = typed.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const size_t e = typed.find_last_not_of(" \t");
  std::string key = typed.substr(b, e - b + 1);
  if (common::charCount(key) > static_cast<size_t>(kIdentityWidth)) return "";
  // The number as the card prints it, with its dots and its check digit
  // after a dash ("1.234.567-2", "1234567-2"), is the identity number
  // without them, as the accounts store it, when the check digit is the
  // number's own; a digit that is not is no card's, and finds nothing.
  const size_t dash = key.rfind('-');
  const std::string number = undotted(std::string_view(key).substr(0, dash));
  if (!number.empty() && (dash == std::string::npos || (dash + 2 == key.size() && allDigits(key.substr(dash + 1))))) {
    if (dash != std::string::npos) {
      int digit = 0;
      cfe::emission::PChDCed(number, 0, digit);
      if (digit != key[dash + 1] - '0') return "";
    }
    key = number;
  }
  if (allDigits(key)) {
    const size_t nz = key.find_first_not_of('0');
    key = nz == std::string::npos ? "" : key.substr(nz);
  }
  return key;
}

namespace {

ListedAccount listedRow(const array& result, int i) {
  ListedAccount a;
  a.account = static_cast<int>(result.getInt(i, 1));
  a.name = result.getText(i, 3);
  a.statusText = statusCaption(result.getText(i, 5));
  return a;
}

// The search, with the habilitation's description of each account found
// when `listed` asks for the list's rows.
void search(const std::string& identity, array& result, int& count, std::vector<ListedAccount>* listed) {
  count = 0;
  const std::string key = identityKey(identity);
  if (key.empty()) return;
  auto& q = db::Default().stmt("pkbuscli:1",
                               "SELECT D.Nro_deudor, D.CateTip, D.Nom_deudor, D.DeudSusp, D.HabiCod, D.Ruc_deudor, "
                               "H.HabiDes FROM DEUDOR D LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                               "WHERE D.Ruc_deudor = ? ORDER BY D.Nro_deudor");
  for (int rc = q.exec(key); rc == db::kOk; rc = q.next()) {
    ++count;
    xassign(result, count, q.i(0), q.i(1), common::cutChars(q.s(2), 30), 0, q.s(3), q.i(4), q.s(5));
    if (listed) {
      ListedAccount a = listedRow(result, count);
      a.habilitation = q.num(4);
      a.habilitationName = q.s(6);
      listed->push_back(std::move(a));
    }
  }
  q.close();
}

}  // namespace

void pkbuscli(const std::string& identity, int /*first*/, int /*second*/, array& result, int& count) {
  search(identity, result, count, nullptr);
}

std::vector<ListedAccount> findListedAccounts(const std::string& identity, int /*first*/, int /*second*/,
                                              array& result, int& count) {
  std::vector<ListedAccount> rows;
  search(identity, result, count, &rows);
  return rows;
}

std::vector<ListedAccount> listedAccounts(const array& result, int count) {
  std::vector<ListedAccount> rows;
  auto& q = db::Default().stmt("WTesmira:1",
                               "SELECT D.HabiCod, H.HabiDes FROM DEUDOR D LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                               "WHERE D.Nro_deudor = ?");
  for (int i = 1; i <= count; ++i) {
    if (result.getDecimal(i, 4).sign() < 0) continue;
    ListedAccount a = listedRow(result, i);
    if (q.exec(a.account) == db::kOk) {
      a.habilitation = q.num(0);
      a.habilitationName = q.s(1);
    }
    q.close();
    rows.push_back(std::move(a));
  }
  return rows;
}

}  // namespace nax::terminal
