// The status texts of every DeudSusp code, the account list's captions and
// the situation of an account with its habilitation's closing day.
#include <gtest/gtest.h>

#include "common/fixed_text.h"
#include "platform/testing/db_fixture.h"
#include "terminal/member_status.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

struct StatusCase {
  const char* code;
  const char* text;
  const char* usable;
  const char* caption;
};

// Every code with its text, its usable flag and its caption in the list;
// letters compare exactly and an unknown code is "DESCONOCIDO".
TEST(MemberStatus, EveryCodeHasItsTexts) {
  const StatusCase cases[] = {
      {"", "ACTIVA", "S", "Activa"},
      {" ", "ACTIVA", "S", "Activa"},
      {"A", "ACTIVA2", "S", "Activa 2"},
      {"S", "CREDITO SUSPENDIDO", "S", "Credito Suspendido"},
      {"U", "DUPLICADO", "S", "Duplicado"},
      {"E", "ELIMINADO", "N", "Eliminado"},
      {"F", "FALLECIDO", "N", "Fallecido"},
      {"D", "SEPARADO", "N", "Separado"},
      {"B", "BAJA", "N", "Baja"},
      {"L", "LICENCIA", "N", "Licencia"},
      {"X", "EXTRAVIO CARNE", "S", "Extravio de Carne"},
      {"R", "AUTORIZADO POR LA UNIDAD", "S", "Autorizado por la Unidad"},
      {"T", "SALDO EXCEDIDO", "N", "Saldo Excedido"},
      {"I", "CUOTA IMPAGA", "N", "Cuota Impaga"},
      {"2", "AGUINALDO", "N", "Aguinaldo"},
      {"3", "ALQUILER", "S", "Alquiler"},
      {"a", "DESCONOCIDO", "N", ""},
      {"Z", "DESCONOCIDO", "N", ""},
  };
  for (const StatusCase& c : cases) {
    std::string text = "previous";
    PDescStatus(c.code, text);
    EXPECT_EQ(text, c.text) << "'" << c.code << "'";
    EXPECT_LE(common::charCount(text), 25u);
    EXPECT_EQ(usableFlag(c.code), c.usable) << "'" << c.code << "'";
    EXPECT_EQ(statusCaption(c.code), c.caption) << "'" << c.code << "'";
  }
}

class MemberSituation : public nax::testing::DbTest {};

// A habilitation without closing day hides the status; a missing account
// gives an empty text; otherwise the status decides text and flag.
TEST_P(MemberSituation, FollowsTheClosingDayAndTheStatus) {
  const int open = road::makeHabilitation(db(), {.closingDay = 20});
  const int noDay = road::makeHabilitation(db(), {.closingDay = 0});
  struct Row {
    int account;
    const char* text;
    const char* usable;
  } rows[] = {
      {road::makeMember(db(), {.habilitation = noDay}), "HABILITACION SIN CIERRE", "N"},
      {road::makeMember(db(), {.habilitation = 0}), "HABILITACION SIN CIERRE", "N"},
      {road::makeMember(db(), {.habilitation = 424242}), "HABILITACION SIN CIERRE", "N"},
      {road::makeMember(db(), {.habilitation = open, .status = "S"}), "CREDITO SUSPENDIDO", "S"},
      {road::makeMember(db(), {.habilitation = open, .status = "T"}), "SALDO EXCEDIDO", "N"},
      {road::makeMember(db(), {.habilitation = open}), "ACTIVA", "S"},
      {987654, "", "N"},
  };
  db().commit();
  for (const Row& r : rows) {
    std::string text = "previous", usable = "S";
    PSitCli(r.account, text, usable);
    EXPECT_EQ(text, r.text) << r.account;
    EXPECT_EQ(usable, r.usable) << r.account;
  }
}

NAX_DB_TEST_SUITE(MemberSituation);

}  // namespace
}  // namespace nax::terminal
