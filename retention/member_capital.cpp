/*
 * Adds up a member's capital as of a limit date and finds out whether the member has withdrawn.
 * PGetCapi takes one of two paths by the site flag: the short one copies the figures stored in the
 * member's row through PGetcapisoc, the long one starts from the folder's opening capital and adds
 * documents, product lines and payments in turn. The long path then uses leadingNumber to turn the
 * member's identity text into the number of the "BAJA" folder.
 */
#include "retention/member_capital.h"

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "retention/esc_check.h"

namespace nax::retention {

// Reads the digits after any leading blanks and stops at the first other character: "  1234567-8"
// gives 1234567. Empty text, text without leading digits and a number too large for an integer all
// give 0.
int leadingNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  long long v = 0;
  for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Checked after every digit, so the accumulator itself cannot overflow however long the text
    // is.
    if (!common::fitsInteger(v)) return 0;
  }
  return static_cast<int>(v);
}

void PGetcapisoc(const std::string& folderType, int folderNumber, Decimal& subscribed, Decimal& integrated,
                 Decimal& instalment) {
  subscribed = integrated = instalment = Decimal(0);
  auto& folder = db::Default().stmt("PGetcapisoc:1", "SELECT CarpCli FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  int account = 0;
  // An unknown folder leaves account 0, and the member query still runs with it; without a
  // matching row the three amounts stay 0.
  if (folder.exec(folderType, folderNumber) == db::kOk) account = folder.num(0);
  folder.close();
  auto& member = db::Default().stmt("PGetcapisoc:2",
                                    "SELECT DeudCapSus, DeudCapInt, DeudCuoCap FROM DEUDOR WHERE Nro_deudor = ?");
  if (member.exec(account) == db::kOk) {
    subscribed = member.d(0);
    integrated = member.d(1);
    instalment = member.d(2);
  }
  member.close();
}

void PGetCapi(const std::string& folderType, int folderNumber, Date& startDate, Decimal& openingCapital,
              Decimal& capitalInstalments, Decimal& capitalLines, Decimal& totalCapital, std::string& withdrawal,
              Date& withdrawalDate, std::string& withdrawalDocType, int& withdrawalDocNumber, const Date& dateLimit) {
  capitalInstalments = capitalLines = totalCapital = Decimal(0);
  int pilu = 0;
  common::PesPilun(pilu);
  // On this path the total is the stored integrated capital and the subscribed amount is dropped.
  // Opening capital, start date and all withdrawal outputs stay as the caller passed them.
  if (pilu == 1) {
    Decimal subscribed;
    PGetcapisoc(folderType, folderNumber, subscribed, totalCapital, capitalInstalments);
    messages().status("");
    return;
  }

  auto& db = db::Default();
  openingCapital = Decimal(0);
  startDate = Date();
  Decimal product;
  auto& prefs = db.stmt("PGetCapi:1", "SELECT PrefPRCapi FROM PREFVE WHERE PrefCod = 0");
  // Without the preference row the product stays 0, and the line query below looks for product 0.
  if (prefs.exec() == db::kOk) product = prefs.d(0);
  prefs.close();
  auto& folder = db.stmt("PGetCapi:2", "SELECT CarpImpCum, CarpFchIni FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (folder.exec(folderType, folderNumber) == db::kOk) {
    openingCapital = folder.d(0);
    startDate = folder.date(1);
  }
  folder.close();
  std::string shown = std::to_string(folderNumber);
  // Pads to six places; a longer number is shown whole.
  if (shown.size() < 6) shown.insert(0, 6 - shown.size(), ' ');
  messages().status("Buscando Integrado del Socio: " + shown);

  // Movements count after the folder's start (not on it) up to the limit.
  EscCheck esc;
  auto& instalments = db.stmt("PGetCapi:3",
                              "SELECT DocuTip, DocuMerca FROM DOCUME WHERE CarpTipo = ? AND CarpNro = ? "
                              "AND DocuStatus >= 0 AND DocuFchEmi > ? AND DocuFchEmi <= ?");
  for (int rc = instalments.exec("GECT", folderNumber, startDate, dateLimit); rc == db::kOk; rc = instalments.next()) {
    const std::string t = instalments.s(0);
    // "FC" documents add and "NC" documents subtract; other types read by the query have no
    // effect. The same signs apply to the product lines below.
    if (t.compare(0, 2, "FC") == 0) capitalInstalments += instalments.d(1);
    else if (t.compare(0, 2, "NC") == 0) capitalInstalments -= instalments.d(1);
    if (esc.afterRow()) break;
  }
  instalments.close();

  auto& lines = db.stmt("PGetCapi:4",
                        "SELECT D.DocuTip, L.DocuNetoLi FROM DOCUME D "
                        "JOIN DOCULI L ON L.DocuTip = D.DocuTip AND L.DocuNro = D.DocuNro "
                        "WHERE D.Nro_deudor = ? AND D.DocuStatus >= 0 AND D.DocuFchEmi > ? AND D.DocuFchEmi <= ? "
                        "AND L.Cod_prod = ? ORDER BY D.DocuFchEmi, D.DocuTip, D.DocuNro, L.DocuNroLin");
  // The folder number is used as the member's account number here and in the DEUDOR query further
  // down, unlike PGetcapisoc, which takes the account from the folder's CarpCli.
  for (int rc = lines.exec(folderNumber, startDate, dateLimit, product); rc == db::kOk; rc = lines.next()) {
    const std::string t = lines.s(0);
    if (t.compare(0, 2, "FC") == 0) capitalLines += lines.d(1);
    else if (t.compare(0, 2, "NC") == 0) capitalLines -= lines.d(1);
    if (esc.afterRow()) break;
  }
  lines.close();

  auto& payments = db.stmt("PGetCapi:5",
                           "SELECT L.PagoTip, L.PagoImport, P.PagoFch, P.PagoStat FROM PAGOLI L "
                           "JOIN PAGOS P ON P.PagoTip = L.PagoTip AND P.PagoNro = L.PagoNro "
                           "WHERE L.CarpTipo = ? AND L.CarpNro = ? ORDER BY L.CarpTipo, L.CarpNro, L.CRubCod");
  for (int rc = payments.exec("GECT", folderNumber); rc == db::kOk; rc = payments.next()) {
    const Date paid = payments.date(2);
    // The same date window and status rule as in the two queries above, applied here in code.
    if (paid > startDate && !(paid > dateLimit) && payments.i(3) >= 0) {
      // The signs differ from the documents: "PAGO" lowers the capital and every other payment
      // type raises it. The result goes into capitalLines, which therefore holds product lines and
      // payments together.
      if (payments.s(0) == "PAGO") capitalLines -= payments.d(1);
      else capitalLines += payments.d(1);
    }
    if (esc.afterRow()) break;
  }
  payments.close();

  // Opening 500, instalments 120 and lines -20 give 600.
  totalCapital = openingCapital + capitalInstalments + capitalLines;

  withdrawal = "N";
  withdrawalDocType.clear();
  withdrawalDocNumber = 0;
  int identity = 0;
  auto& member = db.stmt("PGetCapi:6", "SELECT Ruc_deudor FROM DEUDOR WHERE Nro_deudor = ?");
  // A missing member or an identity without leading digits leaves 0, and the "BAJA" folder is then
  // looked up under number 0.
  if (member.exec(folderNumber) == db::kOk) identity = leadingNumber(member.s(0));
  member.close();
  auto& leave = db.stmt("PGetCapi:7",
                        "SELECT CarpStat, CarpFch4, CarpDTipo, CarpDNro FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (leave.exec("BAJA", identity) == db::kOk) {
    // The folder's existence alone makes the answer "S". Date and document are filled in only in
    // state 2; otherwise the document outputs stay blank and 0, and withdrawalDate keeps the value
    // passed in.
    withdrawal = "S";
    if (leave.i(0) == 2) {
      withdrawalDate = leave.date(1);
      withdrawalDocType = leave.s(2);
      withdrawalDocNumber = leave.num(3);
    }
  }
  leave.close();
  messages().status("");
}

}  // namespace nax::retention
