/*
 * Runs the panel of one purchase document: it loads the grid, keeps a current line and turns
 * button or menu names into actions. Actions work on line_, a copy of the selected row, and on
 * header_, which start and load fill. Dialogs and other screens are reached through the functions
 * in calls_, and actions that may change lines reload the grid afterwards. The stored status
 * steers nearly everything: below 0 a document can be worked on, from 0 on editing is refused and
 * buttons are disabled. Confirmation passes through a chain of checks and then reads the status
 * again.
 */
#include "purchases/invoicepanel/invoice_panel.h"

#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/document_totals.h"
#include "purchases/confirm/line_counters.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/invoicepanel/confirm_checks.h"
#include "purchases/invoicepanel/line_delete.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/type_description.h"

namespace nax::purchases::invoicepanel {

namespace {
constexpr int kDescriptionWidth = 20;
}

// The confirm chain calls these two without testing them, so they get defaults here. The other
// functions may stay empty and are tested before use.
InvoicePanel::InvoicePanel(const InvoiceKey& key, InvoicePanelCalls calls) : key_(key), calls_(std::move(calls)) {
  if (!calls_.trddncr)
    calls_.trddncr = [](InvoiceKey& k) { trddncr(k.CDocuTip, k.CDocuNro, k.Nro_acreed); };
  if (!calls_.pnewresg)
    calls_.pnewresg = [](InvoiceKey& k) { pnewresg(0, k.CDocuTip, k.CDocuNro, k.Nro_acreed, 0); };
}

void InvoicePanel::open() {
  start();
  load();
}

// Must run before load: a document without lines brings no header values from the grid's query, so
// type and status of the associated document and the document itself are read here on their own.
void InvoicePanel::start() {
  typeDescription_ = std::string(kDescriptionWidth, ' ');
  PGetCDes(key_.CDocuTip, typeDescription_);
  common::PUsPuSu(userCode, userName, station, branchCode, branchName, companyTitle);
  auto& q = db::Default().stmt("WvrkCFactur:2",
                               "SELECT CDocuAfcTi, CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
                               "Nro_acreed = ?");
  if (q.exec(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed) == db::kOk) {
    header_.CDocuAfcTi = q.s(0);
    header_.CDocuStatu = q.num(1);
    q.close();
    associatedDescription_ = std::string(kDescriptionWidth, ' ');
    PGetCDes(header_.CDocuAfcTi, associatedDescription_);
    if (header_.CDocuStatu >= 0) disableConfirmedButtons(false);
  } else {
    q.close();
  }
  // PPerCnf says itself why the button goes.
  common::PPerCnf(key_.CDocuTip, kConfirmRight, confirmRight_);
}

// With bonus false, "Bonificar" is left as it is. The function only adds to the disabled set, so
// repeated calls are harmless to it.
void InvoicePanel::disableConfirmedButtons(bool bonus) {
  for (const char* b : kButtons)
    if (bonus || std::string(b) != "Bonificar") disabled_.insert(b);
}

void InvoicePanel::load(bool keepPosition) {
  // Saved first because setCurrent overwrites current_. The position is a row index, not a line
  // number: index 4 with three rows left falls back to 0.
  const int position = current_;
  ++loads_;
  // REFRESH.
  kept_ = LoadBookkeeping();
  if (header_.CDocuStatu >= 0) disableConfirmedButtons(true);
  rows_.clear();
  loadInvoiceLines(key_, header_, kept_, [&](const InvoiceLineRow& r) { rows_.push_back(r); });
  if (kept_.overflow) messages().exclaim(kTooManyLinesText);
  setCurrent(keepPosition && position >= 0 && position < static_cast<int>(rows_.size()) ? position : 0);
}

// Keeps current_ and line_ in step. With three rows, 7 becomes 2 and -4 becomes 0; an empty grid
// gives -1 and a blank line whose number is 0, which detallesLinea tests for.
void InvoicePanel::setCurrent(int row) {
  if (rows_.empty()) {
    current_ = -1;
    line_ = InvoiceLineRow();
    return;
  }
  if (row < 0) row = 0;
  if (row >= static_cast<int>(rows_.size())) row = static_cast<int>(rows_.size()) - 1;
  current_ = row;
  line_ = rows_[row];
}

void InvoicePanel::closePanel() {
  if (calls_.close) calls_.close();
}

void InvoicePanel::panelIdOnOff() { panelIdShown_ = !panelIdShown_; }

void InvoicePanel::eliminar() {
  if (status() != documents::kPurchaseNotConfirmed) {
    messages().exclaim(kNoDeleteText);
    return;
  }
  std::string ask = "S";
  PcDelLin(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed, line_.CDocuNroLi, ask);
  // Without keepPosition the reload selects the first row.
  load();
}

void InvoicePanel::editar() {
  if (status() >= 0) {
    messages().exclaim(kConfirmedText);
    return;
  }
  if (calls_.tfcre) calls_.tfcre(key_);
}

void InvoicePanel::detallesLinea() {
  if (line_.CDocuNroLi <= 0 || !calls_.tclintx) return;
  int line = line_.CDocuNroLi;
  calls_.tclintx(key_, line, header_.CDocuUltLi, header_.CLinTUltNr, 999);
  // Whatever number the local holds after the call goes into line_ and back into the grid row,
  // since line_ is a separate copy.
  line_.CDocuNroLi = line;
  if (current_ >= 0) rows_[current_] = line_;
}

void InvoicePanel::agregar() {
  if (status() >= 0) {
    messages().exclaim(kConfirmedText);
    return;
  }
  int result = 0;
  // The header's line and text counters pass through PcFixUlt before the entry of a new line,
  // which starts at number 0.
  confirm::PcFixUlt(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed, header_.CDocuUltLi, header_.CLinTUltNr, result);
  if (calls_.tfclin) {
    int line = 0, step = 0;
    calls_.tfclin(key_, line, "INS", step);
  }
  load();
}

void InvoicePanel::modificar() {
  if (status() >= 0) {
    messages().exclaim(kConfirmedText);
    load(true);
    return;
  }
  if (calls_.setShown) calls_.setShown(false);
  int step = 0;
  int nav = line_.CDocuNroLi;
  if (calls_.tfclin) {
    int line = line_.CDocuNroLi;
    calls_.tfclin(key_, line, "UPD", step);
    while (step != 0) {
      nav += step;
      if (nav >= kept_.firstLine && nav <= kept_.lastLine) {
        // Cleared before the call, so an entry that asks for no further move ends the loop.
        step = 0;
        calls_.tfclin(key_, nav, "UPD", step);
      } else if (nav <= 0) {
        break;
      } else if (nav > kept_.lastLine) {
        int none = 0;
        calls_.tfclin(key_, nav, "INS", none);
        break;
      }
    }
  }
  // The breaks above leave only the loop, so the panel hidden for the entry is shown again.
  if (calls_.setShown) calls_.setShown(true);
  load(true);
}

void InvoicePanel::flujo() {
  if (!(line_.Cod_prod > Decimal(0)) || !calls_.WAnioProd) return;
  Decimal product = line_.Cod_prod;
  calls_.WAnioProd(product);
}

void InvoicePanel::cuadro() {
  if (!(line_.ProdMastCo > Decimal(0))) {
    messages().exclaim(kNoMasterText);
    return;
  }
  int line = line_.CDocuNroLi;
  if (status() < 0) {
    // Quantity, price and the line's CDocuIvaLi are handed to the size grid, so it opens only when
    // they are positive.
    if (!(line_.CDocuCanti > Decimal(0)) || !(line_.CPrecio > Decimal(0)) || line_.CDocuIvaLi <= 0) {
      messages().exclaim(kGridValuesText);
      return;
    }
    if (calls_.wcuadro)
      calls_.wcuadro(line_.ProdMastCo, line_.CDocuCanti, line_.CPrecio, key_, line, line_.CDocuIvaLi,
                     header_.CDocuUltLi);
    load();
    return;
  }
  // A confirmed document goes to WVerCuadro instead, and the lines are not reloaded.
  if (calls_.WVerCuadro) {
    Decimal master = line_.ProdMastCo;
    calls_.WVerCuadro(master, key_, line);
  }
}

void InvoicePanel::bonificar() {
  if (status() != documents::kPurchaseNotConfirmed) {
    messages().exclaim(kConfirmedText);
    return;
  }
  if (calls_.wbonificar) {
    int line = line_.CDocuNroLi;
    calls_.wbonificar(key_, line);
  }
  load();
}

void InvoicePanel::asociado() {
  if (!calls_.WcVerCab) return;
  // Locals are passed so that the call cannot alter the header or the key. The associated document
  // is looked up under this document's supplier.
  std::string type = header_.CDocuAfcTi;
  int number = header_.CDocuAfcNr, supplier = key_.Nro_acreed;
  calls_.WcVerCab(type, number, supplier);
}

void InvoicePanel::confirmar() {
  confirmChain();
  renewStatus();
}

// The calls made during confirmation may have changed the stored status. A missing header keeps
// the known one, and an unchanged status needs no further work.
void InvoicePanel::renewStatus() {
  auto& q = db::Default().stmt("WvrkCFactur:2",
                               "SELECT CDocuAfcTi, CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND "
                               "Nro_acreed = ?");
  const bool found = q.exec(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed) == db::kOk;
  const int stored = found ? q.num(1) : header_.CDocuStatu;
  q.close();
  if (stored == header_.CDocuStatu) return;
  header_.CDocuStatu = stored;
  if (stored >= 0) disableConfirmedButtons(true);
}

void InvoicePanel::confirmChain() {
  // Taken once, so the whole chain decides by the status at entry, even if a call confirms the
  // document meanwhile.
  int statusCopy = status();
  const int controlCode = 0;
  // The button goes without the right, but F8, the menu and the dispatch
  // still reach here, and the due-date entry asks no right of its own.
  if (statusCopy < 0) {
    // Starts at -1 so that only an explicit 1 from PPerCnf lets the chain go on.
    int right = -1;
    common::PPerCnf(key_.CDocuTip, kConfirmRight, right);
    if (right != 1) return;
  }
  if (statusCopy < 0) {
    confirm::PCAjust(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed, header_.CDocuDto1, header_.CDocuDto2,
                     header_.CDocuNeto, header_.CDocuIva, header_.CDocuMerca, header_.CDocuComet, header_.CDocuTotal);
    if (confirm::typeIs(key_.CDocuTip, "N")) calls_.trddncr(key_);
  }
  if (statusCopy == documents::kPurchaseNotConfirmed) {
    int check = kChecksOk;
    pvrkvalinf(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed, check);
    // A line without product is reported ahead of a later inventory, though both were determined
    // by now. Either one closes the panel and ends the chain.
    if (kept_.lineWithoutProduct) {
      messages().exclaim(kNoProductLinesText);
      closePanel();
      return;
    }
    if (check == kLaterInventory) {
      messages().exclaim(kLaterInventoryText);
      closePanel();
      return;
    }
    // Differing lots only warn; the chain continues.
    if (check == kLotsDiffer) messages().exclaim(kLotsDifferText);
    if (confirm::typeIs(header_.CarpTipo, "CI")) {
      // Preset because pgetcarpstat leaves it alone for an unknown folder; 0 is not kFolderClosed,
      // so such a folder does not stop the confirmation.
      int folderStatus = 0;
      pgetcarpstat(header_.CarpTipo, header_.CarpNro, folderStatus);
      if (folderStatus == kFolderClosed) {
        messages().exclaim(kFolderClosedText);
        closePanel();
        return;
      }
    }
  }
  if (confirm::typeIs(key_.CDocuTip, "FCDO") || confirm::typeIs(key_.CDocuTip, "FCRE") ||
      confirm::typeIs(key_.CDocuTip, "FCDA")) {
    if (statusCopy == documents::kPurchaseNotConfirmed) {
      int code = controlCode;
      if (calls_.tvrkcvenci) calls_.tvrkcvenci(key_, code);
      calls_.pnewresg(key_);
    } else if (calls_.WcVerVenc) {
      calls_.WcVerVenc(key_);
    }
    // These invoice types end here; the balance warning and the print question below are for the
    // remaining types.
    return;
  }
  int printRequest = 0;
  if (statusCopy == documents::kPurchaseNotConfirmed) {
    Decimal balance = 0;
    psaldoacreed(key_.Nro_acreed, balance);
    // A balance of exactly 0 warns too, for example debits of 500 against credits of 500. The
    // warning does not stop the chain.
    if (!(balance > Decimal(0)))
      messages().exclaim("Confirmar Nota de Crédito",
                         std::string("ATENCION:") + "\r\r" + "El Proveedor " + trimBlanks(header_.Nom_acreed) +
                             " NO tiene Saldo Acreedor" + "\r\r" + "La Confirmación será Auditada al Usuario " +
                             common::fixedWidth(userName, 10));
    if (calls_.wconfdoc) calls_.wconfdoc(printRequest);
  }
  // printRequest can be 1 only when the question was just asked, so a document already confirmed
  // at entry skips printing and goes to the owing test.
  if (statusCopy < documents::kPurchaseSettled) {
    if (printRequest == 1) {
      if (calls_.PcPrint) calls_.PcPrint(key_, controlCode, statusCopy);
      printRequest = 0;
    }
    if (statusCopy >= 0) {
      Decimal owed = 0;
      pcmatado(key_.CDocuTip, key_.CDocuNro, key_.Nro_acreed, header_.CDocuFchEm, " ", owed);
      if (owed > Decimal(0)) messages().exclaim(kStaysOwingText);
    }
  }
}

// Names match regardless of case, so "flujo" and "FLUJO" run the same action. True means the name
// was known, even if the action itself refused; an unknown name returns false and runs nothing.
bool InvoicePanel::dispatch(const std::string& name) {
  struct Entry {
    const char* name;
    void (InvoicePanel::*run)();
  };
  static const Entry entries[] = {
      {"Panel Id On/Off", &InvoicePanel::panelIdOnOff}, {"Eliminar", &InvoicePanel::eliminar},
      {"Editar", &InvoicePanel::editar},                {"Detalles Línea", &InvoicePanel::detallesLinea},
      {"Agregar", &InvoicePanel::agregar},              {"Confirmar", &InvoicePanel::confirmar},
      {"flujo", &InvoicePanel::flujo},                  {"Cuadro", &InvoicePanel::cuadro},
      {"Modificar", &InvoicePanel::modificar},          {"Bonificar", &InvoicePanel::bonificar},
      {"Asociado", &InvoicePanel::asociado}};
  const std::string wanted = toUpper(name);
  for (const Entry& e : entries)
    if (toUpper(e.name) == wanted) {
      (this->*e.run)();
      return true;
    }
  return false;
}

}  // namespace nax::purchases::invoicepanel
