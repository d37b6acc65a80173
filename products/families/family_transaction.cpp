/*
 * Runs the two-level editing of a product family and its subfamilies, stored in FAMILI and SUBFAM.
 * Cursor moves drive it: the frame sweeps its controls in order, key checks reserve and load a
 * row, and the last control of each level writes it. Each write is a short transaction of its own,
 * and an update first reads the row again under lock to merge in what another station stored. The
 * level, the frame's mode, the row as last loaded and the pending-insert flags carry the state
 * from one call to the next.
 */
#include "products/families/family_transaction.h"

#include <iterator>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "products/families/subfamily_fields.h"
#include "products/form/edited_fields.h"
#include "products/selection/automatic_account.h"
#include "products/selection/price_list_account.h"

namespace nax::products::families {

using namespace famipa;

namespace {

constexpr const char* kTitle = "Familia Parametrizada";
constexpr int kConsumptionPurpose = 29;

// Columns 1 to 25 of a subfamily, the select list of every full read.
#define NAX_SUBFAM_COLUMNS                                                                                      \
  "Cod_famili, SFamCod, StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, CstActua, LoteActua, " \
  "SFamTipo, SFamAbrv, SFamDesc, PiezActua, SFamPrior, SFamReinE, Cod_medida, EmpaCod, ElabCod, kPrmCod, "    \
  "Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva"

db::Statement& stmt(const char* id, const char* sql) { return db::Default().stmt(id, sql); }

// The locking read serves twice: subfamilyCheck and removeRecord take it through reserved_ to hold
// the row for the screen, and changedMeanwhile runs it inside the write's own transaction.
db::Statement& subfamilyLockRead() {
  return stmt("TFamipa:1", "SELECT " NAX_SUBFAM_COLUMNS " FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ? FOR UPDATE");
}
db::Statement& familyLockRead() {
  return stmt("TFamipa:16",
              "SELECT Cod_famili, Des_famili, FamiPct, FamiRango FROM FAMILI WHERE Cod_famili = ? FOR UPDATE");
}

// Reads by position in NAX_SUBFAM_COLUMNS, so a column put in the middle of that list shifts the
// indexes after it. Position 0, the family code, is not kept here; callers compare it with the
// family on the screen.
Subfamily takeSubfamily(db::Statement& q) {
  Subfamily s;
  s.SFamCod = q.num(1);
  s.StkActua = q.s(2);
  s.ComActua = q.s(3);
  s.VenActua = q.s(4);
  s.PdxActua = q.s(5);
  s.ORDCActua = q.s(6);
  s.PPRCActua = q.s(7);
  s.CstActua = q.s(8);
  s.LoteActua = q.s(9);
  s.SFamTipo = q.s(10);
  s.SFamAbrv = q.s(11);
  s.SFamDesc = q.s(12);
  s.PiezActua = q.s(13);
  s.SFamPrior = q.s(14);
  s.SFamReinE = q.d(15);
  s.Cod_medida = q.num(16);
  s.EmpaCod = q.num(17);
  s.ElabCod = q.num(18);
  s.kPrmCod = q.num(19);
  s.Com_imputa = q.d(20);
  s.Ven_Imputa = q.d(21);
  s.Cst_Imputa = q.d(22);
  s.Cmo_imputa = q.d(23);
  s.ProdIva = q.num(24);
  return s;
}

// The positions follow the select lists of TFamipa:16 and TFamipa:17, which must stay alike.
Family takeFamily(db::Statement& q) {
  Family f;
  f.Cod_famili = q.num(0);
  f.Des_famili = q.s(1);
  f.FamiPct = q.d(2);
  f.FamiRango = q.s(3);
  return f;
}

// The fields of each level by their captions on the screen.
const std::vector<form::EditedField<Family>>& familyFields() {
  // changedMeanwhile merges by this list. The family code is left out because it is the key and is
  // not edited here.
  static const std::vector<form::EditedField<Family>> fields = {
      form::editedField("Familia", &Family::Des_famili),
      form::editedField("Porcentaje Comisión Centro Comercial", &Family::FamiPct),
      form::editedField("Rango", &Family::FamiRango),
  };
  return fields;
}
const std::vector<form::EditedField<Subfamily>>& subfamilyFields() {
  using S = Subfamily;
  // Holds the same columns that the update TFamipa:23 sets. A column added to that update but not
  // here would be written without being compared with what another station stored.
  static const std::vector<form::EditedField<Subfamily>> fields = {
      form::editedField("Abrev", &S::SFamAbrv),
      form::editedField("Descripción", &S::SFamDesc),
      form::editedField("Medida", &S::Cod_medida),
      form::editedField("Compras", &S::ComActua),
      form::editedField("Producción", &S::PdxActua),
      form::editedField("Costos", &S::CstActua),
      form::editedField("Stock", &S::StkActua),
      form::editedField("Ventas", &S::VenActua),
      form::editedField("Lotes", &S::LoteActua),
      form::editedField("Ubicación", &S::PiezActua),
      form::editedField("Orden de Compra", &S::ORDCActua),
      form::editedField("Pedido de Precios", &S::PPRCActua),
      form::editedField("Impuesto Ventas Predeterminado", &S::ProdIva),
      form::editedField("% Reintegro Exportación", &S::SFamReinE),
      form::editedField("Prioridad", &S::SFamPrior),
      form::editedField("Elaboración / Sección", &S::ElabCod),
      form::editedField("Empaque", &S::EmpaCod),
      form::editedField("Tipo", &S::SFamTipo),
      form::editedField("Promoción General", &S::kPrmCod),
      form::editedField("Imputación Compras/Stock", &S::Com_imputa),
      form::editedField("Imputación Ventas", &S::Ven_Imputa),
      form::editedField("Imputación Costo de Ventas", &S::Cst_Imputa),
      form::editedField("Imputación Consumos", &S::Cmo_imputa),
  };
  return fields;
}

// A plain read of one row by key: whether it is there (a row another
// station holds counts as there).
template <class... A>
bool found(db::Statement& q, const A&... args) {
  // Only kNoMoreRows means absent. The name lookups below are stricter and want kOk, since they
  // need a row to read from.
  const int rc = q.tryExec(args...);
  q.close();
  return rc != db::kNoMoreRows;
}

// The index in this list is shared: lookUpAccount's statement ids, the account arrays in check and
// lookUpNames, the names_ slots and the AccountKind cast all use the same order of purchases,
// sales, cost and consumption.
const char* const kAccountControls[] = {kPurchases, kSales, kCost, kConsumption};

// The account's group and its name; an account of 0 is none and has no group.
struct AccountLookup {
  bool accountFound = false, groupFound = false;
  long long group = 0;
  std::string name;
};
// Goes in two steps, from the account to its group in IMPUTA and from the group to its name in
// RUBROS, and stops at the first one missing. Account 0 comes back with both flags false, so a
// caller has to test for 0 before reading that as an unknown account.
AccountLookup lookUpAccount(int k, const Decimal& account) {
  static const char* const groupIds[] = {"TFamipa:7", "TFamipa:9", "TFamipa:11", "TFamipa:13"};
  static const char* const nameIds[] = {"TFamipa:8", "TFamipa:10", "TFamipa:12", "TFamipa:14"};
  AccountLookup out;
  if (account == Decimal(0)) return out;
  auto& g = db::Default().stmt(groupIds[k], "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?");
  out.accountFound = g.tryExec(account) == db::kOk;
  if (out.accountFound) out.group = g.i(0);
  g.close();
  if (!out.accountFound) return out;
  auto& n = db::Default().stmt(nameIds[k], "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?");
  out.groupFound = n.tryExec(out.group) == db::kOk;
  if (out.groupFound) out.name = n.s(0);
  n.close();
  return out;
}

// Gives an empty name when the unit is not found. lookUpNames shows that blank, while check looks
// at ok and keeps the name already on the screen.
std::string unitName(int unit, bool& ok) {
  auto& q = stmt("TFamipa:2", "SELECT Des_medida FROM MEDIDA WHERE Cod_medida = ?");
  ok = q.tryExec(unit) == db::kOk;
  std::string name = ok ? q.s(0) : "";
  q.close();
  return name;
}
std::string packagingName(int packaging, bool& ok) {
  auto& q = stmt("TFamipa:3", "SELECT EmpaDes FROM EMPAQU WHERE EmpaCod = ?");
  ok = q.tryExec(packaging) == db::kOk;
  std::string name = ok ? q.s(0) : "";
  q.close();
  return name;
}
bool elaborationFound(int elaboration) {
  return found(stmt("TFamipa:4", "SELECT ElabCod FROM ELABOR WHERE ElabCod = ?"), elaboration);
}
bool promotionFound(int promotion) {
  return found(stmt("TFamipa:5", "SELECT kPrmCod FROM KPROMO WHERE kPrmCod = ?"), promotion);
}
// One elaboration code is looked up in two tables: elaborationFound wants it in ELABOR, and its
// name comes from SECCIO here.
std::string sectionName(int elaboration, bool& ok) {
  auto& q = stmt("TFamipa:6", "SELECT Des_seccio FROM SECCIO WHERE Cod_seccio = ?");
  ok = q.tryExec(elaboration) == db::kOk;
  std::string name = ok ? q.s(0) : "";
  q.close();
  return name;
}
bool vatFound(int vat) { return found(stmt("TFamipa:15", "SELECT Cod_iva FROM IVAS WHERE Cod_iva = ?"), vat); }

// A write's failure as the person is told it: a key taken, a row another
// station holds, or what the engine said.
std::string writeFailure(db::Statement& q, int rc) {
  if (rc == db::kDuplicate) return "Ya existe el registro";
  if (rc == db::kLocked) return "Registro reservado por otro";
  return q.lastError().empty() ? "No es posible acceder al registro" : q.lastError();
}

}  // namespace

// The constructor adds the boxes in this order, so it is also the order in which the sweep checks
// them.
const std::vector<std::string>& famipaBoxes() {
  static const std::vector<std::string> boxes = {"ComActua",  "PdxActua",  "CstActua",  "StkActua", "VenActua",
                                                 "LoteActua", "PiezActua", "ORDCActua", "PPRCActua"};
  return boxes;
}

// Returns a reference, so newSubfamilyDefaults can write through it. A name that matches none of
// the tests gives PiezActua, so callers should pass only names from famipaBoxes.
std::string& Subfamily::box(const std::string& column) {
  if (column == "StkActua") return StkActua;
  if (column == "ComActua") return ComActua;
  if (column == "VenActua") return VenActua;
  if (column == "PdxActua") return PdxActua;
  if (column == "ORDCActua") return ORDCActua;
  if (column == "PPRCActua") return PPRCActua;
  if (column == "CstActua") return CstActua;
  if (column == "LoteActua") return LoteActua;
  return PiezActua;
}

// The order of the controls is the order of the sweep, and the checks depend on it: the family
// key, its fields and its write, then the subfamily key, its fields and its write.
FamipaForm::FamipaForm(int family)
    : frame_([this] {
        auto never = [] { return false; };
        auto always = [] { return true; };
        std::vector<form::FrameControl> c;
        // The cursor does not stop at the family code, but a sweep that passes it still runs
        // familyCheck; open and toKey count on that.
        c.push_back({kFamily, 0, never, [this] { return familyCheck(); }});
        form::addStationControls(c);
        c.push_back({kFamilyName, 0, never, nullptr});
        c.push_back({kPercent, 0, always, nullptr});
        // The panel is the last control of the family level, so a move from the family fields into
        // the subfamily level passes it and writes the family first.
        c.push_back({kPanelId, 0, never, [this] { return familyConfirm(); }});
        c.push_back({kSubfamily, 1, always, [this] { return subfamilyCheck(); }});
        c.push_back({kAbbreviation, 1, always, nullptr});
        c.push_back({kDescription, 1, always, nullptr});
        c.push_back({kUnit, 1, always, [this] { return check(kUnit); }});
        c.push_back({kUnitName, 1, never, nullptr});
        // The name is captured by value because the callback runs long after the loop variable is
        // gone.
        for (const std::string& b : famipaBoxes()) c.push_back({b, 1, always, [this, b] { return check(b); }});
        c.push_back({kVat, 1, always, [this] { return check(kVat); }});
        c.push_back({kRefund, 1, always, nullptr});
        c.push_back({kPriority, 1, [this] { return !prioritySkipped(); }, nullptr});
        for (const char* name : {kElaboration, kPackaging, kType})
          c.push_back({name, 1, always, [this, name] { return check(name); }});
        for (const char* a : kAccountControls) {
          const std::string account(a);
          c.push_back({account, 1, always, [this, account] { return check(account); }});
          c.push_back({account + "Rubro", 1, never, nullptr});
          c.push_back({account + "NRubro", 1, never, nullptr});
        }
        // The last control pushed so far is the group name of the consumption account, and the
        // subfamily's write hangs on it. A control added between the loop and this line would take
        // the write over.
        c.back().validate = [this] { return subfamilyConfirm(); };
        c.push_back({kConfirm, 1, never, nullptr});
        return c;
      }()),
      reserved_(db::Default()) {
  family_.Cod_famili = family;
  // Each write committed where it was made: the commit point gives up the
  // rows reserved since the last one.
  frame_.commit = [this] {
    reserved_.giveUp();
    return true;
  };
  // The subfamily level's end, on the way back to the family level.
  frame_.leaveLower = [this] {
    level_ = 0;
    subEntered_ = false;
  };
}

void FamipaForm::start() {
  common::PUsPuSu(context_.userCode, context_.userName, context_.station, context_.branchCode, context_.branchName,
                  context_.company);
  // newSubfamilyDefaults gives this account to a subfamily that has none for consumption, so start
  // has to run before new subfamilies are entered.
  selection::PTraImPC(kConsumptionPurpose, defaultConsumption_);
  date_ = Clock::today();
}

MoveResult FamipaForm::open() {
  level_ = 0;
  // With the mark before the family code, the move to the percentage runs familyCheck, which
  // reserves and loads the family.
  frame_.setSweepMarkBefore(kFamily);
  return enter(kPercent);
}

std::string FamipaForm::cursorName() const {
  return frame_.cursor() < 0 ? std::string() : frame_.control(frame_.cursor()).name;
}

// Moves the cursor to a control and changes level when needed. Coming from the family level it
// stops at the subfamily code first and goes on to the control asked for only if that succeeded; a
// negative index is refused.
MoveResult FamipaForm::enter(int control) {
  if (control < 0) return MoveResult::Refused;
  const int code = frame_.index(kSubfamily);
  MoveResult r;
  if (frame_.control(control).level == 1 && level_ == 0) {
    // Into the subfamily level: the family fields are swept (the family is
    // written on the way), then the level is entered at its code.
    r = frame_.moveTo(code);
    if (r == MoveResult::Moved) {
      enterSubfamilyLevel();
      if (control != code) {
        // Without this flag, check and subfamilyConfirm would let the second move pass without
        // doing anything.
        subEntered_ = true;
        r = frame_.moveTo(control);
      }
    }
  } else {
    if (frame_.control(control).level == 1 && subInsertPending_) {
      // After a new subfamily was written the level starts over, blank.
      subInsertPending_ = false;
      resetSubfamily(false);
      previousSales_ = 0;
      frame_.setMode(FrameMode::Insert);
      loadSubfamily(1);
      frame_.setSweepMarkBefore(kSubfamily);
    }
    if (frame_.control(control).level == 1 && control != code) subEntered_ = true;
    r = frame_.moveTo(control);
  }
  // Set by a write that failed during the move just made. The mark goes back before that level's
  // key, so the next move reserves and reads the row again before another write is tried.
  if (restartAt_ >= 0) {
    frame_.setSweepMarkBefore(frame_.control(restartAt_).name);
    restartAt_ = -1;
  }
  return r;
}

void FamipaForm::enterSubfamilyLevel() {
  if (subInsertPending_) {
    subInsertPending_ = false;
    resetSubfamily(false);
    previousSales_ = 0;
    frame_.setMode(FrameMode::Insert);
    loadSubfamily(1);
  }
  // The subfamily loaded with the family decides the mode: a family with subfamilies starts at its
  // first one in update, and one without any stands at code 0 in insert.
  level_ = 1;
  modeRead(1);
  frame_.setSweepMarkBefore(kSubfamily);
}

void FamipaForm::changed(const std::string& control) {
  if (frame_.index(control) < 0) return;
  if (frame_.control(frame_.index(control)).level == 1) subEntered_ = true;
  // The code is a key and not an edit. Typing another one must not count as unsaved work, or
  // subfamilyCheck would ask about discarding it.
  if (control != kSubfamily) frame_.markChanged(control);
}

void FamipaForm::subfamilyChosen(int code) {
  sub_.SFamCod = code;
  subEntered_ = true;
  // The next move then passes subfamilyCheck, which reserves and loads the chosen code.
  frame_.setSweepMarkBefore(kSubfamily);
}

// Always returns false, so that a check can show its message and fail in one statement.
bool FamipaForm::refuse(const std::string& message) {
  messages().exclaim(message);
  return false;
}

bool FamipaForm::discardAsked() { return messages().ask(kTitle, "¿Descarta modificaciones? (S/N)"); }

// The mode a level's row gives: update when it is stored, insert when not.
bool FamipaForm::modeRead(int level) {
  // These reads take no lock: they settle the mode and reserve nothing.
  bool stored;
  if (level == 0)
    stored = found(stmt("TFamipa:33", "SELECT Cod_famili, Des_famili, FamiPct, FamiRango FROM FAMILI WHERE Cod_famili = ?"),
                   family_.Cod_famili);
  else
    stored = found(stmt("TFamipa:32", "SELECT " NAX_SUBFAM_COLUMNS " FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ?"),
                   family_.Cod_famili, sub_.SFamCod);
  frame_.setMode(stored ? FrameMode::Update : FrameMode::Insert);
  return stored;
}

// ---- the family level

bool FamipaForm::familyCheck() {
  // A family inserted before this check has its transaction ended first; clearing the flag makes
  // that happen once.
  if (familyInsertPending_) {
    familyInsertPending_ = false;
    frame_.transactionEnd();
  }
  date_ = Clock::today();
  auto& q = familyLockRead();
  // The row stays reserved for this screen beyond this call, until the next commit point or close
  // gives it up.
  const int rc = reserved_.take(q, family_.Cod_famili);
  if (rc == db::kLocked) {
    q.close();
    return refuse("Registro reservado por otro");
  }
  if (rc == db::kNoMoreRows) {
    q.close();
    modeRead(0);
    loadFamily(1);
    return true;
  }
  if (rc != db::kOk || q.num(0) != family_.Cod_famili) {
    q.close();
    return refuse("No es posible acceder al registro");
  }
  // The row is kept apart from family_ so that the question below can still be answered with no
  // and leave what was typed untouched.
  lockedFamily_ = takeFamily(q);
  q.close();
  // Asked with the row reserved: what was read stands.
  if (frame_.anyUnsaved() && !discardAsked()) return true;
  frame_.markAllSaved();
  frame_.setMode(FrameMode::Update);
  loadFamily(0);
  return true;
}

// Kind 0 shows the row familyCheck has just reserved, kind 1 serves a code that is not stored, and
// kind 2 reads the family again by its code. In insert mode the fields are blanked and the code
// stays.
void FamipaForm::loadFamily(int kind) {
  if (kind == 2) {
    moveFamily(5);
    if (moveFamily(6) == db::kNoMoreRows) frame_.setMode(FrameMode::Insert);
  } else if (level_ == 0) {
    modeRead(0);
  }
  if (frame_.mode() == FrameMode::Insert) {
    family_.Des_famili.clear();
    family_.FamiPct = 0;
    family_.FamiRango.clear();
  } else if (kind != 2) {
    family_.Des_famili = lockedFamily_.Des_famili;
    family_.FamiPct = lockedFamily_.FamiPct;
    family_.FamiRango = lockedFamily_.FamiRango;
    // changedMeanwhile compares against this copy, so it has to be set together with the fields
    // shown.
    loadedFamily_ = lockedFamily_;
  }
  if (kind != 1) date_ = Clock::today();
  // Kind 3 brings the new family's first subfamily under it, so that none of the previous family's
  // stays on the screen.
  loadSubfamily(3);
}

// Ops 1, 4 and 5 read the one family again, 2 finds nothing, and 6 copies the row read last to the
// screen. The result tells whether that last read found a row, also for the ops that read nothing.
int FamipaForm::moveFamily(int op) {
  auto& q = stmt("TFamipa:17",
                 "SELECT Cod_famili, Des_famili, FamiPct, FamiRango FROM FAMILI WHERE Cod_famili = ? ORDER BY Cod_famili");
  auto readOne = [&] {
    navFamilyFound_ = q.tryExec(family_.Cod_famili) == db::kOk && q.num(0) == family_.Cod_famili;
    if (navFamilyFound_) navFamily_ = takeFamily(q);
    q.close();
  };
  switch (op) {
    case 1:
    case 4:
    case 5: readOne(); break;
    case 2: navFamilyFound_ = false; break;  // the read holds the screen's family only
    case 6:
      if (navFamilyFound_) {
        family_.Des_famili = navFamily_.Des_famili;
        family_.FamiPct = navFamily_.FamiPct;
        family_.FamiRango = navFamily_.FamiRango;
        loadedFamily_ = navFamily_;
      }
      break;
    default: break;
  }
  return navFamilyFound_ ? db::kOk : db::kNoMoreRows;
}

bool FamipaForm::familyConfirm() {
  const FrameMode how = frame_.mode();
  // Raised before the write because the mode may change later; familyCheck reads it to end the
  // transaction, and a failed write lowers it again.
  familyInsertPending_ = how == FrameMode::Insert;
  const bool wasPending = frame_.pendingWrite();
  lastFamilyWrite_ = how;
  frame_.noteWrite(how);
  std::string failure;
  if (!write(0, how, failure)) {
    familyInsertPending_ = false;
    // The note made for this write is taken back only if none was pending before it, so an earlier
    // write still waiting is not forgotten.
    if (!wasPending) frame_.dropWrite();
    restartAt_ = frame_.index(kFamily);
    return refuse(failure);
  }
  updObj();
  loadedSales_ = sub_.Ven_Imputa;
  return true;
}

// ---- the subfamily level

bool FamipaForm::subfamilyCheck() {
  // A sweep over the family level alone passes here without reading or reserving a subfamily.
  if (level_ == 0 && !subEntered_) return true;
  previousSales_ = 0;
  auto& q = subfamilyLockRead();
  const int rc = reserved_.take(q, family_.Cod_famili, sub_.SFamCod);
  if (rc == db::kLocked) {
    q.close();
    return refuse("Registro reservado por otro");
  }
  if (rc == db::kOk) {
    if (q.num(0) != family_.Cod_famili) {
      q.close();
      return refuse("No es posible acceder al registro");
    }
    lockedSub_ = takeSubfamily(q);
    q.close();
    // Asked with the row reserved: what was read stands.
    const bool discard = !frame_.anyUnsaved() || discardAsked();
    if (!discard) {
      // The person keeps the edits, so the code goes back to the row they belong to. If 4 was
      // being edited and 9 was typed, 4 returns; otherwise the edits to 4 would be written over 9.
      sub_.SFamCod = lastLoadedCode_;
    } else {
      frame_.markAllSaved();
      frame_.setMode(FrameMode::Update);
      loadSubfamily(0);
    }
  } else {
    q.close();
    // With no stored row the mode becomes insert, and the load blanks everything but the typed
    // code. A sales account of 0 then stands for no earlier one.
    modeRead(1);
    loadSubfamily(1);
    loadedSales_ = 0;
  }
  // Needed here because loadSubfamily leaves the defaults out for kind 1.
  if (frame_.mode() == FrameMode::Insert) newSubfamilyDefaults();
  if (sub_.kPrmCod != 0 && !promotionFound(sub_.kPrmCod)) return refuse(lookupMessage("Promoción General"));
  // The rule holds only for new rows: code 0 under family 20 is refused in insert mode, while a
  // row already stored is not tested.
  if (frame_.mode() == FrameMode::Insert && (family_.Cod_famili <= 0 || sub_.SFamCod <= 0))
    return refuse("El Código debe ser Mayor que Cero");
  return true;
}

// The looked-up names go as well, so that a blank subfamily does not show those of the one before
// it.
void FamipaForm::resetSubfamily(bool keepCode) {
  const int code = sub_.SFamCod;
  sub_ = Subfamily();
  if (keepCode) sub_.SFamCod = code;
  names_ = SubfamilyNames();
}

void FamipaForm::newSubfamilyDefaults() {
  // Only blank flags become "N", so a value already typed stays, and the check can run again
  // without undoing it.
  for (const FlagField& f : flagFields()) {
    std::string& v = sub_.box(f.column);
    if (trimBlanks(v).empty()) v = "N";
  }
  if (sub_.Cmo_imputa == Decimal(0)) sub_.Cmo_imputa = defaultConsumption_;
}

// Kind 0 shows the row subfamilyCheck reserved, kind 1 a code that is not stored, kind 2 the first
// row at or after the current code, and kind 3 the first subfamily of the family. All but kind 1
// also fill in defaults, names and the sales account remembered for afterWrite.
void FamipaForm::loadSubfamily(int kind) {
  bool insert = frame_.mode() == FrameMode::Insert;
  bool stored = false;
  if (kind == 2 || kind == 3) {
    moveSubfamily(kind == 2 ? 5 : 1);
    stored = moveSubfamily(6) == db::kOk;
    if (!stored && level_ == 1) frame_.setMode(FrameMode::Insert);
    // Under a family being loaded the level counts as update: it shows the
    // family's first subfamily, or a blank one with code 0.
    insert = kind == 3 ? !stored : frame_.mode() == FrameMode::Insert;
  } else if (level_ == 1) {
    stored = modeRead(1);
    insert = !stored;
  } else {
    insert = frame_.mode() == FrameMode::Insert;
  }
  if (insert) {
    resetSubfamily(kind == 1 || kind == 3);
    if (kind == 3 && !stored) sub_.SFamCod = 0;
  } else if (kind == 0 || kind == 1) {
    // The code on the screen is kept over the copy; loadedSub_ takes the row whole, as the state a
    // later update is compared with.
    const int code = sub_.SFamCod;
    sub_ = lockedSub_;
    sub_.SFamCod = code;
    loadedSub_ = lockedSub_;
  }
  if (kind != 1) {
    loadedSales_ = sub_.Ven_Imputa;
    if (insert) newSubfamilyDefaults();
    sub_.SFamTipo = typeOrOther(sub_.SFamTipo);
    if (!insert && sub_.PiezActua != "S" && !trimBlanks(sub_.PiezActua).empty()) {
      messages().exclaim(kSerialOutOfRange);
      sub_.PiezActua.clear();
    }
    lookUpNames();
    previousSales_ = loadedSales_;
  }
  // subfamilyCheck goes back to this code when the person refuses to discard edits.
  lastLoadedCode_ = sub_.SFamCod;
}

// A code without a name simply shows blank and raises no message here; refusing it is left to
// check.
void FamipaForm::lookUpNames() {
  bool ok = false;
  names_.unit = unitName(sub_.Cod_medida, ok);
  names_.packaging = packagingName(sub_.EmpaCod, ok);
  names_.elaboration = sub_.ElabCod == 0 ? std::string() : sectionName(sub_.ElabCod, ok);
  const Decimal* accounts[] = {&sub_.Com_imputa, &sub_.Ven_Imputa, &sub_.Cst_Imputa, &sub_.Cmo_imputa};
  for (int k = 0; k < 4; ++k) {
    const AccountLookup a = lookUpAccount(k, *accounts[k]);
    names_.group[k] = a.group;
    names_.groupName[k] = a.name;
  }
}

// Ops 1, 2, 4 and 5 look for a row, and 6 copies the one found to the screen. With codes 1, 4 and
// 9 and the screen at 4, op 1 finds 1, op 2 finds 9, op 4 finds 9 and op 5 finds 4. Op 5 takes the
// next higher code when its own is missing.
int FamipaForm::moveSubfamily(int op) {
  auto& q = stmt("TFamipa:21", "SELECT " NAX_SUBFAM_COLUMNS
                               " FROM SUBFAM WHERE Cod_famili = ? AND SFamCod >= ? ORDER BY Cod_famili, SFamCod");
  auto from = [&](int code) {
    const int rc = q.tryExec(family_.Cod_famili, code);
    navSubFound_ = rc == db::kOk && q.num(0) == family_.Cod_famili;
    return rc;
  };
  switch (op) {
    case 1:
      sub_.SFamCod = 0;
      from(0);
      if (navSubFound_) navSub_ = takeSubfamily(q);
      q.close();
      break;
    case 5:
      from(sub_.SFamCod);
      if (navSubFound_) navSub_ = takeSubfamily(q);
      q.close();
      break;
    case 2: {
      // Reads from the start and skips the codes up to the current one: at 4 it passes 1 and 4 and
      // stops at 9. At 9 the rows run out and nothing is found.
      int rc = from(0);
      while (rc == db::kOk && q.num(1) <= sub_.SFamCod) rc = q.next();
      navSubFound_ = rc == db::kOk;
      if (navSubFound_) navSub_ = takeSubfamily(q);
      q.close();
      break;
    }
    case 4: {
      // The walk leaves the highest code in the screen's field, and the second read fetches that
      // row. In a family without subfamilies the code stays 0 and the second read finds nothing
      // either.
      sub_.SFamCod = 0;
      for (int rc = from(0); rc == db::kOk; rc = q.next()) sub_.SFamCod = q.num(1);
      q.close();
      from(sub_.SFamCod);
      if (navSubFound_) navSub_ = takeSubfamily(q);
      q.close();
      break;
    }
    case 6:
      // The screen and the comparison copy are set together, so an update made right after
      // navigating sees no difference of its own.
      if (navSubFound_) loadedSub_ = sub_ = navSub_;
      break;
    default: break;  // 3: the navigation row stays where it was
  }
  return navSubFound_ ? db::kOk : db::kNoMoreRows;
}

// Picks the rule by the control's name and refreshes the looked-up names on the way. An empty
// message passes, and so does any control before the subfamily level has been entered.
bool FamipaForm::check(const std::string& control) {
  if (!subEntered_) return true;
  std::string message;
  if (control == kUnit) {
    bool ok = false;
    const std::string name = unitName(sub_.Cod_medida, ok);
    // An unknown unit is refused below with the previous name still showing.
    if (ok) names_.unit = name;
    message = unitCheck(sub_.Cod_medida, ok);
  } else if (control == kVat) {
    message = vatCheck(sub_.ProdIva, vatFound(sub_.ProdIva));
  } else if (control == kElaboration) {
    // Code 0 means no elaboration and counts as found, and its name is cleared. The section is
    // looked up only when the elaboration itself exists.
    const bool elab = sub_.ElabCod == 0 || elaborationFound(sub_.ElabCod);
    bool section = true;
    if (sub_.ElabCod != 0 && elab) names_.elaboration = sectionName(sub_.ElabCod, section);
    if (sub_.ElabCod == 0) names_.elaboration.clear();
    message = elaborationCheck(sub_.ElabCod, elab, section, sub_.PdxActua);
  } else if (control == kPackaging) {
    bool ok = false;
    const std::string name = packagingName(sub_.EmpaCod, ok);
    if (ok) names_.packaging = name;
    message = packagingCheck(ok);
  } else if (control == kType) {
    sub_.SFamTipo = typeOrOther(sub_.SFamTipo);
  } else {
    for (const FlagField& f : flagFields())
      if (control == f.column) message = flagCheck(f, sub_.box(control));
    const Decimal* accounts[] = {&sub_.Com_imputa, &sub_.Ven_Imputa, &sub_.Cst_Imputa, &sub_.Cmo_imputa};
    for (int k = 0; k < 4; ++k) {
      if (control != kAccountControls[k]) continue;
      const AccountLookup a = lookUpAccount(k, *accounts[k]);
      // Group and name change when they were found, or when the account was set to 0, where the
      // lookup gives group 0 and a blank name. An unknown account leaves the old ones showing.
      if (a.accountFound || *accounts[k] == Decimal(0)) names_.group[k] = a.group;
      if (a.groupFound || *accounts[k] == Decimal(0)) names_.groupName[k] = a.name;
      // Index 1 is the sales account. subfamilyCheck had set previousSales_ to 0, so afterWrite
      // has something to compare only once this control has been checked.
      if (k == 1) previousSales_ = loadedSales_;
      AccountCheckInput in;
      in.account = *accounts[k];
      in.accountFound = a.accountFound;
      in.groupFound = a.groupFound;
      in.purchased = sub_.ComActua;
      in.stocked = sub_.StkActua;
      in.sold = sub_.VenActua;
      in.salesAccount = sub_.Ven_Imputa;
      message = accountCheck(static_cast<AccountKind>(k), in);
    }
  }
  return message.empty() || refuse(message);
}

bool FamipaForm::subfamilyConfirm() {
  if (!subEntered_) return true;
  const FrameMode how = frame_.mode();
  // After an insert succeeds, the next move within or into the level starts a blank subfamily.
  subInsertPending_ = how == FrameMode::Insert;
  const bool wasPending = frame_.pendingWrite();
  // Noted with the family's last write mode; how alone decides which statement runs.
  frame_.noteWrite(lastFamilyWrite_);
  std::string failure;
  if (!write(1, how, failure)) {
    subInsertPending_ = false;
    if (!wasPending) frame_.dropWrite();
    restartAt_ = frame_.index(kSubfamily);
    return refuse(failure);
  }
  updObj();
  afterWrite();
  // The account just written becomes the loaded one, so saving again without changing it offers
  // the price lists nothing.
  loadedSales_ = sub_.Ven_Imputa;
  return true;
}

// After an update that changed the sales account from one the subfamily
// had, its price lists are offered the new one (that step commits; the
// update is committed already).
void FamipaForm::afterWrite() {
  if (frame_.mode() != FrameMode::Update) return;
  // A change from 4101 to 4102 passes both accounts on. From 0 there was no earlier account, and
  // an equal one is no change, so neither calls the step.
  if (previousSales_ > Decimal(0) && previousSales_ != sub_.Ven_Imputa) {
    selection::PImpuPr(family_.Cod_famili, sub_.SFamCod, previousSales_, sub_.Ven_Imputa);
  }
}

// Every field counts as saved after a write; the subfamily level counts as
// not entered.
void FamipaForm::updObj() {
  frame_.markAllSaved();
  // With the flag down, check and subfamilyConfirm do nothing until the level is entered or edited
  // again, so a sweep right after a write does not write twice.
  subEntered_ = false;
}

// An update's check, in the write's own transaction: the level's row
// read again under its lock (no station writes it until the commit), the
// fields the person left since the row was loaded taken as stored, and
// the write refused when a field the person changed was changed by
// another station too; the refusal then holds nothing, and the next write
// writes what the person typed over what they were told of. A row loaded
// under another key than the one written has nothing to be checked
// against. True when refused, with `failure` told.
bool FamipaForm::changedMeanwhile(int level, std::string& failure) {
  auto& db = db::Default();
  auto refused = [&](int rc, db::Statement& q) {
    q.close();
    // The rollback ends the transaction and with it the lock taken by the read above.
    db.rollback();
    failure = rc == db::kNoMoreRows ? "No es posible acceder al registro" : writeFailure(q, rc);
    return true;
  };
  if (level == 0) {
    if (loadedFamily_.Cod_famili != family_.Cod_famili) return false;
    auto& q = familyLockRead();
    if (const int rc = q.exec(family_.Cod_famili); rc != db::kOk) return refused(rc, q);
    const Family stored = takeFamily(q);
    q.close();
    failure = form::mergeStored(family_, loadedFamily_, stored, familyFields());
  } else {
    if (loadedSub_.SFamCod != sub_.SFamCod) return false;
    auto& q = subfamilyLockRead();
    if (const int rc = q.exec(family_.Cod_famili, sub_.SFamCod); rc != db::kOk) return refused(rc, q);
    const Subfamily stored = takeSubfamily(q);
    q.close();
    failure = form::mergeStored(sub_, loadedSub_, stored, subfamilyFields());
  }
  // No conflict: the transaction stays open with the row locked, and the update that follows in
  // write runs under that same lock.
  if (failure.empty()) return false;
  db.rollback();
  return true;
}

bool FamipaForm::write(int level, FrameMode how, std::string& failure) {
  // Must come before the statement is run: it merges another station's values into the fields
  // about to be written.
  if (how == FrameMode::Update && changedMeanwhile(level, failure)) return false;
  db::Statement* q = nullptr;
  int rc = db::kOk;
  const Subfamily& s = sub_;
  const int fam = family_.Cod_famili;
  if (level == 0) {
    if (how == FrameMode::Insert) {
      // The columns this screen does not edit get fixed zeros and blanks in a new row. The update
      // below does not name them, so in a stored family they keep their values.
      q = &stmt("TFamipa:18",
                "INSERT INTO FAMILI (Cod_famili, Des_famili, FamiPct, FamiRango, FamiLiFiTe, FamiMastPi, FamiMastTe, "
                "FamiPrdTes, FamiProdIn, FamiDecima) VALUES (?, ?, ?, ?, '', 0, 0, 0, 0, '')");
      rc = q->tryExec(fam, family_.Des_famili, family_.FamiPct, family_.FamiRango);
    } else if (how == FrameMode::Update) {
      q = &stmt("TFamipa:19", "UPDATE FAMILI SET Des_famili = ?, FamiPct = ?, FamiRango = ? WHERE Cod_famili = ?");
      rc = q->tryExec(family_.Des_famili, family_.FamiPct, family_.FamiRango, fam);
    } else {
      q = &stmt("TFamipa:20", "DELETE FROM FAMILI WHERE Cod_famili = ?");
      rc = q->tryExec(fam);
    }
  } else if (how == FrameMode::Insert) {
    // The values follow the column list by position, and the last six columns, which are not
    // edited here, get constants. A new edited column has to be added to the list, the marks and
    // the arguments together.
    q = &stmt("TFamipa:22",
              "INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, "
              "CstActua, LoteActua, SFamTipo, SFamAbrv, SFamDesc, PiezActua, SFamPrior, SFamReinE, Cod_medida, "
              "EmpaCod, ElabCod, kPrmCod, Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva, SFamCodPro, "
              "SFamIVACta, SFamProdAj, SfamPromAb, SFamPadre, SFamD2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '', 0, '')");
    rc = q->tryExec(fam, s.SFamCod, s.StkActua, s.ComActua, s.VenActua, s.PdxActua, s.ORDCActua, s.PPRCActua,
                    s.CstActua, s.LoteActua, s.SFamTipo, s.SFamAbrv, s.SFamDesc, s.PiezActua, s.SFamPrior,
                    s.SFamReinE, s.Cod_medida, s.EmpaCod, s.ElabCod, s.kPrmCod, s.Com_imputa, s.Ven_Imputa,
                    s.Cst_Imputa, s.Cmo_imputa, s.ProdIva);
  } else if (how == FrameMode::Update) {
    q = &stmt("TFamipa:23",
              "UPDATE SUBFAM SET StkActua = ?, ComActua = ?, VenActua = ?, PdxActua = ?, ORDCActua = ?, PPRCActua = ?, "
              "CstActua = ?, LoteActua = ?, SFamTipo = ?, SFamAbrv = ?, SFamDesc = ?, PiezActua = ?, SFamPrior = ?, "
              "SFamReinE = ?, Cod_medida = ?, EmpaCod = ?, ElabCod = ?, kPrmCod = ?, Com_imputa = ?, Ven_Imputa = ?, "
              "Cst_Imputa = ?, Cmo_imputa = ?, ProdIva = ? WHERE Cod_famili = ? AND SFamCod = ?");
    // Same order as the SET list, with the two key values last for the WHERE clause.
    rc = q->tryExec(s.StkActua, s.ComActua, s.VenActua, s.PdxActua, s.ORDCActua, s.PPRCActua, s.CstActua,
                    s.LoteActua, s.SFamTipo, s.SFamAbrv, s.SFamDesc, s.PiezActua, s.SFamPrior, s.SFamReinE,
                    s.Cod_medida, s.EmpaCod, s.ElabCod, s.kPrmCod, s.Com_imputa, s.Ven_Imputa, s.Cst_Imputa,
                    s.Cmo_imputa, s.ProdIva, fam, s.SFamCod);
  } else {
    q = &stmt("TFamipa:24", "DELETE FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ?");
    rc = q->tryExec(fam, s.SFamCod);
  }
  // The write is its own short transaction: committed here, or undone
  // with nothing of it left pending.
  auto& db = db::Default();
  // The commit's result replaces rc, so a commit that fails is undone and reported like a failed
  // statement. The comparison copies change only once the commit has succeeded.
  if (rc == db::kOk && (rc = db.commit()) == db::kOk) {
    if (level == 0)
      loadedFamily_ = family_;
    else
      loadedSub_ = sub_;
    return true;
  }
  db.rollback();
  failure = writeFailure(*q, rc);
  return false;
}

// ---- commands

MoveResult FamipaForm::confirm() {
  // The confirm control lies behind the whole subfamily level, so moving there runs the remaining
  // checks and the write. Only if all of them pass does the cursor return to the code, ready for
  // another subfamily.
  const MoveResult r = frame_.moveTo(frame_.index(kConfirm));
  if (restartAt_ >= 0) {
    frame_.setSweepMarkBefore(frame_.control(restartAt_).name);
    restartAt_ = -1;
  }
  if (r != MoveResult::Moved) return r;
  return enter(kSubfamily);
}

MoveResult FamipaForm::escape() {
  // From the subfamily level, escape goes back to the family's percentage; only at the family
  // level does it ask to close.
  if (level_ == 1) return enter(kPercent);
  return MoveResult::Close;
}

void FamipaForm::close() {
  level_ = 0;
  subEntered_ = false;
  frame_.transactionEnd();
  // The rows this screen reserved are given up with it, written or not,
  // so that another station can take the family once this one has closed.
  reserved_.giveUp();
}

// The cursor to the level's key field: the subfamily code, or the
// percentage through the family code check.
MoveResult FamipaForm::toKey() {
  if (level_ == 1) return enter(kSubfamily);
  frame_.setSweepMarkBefore(kFamily);
  return enter(kPercent);
}

MoveResult FamipaForm::navigate(int op) {
  // The key check runs before anything is read, so a refusal there leaves the cursor's move as the
  // only effect.
  MoveResult r = toKey();
  if (r != MoveResult::Moved) return r;
  if (frame_.anyUnsaved()) {
    // Declining keeps the typed values and ends with the cursor at the key.
    if (!discardAsked()) return r;
    frame_.markAllSaved();
  }
  if (level_ == 0) {
    if (moveFamily(op) == db::kOk) loadFamily(2);
    return r;
  }
  if (op == 3 ? !navSubFound_ : moveSubfamily(op) != db::kOk) return r;
  // From insert mode the row found is shown as stored.
  sub_.SFamCod = navSub_.SFamCod;
  frame_.setMode(FrameMode::Update);
  loadSubfamily(2);
  return r;
}

MoveResult FamipaForm::first() { return navigate(1); }
MoveResult FamipaForm::next() { return navigate(2); }
MoveResult FamipaForm::previous() { return navigate(3); }
MoveResult FamipaForm::last() { return navigate(4); }

MoveResult FamipaForm::select(int chosenCode) {
  if (level_ == 0) return enter(kPercent);
  sub_.SFamCod = chosenCode;
  // Shows the chosen code, or the next higher one if it has gone meanwhile. When nothing is found
  // the code stays, and the key check treats it as new.
  if (moveSubfamily(5) == db::kOk) {
    frame_.setMode(FrameMode::Update);
    loadSubfamily(2);
  }
  frame_.setSweepMarkBefore(kSubfamily);
  return enter(kSubfamily);
}

MoveResult FamipaForm::remove() {
  // Deleted, declined or refused, the cursor then goes to the level's key, and the mark makes the
  // key check read the row again.
  removeRecord(level_);
  frame_.setSweepMarkBefore(level_ == 1 ? kSubfamily : kFamily);
  return enter(level_ == 1 ? kSubfamily : kPercent);
}

namespace {

// The queries fetch at most one row, since existence is all that matters; word names the other
// table in the refusal.
struct ReferenceCheck {
  const char* id;
  const char* sql;
  const char* word;
};

// These take the family code alone, while the subfamily queries take both codes; refers passes the
// values by level. The order decides which table is named when several refer to the row.
const ReferenceCheck kFamilyReferences[] = {
    {"TFamipa:25", "SELECT MastCod FROM MASTER WHERE Cod_famili = ? LIMIT 1", " Maestro "},
    {"TFamipa:26", "SELECT Cod_famili, VRKPYear, VRKPMes FROM VRKP WHERE Cod_famili = ? LIMIT 1",
     " Presupuesto ded Compras "},
    {"TFamipa:27", "SELECT Cod_famili, SFamCod FROM SUBFAM WHERE Cod_famili = ? LIMIT 1", " SubFamilia "}};

const ReferenceCheck kSubfamilyReferences[] = {
    {"TFamipa:28", "SELECT Cod_prod FROM PRODUC WHERE Cod_famili = ? AND SFamCod = ? LIMIT 1", " Producto "},
    {"TFamipa:29", "SELECT Cod_sector, Cod_famili, SFamCod FROM SECIMP WHERE Cod_famili = ? AND SFamCod = ? LIMIT 1",
     " Imputación en Sector/Subfam "},
    {"TFamipa:30",
     "SELECT SegmId, Nro_acreed, Cod_famili, SFamCod FROM SEGMENTO WHERE Cod_famili = ? AND SFamCod = ? LIMIT 1",
     " Segmentos "},
    {"TFamipa:31",
     "SELECT PoliCod, PoliMoneda, Cod_famili, SFamCod FROM POLMSF WHERE Cod_famili = ? AND SFamCod = ? LIMIT 1",
     " Subfamilia en Política "}};

constexpr const char* kDeleteQuestion = "Realmente desea eliminar estos datos?";

}  // namespace

// The deletion of the current level's row: reserved, read again, refused
// while another table refers to it, asked with the row reserved, then
// deleted (committed at once). A family deletion is a commit point; a
// subfamily's row stays reserved until the next one.
MoveResult FamipaForm::removeRecord(int level) {
  // Nothing is stored yet in insert mode, so there is nothing to delete.
  if (frame_.mode() == FrameMode::Insert) return MoveResult::Moved;
  frame_.setMode(FrameMode::Delete);
  // Used only to reserve the row; the values are fetched by reread afterwards.
  auto lockRead = [&] {
    auto& q = level == 0 ? familyLockRead() : subfamilyLockRead();
    const int rc =
        level == 0 ? reserved_.take(q, family_.Cod_famili) : reserved_.take(q, family_.Cod_famili, sub_.SFamCod);
    q.close();
    return rc;
  };
  auto reread = [&] {
    if (level == 0)
      loadFamily(2);
    else
      loadSubfamily(2);
  };
  const int rc = lockRead();
  if (rc == db::kLocked) return refuse("Registro reservado por otro"), MoveResult::Refused;
  if (rc != db::kOk) {
    // Deleted by another station since it was shown.
    frame_.setMode(FrameMode::Update);
    return refuse("No es posible acceder al registro"), MoveResult::Refused;
  }
  // The reference checks and the question are then about the row as stored now, and the reread
  // replaces whatever was typed, so nothing is left unsaved.
  reread();
  frame_.markAllSaved();
  const auto refers = [&](const ReferenceCheck& c) {
    auto& q = db::Default().stmt(c.id, c.sql);
    // A referring row held by another station counts as found and so blocks the deletion too.
    return level == 0 ? found(q, family_.Cod_famili) : found(q, family_.Cod_famili, sub_.SFamCod);
  };
  const ReferenceCheck* checks = level == 0 ? kFamilyReferences : kSubfamilyReferences;
  const size_t count = level == 0 ? std::size(kFamilyReferences) : std::size(kSubfamilyReferences);
  for (const ReferenceCheck& c : std::vector<ReferenceCheck>(checks, checks + count)) {
    if (!refers(c)) continue;
    frame_.setMode(FrameMode::Update);
    return refuse(std::string("Eliminación no válida, hay información en ") + c.word), MoveResult::Refused;
  }
  if (!messages().ask(kTitle, kDeleteQuestion)) {
    frame_.setMode(FrameMode::Update);
    reread();
    return MoveResult::Refused;
  }
  // The row stayed reserved through the question: the delete step finds
  // it held and goes straight to the delete.
  std::string failure;
  if (!write(level, FrameMode::Delete, failure)) {
    frame_.setMode(FrameMode::Update);
    return refuse(failure), MoveResult::Refused;
  }
  updObj();
  loadedSales_ = sub_.Ven_Imputa;
  if (level == 0) {
    lastFamilyWrite_ = FrameMode::Delete;
    frame_.noteWrite(FrameMode::Delete);
    frame_.transactionEnd();
    // The family is gone, so this read finds nothing and leaves a blank form in insert mode under
    // the same code.
    loadFamily(2);
    return MoveResult::Moved;
  }
  frame_.noteWrite(lastFamilyWrite_);
  // Reads on from the deleted code: with 1, 4 and 9, deleting 4 shows 9, while deleting 9 leaves a
  // blank subfamily with code 0.
  loadSubfamily(2);
  if (!navSubFound_) sub_.SFamCod = 0;
  // The mode is still delete when a following row was found; this turns it back to update.
  modeRead(1);
  return MoveResult::Moved;
}

}  // namespace nax::products::families
