// What the family transaction TFamipa "Familia Parametrizada" decides, apart
// from its widgets: one family (FAMILI) and, below it, its subfamilies
// (SUBFAM) one at a time; the family and subfamily code checks with their
// rows' reservations (never retried: a row another station holds is told
// at once), the field checks, the writes at the closing field of each
// level, the commit points, the deletion with its reference checks, and
// the moves. The screen binds its widgets to the controls named below and
// redraws from the values here after every call.
//
// The family and every subfamily the code checks read are reserved
// (platform/db/reservation.h) until a commit point (a family field taking
// the cursor with a write made, closing, a family deletion): another
// station meets them as it meets a row lock, while no engine transaction
// stays open as the person types and reads the screen's boxes. Each write
// (a family or subfamily row written or deleted) is its own short
// transaction, committed where it is made, so that the reads after it see
// it and nothing is pending while the person goes on. A write that fails
// keeps the cursor in its level and its fields unsaved. An update reads
// its row again under lock in its own transaction and writes only the
// fields the person changed, the others as stored; one the person changed
// that another station changed too since it was read refuses the write
// ("El campo Descripción fue modificado por otro puesto"), the fields as
// typed, those the person left showing what is stored.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/reservation.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "products/form/form_frame.h"

namespace nax::products::families {

using form::FrameMode;
using form::MoveResult;

// The controls in the screen's field order, by the names the screen gives
// its widgets.
namespace famipa {
inline constexpr const char* kFamily = "familia";
// After the key, the station fields (form::kStationFields).
inline constexpr const char* kFamilyName = "familiaNombre";
inline constexpr const char* kPercent = "FamiPct";
inline constexpr const char* kPanelId = "panelIdCampo";  // the family level's closing field
inline constexpr const char* kSubfamily = "SFamCod";
inline constexpr const char* kAbbreviation = "SFamAbrv";
inline constexpr const char* kDescription = "SFamDesc";
inline constexpr const char* kUnit = "Cod_medida";
inline constexpr const char* kUnitName = "Des_medida";
// The nine boxes follow under their column names (ComActua ... PPRCActua).
inline constexpr const char* kVat = "ProdIva";
inline constexpr const char* kRefund = "SFamReinE";
inline constexpr const char* kPriority = "SFamPrior";
inline constexpr const char* kElaboration = "ElabCod";
inline constexpr const char* kPackaging = "EmpaCod";
inline constexpr const char* kType = "SFamTipo";
inline constexpr const char* kPurchases = "Com_imputa";
inline constexpr const char* kSales = "Ven_Imputa";
inline constexpr const char* kCost = "Cst_Imputa";
inline constexpr const char* kConsumption = "Cmo_imputa";
// Each account is followed by "<account>Rubro" and "<account>NRubro"; the
// consumption group's name is the subfamily level's closing field.
inline constexpr const char* kClosing = "Cmo_imputaNRubro";
inline constexpr const char* kConfirm = "confirmar";
}  // namespace famipa

// The nine boxes in the screen's order.
const std::vector<std::string>& famipaBoxes();

struct Family {
  int Cod_famili = 0;
  std::string Des_famili, FamiRango;
  Decimal FamiPct;
};

// Columns 2 to 25 of a SUBFAM row (the family is the screen's).
struct Subfamily {
  int SFamCod = 0;
  std::string StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, CstActua, LoteActua;
  std::string SFamTipo, SFamAbrv, SFamDesc, PiezActua, SFamPrior;
  Decimal SFamReinE;
  int Cod_medida = 0, EmpaCod = 0, ElabCod = 0, kPrmCod = 0;
  Decimal Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa;
  int ProdIva = 0;

  // A box's value by its column name.
  std::string& box(const std::string& column);
};

// What the lookups of a subfamily show beside its codes.
struct SubfamilyNames {
  std::string unit, elaboration, packaging;
  long long group[4] = {0, 0, 0, 0};  // Com, Ven, Cst, Cmo
  std::string groupName[4];
};

struct FamipaContext {
  int userCode = 0;
  std::string userName, station;
  int branchCode = 0;
  std::string branchName, company;
};

class FamipaForm {
 public:
  explicit FamipaForm(int family);

  // The start step: the station context and the default consumption account.
  void start();
  // The first cursor, the percentage, through the family code check. Close:
  // the family is held by another station and the screen closes.
  MoveResult open();

  // Sends the cursor to the control, sweeping, entering or leaving the
  // subfamily level on the way.
  MoveResult enter(int control);
  MoveResult enter(const std::string& control) { return enter(frame_.index(control)); }
  int cursor() const { return frame_.cursor(); }
  std::string cursorName() const;
  // The level of the transaction: 0 the family, 1 the subfamily.
  int level() const { return level_; }
  FrameMode mode() const { return frame_.mode(); }
  const form::FormFrame& frame() const { return frame_; }
  // The screen's view of the mode: run at every change (FormFrame::modeChanged).
  void onModeChange(std::function<void(FrameMode)> shown) { frame_.modeChanged = std::move(shown); }

  // The values the screen edits; after changing one the screen says which
  // (the subfamily code typed marks the level entered and nothing unsaved).
  Family& family() { return family_; }
  Subfamily& subfamily() { return sub_; }
  void changed(const std::string& control);
  // A code the subfamily list handed back into the code field: read when
  // the sweep passes the code.
  void subfamilyChosen(int code);

  // Confirmar: the sweep to the confirm button, then the cursor to the
  // subfamily code.
  MoveResult confirm();
  // Esc: at the subfamily level back to the family level; at the family
  // level, Close.
  MoveResult escape();
  // Eliminar on the current level.
  MoveResult remove();
  // The moves of the "Ver" menu and its Seleccionar, given the code the
  // subfamily list handed back (the screen opens it).
  MoveResult first();
  MoveResult previous();
  MoveResult next();
  MoveResult last();
  MoveResult select(int chosenCode);
  // Closing: the transaction ends and the rows reserved are given up;
  // nothing is asked.
  void close();

  const Family& family() const { return family_; }
  const Subfamily& subfamily() const { return sub_; }
  const SubfamilyNames& names() const { return names_; }
  const FamipaContext& context() const { return context_; }
  const Date& date() const { return date_; }
  const Decimal& defaultConsumption() const { return defaultConsumption_; }
  bool pendingWrite() const { return frame_.pendingWrite(); }
  bool subfamilyEntered() const { return subEntered_; }
  // Whether the priority passes the cursor on (the subfamily is not sold).
  bool prioritySkipped() const { return sub_.VenActua == "N"; }

 private:
  // Checks and writes at the closing fields.
  bool familyCheck();
  bool familyConfirm();
  bool subfamilyCheck();
  bool subfamilyConfirm();
  bool check(const std::string& control);
  bool refuse(const std::string& message);
  // Loads (kinds 0 to 3) and moves (1 to 6) of each level.
  void loadFamily(int kind);
  int moveFamily(int op);
  void loadSubfamily(int kind);
  int moveSubfamily(int op);
  void resetSubfamily(bool keepCode);
  void newSubfamilyDefaults();
  void lookUpNames();
  bool modeRead(int level);
  void enterSubfamilyLevel();
  void afterWrite();
  MoveResult toKey();
  bool discardAsked();
  MoveResult navigate(int op);
  MoveResult removeRecord(int level);
  bool write(int level, FrameMode how, std::string& failure);
  bool changedMeanwhile(int level, std::string& failure);
  void updObj();

  form::FormFrame frame_;
  Family family_;
  Family lockedFamily_, navFamily_;
  // The stored rows the levels' fields were loaded with (or last written):
  // an update writes only the fields its person changed since, each only
  // while it still holds what was read.
  Family loadedFamily_;
  Subfamily loadedSub_;
  bool navFamilyFound_ = false;
  Subfamily sub_, lockedSub_, navSub_;
  bool navSubFound_ = false;
  SubfamilyNames names_;
  FamipaContext context_;
  Date date_;
  Decimal defaultConsumption_, loadedSales_, previousSales_;
  int level_ = 0;
  int lastLoadedCode_ = 0;
  bool subEntered_ = false;
  bool familyInsertPending_ = false, subInsertPending_ = false;
  FrameMode lastFamilyWrite_ = FrameMode::Update;
  int restartAt_ = -1;  // a failed write: the next sweep starts again at this control
  db::Reservations reserved_;
};

}  // namespace nax::products::families
