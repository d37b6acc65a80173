/*
 * Stores an event as a numbered row and then mails it, in two stages with commits between them.
 * raiseEvent locks and moves the event's counter, commits, writes the instance and commits again.
 * notifyEvent gathers the subscribers, and PvrkSendEvent reads the instance back for each of them,
 * so the stages are joined only by the event code and the number. PEvento runs both in a row; a
 * caller with a claim or a check before sending calls them apart. A failed notice ends as an audit
 * line and a returned sentence, and the other subscribers still get theirs.
 */
#include "purchases/output/events.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/basics.h"
#include "kernel/dates_files.h"
#include "kernel/mail.h"
#include "kernel/process.h"
#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "purchases/output/outgoing_mail.h"

namespace nax::purchases::output {

namespace {

// These limits are milliseconds since midnight, to be compared with timeOfDayMs: 15 minutes are 15
// * 60 * 1000 = 900,000.
constexpr long long kGateMs = 900'000;        // 00:15:00
constexpr long long kQuietFromMs = 7'200'000;  // 02:00:00
constexpr long long kQuietToMs = 21'600'000;   // 06:00:00

// At 00:14:59.999 this gives 899,999, one short of kGateMs. The LL factor carries the sum in long
// long.
long long timeOfDayMs() {
  DateTime t = Clock::now();
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

// An empty date gives an empty text, so a notice without a stamp shows no invented date. Otherwise
// the day comes first, as in 10/03/2025 09:05:07.
std::string stampText(const DateTime& t) {
  if (t.date.empty()) return "";
  char b[32];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", t.date.day(), t.date.month(), t.date.year(), t.hour,
                t.minute, t.second);
  return b;
}

// Words for the result codes of PvrkSendEvent; a code added there needs its case here, or it reads
// as "Desconocido". notifyEvent asks only for results above 0.
std::string reasonOf(int result) {
  switch (result) {
    case 1: return "Falta Dirección de Destinatario";
    case 2: return "Faltan Datos de Notificador";
    case 3: return "Falló la Sesión de SMTP";
    case 4: return "Error en la Dirección de Notificador";
    default: return "Desconocido";
  }
}

struct Daemon {
  int user;
  const char* process;
};
// The user number both selects the entry and forms the settings key, so a further daemon needs an
// entry here and its two settings.
constexpr Daemon kDaemons[] = {{666, "Demonio de POS"}, {667, "Demonio de ERP"}, {668, "Demonio de Etiquetas"}};

// userPassed names the daemon whose logons are cleared, and eventUser is the one the audit lines
// are written under. The order is fixed: clear and store the logon, stop, wait, start.
void restartDaemon(int userPassed, int eventUser) {
  auto& db = db::Default();
  // The daemon's logon cleared or not, it is restarted; a clearing that
  // failed leaves nothing pending.
  // Stored before the restart, whose pause and box would hold the row.
  if (db.stmt("PEvento:5", "UPDATE LOGIN SET WkstUsua = 0 WHERE WkstUsua = ?").exec(userPassed) != db::kOk ||
      db.commit() != db::kOk)
    db.rollback();
  const Daemon* daemon = nullptr;
  for (const Daemon& d : kDaemons)
    if (d.user == userPassed) daemon = &d;
  // A user outside the table has no program to restart: the step ends with the logon cleared and
  // an audit line that names no process.
  if (!daemon) {
    common::PAudit(eventUser, "Se reinició el proceso ");
    return;
  }
  // For user 667 the keys are "events.daemon.667.stop" and "events.daemon.667.program".
  const std::string key = "events.daemon." + std::to_string(daemon->user) + ".";
  std::vector<std::string> stop = splitCommandLine(settings().get(key + "stop"));
  std::vector<std::string> program = splitCommandLine(settings().get(key + "program"));
  DaemonStarter& starter = daemonStarter();
  // Both commands must be set before either runs; otherwise a daemon could be stopped with nothing
  // to start it again.
  bool ok = !stop.empty() && !program.empty();
  if (ok) ok = starter.start(stop);
  if (ok) {
    // Gives the old process up to five seconds to end before its successor starts. A stop command
    // that fails skips both the wait and the start.
    starter.pause(5000);
    ok = starter.start(program);
  }
  if (!ok) {
    messages().exclaim(std::string("No se pudo reiniciar el proceso ") + daemon->process);
    common::PAudit(eventUser, std::string("No se pudo reiniciar el proceso ") + daemon->process);
    return;
  }
  common::PAudit(eventUser, std::string("Se reinició el proceso ") + daemon->process);
}

// The user an event is raised as: 0 or above 999, the station's.
int eventUserOf(int user) {
  if (user != 0 && user <= 999) return user;
  int eventUser = 0;
  std::string ignored;
  common::PGetUsua(eventUser, ignored);
  return eventUser;
}

}  // namespace

// One object for the whole process, built on the first call. It is handed out by reference, so
// functions put in its place stay in force for later restarts.
DaemonStarter& daemonStarter() {
  static DaemonStarter s{
      [](const std::vector<std::string>& argv) { return runProgram(argv, false).exitCode == 0; },
      [](int ms) {
        // The wait is cut into slices of 100 ms so that a cancel is noticed within about a tenth
        // of a second; 5000 ms are 50 slices.
        for (int waited = 0; waited < ms; waited += 100) {
          if (messages().cancelRequested()) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }};
  return s;
}

// Builds the text from its arguments alone. Fields are padded to fixed widths so that they line
// up: type "NCRE", number 60 and account 502 take 7, 8 and 10 places.
std::string EventNoticeMail(const std::string& companyName, const std::string& eventName,
                            const std::string& stamp, int instUser, const std::string& instUserName,
                            const std::string& station, const std::string& docType, int docNumber, int docAccount,
                            const std::string& memo, const std::string& attachedPath) {
  std::string text;
  auto add = [&](const std::string& l) { text += l + "\r"; };
  add(common::fixedWidth(companyName, 40));
  add("");
  add("Notificación de Evento ");
  add("");
  add("Tipo de Evento: " + common::fixedWidth(eventName, 40));
  add("");
  add("Ocurrido " + stamp);
  add("Usuario " + common::rightAligned(instUser, 3) + " " + common::fixedWidth(instUserName, 10));
  add("Puesto " + common::fixedWidth(station, 10));
  add("Comprobante Asociado " + common::fixedWidth(docType, 7) + common::rightAligned(docNumber, 8) +
      common::rightAligned(docAccount, 10));
  add("");
  // A memo of blanks alone leaves out its heading too.
  if (!trimBlanks(memo).empty()) {
    add("Adenda: ");
    add(trimBlanks(memo));
  }
  if (!attachedPath.empty()) {
    add("Archivo Adjunto: ");
    add(trimBlanks(attachedPath));
  }
  return trimBlanks(text);
}

// The checks run from cheap to slow: the user's address, the company's settings, the account, the
// log-on and the sending. The first that fails sets the result, so a code above 0 says nothing
// about the later ones.
void PvrkSendEvent(const std::string& eventCode, int instance, int user, int& result) {
  result = 0;
  auto& db = db::Default();
  auto& u = db.stmt("PvrkSendEvent:1", "SELECT UsuaeMail, UsuaNom FROM USUARI WHERE UsuaCod = ?");
  // A failed read, an unknown user and a blank address all end as result 1.
  if (u.exec(user) != db::kOk || trimBlanks(u.s(0)).empty()) {
    result = 1;
    return;
  }
  const std::string address = trimBlanks(u.s(0)), name = trimBlanks(u.s(1));

  // The LEFT JOIN keeps an instance whose raising user has no USUARI row; only the name is then
  // missing. The event itself is joined strictly, as its name becomes the subject.
  auto& i = db.stmt("PvrkSendEvent:2",
                    "SELECT I.InstTStamp, I.InstWkst, I.InstUsua, I.InstAsoTip, I.InstAsoNro, I.InstAsoCue, "
                    "I.InstAdjunt, I.InstMemo, E.EvenNom, U.UsuaNom FROM INSTAN I "
                    "JOIN EVENTOS E ON E.EvenCod = I.EvenCod LEFT JOIN USUARI U ON U.UsuaCod = I.InstUsua "
                    "WHERE I.EvenCod = ? AND I.InstNro = ?");
  DateTime stamp;
  std::string station, docType, attach, memo, eventName, instUserName;
  int instUser = 0, docNumber = 0, docAccount = 0;
  if (i.exec(eventCode, instance) == db::kOk) {
    stamp = i.timestamp(0);
    station = i.s(1);
    instUser = i.num(2);
    docType = i.s(3);
    docNumber = i.num(4);
    docAccount = i.num(5);
    attach = trimBlanks(i.s(6));
    memo = trimBlanks(i.text(7));
    eventName = i.s(8);
    instUserName = i.s(9);
  }

  const CompanyMail company = readCompanyMail();
  if (company.senderSetting.empty() || company.serverSetting.empty()) {
    result = 2;
    return;
  }
  MailAccount account;
  std::string sender;
  if (!mailAccountFor(company.senderSetting, company.serverSetting, account, sender)) {
    result = 4;
  } else if (loginWithRetry(account, sender) != 0) {
    result = 3;
  } else {
    MailMessage m;
    m.from = mailbox("Notificación de Eventos NAX", sender);
    m.to = {mailbox(name, address)};
    m.subject = trimBlanks(eventName);
    std::string companyName;
    common::PGetNemp(companyName);
    struct stat st{};
    // A path that is missing or is no regular file, such as a folder, does not stop the notice: it
    // goes without an attachment.
    bool attached = !attach.empty() && ::stat(attach.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (attached) {
      // The recipient sees only the last part of the path: "/a/b/nota.pdf" is attached as
      // "nota.pdf".
      size_t slash = attach.find_last_of('/');
      m.attachments.push_back({slash == std::string::npos ? attach : attach.substr(slash + 1),
                               ReadStringfromFile(attach)});
    }
    // The path is passed on only when the file was attached, so the text never announces an
    // attachment that the mail lacks.
    m.body = EventNoticeMail(companyName, eventName, stampText(stamp), instUser, instUserName, station, docType,
                             docNumber, docAccount, memo, attached ? attach : "");
    std::string error;
    // A refused submission shares code 3 with a failed log-on, and the error text goes no further.
    result = smtpSubmit(account, m, error) == 0 ? 0 : 3;
  }
  // Results 1 and 2 return before this line; notifyEvent clears the status itself after its loop.
  messages().status("");
}

// For "C-NCRE" and "ADMIN" the head takes 52 characters. "Falló la Sesión de SMTP" adds 23 and
// stays whole at 75. "Falta Dirección de Destinatario" would make 83, so 25 are left beside the
// dots; the cut falls within the last word and goes back to "Falta Dirección de", giving 73.
std::string failedNoticeLine(const std::string& eventCode, const std::string& userName, const std::string& reason) {
  constexpr size_t kAuditWidth = 80;
  const std::string head = "Falló Notificación de Evento " + trimBlanks(eventCode) + " a " + trimBlanks(userName) +
                           " Motivo: ";
  const std::string whole = head + reason;
  if (common::charCount(whole) <= kAuditWidth) return whole;
  // Compared before subtracting because size_t has no negative values: a head of 78 or more would
  // wrap round to a huge room.
  const size_t room = kAuditWidth > common::charCount(head) + 3 ? kAuditWidth - common::charCount(head) - 3 : 0;
  std::string cut = common::cutChars(reason, room);
  // The cut lands inside a word unless the reason's next character is a
  // blank: back to the last blank.
  if (cut.size() < reason.size() && reason[cut.size()] != ' ') {
    // Without a blank to go back to, the reason is dropped whole and only the dots remain.
    const size_t blank = cut.rfind(' ');
    cut.resize(blank == std::string::npos ? 0 : blank);
  }
  // This last cut matters when the head alone, with a long code or name, already passes the width.
  return common::cutChars(head + trimBlanks(cut) + "...", kAuditWidth);
}

// Two transactions: the counter's, then the claim's and instance's. Only the answer tells whether
// an instance was stored, since the instance argument may already hold a number when false is
// returned.
bool raiseEvent(const std::string& eventCode, int user, const std::string& type, int number, int account,
                const std::string& memo, const std::string& attachment, int& instance,
                const std::function<bool()>& claim) {
  instance = 0;
  if (timeOfDayMs() < kGateMs) return false;
  const int eventUser = eventUserOf(user);
  auto& db = db::Default();
  // The row lock makes stations that raise the same event queue up: with EvenUlt at 7 the first
  // takes 8, and the next reads 8 and takes 9.
  auto& ev = db.stmt("PEvento:1", "SELECT EvenUlt, EvenNom FROM EVENTOS WHERE EvenCod = ? FOR UPDATE");
  std::string eventName;
  // Three outcomes: a row found moves the counter, no row goes on from instance 0 with an empty
  // name, and any other answer gives up.
  const int evRc = ev.exec(eventCode);
  if (evRc == db::kOk) {
    instance = ev.num(0) + 1;
    eventName = ev.s(1);
    ev.close();
    int rc = db.stmt("PEvento:2", "UPDATE EVENTOS SET EvenUlt = ? WHERE EvenCod = ?").exec(instance, eventCode);
    if (rc == db::kOk) rc = db.commit();
    // A counter not moved raises no event under a number another station
    // may take: the layer has told the person.
    if (rc != db::kOk) {
      db.rollback();
      return false;
    }
  } else if (evRc != db::kNoMoreRows) {
    // A counter not granted is no missing event.
    ev.close();
    db.rollback();
    return false;
  }
  messages().status("Notificando Evento " + common::fixedWidth(eventName, 40) + ". Por Favor Espere....");
  // A caller that does the event once claims it here, in the instance's
  // transaction: the claim and the instance are stored together.
  if (claim && !claim()) {
    // Undoes what the claim wrote. The counter was committed earlier, so the number stays used and
    // leaves a gap.
    db.rollback();
    return false;
  }
  auto& ins = db.stmt("PEvento:3",
                      "INSERT INTO INSTAN (EvenCod, InstNro, InstTStamp, InstWkst, InstUsua, InstAsoTip, InstAsoNro, "
                      "InstAsoCue, InstAdjunt, InstMemo, SisCod, InstCarpTi, InstCarpNr) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ' ', 0)");
  // A number already taken makes the loop try the next one: 8 in use becomes 9. The caller's
  // instance moves with it and ends as the number used in the last try.
  while (ins.tryExec(eventCode, instance, Clock::now(), common::stationName(), eventUser, type, number, account,
                     common::cutChars(attachment, 200), db::Text{common::cutChars(memo, 1000)}) == db::kDuplicate)
    ++instance;
  // The instance is stored before its notices go: a mail server may keep
  // the log-on and the sending for minutes, and every station that writes
  // would wait on the pending row as long.
  if (db.commit() != db::kOk) {
    db.rollback();
    return false;
  }
  return true;
}

// Since raiseEvent counts upward, the highest number found for the document is its latest
// instance.
int eventInstanceOf(const std::string& eventCode, const std::string& type, int number, int account) {
  auto& q = db::Default().stmt("eventInstanceOf:1",
                               "SELECT MAX(InstNro) FROM INSTAN WHERE EvenCod = ? AND InstAsoTip = ? "
                               "AND InstAsoNro = ? AND InstAsoCue = ?");
  const int instance = q.exec(eventCode, type, number, account) == db::kOk ? q.num(0) : 0;
  q.close();
  return instance;
}

// Works from an instance already stored, so it can run well after raiseEvent. It does not test the
// 00:15 gate itself.
std::vector<std::string> notifyEvent(const std::string& eventCode, int instance, int user,
                                     const std::function<bool()>& sending) {
  std::vector<std::string> failed;
  const int eventUser = eventUserOf(user);
  auto& db = db::Default();
  auto& subs = db.stmt("PEvento:4",
                       "SELECT S.EvenCod, S.UsuaCod, U.UsuaNom, U.UsuaeMail FROM SUSCRIP S "
                       "JOIN USUARI U ON U.UsuaCod = S.UsuaCod WHERE S.EvenCod = ? ORDER BY S.UsuaCod");
  struct Subscriber {
    std::string code, name;
    int user;
  };
  std::vector<Subscriber> to;
  // The list is read to its end and closed before any mail goes, as the sending runs other
  // statements and may take long. Subscribers without an address are passed over here and leave no
  // audit line.
  for (int rc = subs.exec(eventCode); rc == db::kOk; rc = subs.next())
    if (!trimBlanks(subs.s(3)).empty()) to.push_back({subs.s(0), subs.s(2), subs.num(1)});
  subs.close();
  // Not asked when there is nobody to notify. A refusal leaves the method here, so the daemon step
  // and the closing commit do not run either.
  if (!to.empty() && sending && !sending()) return failed;
  for (const Subscriber& s : to) {
    int result = 0;
    PvrkSendEvent(s.code, instance, s.user, result);
    if (result > 0) {
      common::PAudit(eventUser, failedNoticeLine(eventCode, s.name, reasonOf(result)));
      failed.push_back("No se pudo notificar el Evento " + trimBlanks(eventCode) + " a " + trimBlanks(s.name) + ": " +
                       reasonOf(result));
    }
  }
  messages().status("");

  // Only the first seven characters count, so a code padded with blanks matches too.
  if (eventCode.substr(0, 7) == "DEMONIO") {
    long long now = timeOfDayMs();
    // Both limits are exclusive: at exactly 02:00:00.000 the restart still runs, at 03:00 it does
    // not. The user goes in as passed, since it says which daemon is meant, while eventUser may be
    // the station's.
    if (!(now > kQuietFromMs && now < kQuietToMs)) restartDaemon(user, eventUser);
  }
  if (db.commit() != db::kOk) db.rollback();
  return failed;
}

// An empty answer means either that every notice went out or that nothing was raised; a caller
// that must tell these apart uses raiseEvent and notifyEvent.
std::vector<std::string> PEvento(const std::string& eventCode, int user, const std::string& type, int number,
                                 int account, const std::string& memo, const std::string& attachment) {
  int instance = 0;
  if (!raiseEvent(eventCode, user, type, number, account, memo, attachment, instance)) return {};
  return notifyEvent(eventCode, instance, user);
}

}  // namespace nax::purchases::output
