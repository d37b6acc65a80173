// What the short product form TProdMini "Productos Abreviada" decides, apart
// from its widgets: the start event, the product read that opens it (with
// the row's reservation, never retried), the fields' rules, the save when
// the cursor passes into the barcode grid, the grid's working list and row
// check, the transaction end (commit, then AFTER TRN), Eliminar, 'ARCHIVAR'
// and the navigation. The screen binds its widgets to the controls named
// below and redraws from the values here after every call.
//
// The rows the form reads under lock (the product, the barcodes it checks
// or deletes) are reserved (platform/db/reservation.h) until its
// transaction end or its close: another station meets them as it meets a
// row lock, while no engine transaction stays open as the person types and
// reads the form's boxes. What the form saves and the barcodes it deletes
// are kept until the transaction end, which writes them in one short
// transaction and commits it ('ARCHIVAR', which commits, writes them
// first). Other stations' writes that lock nothing first (the labels'
// alternate code) are not kept out by the reservation: the save reads the
// row again under lock in its transaction and writes only the fields the
// person changed, the others as stored; a field the person changed that
// another station changed too since the form read it refuses the save
// ("El campo Alternativo fue modificado por otro puesto"), nothing of it
// stored and the fields as typed, showing what the other station stored
// in every field the person left alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/reservation.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "products/form/form_frame.h"
#include "products/form/product_save.h"

namespace nax::db {
class Statement;
}

namespace nax::products::form {

// The controls of the form in tab order, by the names the screen gives its
// widgets.
namespace prodmini {
inline constexpr const char* kCode = "producto";
// After the key, the station fields (kStationFields).
inline constexpr const char* kAlternate = "alternativo";
inline constexpr const char* kDescription = "descripcion";
inline constexpr const char* kAbbreviation = "abreviada";
inline constexpr const char* kSupplier = "proveedor";
inline constexpr const char* kSupplierName = "proveedorNombre";
inline constexpr const char* kAssigned = "asignado";
inline constexpr const char* kFamily = "familia";
inline constexpr const char* kFamilyName = "familiaNombre";
inline constexpr const char* kSubfamily = "subfamilia";
inline constexpr const char* kSubfamilyName = "subfamiliaNombre";
inline constexpr const char* kPacking = "empaque";
inline constexpr const char* kLabelKind = "etiqueta";
inline constexpr const char* kPanelId = "panelIdCampo";
inline constexpr const char* kGrid = "codigos";
}  // namespace prodmini

// The product code under the picture "999999999 999 999": fifteen digit
// places in groups of 9, 3 and 3, leading zeros blank.
std::string productCodeText(const Decimal& code);
// The code under "@R 999999 999 999": twelve places in groups of 6, 3 and
// 3; a code of more digits keeps them all in its first group.
std::string shortProductCodeText(const Decimal& code);

// The station context the start event fills.
struct StationContext {
  int userCode = 0;
  std::string userName, station;
  int branchCode = 0;
  std::string branchName, company;
};

// The values the six protected fields held when the product was loaded or
// last saved; the family goes with the subfamily, so a subfamily of another
// family counts as a change.
struct ProtectedValues {
  std::string description, abbreviation, assigned;
  int supplier = 0, family = 0, subfamily = 0, packing = 0;
};

class ProdMiniForm {
 public:
  explicit ProdMiniForm(const Decimal& code);

  // START: the context, then the product-form right. False without it: the
  // screen opens the product sheet instead, and nothing else is read.
  bool start();
  // The first entry into the product level: the cursor to the alternate
  // code, through the product read. Close: the form closes unseen.
  MoveResult open();

  // Sends the cursor to the control, sweeping (the frame's rules).
  MoveResult enter(int control);
  MoveResult enter(const std::string& control) { return enter(frame_.index(control)); }
  int cursor() const { return frame_.cursor(); }
  int level() const { return frame_.level(); }
  FrameMode mode() const { return frame_.mode(); }
  const FormFrame& frame() const { return frame_; }
  // The screen's view of the mode: run at every change (FormFrame::modeChanged).
  void onModeChange(std::function<void(FrameMode)> shown) { frame_.modeChanged = std::move(shown); }

  // Typing into a product field (the values as typed, already in capitals
  // where the field makes them so): the field becomes unsaved.
  void type(const std::string& control, const std::string& text);
  // A label kind picked from the list: taken and validated at once.
  void pickLabelKind(const std::string& code);
  // The family and subfamily the subfamily list handed back (F4).
  void subfamilyChosen(int family, int subfamily);

  // Confirmar: at the product level the sweep into the grid (the save); at
  // the barcode level the row check of the current row.
  MoveResult confirm();
  // Esc: at the barcode level back to the product level; at the product
  // level, Close.
  MoveResult escape();
  // Eliminar on the level that holds the cursor.
  MoveResult remove();
  // 'ARCHIVAR'.
  void archive();
  // The navigation of the "Ver" menu; nothing at the barcode level.
  MoveResult first();
  MoveResult previous();
  MoveResult next();
  MoveResult last();
  MoveResult select();
  // The form closes: the levels are left, the transaction ends, and every
  // row it reserved is given up.
  void close();

  // The barcode grid: the stored barcodes in LoteCod order, then an empty
  // row; the text shown in each row.
  int gridRows() const { return static_cast<int>(barcodes_.size()) + 1; }
  std::string gridText(int row) const;
  int gridRow() const { return gridRow_; }
  // The cursor moves to another row: what was typed is dropped.
  void setGridRow(int row);
  // Typing into the current row.
  void typeBarcode(const std::string& text);
  // The row check: a changed row is always refused.
  bool rowCheck();

  // What the screen shows.
  const Decimal& code() const { return product_.code; }
  const ShortProduct& product() const { return product_; }
  const StationContext& context() const { return context_; }
  const Date& date() const { return date_; }
  const std::string& supplierName() const { return supplierName_; }
  const std::string& familyName() const { return familyName_; }
  const std::string& subfamilyName() const { return subfamilyName_; }
  bool protectedRight() const { return protectedRight_; }
  int externalSwitch() const { return switch_; }
  // The external-interface switch as read by START; tests set 0 to see
  // AFTER TRN hand the product over.
  void setExternalSwitch(int value) { switch_ = value; }
  Decimal alternateOwner() const { return owners_[0]; }
  Decimal barcodeOwner() const { return owners_[1]; }
  bool pendingWrite() const { return frame_.pendingWrite(); }

 private:
  bool productRead();
  bool validateAlternate();
  bool validateProtected(const std::string& control);
  bool validateSupplier();
  bool save();
  bool changedMeanwhile();
  bool storeKept(std::vector<std::string>& deleted);
  bool commitKept();
  void keptRefused();
  void endKept(bool stored);
  void afterTrn();
  void loadStored(bool labelMessage);
  void startNew();
  void plainReread();
  void lookUpOwners();
  void lookUpNames();
  void loadGrid();
  void levelModeRule();
  MoveResult toFirstInput();
  bool discardAsked();
  bool navigationStart(MoveResult& r);
  void takeRow(db::Statement& q);
  void keepStored();

  FormFrame frame_;
  ShortProduct product_;
  // The stored values the fields were loaded with: a field that still
  // holds its value is not the person's change, and takes what another
  // station stored since; one the person changed is written only while
  // the stored value is still this one.
  ShortProduct read_;
  ProtectedValues stored_;
  StationContext context_;
  Date date_;
  std::string supplierName_, familyName_, subfamilyName_;
  bool protectedRight_ = false;
  int switch_ = 1;
  Decimal owners_[2] = {0, 0};
  bool restartSweep_ = false;  // a failed insert: the next sweep starts at the code
  bool lastNavigationFound_ = false;
  db::Reservations reserved_;
  // What the save and the barcode deletions keep for the transaction end.
  bool keptSave_ = false, keptInsert_ = false;
  ShortProduct kept_;
  std::vector<std::string> keptDeletes_;
  std::vector<std::string> barcodes_;
  int gridRow_ = 0;
  bool rowTyped_ = false;
  std::string typed_;
  std::string shownOnEmptyRow_;  // a typed barcode the row check sent to the empty row
};

}  // namespace nax::products::form
