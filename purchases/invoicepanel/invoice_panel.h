// The working of the panel "Facturas y Notas de Crédito" without its
// widgets: what it holds of one purchase invoice or credit note, its load,
// the current line, every action with its tests and messages, the
// navigation of the line transaction, the confirm chain and the
// run-by-name dispatch. The screen draws what this holds and hands its
// keys, buttons and menu entries to it; the components it opens come in
// as calls, so that the decisions are seen without a screen.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "purchases/invoicepanel/invoice_lines.h"

namespace nax::purchases::invoicepanel {

inline constexpr const char* kPanelCaption = "Facturas y Notas de Crédito";
inline constexpr const char* kPanelId = "WvrkCFactur";
inline constexpr const char* kNoDeleteText = "No se puede Eliminar Líneas de un Comprobante Confirmado";
inline constexpr const char* kNoMasterText = "El producto no tiene Maestro/Raiz";
inline constexpr const char* kGridValuesText = "La cantidad y el precio y el IVA deben ser mayores que cero";
inline constexpr const char* kNoProductLinesText = "Confirmación Denegada. Hay Líneas sin Producto.";
inline constexpr const char* kLaterInventoryText = "Confirmación Denegada. Hay Inventarios Físicos Posteriores";
inline constexpr const char* kLotsDifferText =
    "Las cantidades de los lotes no coinciden con las cantidades indicadas en las líneas.";
inline constexpr const char* kFolderClosedText = "Confirmación Denegada. La carpeta esta cerrada";
inline constexpr const char* kStaysOwingText = "El Proveedor Queda Deudor";
inline constexpr int kConfirmRight = 9010;

// The buttons a confirmed document disables (Bonificar from the first load).
inline constexpr const char* kButtons[] = {"Agregar", "Confirmar", "Cuadro", "Eliminar", "Editar", "Modificar",
                                           "Bonificar"};

// The components the panel opens. Every parameter passed by reference
// comes back into the panel.
struct InvoicePanelCalls {
  // The line transaction: "INS" a new line, "UPD" the line given, with the
  // navigation step handed back (+1 next, -1 previous, 0 end).
  std::function<void(InvoiceKey& key, int& line, const std::string& mode, int& step)> tfclin;
  // The header transaction.
  std::function<void(InvoiceKey& key)> tfcre;
  // The line's texts; both counters come back.
  std::function<void(InvoiceKey& key, int& line, int& lastLine, int& lastText, int limit)> tclintx;
  // The size grid entry of a master product on the line, and its view.
  std::function<void(Decimal& master, Decimal& quantity, Decimal& price, InvoiceKey& key, int& line, int& vatCode,
                     int& lastLine)>
      wcuadro;
  std::function<void(Decimal& master, InvoiceKey& key, int& line)> WVerCuadro;
  // The bonus quantities of the line.
  std::function<void(InvoiceKey& key, int& line)> wbonificar;
  // The associated document's header and the product's yearly flow.
  std::function<void(std::string& type, int& number, int& supplier)> WcVerCab;
  std::function<void(Decimal& product)> WAnioProd;
  // The confirm chain's screens: the invoice's due dates (on which its
  // confirmation rests), their view, the credit note's question (1 goes
  // on) and the confirm-and-print driver.
  std::function<void(InvoiceKey& key, int& controlCode)> tvrkcvenci;
  std::function<void(InvoiceKey& key)> WcVerVenc;
  std::function<void(int& printRequest)> wconfdoc;
  std::function<void(InvoiceKey& key, int controlCode, int& status)> PcPrint;
  // The credit note's follow-up and the invoice's certificate; the
  // procedures of confirm_checks.h unless a test records them.
  std::function<void(InvoiceKey& key)> trddncr;
  std::function<void(InvoiceKey& key)> pnewresg;
  // The panel closes itself (a refused confirmation); hides and shows
  // itself around the line transaction's navigation.
  std::function<void()> close;
  std::function<void(bool shown)> setShown;
};

class InvoicePanel {
 public:
  InvoicePanel(const InvoiceKey& key, InvoicePanelCalls calls);

  // START then the first load.
  void open();
  // A load: REFRESH, the lines and header values, the first row current
  // (with keepPosition the row at the same place, when there still is one).
  void load(bool keepPosition = false);

  // The panel's own actions, by the names the dispatch knows.
  void panelIdOnOff();
  void eliminar();
  void editar();
  void detallesLinea();
  void agregar();
  void confirmar();
  void flujo();
  void cuadro();
  void modificar();
  void bonificar();
  void asociado();
  // Runs the action of that name (letter case aside, the whole text);
  // false when the name is none of the panel's.
  bool dispatch(const std::string& name);

  // Row moves: the current row, first, previous, next and last.
  void setCurrent(int row);
  int current() const { return current_; }
  const InvoiceLineRow& currentLine() const { return line_; }
  InvoiceLineRow& currentLine() { return line_; }
  const std::vector<InvoiceLineRow>& rows() const { return rows_; }
  std::vector<InvoiceLineRow>& rows() { return rows_; }

  const InvoiceKey& key() const { return key_; }
  const InvoiceHeader& header() const { return header_; }
  int status() const { return header_.CDocuStatu; }
  const LoadBookkeeping& bookkeeping() const { return kept_; }
  const std::string& typeDescription() const { return typeDescription_; }
  const std::string& associatedDescription() const { return associatedDescription_; }
  int confirmRight() const { return confirmRight_; }
  bool buttonDisabled(const std::string& name) const { return disabled_.count(name) > 0; }
  bool panelIdShown() const { return panelIdShown_; }
  // How many loads the panel has run: a screen redraws its rows only after
  // a load, so that what a user typed into a row stays until the next one.
  int loadCount() const { return loads_; }

  // The station context read at START.
  int userCode = 0, branchCode = 0;
  std::string userName, station, branchName, companyTitle;

 private:
  void start();
  // The confirm chain; confirmar() runs it and then renews the status.
  void confirmChain();
  // The status the document holds stored, read again after the confirm
  // chain: a document the chain confirmed shows confirmed, with the
  // buttons of a confirmed document disabled, while its lines and header
  // values stay as shown until the next load.
  void renewStatus();
  void disableConfirmedButtons(bool bonus);
  void closePanel();

  InvoiceKey key_;
  InvoicePanelCalls calls_;
  InvoiceHeader header_;
  LoadBookkeeping kept_;
  std::vector<InvoiceLineRow> rows_;
  InvoiceLineRow line_;
  int current_ = -1;
  std::string typeDescription_, associatedDescription_;
  int confirmRight_ = 1;
  std::set<std::string> disabled_;
  bool panelIdShown_ = false;
  int loads_ = 0;
};

}  // namespace nax::purchases::invoicepanel
