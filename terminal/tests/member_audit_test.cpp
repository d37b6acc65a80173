// Member audit lines: numbering under the account's counter, the kind of a
// line, the cut to 70 characters, the user's name, and no line lost when
// the counter fell behind the lines stored.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "terminal/member_audit.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

class MemberAudit : public nax::testing::DbTest {
 protected:
  struct Line {
    long long number;
    std::string text, user;
    long long kind;
    Date date;
  };
  std::vector<Line> lines(int account) {
    std::vector<Line> out;
    auto& q = db().stmt("test:lines",
                        "SELECT Deu_linea, Deu_texto, DeudFunc, DeudStat, DeudFecMov FROM DEULIN "
                        "WHERE Nro_deudor = ? ORDER BY Deu_linea");
    for (int rc = q.exec(account); rc == db::kOk; rc = q.next())
      out.push_back({q.i(0), q.s(1), q.s(2), q.i(3), q.date(4)});
    return out;
  }
  long long counter(int account) {
    auto& q = db().stmt("test:counter", "SELECT Deu_ult_li FROM DEUDOR WHERE Nro_deudor = ?");
    return q.exec(account) == db::kOk ? q.i(0) : -1;
  }
};

// Lines are numbered n+1, n+2 from the counter, stamped with today's date
// and the station's user; a leading "." marks kind 1 and is dropped; a
// text is cut to 70 characters (by characters, accents included).
TEST_P(MemberAudit, NumbersAndStampsEachLine) {
  Clock::setFixed({Date::ymd(2024, 3, 10), 9, 30, 0});
  road::makeStation(db(), nax::testing::kTestStation, 3);
  db().stmt("test:user", "INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)").tryExec(3, "SUPERVISOR");
  const int account = road::makeMember(db());
  db().commit();

  PAudiDeu(account, "Cambio de Crédito Mensual");
  PAudiDeu(account, ".Retiro de capital");
  PAudiDeu(account, ".");
  PAudiDeu(account, "..dos puntos");
  PAudiDeu(account, std::string(65, 'x') + "ééééé" + "yyyyy");

  const std::vector<Line> l = lines(account);
  ASSERT_EQ(l.size(), 5u);
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].number, static_cast<long long>(i + 1));
    EXPECT_EQ(l[i].user, "SUPERVISOR");
    EXPECT_EQ(l[i].date, Date::ymd(2024, 3, 10));
  }
  EXPECT_EQ(l[0].text, "Cambio de Crédito Mensual");
  EXPECT_EQ(l[0].kind, 2);
  EXPECT_EQ(l[1].text, "Retiro de capital");
  EXPECT_EQ(l[1].kind, 1);
  EXPECT_EQ(l[2].text, "");
  EXPECT_EQ(l[2].kind, 1);
  EXPECT_EQ(l[3].text, ".dos puntos");
  EXPECT_EQ(l[4].text, std::string(65, 'x') + "ééééé");
  EXPECT_EQ(counter(account), 5);
  Clock::reset();
}

// A counter behind the stored lines does not lose the line: it goes after
// the last one and the counter follows. A station without a row writes a
// blank user. The caller's pending update is committed with the line.
TEST_P(MemberAudit, KeepsTheLineWhenItsNumberIsTaken) {
  const int account = road::makeMember(db());
  road::insert(db(), road::Deulin{account, 1, "vieja 1", Date::ymd(2024, 1, 1), "ADMIN", 2});
  road::insert(db(), road::Deulin{account, 2, "vieja 2", Date::ymd(2024, 1, 1), "ADMIN", 2});
  db().commit();

  auto& upd = db().stmt("test:upd", "UPDATE DEUDOR SET Nom_deudor = ? WHERE Nro_deudor = ?");
  upd.exec("NOMBRE NUEVO", account);
  PAudiDeu(account, "nueva");
  PAudiDeu(account, "otra");

  const std::vector<Line> l = lines(account);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2].number, 3);
  EXPECT_EQ(l[2].text, "nueva");
  EXPECT_EQ(l[2].user, "");
  EXPECT_EQ(l[3].number, 4);
  EXPECT_EQ(counter(account), 4);

  auto other = openStation("OTRO");
  auto& q = other->conn->stmt("test:name", "SELECT Nom_deudor FROM DEUDOR WHERE Nro_deudor = ?");
  ASSERT_EQ(q.exec(account), db::kOk);
  EXPECT_EQ(q.s(0), "NOMBRE NUEVO");
}

// An account without a row still gets its lines, numbered after the last.
TEST_P(MemberAudit, WritesLinesOfAnAccountWithoutRow) {
  PAudiDeu(777777, "primera");
  PAudiDeu(777777, "segunda");
  const std::vector<Line> l = lines(777777);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].number, 0);
  EXPECT_EQ(l[1].number, 1);
}

// Another writer takes each number the counter reaches, up to 4 (here a
// test-only trigger on the counter writes that line first): the line moves
// on as often as it takes and is written as 5, with the counter behind it.
TEST_P(MemberAudit, TriesNumbersUntilTheLineIsWritten) {
  const int account = road::makeMember(db());
  if (GetParam() == db::Engine::SQLite) {
    ddl("CREATE TRIGGER DEUDOR_SQUAT AFTER UPDATE OF Deu_ult_li ON DEUDOR WHEN NEW.Deu_ult_li <= 4 BEGIN "
        "INSERT INTO DEULIN (Nro_deudor, Deu_linea, Deu_texto, DeudFecMov, DeudFunc, DeudStat) "
        "VALUES (NEW.Nro_deudor, NEW.Deu_ult_li, 'de otra estacion', '2024-01-01', 'OTRA', 2); END");
  } else {
    ddl("CREATE FUNCTION deudor_squat() RETURNS trigger AS $$ BEGIN IF NEW.Deu_ult_li <= 4 THEN "
        "INSERT INTO DEULIN (Nro_deudor, Deu_linea, Deu_texto, DeudFecMov, DeudFunc, DeudStat) "
        "VALUES (NEW.Nro_deudor, NEW.Deu_ult_li, 'de otra estacion', DATE '2024-01-01', 'OTRA', 2); END IF; "
        "RETURN NEW; END $$ LANGUAGE plpgsql");
    ddl("CREATE TRIGGER deudor_squat AFTER UPDATE OF Deu_ult_li ON DEUDOR FOR EACH ROW "
        "EXECUTE FUNCTION deudor_squat()");
  }
  ASSERT_EQ(db().commit(), db::kOk);

  PAudiDeu(account, "la nuestra");
  const std::vector<Line> l = lines(account);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[3].text, "de otra estacion");
  EXPECT_EQ(l[4].number, 5);
  EXPECT_EQ(l[4].text, "la nuestra");
  EXPECT_EQ(counter(account), 5);
  EXPECT_TRUE(messages().texts("error").empty());
}

// A failure of the database that is no taken number stops the line, and
// says so; the caller's pending work is still committed.
TEST_P(MemberAudit, SaysSoWhenTheLineCannotBeWritten) {
  const int account = road::makeMember(db());
  refuseWrites("DEULIN", "INSERT");
  ASSERT_EQ(db().commit(), db::kOk);

  auto& upd = db().stmt("test:upd", "UPDATE DEUDOR SET Nom_deudor = ? WHERE Nro_deudor = ?");
  upd.exec("NOMBRE NUEVO", account);
  PAudiDeu(account, "Cambio de Crédito Mensual");
  EXPECT_TRUE(lines(account).empty());
  EXPECT_TRUE(messages().saw("No se pudo grabar la línea de auditoría de la cuenta " + std::to_string(account) +
                             ": Cambio de Crédito Mensual"));
  EXPECT_FALSE(db().inTransaction());
  auto other = openStation("OTRO");
  auto& q = other->conn->stmt("test:name", "SELECT Nom_deudor FROM DEUDOR WHERE Nro_deudor = ?");
  ASSERT_EQ(q.exec(account), db::kOk);
  EXPECT_EQ(q.s(0), "NOMBRE NUEVO");
}

NAX_DB_TEST_SUITE(MemberAudit);

}  // namespace
}  // namespace nax::terminal
