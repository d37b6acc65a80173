// Events: the time gate, the instance numbers, the notices in user order
// with their failures audited, the daemon restart outside the quiet hours.
#include "purchases/output/events.h"

#include <gtest/gtest.h>

#include "common/fixed_text.h"
#include "kernel/basics.h"
#include "platform/testing/db_fixture.h"
#include "purchases/output/testing/smtp_catcher.h"
#include "purchases/output/tests/two_stations.h"
#include "road/testing/fixtures.h"

namespace nax::purchases::output {
namespace {

DateTime at(int h, int m, int s, int ms) { return {Date::ymd(2025, 3, 10), h, m, s, ms}; }

class Events : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(at(10, 0, 0, 0));
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, Email_empr, EmprWeb) VALUES (0, 'Cooperativa Demo', "
        "'avisos@coop.uy', ?)", "127.0.0.1:" + std::to_string(smtp.port()));
    run("INSERT INTO EVENTOS (EvenCod, EvenNom, EvenUlt) VALUES ('C-NCRE', 'Nota de Credito Confirmada', 5)");
    run("INSERT INTO EVENTOS (EvenCod, EvenNom, EvenUlt) VALUES ('DEMONIO', 'Reinicio de Demonio', 0)");
    for (int u : {3, 12, 40})
      run("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaeMail) VALUES (?, ?, ?)", u, "USER" + std::to_string(u),
          "u" + std::to_string(u) + "@coop.uy");
    run("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaeMail) VALUES (9, 'SINMAIL', ' ')");
    for (int u : {12, 3, 40, 9}) run("INSERT INTO SUSCRIP (EvenCod, UsuaCod) VALUES ('C-NCRE', ?)", u);
    road::makeStation(db(), nax::testing::kTestStation, 3);
    session().settings.set("mail.password", xencripta("clave"));
    daemonStarter().start = [this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return !argv.empty() && argv[0] != "/falla";
    };
    daemonStarter().pause = [this](int ms) { paused += ms; };
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  int ult(const std::string& code) {
    auto& q = db().stmt("t:ult", "SELECT EvenUlt FROM EVENTOS WHERE EvenCod = ?");
    EXPECT_EQ(q.tryExec(code), db::kOk);
    return q.num(0);
  }
  int instances(const std::string& code) {
    auto& q = db().stmt("t:inst", "SELECT COUNT(*) FROM INSTAN WHERE EvenCod = ?");
    EXPECT_EQ(q.tryExec(code), db::kOk);
    return q.num(0);
  }
  std::vector<std::string> audits() {
    std::vector<std::string> out;
    auto& q = db().stmt("t:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiHora");
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    return out;
  }
  testing::SmtpCatcher smtp;
  std::vector<std::vector<std::string>> started;
  int paused = 0;
};
NAX_DB_TEST_SUITE(Events);

TEST_P(Events, NothingBeforeAQuarterPastMidnight) {
  Clock::setFixed(at(0, 14, 59, 999));
  PEvento("C-NCRE", 0, "NCRE", 15, 502, "", "");
  EXPECT_EQ(instances("C-NCRE"), 0);
  EXPECT_EQ(ult("C-NCRE"), 5);
  Clock::setFixed(at(0, 15, 0, 0));
  PEvento("C-NCRE", 0, "NCRE", 15, 502, "", "");
  EXPECT_EQ(instances("C-NCRE"), 1);
}

// The counter taken under lock, the insert moving past numbers present:
// EvenUlt 5 with instances 6 to 9 gives 10 and 6, then 11 and 7.
TEST_P(Events, InstanceNumbersMovePastThosePresent) {
  for (int n = 6; n <= 9; ++n) run("INSERT INTO INSTAN (EvenCod, InstNro) VALUES ('C-NCRE', ?)", n);
  PEvento("C-NCRE", 0, "NCRE", 15, 502, "", "");
  EXPECT_EQ(ult("C-NCRE"), 6);
  PEvento("C-NCRE", 1000, "NCRE", 16, 502, "memo", "");
  EXPECT_EQ(ult("C-NCRE"), 7);
  auto& q = db().stmt("t:i", "SELECT InstNro, InstUsua, InstWkst, InstAsoNro FROM INSTAN WHERE InstNro >= 10 "
                              "ORDER BY InstNro");
  ASSERT_EQ(q.tryExec(), db::kOk);
  EXPECT_EQ(q.num(0), 10);
  EXPECT_EQ(q.num(1), 3);  // the station's user
  EXPECT_EQ(q.s(2), nax::testing::kTestStation);
  ASSERT_EQ(q.next(), db::kOk);
  EXPECT_EQ(q.num(0), 11);
  EXPECT_EQ(q.num(1), 3);  // 1000 is the station's user too
  EXPECT_EQ(q.num(3), 16);
}

// Subscribers 12, 3, 40 are told in the order 3, 12, 40 (9 has no address
// and is skipped silently); the notice's lines as they travel.
TEST_P(Events, NoticesGoInUserOrderWithTheirLines) {
  PEvento("C-NCRE", 0, "NCRE", 15, 502, "Revisar precios", "/no/such/file.pdf");
  auto mails = smtp.messages();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"RCPT TO:<u3@coop.uy>"});
  EXPECT_EQ(mails[1].rcpt, std::vector<std::string>{"RCPT TO:<u12@coop.uy>"});
  EXPECT_EQ(mails[2].rcpt, std::vector<std::string>{"RCPT TO:<u40@coop.uy>"});
  EXPECT_EQ(smtp.logins().front(), "avisos");
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find("To: \"USER3\" <u3@coop.uy>\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("Subject: Nota de Credito Confirmada\r\n"), std::string::npos);
  EXPECT_NE(data.find("From: =?UTF-8?"), std::string::npos);
  EXPECT_TRUE(audits().empty());
  std::string stamp = "10/03/2025 10:00:00";
  EXPECT_EQ(EventNoticeMail("Cooperativa Demo", "Nota de Credito Confirmada", stamp, 3, "USER3", "TESTPC01", "NCRE",
                            15, 502, " Revisar precios ", ""),
            std::string("Cooperativa Demo") + std::string(24, ' ') +
                "\r\rNotificación de Evento \r\rTipo de Evento: Nota de Credito Confirmada" + std::string(14, ' ') +
                "\r\rOcurrido 10/03/2025 10:00:00\rUsuario   3 USER3     \rPuesto TESTPC01  \r"
                "Comprobante Asociado NCRE         15       502\r\rAdenda: \rRevisar precios\r");
}

// A failure at 12 is audited, and the notice to 40 still goes; a sender
// without at sign fails every notice. The audit line holds the whole
// reason where it fits (it was cut at "Falló la Sesión de", the padding
// of the code and the name taking its room) and is cut at a word, marked,
// where it does not; the caller is answered each failure.
TEST_P(Events, AFailedNoticeIsAuditedAndTheNextGoesOn) {
  run("UPDATE USUARI SET UsuaeMail = 'u12@coop.uy' WHERE UsuaCod = 12");
  smtp.refuseUsers = {"avisos", "avisos@coop.uy"};
  const std::vector<std::string> failed = PEvento("C-NCRE", 0, "NCRE", 15, 502, "", "");
  auto a = audits();
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0], "Falló Notificación de Evento C-NCRE a USER3 Motivo: Falló la Sesión de SMTP");
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_EQ(failed[0], "No se pudo notificar el Evento C-NCRE a USER3: Falló la Sesión de SMTP");
  EXPECT_EQ(smtp.logins(), (std::vector<std::string>{"avisos", "avisos@coop.uy", "avisos", "avisos@coop.uy",
                                                      "avisos", "avisos@coop.uy"}));
  run("DELETE FROM AUDITO");
  smtp.refuseUsers.clear();
  run("UPDATE EMPRES SET Email_empr = 'sinarroba'");
  PEvento("C-NCRE", 0, "NCRE", 16, 502, "", "");
  a = audits();
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1], "Falló Notificación de Evento C-NCRE a USER12 Motivo: Error en la Dirección de...");
}

// The audit line of a failed notice within the audit's 80 characters:
// whole where it fits, else cut after a whole word with its mark.
TEST(FailedNoticeLine, FitsTheAuditTextAndCutsOnlyAtAWord) {
  struct Case {
    const char* code;
    const char* name;
    const char* reason;
    const char* line;
  } cases[] = {
      {"C-NCRE    ", "ADMIN     ", "Falló la Sesión de SMTP",
       "Falló Notificación de Evento C-NCRE a ADMIN Motivo: Falló la Sesión de SMTP"},
      {"C-NCRE", "USER12", "Error en la Dirección de Notificador",
       "Falló Notificación de Evento C-NCRE a USER12 Motivo: Error en la Dirección de..."},
      {"DEMONIOXYZ", "SUPERVISOR", "Error en la Dirección de Notificador",
       "Falló Notificación de Evento DEMONIOXYZ a SUPERVISOR Motivo: Error en la..."},
  };
  for (const Case& c : cases) {
    const std::string line = failedNoticeLine(c.code, c.name, c.reason);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(common::charCount(line), 80u) << line;
  }
}

// "DEMONIO" restarts at 02:00:00.000 and from 06:00:00.000, not between;
// it frees the daemon's stations, and a command that fails is named.
TEST_P(Events, DaemonRestartsOutsideTheQuietHours) {
  session().settings.set("events.daemon.666.stop", "/opt/nax/bin/kill666 --now");
  session().settings.set("events.daemon.666.program", "/opt/nax/bin/udemonio");
  road::makeStation(db(), "POS01", 666);
  struct Case { DateTime when; bool restarts; };
  for (const Case& c : {Case{at(2, 0, 0, 0), true}, Case{at(2, 0, 0, 1), false}, Case{at(5, 59, 59, 999), false},
                        Case{at(6, 0, 0, 0), true}}) {
    SCOPED_TRACE(c.when.hms());
    started.clear();
    run("DELETE FROM AUDITO");
    Clock::setFixed(c.when);
    PEvento("DEMONIO", 666, "", 0, 0, "", "");
    if (c.restarts) {
      EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"/opt/nax/bin/kill666", "--now"},
                                                                {"/opt/nax/bin/udemonio"}}));
      EXPECT_EQ(audits(), std::vector<std::string>{"Se reinició el proceso Demonio de POS"});
    } else {
      EXPECT_TRUE(started.empty());
      EXPECT_TRUE(audits().empty());
    }
  }
  EXPECT_EQ(paused, 10000);
  auto& q = db().stmt("t:login", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = 'POS01'");
  ASSERT_EQ(q.tryExec(), db::kOk);
  EXPECT_EQ(q.num(0), 0);
  EXPECT_EQ(instances("DEMONIO"), 4);
  // A program that cannot start is told and audited as not restarted.
  run("DELETE FROM AUDITO");
  session().settings.set("events.daemon.666.program", "/falla");
  PEvento("DEMONIO", 666, "", 0, 0, "", "");
  EXPECT_TRUE(messages().saw("No se pudo reiniciar el proceso Demonio de POS"));
  EXPECT_EQ(audits(), std::vector<std::string>{"No se pudo reiniciar el proceso Demonio de POS"});
}

// Two stations raising one event at once get distinct numbers.
TEST_P(Events, TwoStationsTakeDistinctNumbers) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  run("DELETE FROM SUSCRIP");
  db().commit();
  testing::atOnce([this](const std::string& n) { return openStation(n); }, 15,
                  [](int, int) { PEvento("C-NCRE", 3, "NCRE", 1, 1, "", ""); });
  EXPECT_EQ(instances("C-NCRE"), 30);
  EXPECT_EQ(ult("C-NCRE"), 35);
}

}  // namespace
}  // namespace nax::purchases::output
