#include "products/form/short_product_form.h"

#include <algorithm>

#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "products/form/barcode_delete.h"
#include "products/form/cobol_queue.h"
#include "products/form/code_checks.h"
#include "products/form/edited_fields.h"
#include "products/form/product_codes.h"
#include "products/form/product_transfer.h"

namespace nax::products::form {

using namespace prodmini;

namespace {

constexpr int kProductMenu = 2150;
constexpr int kProductFormRight = 20;
constexpr int kProtectedFieldRight = 15;

// The product's row under lock (taken as the form's reservation) on the ten
// columns the form writes, and the same row read plainly.
db::Statement& lockedRead() {
  return db::Default().stmt("TProdMini:1",
                            "SELECT Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
                            "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
}
db::Statement& plainRead() {
  return db::Default().stmt("TProdMini:2",
                            "SELECT Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
                            "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod FROM PRODUC WHERE Cod_prod = ?");
}

// Digits of a whole code under groups of places, leading places blank.
std::string groupedCode(const Decimal& code, const std::vector<int>& groups) {
  int places = 0;
  for (int g : groups) places += g;
  std::string digits = code.trunc(0).abs().str();
  std::string extra;
  if (static_cast<int>(digits.size()) > places) {
    extra = digits.substr(0, digits.size() - static_cast<size_t>(places));
    digits = digits.substr(extra.size());
  }
  digits = std::string(static_cast<size_t>(places) - digits.size(), ' ') + digits;
  std::string out = extra;
  size_t at = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) out += ' ';
    out += digits.substr(at, static_cast<size_t>(groups[i]));
    at += static_cast<size_t>(groups[i]);
  }
  return out;
}

int wholeOr(const std::string& text, int otherwise) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return 0;
  size_t start = t[0] == '-' ? 1 : 0;
  if (start == t.size() || t.size() > 10) return otherwise;
  for (size_t i = start; i < t.size(); ++i)
    if ((t[i] < '0' || t[i] > '9') && t[i] != ',') return otherwise;
  std::string digits;
  for (char c : t)
    if (c != ',') digits += c;
  return std::stoi(digits);
}

bool knownLabelKind(const std::string& code) {
  return code == kLabelNone || code == kLabelWithCashPrice || code == kLabelWithoutPrice;
}

// The ten columns of a read of the product row, into `p`; the read closes.
void readColumns(db::Statement& q, ShortProduct& p) {
  p.description = q.s(1);
  p.alternate = q.s(2);
  p.assigned = q.s(3);
  p.margin = q.d(4);
  p.packing = q.num(5);
  p.abbreviation = q.s(6);
  p.labelKind = q.s(7);
  p.supplier = q.num(8);
  p.family = q.num(9);
  p.subfamily = q.num(10);
  q.close();
}

// The fields the form writes, by their captions on the screen; the margin
// is written as read, never typed.
const std::vector<EditedField<ShortProduct>>& productFields() {
  static const std::vector<EditedField<ShortProduct>> fields = {
      editedField("Alternativo", &ShortProduct::alternate),
      editedField("Descripción", &ShortProduct::description),
      editedField("Abreviada", &ShortProduct::abbreviation),
      editedField("Proveedor", &ShortProduct::supplier),
      editedField("Asignado", &ShortProduct::assigned),
      editedField("SubFamilia", &ShortProduct::family, &ShortProduct::subfamily),
      editedField("Factor de Empaque", &ShortProduct::packing),
      editedField("Tipo de Etiqueta", &ShortProduct::labelKind),
      editedField("Margen", &ShortProduct::margin),
  };
  return fields;
}

}  // namespace

std::string productCodeText(const Decimal& code) { return groupedCode(code, {9, 3, 3}); }
std::string shortProductCodeText(const Decimal& code) { return groupedCode(code, {6, 3, 3}); }

ProdMiniForm::ProdMiniForm(const Decimal& code)
    : frame_([this] {
        auto never = [] { return false; };
        auto always = [] { return true; };
        std::vector<FrameControl> c;
        c.push_back({kCode, 0, never, [this] { return productRead(); }});
        addStationControls(c);
        c.push_back({kAlternate, 0, always, [this] { return validateAlternate(); }});
        c.push_back({kDescription, 0, always, [this] { return validateProtected(kDescription); }});
        c.push_back({kAbbreviation, 0, always, [this] { return validateProtected(kAbbreviation); }});
        c.push_back({kSupplier, 0, always, [this] { return validateSupplier(); }});
        c.push_back({kSupplierName, 0, never, nullptr});
        c.push_back({kAssigned, 0, always, [this] { return validateProtected(kAssigned); }});
        c.push_back({kFamily, 0, never, nullptr});
        c.push_back({kFamilyName, 0, never, nullptr});
        c.push_back({kSubfamily, 0, always, [this] { return validateProtected(kSubfamily); }});
        c.push_back({kSubfamilyName, 0, never, nullptr});
        c.push_back({kPacking, 0, always, [this] { return validateProtected(kPacking); }});
        c.push_back({kLabelKind, 0, always, nullptr});
        c.push_back({kPanelId, 0, never, [this] { return save(); }});
        c.push_back({kGrid, 1, always, nullptr});
        return c;
      }()),
      reserved_(db::Default()) {
  product_.code = code;
  frame_.commit = [this] { return commitKept(); };
  frame_.afterTransaction = [this](FrameMode) { afterTrn(); };
  frame_.leaveLower = [this] {
    rowTyped_ = false;
    typed_.clear();
    shownOnEmptyRow_.clear();
  };
}

bool ProdMiniForm::start() {
  common::PUsPuSu(context_.userCode, context_.userName, context_.station, context_.branchCode, context_.branchName,
                  context_.company);
  int right = 0;
  common::PTienePermiso(kProductMenu, kProductFormRight, right);
  if (right != 1) return false;
  PGetProvNom(product_.code, supplierName_);
  int protectedRight = 0;
  common::PTienePermiso(kProductMenu, kProtectedFieldRight, protectedRight);
  protectedRight_ = protectedRight == 1;
  common::PesApagon(switch_);
  return true;
}

MoveResult ProdMiniForm::open() {
  frame_.setSweepMarkBefore(kCode);
  return enter(frame_.firstInput());
}

MoveResult ProdMiniForm::enter(int control) {
  if (control < 0) return MoveResult::Refused;
  const int from = frame_.cursor();
  const MoveResult r = frame_.moveTo(control);
  if (restartSweep_) {
    restartSweep_ = false;
    frame_.setSweepMarkBefore(kCode);
  }
  if (r == MoveResult::Moved && frame_.level() == 1 && (from < 0 || frame_.control(from).level == 0))
    levelModeRule();
  return r;
}

// ---- the product read, loads and re-reads

bool ProdMiniForm::productRead() {
  owners_[0] = owners_[1] = 0;
  date_ = Clock::today();
  auto& q = lockedRead();
  const int rc = reserved_.take(q, product_.code);
  if (rc == db::kLocked) {
    q.close();
    messages().exclaim("Registro reservado por otro");
    return false;
  }
  if (rc == db::kNoMoreRows) {
    q.close();
    frame_.setMode(FrameMode::Insert);
    startNew();
    return true;
  }
  if (rc != db::kOk || q.d(0) != product_.code) {
    q.close();
    messages().exclaim("No es posible acceder al registro");
    return false;
  }
  const bool wasDelete = frame_.mode() == FrameMode::Delete;
  // The row is taken before the question, asked with the row reserved: the
  // answer keeps the typed values or the row as read. Kept, the fields the
  // person left show the row as read now, and those the person changed are
  // still checked at the save against what they were read with.
  const ShortProduct typed = product_;
  takeRow(q);
  const ShortProduct fresh = product_;
  if (!wasDelete && frame_.anyUnsaved()) {
    product_ = mergedEdit(typed, read_, fresh, productFields());
    if (!discardAsked()) {
      read_ = mergedEdit(read_, typed, fresh, productFields());
      return true;
    }
    product_ = fresh;
  }
  read_ = fresh;
  frame_.setMode(FrameMode::Update);
  loadStored(!wasDelete);
  return true;
}

// The ten columns of a read of the product row, which closes.
void ProdMiniForm::takeRow(db::Statement& q) { readColumns(q, product_); }

void ProdMiniForm::keepStored() {
  stored_ = {product_.description, product_.abbreviation, product_.assigned, product_.supplier,
             product_.family,      product_.subfamily,    product_.packing};
}

bool ProdMiniForm::discardAsked() {
  return messages().ask(kProdMiniTitle, "¿Descarta modificaciones? (S/N)");
}

void ProdMiniForm::loadStored(bool labelMessage) {
  if (!knownLabelKind(product_.labelKind)) {
    product_.labelKind = kLabelNone;
    if (labelMessage) messages().exclaim("Tipo de Etiqueta fuera de rango");
  }
  keepStored();
  lookUpOwners();
  lookUpNames();
  loadGrid();
  frame_.markAllSaved();
}

void ProdMiniForm::startNew() {
  const Decimal code = product_.code;
  product_ = ShortProduct{};
  product_.code = code;
  product_.margin = Decimal(0);
  product_.labelKind = kLabelNone;
  read_ = product_;
  stored_ = ProtectedValues{};
  familyName_.clear();
  subfamilyName_.clear();
  loadGrid();
  frame_.markAllSaved();
}

void ProdMiniForm::plainReread() {
  auto& q = plainRead();
  const int rc = q.exec(product_.code);
  if (rc != db::kOk) {
    q.close();
    frame_.setMode(FrameMode::Insert);
    startNew();
    return;
  }
  if (frame_.mode() == FrameMode::Insert) {
    q.close();
    startNew();
    return;
  }
  takeRow(q);
  read_ = product_;
  loadStored(frame_.mode() != FrameMode::Delete);
}

void ProdMiniForm::lookUpOwners() {
  PPExisAlter(product_.alternate, product_.code, owners_[0]);
  PExisteLote(product_.alternate, owners_[1]);
}

void ProdMiniForm::lookUpNames() {
  auto& db = db::Default();
  familyName_.clear();
  subfamilyName_.clear();
  auto& f = db.stmt("TProdMini:3", "SELECT Des_famili FROM FAMILI WHERE Cod_famili = ?");
  if (f.exec(product_.family) == db::kOk) familyName_ = f.s(0);
  f.close();
  auto& s = db.stmt("TProdMini:4", "SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ?");
  if (s.exec(product_.family, product_.subfamily) == db::kOk) subfamilyName_ = s.s(0);
  s.close();
}

// ---- the fields

void ProdMiniForm::type(const std::string& control, const std::string& text) {
  if (control == kAlternate) {
    product_.alternate = common::cutChars(text, 15);
  } else if (control == kDescription) {
    product_.description = common::cutChars(text, 40);
  } else if (control == kAbbreviation) {
    product_.abbreviation = common::cutChars(text, 10);
  } else if (control == kAssigned) {
    product_.assigned = common::cutChars(text, 16);
  } else if (control == kSupplier) {
    product_.supplier = wholeOr(text, -1);
  } else if (control == kSubfamily) {
    product_.subfamily = std::clamp(wholeOr(text, 0), 0, 999999);
  } else if (control == kPacking) {
    product_.packing = std::clamp(wholeOr(text, 0), 0, 99);
  } else {
    return;
  }
  frame_.markChanged(control);
}

void ProdMiniForm::pickLabelKind(const std::string& code) {
  product_.labelKind = knownLabelKind(code) ? code : kLabelNone;
  frame_.markChanged(kLabelKind);
}

void ProdMiniForm::subfamilyChosen(int family, int subfamily) {
  if (family == product_.family && subfamily == product_.subfamily) return;
  product_.family = family;
  product_.subfamily = subfamily;
  frame_.markChanged(kFamily);
  frame_.markChanged(kSubfamily);
  lookUpNames();
}

bool ProdMiniForm::validateAlternate() {
  lookUpOwners();
  return true;
}

bool ProdMiniForm::validateSupplier() {
  if (product_.supplier < 0) {
    messages().exclaim("Campo Codigo de Proveedor para Nax fuera de rango");
    return false;
  }
  return validateProtected(kSupplier);
}

bool ProdMiniForm::validateProtected(const std::string& control) {
  if (protectedRight_) return true;
  const ShortProduct& p = product_;
  const char* refusal = nullptr;
  if (control == kDescription && p.description != stored_.description)
    refusal = "No tiene permiso para cambiar el Nombre";
  else if (control == kAbbreviation && p.abbreviation != stored_.abbreviation)
    refusal = "No tiene permiso para cambiar la Abreviada";
  else if (control == kSupplier && p.supplier != stored_.supplier)
    refusal = "No tiene permiso para cambiar el Proveedor";
  else if (control == kAssigned && p.assigned != stored_.assigned)
    refusal = "No tiene permiso para cambiar el Asignado";
  else if (control == kSubfamily && (p.family != stored_.family || p.subfamily != stored_.subfamily))
    refusal = "No tiene permiso para cambiar el SubFamilia";
  else if (control == kPacking && p.packing != stored_.packing)
    refusal = "No tiene permiso para cambiar el Factor de Empaque";
  if (!refusal) return true;
  messages().exclaim(refusal);
  return false;
}

// ---- the save and the transaction end

// The save is refused as its write would refuse it; what it saves is kept
// and written at the transaction end (commitKept), so that nothing is
// pending while the person works in the grid.
bool ProdMiniForm::save() {
  const bool insert = frame_.mode() == FrameMode::Insert;
  if (saveRefused(product_, insert)) {
    // A refused insert may mean another station stored the code meanwhile:
    // the next sweep reads the product again before any further try.
    if (insert) restartSweep_ = true;
    return false;
  }
  keptSave_ = true;
  keptInsert_ = insert;
  kept_ = product_;
  frame_.noteWrite(insert ? FrameMode::Insert : FrameMode::Update);
  frame_.markAllSaved();
  keepStored();
  return true;
}

// The update's check at the transaction end, in its own transaction: the
// row read again under its lock (no station writes it until the commit),
// the fields the person left taken as stored, and the save refused when a
// field the person changed was changed by another station too since the
// form read it, each such field named ("El campo … fue modificado por otro
// puesto"). A refusal is told with nothing held; the fields then keep what
// was typed, those the person left show what is stored, and the next save
// writes what the person typed over what they were told of. True when the
// save is refused.
bool ProdMiniForm::changedMeanwhile() {
  auto& db = db::Default();
  auto& q = lockedRead();
  const int rc = q.exec(product_.code);
  if (rc != db::kOk) {
    q.close();
    db.rollback();
    if (rc == db::kNoMoreRows) messages().exclaim("No es posible acceder al registro");
    return true;
  }
  ShortProduct stored = kept_;
  readColumns(q, stored);
  std::string told = mergeStored(kept_, read_, stored, productFields());
  if (told.empty()) {
    told = saveRefusal(kept_, false);
    if (told.empty()) return false;
    read_ = stored;
  }
  db.rollback();
  messages().exclaim(told);
  return true;
}

// Writes what the form keeps, its save first, into the open transaction
// and names the barcodes deleted. False when the save was refused (its box
// told): then the caller rolls back.
bool ProdMiniForm::storeKept(std::vector<std::string>& deleted) {
  if (keptSave_) {
    bool saved = false;
    if (keptInsert_)
      PGrabProd(kept_, true, saved);
    else if (!changedMeanwhile())
      storeProduct(kept_, false, saved);
    if (!saved) return false;
  }
  for (const std::string& barcode : keptDeletes_)
    if (deleteBarcode(product_.code, barcode)) deleted.push_back(barcode);
  return true;
}

// The transaction end's commit: the kept writes in one short transaction,
// then the rows reserved are given up and the external system hears of
// the barcodes deleted.
bool ProdMiniForm::commitKept() {
  std::vector<std::string> deleted;
  const bool stored = storeKept(deleted) && db::Default().commit() == db::kOk;
  if (stored && keptSave_) read_ = kept_;
  endKept(stored);
  reserved_.giveUp();
  if (stored)
    for (const std::string& barcode : deleted) PBorrarBar(product_.code, barcode);
  return stored;
}

// The kept writes ended: what was refused rolled back and counted as typed
// again, and nothing is kept any more.
void ProdMiniForm::endKept(bool stored) {
  if (!stored) {
    db::Default().rollback();
    keptRefused();
  }
  keptSave_ = false;
  keptDeletes_.clear();
}

// A kept save the database refused at last (another station stored the
// code, or took the alternate code, since the grid was entered): nothing
// was written; the fields count as typed again and the next sweep reads
// the product first.
void ProdMiniForm::keptRefused() {
  if (!keptSave_) return;
  product_ = kept_;
  for (const char* control : {kAlternate, kDescription, kAbbreviation, kSupplier, kAssigned, kSubfamily, kPacking})
    frame_.markChanged(control);
  restartSweep_ = true;
}

void ProdMiniForm::afterTrn() {
  if (switch_ != 0) return;
  Decimal code = product_.code;
  PIntPro9aCobol(code, "M", Decimal(0), switch_);
}

void ProdMiniForm::close() {
  if (frame_.level() == 1 && frame_.leaveLower) frame_.leaveLower();
  frame_.transactionEnd();
  reserved_.giveUp();
}

// ---- actions

MoveResult ProdMiniForm::toFirstInput() {
  frame_.setSweepMarkBefore(kCode);
  return enter(frame_.firstInput());
}

MoveResult ProdMiniForm::confirm() {
  if (frame_.level() == 1) {
    rowCheck();
    return MoveResult::Refused;
  }
  return enter(kGrid);
}

MoveResult ProdMiniForm::escape() {
  if (frame_.level() == 1) return toFirstInput();
  return MoveResult::Close;
}

MoveResult ProdMiniForm::remove() {
  if (frame_.level() == 1) {
    if (gridRow_ >= static_cast<int>(barcodes_.size()) || frame_.mode() == FrameMode::Insert)
      return MoveResult::Moved;
    frame_.setMode(FrameMode::Delete);
    BarcodeDeleteOutcome outcome = BarcodeDeleteOutcome::Missing;
    const std::string barcode = barcodes_[static_cast<size_t>(gridRow_)];
    PDelBarra(reserved_, product_.code, barcode, outcome);
    if (outcome != BarcodeDeleteOutcome::Confirmed) {
      frame_.setMode(FrameMode::Update);
      return MoveResult::Moved;
    }
    // Deleted with the save at the transaction end; the grid drops it now.
    keptDeletes_.push_back(barcode);
    keepStored();
    const bool wasLast = gridRow_ == static_cast<int>(barcodes_.size()) - 1;
    barcodes_.erase(barcodes_.begin() + gridRow_);
    if (wasLast && gridRow_ > 0) --gridRow_;
    rowTyped_ = false;
    typed_.clear();
    levelModeRule();
    return MoveResult::Moved;
  }
  if (frame_.mode() != FrameMode::Insert) {
    frame_.setMode(FrameMode::Delete);
    auto& q = lockedRead();
    const int rc = reserved_.take(q, product_.code);
    q.close();
    messages().exclaim(rc == db::kLocked ? "Registro reservado por otro" : "No se Permite Eliminar Productos");
  }
  return toFirstInput();
}

void ProdMiniForm::archive() {
  const std::string shown = product_.alternate;
  if (trimBlanks(shown).empty()) return;
  // What PArchivar files is the stored alternate code (the one a kept save
  // writes first): that is the code checked, also when the field shows
  // another one typed since.
  std::string checked;
  if (keptSave_) {
    checked = kept_.alternate;
  } else {
    auto& q = db::Default().stmt("TProdMini:5", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ?");
    if (q.exec(product_.code) == db::kOk) checked = q.s(0);
    q.close();
  }
  Decimal owner = 0;
  PExisteLote(checked, owner);
  if (owner != Decimal(0)) {
    messages().info("Nax 2015", "El Codigo de Barras " + common::fixedWidth(checked, 15) + "\r" +
                                    "ya se encuentra adjudicado al Producto: " + shortProductCodeText(owner));
    return;
  }
  // PArchivar commits: what the form keeps is written first and committed
  // with it; the transaction end still comes (AFTER TRN), and the rows
  // stay reserved until then.
  std::vector<std::string> deleted;
  const bool stored = storeKept(deleted);
  if (stored && keptSave_) read_ = kept_;
  endKept(stored);
  if (!stored) {
    frame_.dropWrite();
    return;
  }
  std::string alternate = product_.alternate;
  PArchivar(product_.code, alternate);
  for (const std::string& barcode : deleted) PBorrarBar(product_.code, barcode);
  frame_.setMode(FrameMode::Update);
  if (frame_.level() == 0) {
    plainReread();
    lastNavigationFound_ = frame_.mode() != FrameMode::Insert;
  } else {
    product_.alternate = alternate;
    read_.alternate = alternate;
    loadGrid();
  }
}

// What every navigation action does first: the cursor to the first input
// field with the mark before the code (a read when it was elsewhere), then
// the question when a change is unsaved. False: the action stops there.
bool ProdMiniForm::navigationStart(MoveResult& r) {
  r = MoveResult::Moved;
  if (frame_.level() == 1) return false;
  if (frame_.cursor() == frame_.firstInput())
    frame_.setSweepMarkBefore(kCode);
  else
    r = toFirstInput();
  if (r != MoveResult::Moved) return false;
  return !frame_.anyUnsaved() || discardAsked();
}

MoveResult ProdMiniForm::first() {
  MoveResult r;
  if (!navigationStart(r)) return r;
  auto& q = plainRead();
  const int rc = q.exec(product_.code);
  q.close();
  lastNavigationFound_ = rc == db::kOk;
  if (lastNavigationFound_) plainReread();
  return r;
}

MoveResult ProdMiniForm::last() { return first(); }

MoveResult ProdMiniForm::previous() {
  MoveResult r;
  if (!navigationStart(r)) return r;
  if (lastNavigationFound_) plainReread();
  return r;
}

// There is never a next product to show.
MoveResult ProdMiniForm::next() {
  MoveResult r;
  navigationStart(r);
  return r;
}

MoveResult ProdMiniForm::select() {
  if (frame_.level() == 1) return MoveResult::Moved;
  return toFirstInput();
}

// ---- the barcode grid

void ProdMiniForm::loadGrid() {
  barcodes_.clear();
  auto& q = db::Default().stmt("TProdMini:6",
                               "SELECT Cod_prod, LoteCod FROM LOTES WHERE Cod_prod = ? ORDER BY Cod_prod, LoteCod");
  for (int rc = q.exec(product_.code); rc == db::kOk; rc = q.next()) barcodes_.push_back(q.s(1));
  q.close();
  gridRow_ = 0;
  rowTyped_ = false;
  typed_.clear();
  shownOnEmptyRow_.clear();
}

std::string ProdMiniForm::gridText(int row) const {
  if (row == gridRow_ && rowTyped_) return typed_;
  if (row >= 0 && row < static_cast<int>(barcodes_.size())) return barcodes_[static_cast<size_t>(row)];
  return row == gridRow_ ? shownOnEmptyRow_ : std::string();
}

void ProdMiniForm::setGridRow(int row) {
  row = std::clamp(row, 0, gridRows() - 1);
  if (row == gridRow_) return;
  rowTyped_ = false;
  typed_.clear();
  shownOnEmptyRow_.clear();
  gridRow_ = row;
  levelModeRule();
}

void ProdMiniForm::typeBarcode(const std::string& text) {
  rowTyped_ = true;
  typed_ = common::cutChars(text, 15);
}

void ProdMiniForm::levelModeRule() {
  if (frame_.level() == 0) return;
  if (gridRow_ >= static_cast<int>(barcodes_.size())) {
    frame_.setMode(FrameMode::Insert);
    return;
  }
  auto& q = db::Default().stmt("TProdMini:7", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ?");
  const int rc = q.exec(product_.code, barcodes_[static_cast<size_t>(gridRow_)]);
  q.close();
  frame_.setMode(rc == db::kOk ? FrameMode::Update : FrameMode::Insert);
}

bool ProdMiniForm::rowCheck() {
  if (!rowTyped_) return true;
  const std::string barcode = typed_;
  rowTyped_ = false;
  typed_.clear();
  const auto found = std::find(barcodes_.begin(), barcodes_.end(), barcode);
  if (found != barcodes_.end()) {
    gridRow_ = static_cast<int>(found - barcodes_.begin());
    frame_.setMode(FrameMode::Update);
  } else {
    frame_.setMode(FrameMode::Insert);
  }
  auto& q = db::Default().stmt("TProdMini:8",
                               "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ? FOR UPDATE");
  int rc = reserved_.take(q, product_.code, barcode);
  q.close();
  if (rc == db::kLocked) {
    messages().exclaim("Registro reservado por otro");
    return false;
  }
  // A barcode deleted since the save is gone for this form.
  if (rc == db::kOk && std::find(keptDeletes_.begin(), keptDeletes_.end(), barcode) != keptDeletes_.end())
    rc = db::kNoMoreRows;
  if (rc == db::kNoMoreRows) {
    gridRow_ = static_cast<int>(barcodes_.size());
    shownOnEmptyRow_ = barcode;
    frame_.setMode(FrameMode::Insert);
  } else if (rc != db::kOk) {
    messages().exclaim("No es posible acceder al registro");
    return false;
  }
  messages().exclaim("Utilice el Botón Archivar para Agregar Códigos");
  return false;
}

}  // namespace nax::products::form
