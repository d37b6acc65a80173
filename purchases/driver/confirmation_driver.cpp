// The confirmation of one purchase document, step by step.
#include "purchases/driver/confirmation_driver.h"

#include <optional>
#include <vector>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/number_format.h"
#include "ledger/purchase_entry.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/db/read_once.h"
#include "purchases/confirm/balance_cancellation.h"
#include "purchases/confirm/instalment_payments.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/confirm/return_credits.h"
#include "purchases/driver/control_code.h"
#include "purchases/driver/format_check.h"
#include "purchases/driver/status_write.h"
#include "purchases/output/screens/purchase_print.h"

namespace nax::purchases::driver {

using confirm::documentKeyText;
using confirm::family;
using confirm::kind;
using confirm::typeIs;

namespace {

constexpr const char* kUnknownUser = "Confirmación Denegada, Usuario Desconocido";

// The boxes of a held run, kept until its rows are released: while one is
// open the session's boxes (the layer's, the entry's investment number)
// wait here, and are shown in the order they came once the run is stored
// or given back, or when the scope ends however it ends (a program ended
// by an engine error shows why after its rollback). A person reading one
// holds no other station's work. The status line, the Esc check and the
// questions, which answer something to the run, go through at once.
class KeptBoxes final : public ForwardingMessages {
 public:
  KeptBoxes() : ForwardingMessages(session().messages) { session().messages = this; }
  ~KeptBoxes() override { show(); }
  KeptBoxes(const KeptBoxes&) = delete;
  KeptBoxes& operator=(const KeptBoxes&) = delete;
  // Gives the session its boxes back and shows those kept. Once.
  void show() {
    if (!to_) return;
    Messages* to = to_;
    to_ = nullptr;
    session().messages = to;
    for (const Box& b : kept_) switch (b.kind) {
        case Kind::Exclaim: to->exclaim(b.text); break;
        case Kind::TitledExclaim: to->exclaim(b.title, b.text); break;
        case Kind::Info: to->info(b.title, b.text); break;
        case Kind::Notice: to->notice(b.title, b.text); break;
        case Kind::Error: to->error(b.title, b.text); break;
      }
    kept_.clear();
  }

  void exclaim(const std::string& text) override { keep(Kind::Exclaim, "", text); }
  void exclaim(const std::string& title, const std::string& text) override { keep(Kind::TitledExclaim, title, text); }
  void info(const std::string& title, const std::string& text) override { keep(Kind::Info, title, text); }
  void notice(const std::string& title, const std::string& text) override { keep(Kind::Notice, title, text); }
  void error(const std::string& title, const std::string& text) override { keep(Kind::Error, title, text); }

 private:
  enum class Kind { Exclaim, TitledExclaim, Info, Notice, Error };
  struct Box {
    Kind kind;
    std::string title, text;
  };
  void keep(Kind kind, const std::string& title, const std::string& text) { kept_.push_back({kind, title, text}); }
  std::vector<Box> kept_;
};

bool isOneOf(const std::string& kd, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (kd == k) return true;
  return false;
}

// The types whose confirmation ends in the purchase entry.
bool takesEntry(const std::string& type) {
  const std::string fam = family(type), kd = kind(type);
  if (fam == "PA" || isOneOf(kd, {"SEÑA", "ORDC", "DEVO", "CCDO", "REMI", "NDRE", "ENVI"})) return false;
  return !typeIs(type, "NREG");
}

// The follow-ups a run makes after the status write's commit, each
// committing on its own: a return note's credit notes, a return's
// application to itself, the automatic cancellation and the purchase
// entry. Each is recognised when it stands already, so that a run cut among
// them and run again completes them and does none twice.
struct FollowUps {
  bool creditNotes = false;  // a return note matched against its orders
  bool autoApply = false;    // the automatic cancellation was asked
  bool entry = true;         // the purchase entry is still to be tried
};

// What of them a confirmed document still lacks.
struct Undone {
  bool confirmed = false;
  int status = -1;
  bool selfApplication = false;
  bool cancellation = false;
  bool entry = false;
  Decimal pending;
  Date issued;
  bool any() const { return selfApplication || cancellation || entry; }
};

Undone undoneOf(const std::string& type, int number, int supplier, const FollowUps& f) {
  Undone u;
  auto& state = db::Default().stmt(
      "PcPrint:7",
      "SELECT H.CDocuStatu, H.C_NCRF_Nro, H.CDocuPend, H.CDocuFchEm, (SELECT COUNT(*) FROM CVENCI V "
      "WHERE V.CDocuTip = H.CDocuTip AND V.CDocuNro = H.CDocuNro AND V.Nro_acreed = H.Nro_acreed "
      "AND V.CDocuAsoTi = H.CDocuTip AND V.CDocuAsoNr = H.CDocuNro) FROM CDOCUM H WHERE H.CDocuTip = ? "
      "AND H.CDocuNro = ? AND H.Nro_acreed = ? AND H.CDocuFlag = 1");
  if (state.exec(type, number, supplier) == db::kOk && state.num(0) >= 0) {
    u.confirmed = true;
    u.status = state.num(0);
    u.pending = state.d(2);
    u.issued = state.date(3);
    u.entry = takesEntry(type) && state.i(1) <= 0;
    u.selfApplication = kind(type) == "DEVO" && state.num(4) == 0;
    u.cancellation = f.autoApply && state.d(2) > Decimal(0);
  }
  state.close();
  return u;
}

void runFollowUps(const std::string& type, int number, int supplier, const FollowUps& f) {
  auto& conn = db::Default();
  if (f.creditNotes) confirm::PcCarga3(type, number, supplier);
  const Undone u = undoneOf(type, number, supplier, f);
  if (!u.confirmed) return;
  messages().status("Actualizando Saldos");
  if (u.selfApplication) {
    // Committed at once: a cut before the entry must not take it along.
    Date date = u.issued;
    if (confirm::PCVencim(type, number, supplier, type, number, date, -u.pending, "") != db::kOk ||
        conn.commit() != db::kOk)
      conn.rollback();
  }
  if (u.cancellation) confirm::PCCCDO(type, number, supplier);
  if (u.entry && f.entry) {
    messages().status("Procesando Generación de Asiento de Compras");
    // An entry that is not stored leaves the document confirmed and
    // unposted (the layer has told the person): confirming it again posts
    // it.
    if (ledger::PAsiCom2(type, number, supplier) != db::kOk) conn.rollback();
  }
  messages().status(" ");
}

// A document found confirmed by a run cut after its status write's commit
// gets the follow-ups that run left undone. Answers whether it was such a
// one, with `status` its status.
bool completeFollowUps(const std::string& type, int number, int supplier, const FollowUps& f, int& status) {
  if (f.creditNotes && undoneOf(type, number, supplier, f).confirmed) confirm::PcCarga3(type, number, supplier);
  const Undone u = undoneOf(type, number, supplier, f);
  if (!u.any()) return false;
  runFollowUps(type, number, supplier, FollowUps{false, f.autoApply, true});
  status = u.status;
  return true;
}

// One run of the driver: the document, its code read once, the site and
// station it runs at, and what the opening stages found.
struct Run {
  std::string type;
  int number = 0, supplier = 0;
  PurchaseControlCode code;
  std::string fam, kd, key;
  int vrk = 0, pilu = 0, user = 0;
  int printer = 0;        // 0: the type has none at the branch
  std::string stockFlag;  // "S": the matching moves stock
  bool matching = false;  // the matching runs (and its order line is told)
  FollowUps followUps;
  // The matching's boxes wait until the rows are released: a person
  // reading one holds no other station's confirmation.
  confirm::LaterBoxes later;
};

// The site flags and the station's user.
Run openRun(const std::string& type, int number, int supplier, const PurchaseControlCode& code) {
  Run r;
  r.type = type, r.number = number, r.supplier = supplier, r.code = code;
  common::PesVurak(r.vrk);
  common::PesPilun(r.pilu);
  std::string userName = " ";
  common::PGetUsua(r.user, userName);
  r.fam = family(type), r.kd = kind(type);
  r.key = documentKeyText(type, number, supplier, true);
  r.matching = code.matching && (isOneOf(r.kd, {"REMI", "NDRE", "NCRE", "NCDO"}) || r.fam == "FC");
  r.followUps.creditNotes = r.matching && typeIs(type, "NDRE") && r.pilu == 0;
  r.followUps.autoApply = code.autoApply;
  return r;
}

// A confirming run needs a user at the station and the right to confirm
// the type; each refusal has told the person.
bool mayConfirm(const Run& r) {
  if (r.user == 0) {
    messages().notice("Nax Compras", kUnknownUser);
    return false;
  }
  int granted = 0;
  common::PPerCnf(r.type, 9010, granted);
  return granted > 0;
}

// The printer of the type at the station's branch, and the purchase
// system's stock switch; false when a printer is required and there is
// none (the person is told).
bool readSetup(Run& r) {
  auto& conn = db::Default();
  int branch = 0;
  common::PGetSucu(branch);
  messages().status("Nax Confirmando " + r.key);
  auto& printerRow = conn.stmt("PcPrint:1", "SELECT CDocuImprD FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
  r.printer = printerRow.exec(r.type, branch) == db::kOk ? printerRow.num(0) : 0;
  if (r.printer == 0 && r.code.printerRequired) {
    messages().exclaim("No existen Impresoras definidas para este Modo");
    return false;
  }
  auto& limits = conn.stmt("PcPrint:2", "SELECT Global FROM IMPLIM WHERE Global = 0");
  if (limits.exec() == db::kOk) {
    auto& system = conn.stmt("PcPrint:3", "SELECT SisActStoc FROM SISIMP WHERE Global = 0 AND SisCod = 'COM'");
    if (system.exec() == db::kOk) r.stockFlag = system.s(0);
  }
  return true;
}

void tellAborted(const Run& r) { common::PAudit(r.user, "Abortó Confirmación de: " + r.key); }

// A document that cannot be claimed: a missing one, one confirmed or one
// another station took. Only one found confirmed before the claim gets its
// missing follow-ups here: one another station took while this run waited
// is that station's to finish.
void refuse(Run& r, bool mayComplete, int& status) {
  db::Default().rollback();
  // A run that told its order and then lost the document to another
  // station ends as a refused one does, so that no order line stays
  // without its end.
  if (!mayComplete && r.matching) tellAborted(r);
  if (mayComplete && completeFollowUps(r.type, r.number, r.supplier, r.followUps, status)) return;
  messages().info("Nax Compras", "El Comprobante " + r.key + " no existe, ya está Confirmado o lo confirma otro Puesto");
  messages().status(" ");
}

// The document becomes this run's before anything is written: a second
// run, here or at another station, waits for this one and then finds it
// confirmed, or given back. The claim is pending work of the run, so a run
// cut before its status write is committed (killed, or ended by an engine
// error) leaves the document unclaimed, as it was. False when the run
// ends here.
bool claim(Run& r, int& status) {
  auto& conn = db::Default();
  // A document that cannot be claimed is refused before anything is
  // written, the order's audit line included.
  auto& open = conn.stmt("PcPrint:8",
                         "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                         "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
  const bool claimable = open.exec(r.type, r.number, r.supplier) == db::kOk && open.num(0) > 0;
  open.close();
  if (!claimable) {
    refuse(r, true, status);
    return false;
  }
  // The order to confirm is told before the claim: its line commits, and
  // the claim must not be committed apart from the confirmation.
  if (r.matching) common::PAudit(r.user, "Ordeno Confirmar: " + r.key);
  auto& take = conn.stmt("PcPrint:4",
                         "UPDATE CDOCUM SET CDocuFlag = 1 WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                         "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
  if (take.exec(r.type, r.number, r.supplier) != db::kOk) {
    // Not granted (the wait ended): the layer has told the person.
    conn.rollback();
    if (r.matching) tellAborted(r);
    messages().status(" ");
    return false;
  }
  // Another station took it meanwhile.
  if (take.affected() != 1) {
    refuse(r, false, status);
    return false;
  }
  return true;
}

// The matching against the supplier's open orders: the site edition on a
// VRK site, which may refuse, the delivery control report elsewhere. False
// when it was refused or failed (the layer told why): the run ends, and
// its end (the rollback, the "Abortó" line, the boxes) comes once the held
// run is closed.
bool match(Run& r) {
  if (!r.matching) return true;
  if (r.vrk != 0) {
    int ok = 0;
    const int rc = r.pilu == 0 ? confirm::PCaPedi2018c(r.type, r.number, r.supplier, ok, r.stockFlag, &r.later)
                               : confirm::pcapedi2018b(r.type, r.number, r.supplier, ok, r.stockFlag, &r.later);
    return rc == db::kOk && ok != 0;
  }
  if (r.kd == "REMI") {
    int ok = 0;
    return confirm::PCaPedid(r.type, r.number, r.supplier, ok, r.stockFlag, &r.later) == db::kOk;
  }
  return true;
}

// The printout, when the type has a printer at the branch; the code in
// hand chooses its copies.
void print(const Run& r, int& status) {
  if (r.printer > 0) output::screens::PCImpDoc(r.type, r.number, r.supplier, status, r.code.code, 0, "N", "PRN");
}

// How a held run ended.
enum class Ended { Stored, Refused, NotStored };

// The run from the claim on, held whole: the matching, the printout drawn
// from the document as the run holds it, the status write and, for the
// types that carry one, the purchase entry, stored by one commit or not at
// all. An entry not stored (its day's entry held by another station, a
// line refused) gives the confirmation back with it, so that the person's
// "nothing was stored" is true; before, the document stayed confirmed
// without its entry. Nothing is shown inside: the printout goes out, and
// the boxes come, once the run is stored or given back.
Ended heldRun(Run& r, StatusWrite& w, std::optional<output::screens::DrawnPrintout>& printout) {
  auto& conn = db::Default();
  db::HeldCommits held(conn, db::HeldCommits::Holds::EveryCommit);
  if (!match(r)) return Ended::Refused;
  if (r.printer > 0) printout.emplace(r.type, r.number, r.supplier, r.code.code, 0, "N", "PRN");
  if (!writeConfirmedStatus(r.type, r.number, r.supplier, w)) return Ended::NotStored;
  if (takesEntry(r.type)) {
    messages().status("Procesando Generación de Asiento de Compras");
    if (ledger::PAsiCom2(r.type, r.number, r.supplier) != db::kOk) return Ended::NotStored;
    // A step that gave the work back while answering 0 leaves nothing for
    // the commit to store: the document must stand confirmed in the run.
    auto& standing = conn.stmt("PcPrint:9",
                               "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
    const bool confirmed = standing.exec(r.type, r.number, r.supplier) == db::kOk && standing.num(0) >= 0;
    standing.close();
    if (!confirmed) return Ended::NotStored;
  }
  return Ended::Stored;
}

}  // namespace

void PPruCFMT(const std::string& type, int number, int /*supplier*/, const std::string& /*format*/) {
  auto& m = messages();
  m.status("Nax Comprobando Comprobante " + common::fixedWidth(type, 7) + " " + formatField(Decimal(number), 7, 0));
  const std::string mode = "Múltiples Vías en Fanfold Preimpreso";
  m.status(mode);
  auto& login = db::Default().stmt("PPruCFMT:1", "SELECT WkstUsua, SucuCod FROM LOGIN WHERE LogiWkSt = ?");
  int user = 0, branch = 0;
  if (login.exec(common::stationName()) == db::kOk) {
    user = login.num(0);
    branch = login.num(1);
  }
  if (user == 0) {
    m.notice("Nax Compras", kUnknownUser);
    m.status(" ");
    return;
  }
  auto& setup = db::Default().stmt("PPruCFMT:2",
                                   "SELECT CDTiFmt, CDocuImprD FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
  if (setup.exec(type, branch) == db::kOk)
    m.status(mode + "  Formato " + setup.s(0) + "  Impresora " + std::to_string(setup.num(1)));
  else
    m.status(mode + "  sin formato en la Sucursal " + std::to_string(branch));
}

void PcPrint(const std::string& type, int number, int supplier, int& controlCode, int& status) {
  auto& conn = db::Default();
  // The site flags, accounts and order lines every step and line asks again
  // are read once for the document; a write forgets what it changes.
  db::ReadOnce reads(conn);
  const PurchaseControlCode code = readControlCode(controlCode);
  controlCode = code.code;
  Run run = openRun(type, number, supplier, code);
  if (code.rightCheck && !mayConfirm(run)) return;
  if (!readSetup(run)) return;
  if (!code.confirms) {
    // A copy: printed, nothing confirmed.
    print(run, status);
    messages().status(" ");
    return;
  }
  if (!claim(run, status)) return;
  // Nothing is stored from the claim to the run's commit: the matching's
  // lots, containers and list prices, the status write's stamp and the
  // entry's counter and lines each reach a commit point that the held run
  // holds, so that a run cut anywhere before its commit leaves the document
  // as it was, confirmable again.
  StatusWrite written;
  std::optional<output::screens::DrawnPrintout> printout;
  Ended ended = Ended::NotStored;
  {
    KeptBoxes boxes;
    ended = heldRun(run, written, printout);
    if (ended == Ended::Stored && conn.commit() != db::kOk) ended = Ended::NotStored;
    if (ended != Ended::Stored) conn.rollback();
  }
  // Stored or given back, the rows are free: the run's boxes have come, the
  // printout goes out, then the matching's boxes.
  if (printout) printout->send();
  if (ended == Ended::Refused) tellAborted(run);
  run.later.show();
  if (ended != Ended::Stored) {
    messages().status(" ");
    return;
  }
  status = 0;
  followStatusWrite(type, number, supplier, written);
  // The entry was the run's: a type that carries one and has none now had
  // no entry to open (no counter row), and a second try finds none either.
  run.followUps.entry = false;
  runFollowUps(type, number, supplier, run.followUps);
}

}  // namespace nax::purchases::driver
