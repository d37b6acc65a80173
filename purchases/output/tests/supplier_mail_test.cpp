// The supplier's PDF mail, caught by an SMTP server on loopback: the
// message as it travels, the log-in markers and the retry, every result
// code with its box, and the note it leaves.
#include "purchases/output/screens/supplier_mail.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "kernel/basics.h"
#include "kernel/dates_files.h"
#include "kernel/mail.h"
#include "kernel/text.h"
#include "common/fixed_text.h"
#include "platform/print/testing/pdf_text.h"
#include "platform/testing/db_fixture.h"
#include "purchases/output/tests/purchase_fixture.h"
#include "purchases/output/testing/smtp_catcher.h"
#include "road/testing/fixtures.h"

namespace nax::purchases::output::screens {
namespace {

class SupplierMail : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    testing::purchaseOrder(*this, db());
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, Email_empr, EmprWeb) VALUES (0, 'Cooperativa Demo', "
        "'compras@coop.uy', ?)", "127.0.0.1:" + std::to_string(smtp.port()));
    run("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaeMail) VALUES (1, 'ADMIN', 'admin@coop.uy')");
    road::makeStation(db(), nax::testing::kTestStation, 1);
    run("UPDATE CDOCUM SET CDocuStatu = 0");
    // Stored, as the mail reads a document that is: nothing of the test's
    // is pending while it goes out or its box is up.
    ASSERT_EQ(db().commit(), db::kOk);
    session().settings.set("mail.password", xencripta("clave"));
  }
  int send(const std::string& type = "ORDC", int number = 1234, const std::string& mode = "SND") {
    int result = -1;
    file = "";
    PvrkSendPDF(type, number, 56, 0, mode, file, result);
    return result;
  }
  std::vector<std::string> notes() {
    std::vector<std::string> out;
    auto& q = db().stmt("t:notes", "SELECT Acr_texto FROM ACRLIN WHERE Nro_acreed = 56 ORDER BY Acr_linea");
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    return out;
  }
  testing::SmtpCatcher smtp;
  std::string file;
};
NAX_DB_TEST_SUITE(SupplierMail);

TEST_P(SupplierMail, TheMessageAsItTravels) {
  ASSERT_EQ(send(), 0);
  const std::string pdf = getTempDir() + "ordc_1234_56.pdf";
  EXPECT_EQ(file, pdf);
  auto mails = smtp.messages();
  ASSERT_EQ(mails.size(), 1u);
  // The log-in is checked on its own, then the send logs in again.
  EXPECT_EQ(smtp.logins(), (std::vector<std::string>{"compras", "compras"}));
  EXPECT_EQ(mails[0].from, "MAIL FROM:<compras@coop.uy>");
  EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"RCPT TO:<ventas@prov56.uy>", "RCPT TO:<admin@coop.uy>"}));
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find("From: \"Cooperativa Demo\" <compras@coop.uy>\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("To: \"Proveedor Cincuenta y Seis\" <ventas@prov56.uy>\r\n"), std::string::npos);
  EXPECT_NE(data.find("Cc: \"ADMIN\" <admin@coop.uy>\r\n"), std::string::npos);
  EXPECT_NE(data.find("Subject: Orden de Compra  ORDC  1234\r\n"), std::string::npos);
  EXPECT_EQ(SupplierDocumentMail("Proveedor Cincuenta y Seis", "Orden de Compra  ORDC  1234", "Cooperativa Demo",
                                 "compras@coop.uy", " Pie del correo "),
            "\rEstimados Srs. \rProveedor Cincuenta y Seis    \r\rEnviamos Orden de Compra  ORDC  1234 en el "
            "Archivo Adjunto.\r\rCordialmente, \rDepartamento Comercial, \rCooperativa Demo\rcompras@coop.uy\r"
            "Pie del correo");
  auto parsed = parseMail(data);
  ASSERT_EQ(parsed.attachments.size(), 1u);
  EXPECT_EQ(parsed.attachments[0].name, "ordc_1234_56.pdf");
  EXPECT_EQ(parsed.attachments[0].content, ReadStringfromFile(pdf));
  const std::string text = print::testing::pdfText(pdf);
  EXPECT_NE(text.find("COPIA PROVEEDOR"), std::string::npos) << text;
  EXPECT_NE(text.find("Orden de Compra"), std::string::npos);
  EXPECT_EQ(notes(), std::vector<std::string>{trimBlanks(common::cutChars("Enviado " + pdf + " a ventas@prov56.uy con éxito", 70))});
  EXPECT_EQ(data.find("clave"), std::string::npos);

  // No mail address for the station's user: no Cc.
  run("UPDATE USUARI SET UsuaeMail = ' ' WHERE UsuaCod = 1");
  ASSERT_EQ(send(), 0);
  EXPECT_EQ(smtp.messages().back().rcpt, std::vector<std::string>{"RCPT TO:<ventas@prov56.uy>"});
  EXPECT_EQ(smtp.messages().back().data.find("Cc:"), std::string::npos);
}

// "[" logs in as the whole address, "]" without log-in; a plain sender
// refused as its name is tried once more as the whole address.
TEST_P(SupplierMail, LoginMarkersAndTheRetry) {
  smtp.refuseUsers = {"compras"};
  ASSERT_EQ(send(), 0);
  EXPECT_EQ(smtp.logins(), (std::vector<std::string>{"compras", "compras@coop.uy", "compras@coop.uy"}));
  run("UPDATE EMPRES SET Email_empr = '[compras@coop.uy'");
  ASSERT_EQ(send(), 0);
  EXPECT_EQ(smtp.logins().back(), "compras@coop.uy");
  EXPECT_EQ(smtp.messages().back().from, "MAIL FROM:<compras@coop.uy>");
  const size_t before = smtp.logins().size();
  run("UPDATE EMPRES SET Email_empr = ']compras@coop.uy'");
  ASSERT_EQ(send(), 0);
  EXPECT_EQ(smtp.logins().size(), before);
  EXPECT_EQ(smtp.plainSessions(), 1);
}

// Every end with its code, the box it shows and the note it leaves.
TEST_P(SupplierMail, ResultCodes) {
  // 3: log-in refused twice; the note carries 3 and send code 0.
  smtp.refuseUsers = {"compras", "compras@coop.uy"};
  EXPECT_EQ(send(), 3);
  // 3: the send refused; its libcurl code in the note.
  smtp.refuseUsers.clear();
  smtp.refuseData = true;
  EXPECT_EQ(send(), 3);
  smtp.refuseData = false;
  // 4: a sender without at sign, no connection.
  run("UPDATE EMPRES SET Email_empr = 'compras'");
  EXPECT_EQ(send(), 4);
  auto n = notes();
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].substr(0, 14), "Error   3   0/");
  EXPECT_EQ(n[1].substr(0, 10), "Error   3 ");
  EXPECT_NE(n[1].substr(10, 3), "  0");  // libcurl's code of the refused send
  EXPECT_EQ(n[2].substr(0, 14), "Error   4   0/");
  for (const auto& t : n) EXPECT_LE(t.size(), 70u);
  run("UPDATE EMPRES SET Email_empr = 'compras@coop.uy'");
  // 7 unconfirmed order, 6 settled order; an unconfirmed delivery note goes.
  run("UPDATE CDOCUM SET CDocuStatu = -1");
  EXPECT_EQ(send(), 7);
  run("UPDATE CDOCUM SET CDocuStatu = 2");
  EXPECT_EQ(send(), 6);
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu) "
      "VALUES ('REMI', 9, 56, 1, 1, -1)");
  EXPECT_EQ(send("REMI", 9), 0);
  // 8: no copies, so no page and no file.
  run("DELETE FROM CDSUC");
  run("UPDATE PREFCO SET CPrefViaUn = 'X'");
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDSuVias) VALUES ('ORDC', 1, 0)");
  run("UPDATE CDOCUM SET CDocuStatu = 0 WHERE CDocuTip = 'ORDC'");
  EXPECT_EQ(send(), 8);
  run("UPDATE CDSUC SET CDSuVias = 1");
  // 8: an Esc during the rendering: nothing sent, no note.
  const size_t mails = smtp.messages().size(), noted = notes().size();
  messages().cancelAfter(0);
  messages().setDefaultAnswer(true);
  EXPECT_EQ(send(), 8);
  messages().cancelAfter(-1);
  EXPECT_EQ(smtp.messages().size(), mails);
  EXPECT_EQ(notes().size(), noted);
  // 2: no address; 5: a "." address declined; a "." accepted goes on.
  run("UPDATE ACREED SET ProeMail = ' '");
  EXPECT_EQ(send(), 2);
  run("UPDATE ACREED SET ProeMail = '.ventas@prov56.uy'");
  messages().queueAnswer(false);
  EXPECT_EQ(send(), 5);
  messages().queueAnswer(true);
  EXPECT_EQ(send(), 0);
  EXPECT_EQ(smtp.messages().back().rcpt.front(), "RCPT TO:<ventas@prov56.uy>");
  // A credit note takes the second address, empty here.
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuStatu) "
      "VALUES ('NCRE', 3, 56, 1, 1, 0)");
  EXPECT_EQ(send("NCRE", 3), 2);
  EXPECT_EQ(notes().size(), noted + 1);
}

// While it lives, the files this process writes are held to `bytes`, as a
// full disk would cut them (the write past it fails, no signal is raised).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit before_ {};
  void (*handler_)(int) = SIG_DFL;
};

// 9: the rendering leaves a file that is not a whole PDF, cut at 4 KiB: it
// keeps its header and loses its end, and nothing is mailed or noted.
TEST_P(SupplierMail, ARenderingCutShortIsNoPdf) {
  std::string f;
  int result = -1;
  {
    FileSizeLimit limit(4096);
    PvrkSendPDF("ORDC", 1234, 56, 0, "SND", f, result);
  }
  EXPECT_EQ(result, 9);
  EXPECT_EQ(ReadStringfromFile(f).substr(0, 5), "%PDF-");
  EXPECT_TRUE(smtp.messages().empty());
  EXPECT_TRUE(notes().empty());
  {
    FileSizeLimit limit(4096);
    PSendPDF("ORDC", 1234, 56, 0, "SND", f);
  }
  EXPECT_TRUE(messages().saw("No se Pudo Enviar Comprobante al Destinatario\r\rORDC       1234 Proveedor:     56\r"
                             "Falló la Conversión a PDF"));
  EXPECT_TRUE(smtp.messages().empty());
}

// The boxes: the failure, an exclamation, with its document line and
// reason; another mode makes the file only, sends nothing and writes no
// note.
TEST_P(SupplierMail, TheBoxesAndAnotherMode) {
  std::string f;
  messages().clear();
  PSendPDF("ORDC", 1234, 56, 0, "PDF", f);
  EXPECT_EQ(f, getTempDir() + "ordc_1234_56.pdf");
  EXPECT_TRUE(smtp.messages().empty());
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(messages().texts("info"), std::vector<std::string>{"\rSe ha creado el archivo: " + f});
  run("UPDATE ACREED SET ProeMail = ' '");
  PSendPDF("ORDC", 1234, 56, 0, "SND", f);
  EXPECT_EQ(messages().texts("exclaim"),
            std::vector<std::string>{"No se Pudo Enviar Comprobante al Destinatario\r\rORDC       1234 Proveedor:     56\r"
                                     "El Proveedor No Tiene Dirección de Correo Electrónico"});
  EXPECT_TRUE(messages().texts("error").empty());
  EXPECT_FALSE(messages().saw("El Comprobante ha sido Enviado"));
  // Both boxes under the purchases' title, not the window in front's.
  for (const auto& e : messages().entries())
    if (e.kind == "exclaim" || e.kind == "info") { EXPECT_EQ(e.title, "Nax Compras") << e.kind; }
}

}  // namespace
}  // namespace nax::purchases::output::screens
