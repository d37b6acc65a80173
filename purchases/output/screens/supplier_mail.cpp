/*
 * Turns a purchase document into a PDF for its supplier and, in mode "SND", mails it. PSendPDF
 * runs PvrkSendPDF and tells the person the outcome; PvrkSendPDF does the work and speaks through
 * a result code, zero meaning done. Control runs from the supplier's address through the rendering
 * and the checks on the file to the document's status, the mail session and the send. The file on
 * disk links the two halves: the rendering writes it, and the mail reads it back as its
 * attachment.
 */
#include "purchases/output/screens/supplier_mail.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/dates_files.h"
#include "kernel/mail.h"
#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/output/outgoing_mail.h"
#include "purchases/output/screens/purchase_print.h"
#include "purchases/output/supplier_notes.h"

namespace nax::purchases::output::screens {

namespace {

// Pads on the left and never cuts: 56 in width 6 gets four spaces before it, while a number wider
// than the column comes out whole and pushes the text after it along.
std::string rightIn(long long v, size_t w) {
  std::string s = std::to_string(v);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// Only a regular file counts, so a directory of that name is taken as no file.
bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A whole PDF opens with its header and ends with its end-of-file mark; a
// file cut short (the disk filled while it was written) keeps the header
// and loses the end.
bool wholePdf(const std::string& path) {
  const std::string pdf = ReadStringfromFile(path);
  const std::string mark = "%%EOF";
  const size_t last = pdf.find_last_not_of(" \t\r\n");
  // The length test must come before the subtraction, which is unsigned and would wrap on a text
  // shorter than the mark. An empty or all-blank file gives npos and fails. Trailing blanks and
  // line ends are allowed: "%%EOF\r\n" still matches, since the comparison ends at the F.
  return pdf.rfind("%PDF-", 0) == 0 && last != std::string::npos && last + 1 >= mark.size() &&
         pdf.compare(last + 1 - mark.size(), mark.size(), mark) == 0;
}

// Codes without a text here, such as 4 and 5, give an empty reason, so the box then ends after its
// supplier line.
const char* reasonOf(int result) {
  switch (result) {
    case 2: return "El Proveedor No Tiene Dirección de Correo Electrónico";
    case 3: return "Falló la Comunicación de Correo Saliente";
    case 6: return "El Comprobante está Cancelado";
    case 7: return "El Comprobante No está Confirmado";
    case 8: return "Falló la Impresión";
    case 9: return "Falló la Conversión a PDF";
    default: return "";
  }
}

}  // namespace

std::string SupplierDocumentMail(const std::string& supplierName, const std::string& subject,
                                 const std::string& companyName, const std::string& sender,
                                 const std::string& footer) {
  return crText({"", "Estimados Srs. ", common::fixedWidth(supplierName, 30), "",
                 "Enviamos " + subject + " en el Archivo Adjunto.", "", "Cordialmente, ", "Departamento Comercial, ",
                 companyName, sender, trimBlanks(footer)});
}

void PvrkSendPDF(const std::string& type, int number, int supplier, int withoutAmounts, const std::string& mode,
                 std::string& fileName, int& result, const std::function<bool()>& sending) {
  result = 0;
  auto& db = db::Default();
  const bool send = mode == "SND";
  const std::string tipo = trimBlanks(type);

  // The supplier's address: the second one for notes.
  std::string name, address;
  // A supplier that is not found leaves the address empty and ends below as result 2.
  auto& a = db.stmt("PvrkSendPDF:1", "SELECT Nom_acreed, ProeMail, ProvEMail2 FROM ACREED WHERE Nro_acreed = ?");
  if (a.exec(supplier) == db::kOk) {
    name = a.s(0);
    address = trimBlanks(tipo.substr(0, 1) == "N" ? a.s(2) : a.s(1));
  }
  // A leading dot means ask first. The dot is then dropped, so ".a@b" becomes "a@b", and a lone
  // "." becomes empty, which passes here and is caught only after the rendering, when sending.
  if (!address.empty() && address[0] == '.') {
    if (!messages().ask("Envío de PDF por eMail", "Enviar mail al Proveedor?")) {
      result = 5;
      return;
    }
    address = trimBlanks(address.substr(1));
  } else if (address.empty()) {
    result = 2;
    return;
  }

  // The document and the subject.
  int status = 0;
  std::string subject;
  auto& d = db.stmt("PvrkSendPDF:2",
                    "SELECT D.CDocuStatu, T.CDocuDes FROM CDOCUM D JOIN CDOCUT T ON T.CDocuTip = D.CDocuTip "
                    "WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND D.Nro_acreed = ?");
  if (d.exec(type, number, supplier) == db::kOk) {
    status = d.num(0);
    subject = trimBlanks(d.s(1)) + "  " + tipo + "  " + std::to_string(number);
  }
  // The footer.
  std::string footer;
  auto& f = db.stmt("PvrkSendPDF:3", "SELECT CPrefPieMa FROM PREFCO WHERE CPrefCod = 0");
  if (f.exec() == db::kOk) footer = trimBlanks(f.text(0));

  // The rendering: a file that is not there, or not whole, is a failed rendering.
  const std::string pdf = getTempDir() + toLower(tipo) + "_" + std::to_string(number) + "_" +
                          std::to_string(supplier) + ".pdf";
  // The name depends only on type, number and supplier, so an earlier run's file has the same one.
  // Removing it first keeps that old file from passing the checks below as this rendering.
  std::remove(pdf.c_str());
  bool cancelled = false;
  PCImpPDF(type, number, supplier, 0, 5, withoutAmounts, pdf, cancelled);
  // Set before the checks, so the caller has the path with results 8 and 9 too; 2 and 5 returned
  // above leave it untouched.
  fileName = pdf;
  if (cancelled || !exists(pdf)) {
    result = 8;
    return;
  }
  // A file that is not a whole PDF.
  if (!wholePdf(pdf)) {
    result = 9;
    return;
  }
  // What the document allows.
  if (send) {
    const std::string family = tipo.substr(0, 2);
    if (address.empty()) result = 2;
    else if (status < 0 && family != "RE") result = 7;
    else if (status == 2 && family == "OR") result = 6;
    if (result != 0) return;

    // The mail.
    messages().status("Enviando Comprobante al Proveedor " + name);
    const CompanyMail company = readCompanyMail();
    int userCode = 0;
    std::string userName, userMail;
    common::PGetUsua(userCode, userName);
    auto& u = db.stmt("PvrkSendPDF:4", "SELECT UsuaeMail FROM USUARI WHERE UsuaCod = ?");
    if (u.exec(userCode) == db::kOk) userMail = trimBlanks(u.s(0));
    MailAccount account;
    std::string sender;
    // Stays 0 when the failure comes before the submission, so the note shows a nonzero code only
    // from the send itself.
    int sendCode = 0;
    if (!mailAccountFor(company.senderSetting, company.serverSetting, account, sender)) {
      result = 4;
    } else if (loginWithRetry(account, sender) != 0) {
      result = 3;
    } else {
      MailMessage m;
      m.from = mailbox(company.companyName, sender);
      m.to = {mailbox(name, address)};
      if (!userMail.empty()) m.cc = {mailbox(userName, userMail)};
      m.subject = subject;
      m.body = SupplierDocumentMail(name, subject, company.companyName, sender, footer);
      size_t slash = pdf.find_last_of('/');
      m.attachments.push_back({pdf.substr(slash + 1), ReadStringfromFile(pdf), "application/pdf"});
      std::string error;
      // Asked last, once the session is open and the mail is built, so a failed login claims
      // nothing. A refusal leaves no supplier note.
      if (sending && !sending()) {
        result = 10;
        messages().status("");
        return;
      }
      sendCode = smtpSubmit(account, m, error);
      result = sendCode == 0 ? 0 : 3;
    }
    // The note of the supplier.
    const std::string what = pdf + " a " + address;
    PAudiAcr(supplier, result == 0 ? "Enviado " + what + " con éxito"
                                   : "Error " + rightIn(result, 3) + " " + rightIn(sendCode, 3) + what);
  }
  messages().status("");
}

int PSendPDF(const std::string& type, int number, int supplier, int withoutAmounts, const std::string& mode,
             std::string& fileName, const std::function<bool()>& sending) {
  int result = 0;
  PvrkSendPDF(type, number, supplier, withoutAmounts, mode, fileName, result, sending);
  // Must precede the test below, which would otherwise show 10 as a failure.
  if (result == 10) return result;
  if (result > 1) {
    // The failure is an exclamation, the success below a message; both
    // under the purchases' title, whatever window is in front.
    messages().exclaim("Nax Compras", "No se Pudo Enviar Comprobante al Destinatario\r\r" +
                                          common::fixedWidth(type, 7) + rightIn(number, 8) + " Proveedor: " +
                                          rightIn(supplier, 6) + "\r" + reasonOf(result));
    return result;
  }
  std::string text = "\r";
  if (mode == "SND") text += "El Comprobante ha sido Enviado al Destinatario\r\r";
  messages().info("Nax Compras", text + "Se ha creado el archivo: " + fileName);
  return result;
}

}  // namespace nax::purchases::output::screens
