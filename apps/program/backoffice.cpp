#include "apps/program/backoffice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "apps/program/backoffice_keys.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "paydocs/payment_documents.h"
#include "paydocs/screens/paydocs_screens.h"
#include "paydocs/voucher_papers.h"
#include "platform/core/nearest_word.h"
#include "platform/core/session.h"
#include "platform/core/utf8.h"
#include "platform/db/connection.h"
#include "platform/screens/main_window.h"
#include "platform/screens/program_application.h"
#include "prices/price_resolution.h"
#include "printing/screens/printing_screens.h"
#include "products/form/screens/form_screens.h"
#include "products/form/shelf_labels.h"
#include "products/selection/screens/selection_screens.h"
#include "products/selection/selection_lists.h"
#include "products/statistics/screens/statistics_screens.h"
#include "products/viewer/screens/viewer_screens.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/purchase_deletion.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/driver/format_check.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/output/events.h"
#include "purchases/output/repair_log.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"
#include "retention/retention_review.h"
#include "sales/confirm/sales_records.h"
#include "sales/driver/confirm_driver.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::program {
namespace {

// ---------------------------------------------------------------------------
// The words of a command line.

// Digits only, with a minus where the range goes below 0: no blank and no
// plus sign, which the words' texts do not name.
bool wholeNumber(const std::string& text, long lo, long hi, int& out) {
  const size_t digits = lo < 0 && text.starts_with("-") ? 1 : 0;
  if (text.size() <= digits || text.size() > digits + 9 ||
      text.find_first_not_of("0123456789", digits) != std::string::npos)
    return false;
  const long v = std::stol(text);
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// A product code: up to fifteen digits, nothing else.
bool productCode(const std::string& text, Decimal& out) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = Decimal(text);
  return true;
}

// A number of labels: a count, digits only (a label is printed or queued
// whole: "2.5" and "2." are no count).
bool labelCount(const std::string& text, Decimal& out) {
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = Decimal(text);
  return true;
}

// The code a selection list is opened with: up to three digits, or for the
// account selection an account of the form 9999.999.
bool selectionCode(const std::string& list, const std::string& text, Decimal& out) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point), part = point == std::string::npos ? "" : text.substr(point + 1);
  const bool account = list == "imputacion";
  if (whole.empty() || whole.size() > (account ? 4u : 3u) || part.size() > (account ? 3u : 0u) ||
      (!account && point != std::string::npos) || whole.find_first_not_of("0123456789") != std::string::npos ||
      part.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = Decimal(text);
  return true;
}

// A day of the calendar written DD/MM/AAAA.
bool calendarDay(const std::string& text, Date& out) {
  const auto d = Date::parseDmy(text);
  if (!d || d->empty()) return false;
  out = *d;
  return true;
}

// The control codes of the purchase confirmation: 0 to 8 but 5, which only
// prints a copy (the header's "Imprimir Copia"), and the same with 10 added
// for the automatic application of payments. A code the driver gives no
// meaning of its own (below 0, 9, from 19 on) confirms nothing it names.
bool purchaseControlCode(int code) {
  const int base = code >= 10 ? code - 10 : code;
  return code >= 0 && code <= 18 && base >= 0 && base <= 8 && base != 5;
}

// What a wrong word is told with: what the word takes, then the word as
// typed (an empty one as "").
bool wrong(std::string& error, const std::string& takes, const std::string& word) {
  error = takes + ": " + (word.empty() ? std::string("\"\"") : word);
  return false;
}

// One word of a command: its name in the usage and how it is read into
// the command, telling what is wrong with it when it is not one.
struct Word {
  const char* shown;
  bool (*read)(const std::string& word, BackofficeCommand& c, std::string& error);
};

bool readAccount(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, 0, 999999, c.account) || wrong(e, "la cuenta se escribe con 1 a 6 cifras", w);
}
bool readRunDate(const std::string& w, BackofficeCommand& c, std::string& e) {
  return calendarDay(w, c.date) || wrong(e, "la fecha del proceso es un día que existe, escrito DD/MM/AAAA", w);
}
bool readDate(const std::string& w, BackofficeCommand& c, std::string& e) {
  return calendarDay(w, c.date) || wrong(e, "la fecha es un día que existe, escrito DD/MM/AAAA", w);
}
bool readType(const std::string& w, BackofficeCommand& c, std::string& e) {
  if (trimBlanks(w).empty()) {
    e = "el tipo de comprobante está vacío";
    return false;
  }
  if (common::charCount(w) > 7) return wrong(e, "el tipo de comprobante se escribe con 1 a 7 caracteres", w);
  c.type = w;
  return true;
}
bool readNumber(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, 0, 9999999, c.number) || wrong(e, "el número del comprobante se escribe con 1 a 7 cifras", w);
}
bool readSupplier(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, 0, 999999, c.account) || wrong(e, "el proveedor se escribe con 1 a 6 cifras", w);
}
bool readAffected(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.affected = w == "--afectados";
  return c.affected || wrong(e, "la opción es --afectados", w);
}
bool readPurchaseCode(const std::string& w, BackofficeCommand& c, std::string& e) {
  return (wholeNumber(w, 0, 18, c.printMode) && purchaseControlCode(c.printMode)) ||
         wrong(e, "el código de control es de 0 a 4 o de 6 a 8, o uno de ellos más 10", w);
}
bool readSalesCode(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, -99, 99, c.controlCode) || wrong(e, "el código de control es un número entero de -99 a 99", w);
}
bool readPrintMode(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, -99, 99, c.printMode) || wrong(e, "el modo de impresión es un número entero de -99 a 99", w);
}
// The template is a file of the working folder: a name that reaches
// another folder is refused.
bool readTemplate(const std::string& w, BackofficeCommand& c, std::string& e) {
  if (w.empty() || w.find_first_of("/\\") != std::string::npos || w == "." || w == "..")
    return wrong(e, "la plantilla es un nombre de archivo de la carpeta de trabajo", w);
  c.templateFile = w;
  return true;
}
bool readOutput(const std::string& w, BackofficeCommand& c, std::string&) {
  c.printOutput = w;
  return true;
}
bool readAction(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.action = w;
  return w == "E" || w == "C" || w == "L" || wrong(e, "la acción es E (eliminar), C (cerrar) o L (cerrar sin el cuadro)", w);
}
bool readPriceList(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.type = w;
  return wholeNumber(w, 0, 999999, c.number) || wrong(e, "la lista de precios se escribe con 1 a 6 cifras", w);
}
bool readProduct(const std::string& w, BackofficeCommand& c, std::string& e) {
  return productCode(w, c.product) || wrong(e, "el producto se escribe con 1 a 15 cifras", w);
}
// The modes of the shelf labels, one letter each: the label job queued for
// the external system, the gondola labels, the price labels and the marked
// ones (the procedure's every other letter).
bool readLabelMode(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.type = w;
  return w == "D" || w == "G" || w == "J" || w == "P" ||
         wrong(e, "el modo de las etiquetas es D (a la cola), G (de góndola), J (de precio) o P (marcadas)", w);
}
bool readLabelQuantity(const std::string& w, BackofficeCommand& c, std::string& e) {
  return (labelCount(w, c.quantity) && c.quantity > Decimal(0)) ||
         wrong(e, "la cantidad de etiquetas es un número entero de 1 a 99999999", w);
}
bool readFamily(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, 0, 999, c.number) || wrong(e, "la familia se escribe con 1 a 3 cifras", w);
}
bool readSelectionList(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.type = w;
  return w == "iva" || w == "medida" || w == "elaboracion" || w == "empaque" || w == "imputacion" ||
         wrong(e, "la lista es iva, medida, elaboracion, empaque o imputacion", w);
}
bool readSelectionCode(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.codeGiven = selectionCode(c.type, w, c.code);
  return c.codeGiven || wrong(e,
                              c.type == "imputacion" ? "la imputación se escribe con hasta 4 cifras, un punto y hasta 3"
                                                     : "el código se escribe con 1 a 3 cifras",
                              w);
}
bool readEvent(const std::string& w, BackofficeCommand& c, std::string& e) {
  c.type = w;
  return (!w.empty() && common::charCount(w) <= 10) || wrong(e, "el evento se escribe con 1 a 10 caracteres", w);
}
bool readUser(const std::string& w, BackofficeCommand& c, std::string& e) {
  return wholeNumber(w, 0, 9999, c.account) || wrong(e, "el usuario se escribe con 1 a 4 cifras", w);
}

constexpr Word kAccount{"CUENTA", readAccount}, kRunDate{"DD/MM/AAAA", readRunDate}, kDate{"DD/MM/AAAA", readDate},
    kType{"TIPO", readType}, kNumber{"NUMERO", readNumber}, kSupplier{"PROVEEDOR", readSupplier},
    kAffected{"--afectados", readAffected}, kPurchaseCode{"CODIGO", readPurchaseCode},
    kSalesCode{"CODIGO", readSalesCode}, kPrintMode{"MODO", readPrintMode}, kTemplate{"PLANTILLA", readTemplate},
    kOutput{"SALIDA", readOutput}, kAction{"E|C|L", readAction}, kPriceList{"LISTA", readPriceList},
    kProduct{"PRODUCTO", readProduct}, kProductCode{"CODIGO", readProduct}, kLabelMode{"MODO", readLabelMode},
    kLabelQuantity{"CANTIDAD", readLabelQuantity}, kFamily{"FAMILIA", readFamily},
    kSelectionList{"iva|medida|elaboracion|empaque|imputacion", readSelectionList},
    kSelectionCode{"CODIGO", readSelectionCode}, kEvent{"CODIGO", readEvent}, kUser{"USUARIO", readUser};

// ---------------------------------------------------------------------------
// What the commands share.

// A command that cannot open what it was asked for says so in a box, in
// the system's words, titled with the area the command belongs to.
int refuse(const char* area, const std::string& text) {
  messages().exclaim(area, text);
  return 1;
}

std::string storedType(const BackofficeCommand& c) { return common::fixedWidth(c.type, 7); }

// A purchase document as the refusals name it.
std::string purchaseNamed(const BackofficeCommand& c) {
  return c.type + " " + std::to_string(c.number) + " del Proveedor " + std::to_string(c.account);
}

// The sales document the command names is there before anything opens on
// it or is written for it; refused in a box when it is not.
bool salesDocumentThere(const BackofficeCommand& c) {
  if (salesDocumentFound(storedType(c), c.number)) return true;
  refuse("Nax Ventas", notFoundDocument(storedType(c), c.number));
  return false;
}

// The status of the purchase document the command names; none (refused in
// a box) when it, or its supplier, is not there.
std::optional<int> purchaseDocumentThere(const BackofficeCommand& c) {
  const std::optional<int> status = purchaseDocumentStatus(storedType(c), c.number, c.account);
  if (!status) refuse("Nax Compras", notFoundPurchaseDocument(storedType(c), c.number, c.account));
  return status;
}

// A product the command names is there.
bool productThere(const BackofficeCommand& c) {
  if (productFound(c.product)) return true;
  refuse("Nax Ventas", "No se encontró el Producto " + c.product.str());
  return false;
}

// The size of a file, 0 when it is not there.
std::uintmax_t fileSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

// Whether the working folder holds the template, whatever the letter case
// of its name (as the interpreter finds it).
bool templateInWorkingFolder(const std::string& name) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(std::filesystem::current_path(ec), ec), end; !ec && it != end;
       it.increment(ec))
    if (toLower(it->path().filename().string()) == toLower(name) && it->is_regular_file(ec)) return true;
  return false;
}

// The session's messages, passed on as they come, with the last text the
// status line was given kept: the template interpreter tells there why it
// printed nothing, and the command tells it again in its box.
class StatusKept final : public ForwardingMessages {
 public:
  StatusKept() : ForwardingMessages(session().messages) { session().messages = this; }
  ~StatusKept() override { session().messages = to_; }
  StatusKept(const StatusKept&) = delete;
  StatusKept& operator=(const StatusKept&) = delete;
  const std::string& last() const { return last_; }

  void status(const std::string& text) override {
    if (!trimBlanks(text).empty()) last_ = text;
    to_->status(text);
  }

 private:
  std::string last_;
};

// ---------------------------------------------------------------------------
// The commands, each with its refusals: a key that names nothing, or an ask
// the command would do nothing for, is told in a box before anything opens
// or is written, and the command ends with 1.

int runRetention(const BackofficeCommand& c) {
  if (!retention::reviewMemberRetention(c.account, c.date))
    return refuse("Nax Ventas", "No se encontró la Cuenta " + std::to_string(c.account));
  return 0;
}

int runDueDates(const BackofficeCommand& c) {
  if (!salesDocumentThere(c)) return 1;
  std::string type = storedType(c);
  int number = c.number;
  if (c.affected)
    sales::duedates::screens::WVerVAfc(type, number);
  else
    sales::duedates::screens::WVerVenc(type, number);
  return 0;
}

int runPurchaseDueDates(const BackofficeCommand& c) {
  if (!purchaseDocumentThere(c)) return 1;
  if (c.affected)
    purchases::duedates::screens::WcVerVAf(storedType(c), c.number, c.account);
  else
    purchases::duedates::screens::WcVerVenc(storedType(c), c.number, c.account);
  return 0;
}

int runPapers(const BackofficeCommand& c) {
  if (!salesDocumentThere(c)) return 1;
  std::string text = paydocs::voucherNumber14(c.number), probe = text;
  int shown = 0;
  if (!paydocs::findVoucherKey(storedType(c), probe, c.account, shown))
    return refuse("Nax Ventas", "No hay Papeles de Pago movidos por " + c.type + " " + std::to_string(c.number) +
                                    " de la Cuenta " + std::to_string(c.account));
  paydocs::screens::PverDoc2015(storedType(c), text, c.account);
  return 0;
}

int runSalesHeader(const BackofficeCommand& c) {
  if (!salesDocumentThere(c)) return 1;
  std::string type = storedType(c);
  int number = c.number;
  sales::viewer::screens::WvVerCab(type, number);
  return 0;
}

// A panel on the purchase document of the command's key.
int openOnPurchase(const BackofficeCommand& c, void (*open)(std::string& type, int& number, int& supplier)) {
  std::string type = storedType(c);
  int number = c.number, supplier = c.account;
  open(type, number, supplier);
  return 0;
}

int runPurchaseHeader(const BackofficeCommand& c) {
  return purchaseDocumentThere(c) ? openOnPurchase(c, purchases::viewer::screens::WcVerCab) : 1;
}

// The panel works on supplier invoices (FC...) and credit notes (NC...):
// its lines, confirmation and due dates are theirs.
int runPurchaseInvoice(const BackofficeCommand& c) {
  if (!purchaseDocumentThere(c)) return 1;
  const std::string family = c.type.substr(0, 2);
  if (family != "FC" && family != "NC")
    return refuse("Nax Compras", purchaseNamed(c) + " no es una Factura ni una Nota de Crédito: el panel de "
                                                    "Facturas y Notas de Crédito no lo abre");
  return openOnPurchase(c, purchases::invoicepanel::screens::WvrkCFactur);
}

// Confirmed as the invoice panel confirms. The driver tells in its own
// boxes why it stopped (the right or the user denied, no printer, the
// matching refused, a document confirmed already or taken by another
// station) and hands back a status of 0 or more only when it confirmed the
// document, or completed what a cut confirmation left undone: only then
// does the header open, showing the confirmer, the status and the entry.
int runPurchaseConfirmation(const BackofficeCommand& c) {
  if (!purchaseDocumentThere(c)) return 1;
  std::string type = storedType(c);
  int number = c.number, supplier = c.account, code = c.printMode, status = -1;
  purchases::driver::PcPrint(type, number, supplier, code, status);
  if (status < 0) return 1;
  std::cout << "Confirmación de " << c.type << " " << number << ": estado " << status << std::endl;
  purchases::viewer::screens::WcVerCab(type, number, supplier);
  return 0;
}

// The check refuses, in its own box, a station nobody is logged on at:
// then nothing was checked.
int runFormatCheck(const BackofficeCommand& c) {
  if (!purchaseDocumentNumberFound(storedType(c), c.number))
    return refuse("Nax Compras", notFoundDocument(storedType(c), c.number));
  int user = 0;
  const bool loggedOn = common::stationUser(user) && user != 0;
  purchases::driver::PPruCFMT(storedType(c), c.number, 0, "");
  if (!loggedOn) return 1;
  std::cout << "Formato de " << c.type << " " << c.number << " comprobado" << std::endl;
  return 0;
}

int runInvoiceAssembly(const BackofficeCommand& c) {
  if (const std::string why = purchases::assembly::deliveryNoteRefusal(storedType(c), c.number, c.account);
      !why.empty())
    return refuse("Nax Compras", purchaseNamed(c) + " " + why);
  purchases::assembly::PArmaFCRE(storedType(c), c.number, c.account);
  return 0;
}

// Only an unconfirmed document is deleted and only a confirmed one that is
// not closed is closed; the other asks would do nothing, or close again
// what is closed with another audit line, and the command says so.
int runPurchaseDeletion(const BackofficeCommand& c) {
  const std::optional<int> status = purchaseDocumentThere(c);
  if (!status) return 1;
  const std::string named = purchaseNamed(c);
  const bool remove = c.action == "E";
  if (remove && *status >= 0) return refuse("Nax Compras", named + " está Confirmado: no se elimina");
  if (!remove && *status < 0) return refuse("Nax Compras", named + " no está Confirmado: no se cierra");
  if (!remove && *status == 2) return refuse("Nax Compras", named + " ya está Cerrada");
  const int rc = purchases::assembly::PDelORDC(storedType(c), c.number, c.account, c.action);
  if (rc != db::kOk)
    return refuse("Nax Compras", (remove ? "La Eliminación de " : "El Cierre de ") + named + " no se completó (" +
                                     std::to_string(rc) + ")");
  std::cout << (remove ? "Eliminado " : "Cerrado ") << named << std::endl;
  return 0;
}

// Priced as a sales line: in national currency, prompting when neither list
// has a price. A list or a product that is not there has no price to tell,
// nor one to ask for.
int runPrice(const BackofficeCommand& c) {
  if (!priceListFound(c.number)) return refuse("Nax Ventas", "No se encontró la Lista de Precios " + c.type);
  if (!productThere(c)) return 1;
  Date date = c.date.empty() ? Clock::today() : c.date;
  int list = c.number, currency = 1;
  Decimal product = c.product, price = 0;
  prices::PGetPriz(list, product, currency, date, "FC", Date(), 0, price);
  const std::string text = "Precio de " + c.product.str() + " en la Lista " + c.type + " al " + date.dmy() + ": " +
                           price.formatted(2) + " (moneda " + std::to_string(currency) + ")";
  std::cout << text << std::endl;
  messages().info("Nax Ventas", text);
  return 0;
}

// A label job is queued whatever its quantity (the external system settles
// it); the printing modes print one label per whole unit of the quantity
// they settle on, and a run that printed none says so.
int runLabels(const BackofficeCommand& c) {
  if (!productThere(c)) return 1;
  Decimal product = c.product, quantity = c.quantity;
  products::form::PEtiq9_2020(c.type, "", 0, 0, product, quantity, 0);
  if (c.type != "D" && quantity.round(2) < Decimal(1))
    return refuse("Nax Ventas", "No se imprimió ninguna Etiqueta de " + c.product.str());
  std::cout << "Etiquetas de " << c.product.str() << ": " << quantity.str() << std::endl;
  return 0;
}

// A product code that is not there is a new product to the form, which
// opens on it to insert it.
int runProductForm(const BackofficeCommand& c) {
  Decimal product = c.product;
  products::form::screens::TProdMini(product);
  return 0;
}

// The list serves the product form, which only a user holding 2150/20
// reaches.
int runFamily(const BackofficeCommand& c) {
  int allowed = 0;
  common::PTienePermiso(2150, 20, allowed);
  if (allowed != 1) return refuse("Nax Ventas", "El Usuario no tiene permiso para modificar productos (2150/20)");
  if (!familyFound(c.number)) return refuse("Nax Ventas", "No se encontró la Familia " + std::to_string(c.number));
  int family = c.number, subfamily = 0;
  products::viewer::screens::WSelSFam(family, subfamily);
  std::cout << "SubFamilia " << subfamily << std::endl;
  return 0;
}

// A panel on a product that is there.
int openOnProduct(const BackofficeCommand& c, void (*open)(Decimal& product)) {
  if (!productThere(c)) return 1;
  Decimal product = c.product;
  open(product);
  return 0;
}

int runPhoto(const BackofficeCommand& c) { return openOnProduct(c, products::viewer::screens::wwprfoto); }

// The selection lists hand back the code they were opened with when the
// person leaves without choosing: a code the list does not hold would come
// back as though chosen, so it is refused before the list opens.
int runSelection(const BackofficeCommand& c) {
  namespace sel = products::selection;
  if (c.type == "imputacion") {
    if (c.codeGiven && !accountFound(c.code))
      return refuse("Nax Ventas", "No se encontró la Imputación " + c.code.str(3));
    Decimal code = c.code;
    sel::screens::WSelImpu(code);
    std::cout << "Imputación: " << code.str(3) << std::endl;
    return 0;
  }
  struct List {
    const char* word;
    const char* named;
    const sel::SelectionList& (*list)();
    void (*open)(int&);
  };
  static constexpr List lists[] = {{"iva", "el Iva", sel::selIva, sel::screens::WSelIva},
                                   {"medida", "la Medida", sel::selMedi, sel::screens::WSelMedi},
                                   {"elaboracion", "la Elaboración", sel::selElab, sel::screens::WSelElab},
                                   {"empaque", "el Empaque", sel::selEmpa, sel::screens::WSelEmpa}};
  const List* list = std::find_if(std::begin(lists), std::end(lists), [&](const List& l) { return c.type == l.word; });
  int code = static_cast<int>(c.code.toInteger());
  if (c.codeGiven && !selectionCodeFound(list->list(), code))
    return refuse("Nax Ventas", std::string("No se encontró ") + list->named + " " + std::to_string(code));
  list->open(code);
  std::cout << "Código: " << code << std::endl;
  return 0;
}

int runFlow(const BackofficeCommand& c) { return openOnProduct(c, products::statistics::screens::WAnioProd); }

int runMasterFlow(const BackofficeCommand& c) {
  if (productFound(c.product) && productMaster(c.product) == Decimal(0))
    return refuse("Nax Ventas", "El Producto " + c.product.str() + " no tiene Maestro");
  return openOnProduct(c, products::statistics::screens::WAnioMast);
}

// The interpreter tells on the status line why a template printed
// nothing (missing, empty, without its header, too large); the command
// tells it again in its box.
int runTemplatePrint(const BackofficeCommand& c) {
  if (!salesDocumentThere(c)) return 1;
  if (!templateInWorkingFolder(c.templateFile))
    return refuse("Nax Ventas", "No se encontró la Plantilla " + c.templateFile);
  int result = 0;
  std::string why;
  {
    StatusKept status;
    result = printing::screens::xinterpr(storedType(c), c.number, c.printMode, c.templateFile, c.printOutput);
    why = status.last();
  }
  if (result > 0 || (result == 0 && c.printMode == 5)) {
    std::cout << "Formato " << c.templateFile << ": " << result << std::endl;
    return 0;
  }
  return refuse("Nax Ventas", c.type + " " + std::to_string(c.number) + " no se imprimió con la Plantilla " +
                                  c.templateFile + (why.empty() ? "" : ": " + why));
}

// The driver runs on the status the document holds and stores its run, the
// hold at -8 included, with one commit of its own; the commit here ends
// whatever a step after that commit left pending.
int runSalesConfirmation(const BackofficeCommand& c) {
  std::string type = storedType(c);
  int number = c.number;
  documents::DocumeRow header;
  if (!documents::readDocume(type, c.number, header)) return refuse("Nax Ventas", notFoundDocument(type, c.number));
  int status = header.DocuStatus;
  int rc = sales::driver::PVPrint(type, c.number, c.controlCode, status, "");
  if (rc == db::kOk) rc = db::Default().commit();
  // The status told is the one stored, which the header then shows: the
  // driver's own variable keeps the status it ran on.
  if (rc == db::kOk && documents::readDocume(type, c.number, header)) status = header.DocuStatus;
  std::cout << "Estado de " << c.type << " " << c.number << ": " << status << std::endl;
  if (rc != db::kOk)
    return refuse("Nax Ventas", "La Confirmación de " + c.type + " " + std::to_string(c.number) +
                                    " no se completó (" + std::to_string(rc) + ")");
  sales::viewer::screens::WvVerCab(type, number);
  return 0;
}

// The instance is raised whatever the mail does; a notice that could not
// go is told here as well as in the audit. A code that names no event
// raises nothing, nor does a user that is not there (0 is the station's).
int runEvent(const BackofficeCommand& c) {
  const std::optional<int> last = eventLastInstance(c.type);
  if (!last) return refuse("Nax Compras", "No se encontró el Evento " + c.type);
  if (c.account != 0 && !common::userExists(c.account))
    return refuse("Nax Compras", "No se encontró el Usuario " + std::to_string(c.account));
  const std::vector<std::string> failed = purchases::output::PEvento(c.type, c.account, "", 0, 0, "", "");
  // An event is raised when its counter moved: before a quarter past
  // midnight, or on a counter another station holds, nothing is.
  const std::optional<int> raised = eventLastInstance(c.type);
  if (!raised || *raised == *last) return refuse("Nax Compras", "No se levantó el Evento " + c.type);
  std::cout << "Evento " << c.type << " " << *raised << std::endl;
  if (!failed.empty()) {
    std::string text;
    for (const std::string& f : failed) text += (text.empty() ? "" : "\n") + f;
    messages().exclaim("Nax Compras", text);
  }
  return 0;
}

// The log is written for a repair shipment with lines only; the command
// says it was written when the day's file took the lines, and otherwise
// the log's own box has told why not.
int runRepairLog(const BackofficeCommand& c) {
  if (!purchaseDocumentThere(c)) return 1;
  const std::string type = storedType(c), named = purchaseNamed(c);
  if (type.substr(0, 2) != "EN" || purchaseDocumentValue(type, c.number, c.account) != "R")
    return refuse("Nax Compras", named + " no es un Envío a Reparación");
  if (!purchaseDocumentHasLines(type, c.number, c.account))
    return refuse("Nax Compras", named + " no tiene Líneas: no se grabó el Log de Reparaciones");
  const std::string log = purchases::output::repairLogPath(Clock::today());
  const std::uintmax_t before = fileSize(log);
  purchases::output::PEnviLog(type, c.number, c.account);
  if (fileSize(log) <= before) return 1;
  std::cout << "Log de reparaciones de " << c.type << " " << c.number << ": " << log << std::endl;
  return 0;
}

// ---------------------------------------------------------------------------
// The table: each command's words (the first `required` of them must be
// given, the rest may follow in order), what it runs, and the values of a
// word that takes a few, told under its usage line.

struct Command {
  const char* name;
  std::vector<Word> words;
  size_t required;
  int (*run)(const BackofficeCommand&);
  const char* values = nullptr;
};

const std::vector<Command>& commands() {
  static const std::vector<Command> table{
      {"retencion", {kAccount, kRunDate}, 1, runRetention},
      {"vencimientos", {kType, kNumber, kAffected}, 2, runDueDates},
      {"vencimientos-compra", {kType, kNumber, kSupplier, kAffected}, 3, runPurchaseDueDates},
      {"papeles", {kType, kNumber, kAccount}, 3, runPapers},
      {"cabezal", {kType, kNumber}, 2, runSalesHeader},
      {"compra", {kType, kNumber, kSupplier}, 3, runPurchaseHeader},
      {"factura-compra", {kType, kNumber, kSupplier}, 3, runPurchaseInvoice},
      {"confirmar-compra", {kType, kNumber, kSupplier, kPurchaseCode}, 3, runPurchaseConfirmation,
       "CODIGO: 0 si no se da, 1 a 4 o 6 a 8; con 10 más (10 a 14, 16 a 18) aplica además los pagos"},
      {"formato-compra", {kType, kNumber}, 2, runFormatCheck},
      {"armar-fcre", {kType, kNumber, kSupplier}, 3, runInvoiceAssembly},
      {"eliminar-compra", {kType, kNumber, kSupplier, kAction}, 4, runPurchaseDeletion},
      {"precio", {kPriceList, kProduct, kDate}, 2, runPrice},
      {"etiquetas", {kLabelMode, kProduct, kLabelQuantity}, 2, runLabels,
       "MODO: D (a la cola), G (de góndola), J (de precio) o P (marcadas)"},
      {"producto", {kProductCode}, 1, runProductForm},
      {"familia", {kFamily}, 1, runFamily},
      {"foto", {kProduct}, 1, runPhoto},
      {"seleccion", {kSelectionList, kSelectionCode}, 1, runSelection},
      {"flujo", {kProduct}, 1, runFlow},
      {"maestro", {kProduct}, 1, runMasterFlow},
      {"formato", {kType, kNumber, kPrintMode, kTemplate, kOutput}, 4, runTemplatePrint},
      {"confirmar", {kType, kNumber, kSalesCode}, 3, runSalesConfirmation},
      {"evento", {kEvent, kUser}, 1, runEvent},
      {"log-reparaciones", {kType, kNumber, kSupplier}, 3, runRepairLog},
  };
  return table;
}

const Command* commandNamed(const std::string& name) {
  for (const Command& c : commands())
    if (name == c.name) return &c;
  return nullptr;
}

std::string usageLines(const Command& c, const char* lead) {
  std::string line = std::string(lead) + "nax-backoffice " + c.name;
  for (size_t i = 0; i < c.words.size(); ++i)
    line += i < c.required ? std::string(" ") + c.words[i].shown : std::string(" [") + c.words[i].shown + "]";
  line += "\n";
  if (c.values) line += std::string("         ") + c.values + "\n";
  return line;
}

std::string wholeUsage() {
  std::string text;
  for (const Command& c : commands()) text += usageLines(c, text.empty() ? "uso: " : "     ");
  return text;
}

}  // namespace

const char* backofficeUsage() {
  static const std::string text = wholeUsage();
  return text.c_str();
}

std::string backofficeUsageOf(const std::string& command) {
  const Command* c = commandNamed(command);
  return c ? usageLines(*c, "uso: ") : backofficeUsage();
}

bool parseBackofficeCommand(const std::vector<std::string>& a, BackofficeCommand& c, std::string& error) {
  error.clear();
  c = BackofficeCommand();
  if (a.empty()) {
    error = "falta el comando";
    return false;
  }
  // A word that is not UTF-8 is no text the database could be asked for.
  for (size_t i = 0; i < a.size(); ++i)
    if (!validUtf8(a[i])) {
      error = "la palabra " + std::to_string(i + 1) + " no es texto UTF-8";
      return false;
    }
  const Command* command = commandNamed(a[0]);
  if (!command) {
    std::vector<std::string> names;
    for (const Command& each : commands()) names.push_back(each.name);
    error = noSuchWord("no hay tal comando", a[0], names);
    return false;
  }
  c.command = a[0];
  const size_t given = a.size() - 1;
  if (given < command->required) {
    error = std::string("falta la palabra ") + command->words[given].shown;
    return false;
  }
  if (given > command->words.size()) return wrong(error, "sobra una palabra", a[command->words.size() + 1]);
  for (size_t i = 0; i < given; ++i)
    if (!command->words[i].read(a[i + 1], c, error)) return false;
  return true;
}

bool readBackofficeCommand(const std::vector<std::string>& words, BackofficeCommand& command, std::ostream& err) {
  std::string error;
  if (parseBackofficeCommand(words, command, error)) return true;
  err << "nax-backoffice: " << error << "\n" << backofficeUsageOf(words.empty() ? "" : words[0]);
  return false;
}

int runBackofficeCommand(const BackofficeCommand& c) {
  const Command* command = commandNamed(c.command);
  return command ? command->run(c) : 2;
}

int runBackofficeInMainWindow(const BackofficeCommand& command) {
  std::unique_ptr<screens::MainWindow> own;
  if (!screens::MainWindow::instance()) {
    own = std::make_unique<screens::MainWindow>("Nax");
    own->showMaximized();
  }
  // A fault outside the panels' events (a panel's start, the command's own
  // reads) ends the program cleanly, after its box; one inside an event is
  // the application's and the panel goes on.
  try {
    return runBackofficeCommand(command);
  } catch (const db::FatalError&) {
    throw;
  } catch (const std::exception& e) {
    screens::reportFault(e);
    return 1;
  }
}

}  // namespace nax::program
