#include "apps/program/backoffice.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "apps/program/backoffice_keys.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/station_context.h"
#include "paydocs/payment_documents.h"
#include "paydocs/screens/paydocs_screens.h"
#include "paydocs/voucher_papers.h"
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

bool wholeNumber(const std::string& text, long lo, long hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// A product code: up to fifteen digits, nothing else.
bool productCode(const std::string& text, Decimal& out) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = Decimal(text);
  return true;
}

// A number of labels: digits with at most three decimals, not negative.
bool labelQuantity(const std::string& text, Decimal& out) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point), part = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 8 || part.size() > 3 ||
      whole.find_first_not_of("0123456789") != std::string::npos ||
      part.find_first_not_of("0123456789") != std::string::npos)
    return false;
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

// The size of a file, 0 when it is not there.
std::uintmax_t fileSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

// Whether the working folder holds the template, whatever the letter case
// of its name (as the interpreter finds it).
bool templateInWorkingFolder(const std::string& name) {
  auto lower = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  std::error_code ec;
  for (std::filesystem::directory_iterator it(std::filesystem::current_path(ec), ec), end; !ec && it != end;
       it.increment(ec))
    if (lower(it->path().filename().string()) == lower(name) && it->is_regular_file(ec)) return true;
  return false;
}

// A command that cannot open what it was asked for says so in a box, in
// the system's words, titled with the area the command belongs to.
int refuse(const char* area, const std::string& text) {
  messages().exclaim(area, text);
  return 1;
}

}  // namespace

const char* backofficeUsage() {
  return "uso: nax-backoffice retencion CUENTA [DD/MM/AAAA]\n"
         "       nax-backoffice vencimientos TIPO NUMERO [--afectados]\n"
         "       nax-backoffice vencimientos-compra TIPO NUMERO PROVEEDOR [--afectados]\n"
         "       nax-backoffice papeles TIPO NUMERO CUENTA\n"
         "       nax-backoffice cabezal TIPO NUMERO\n"
         "       nax-backoffice compra TIPO NUMERO PROVEEDOR\n"
         "       nax-backoffice factura-compra TIPO NUMERO PROVEEDOR\n"
         "       nax-backoffice confirmar-compra TIPO NUMERO PROVEEDOR [CODIGO]\n"
         "       nax-backoffice formato-compra TIPO NUMERO\n"
         "       nax-backoffice armar-fcre TIPO NUMERO PROVEEDOR\n"
         "       nax-backoffice eliminar-compra TIPO NUMERO PROVEEDOR E|C|L\n"
         "       nax-backoffice precio LISTA PRODUCTO [DD/MM/AAAA]\n"
         "       nax-backoffice etiquetas MODO PRODUCTO [CANTIDAD]\n"
         "       nax-backoffice producto CODIGO\n"
         "       nax-backoffice familia FAMILIA\n"
         "       nax-backoffice foto PRODUCTO\n"
         "       nax-backoffice seleccion iva|medida|elaboracion|empaque|imputacion [CODIGO]\n"
         "       nax-backoffice flujo PRODUCTO\n"
         "       nax-backoffice maestro PRODUCTO\n"
         "       nax-backoffice formato TIPO NUMERO MODO PLANTILLA [SALIDA]\n"
         "       nax-backoffice confirmar TIPO NUMERO CODIGO\n"
         "       nax-backoffice evento CODIGO [USUARIO]\n"
         "       nax-backoffice log-reparaciones TIPO NUMERO PROVEEDOR\n";
}

bool parseBackofficeCommand(const std::vector<std::string>& a, BackofficeCommand& c, std::string& error) {
  error.clear();
  c = BackofficeCommand();
  if (a.empty()) return false;
  // A word that is not UTF-8 is no text the database could be asked for.
  for (const std::string& word : a)
    if (!validUtf8(word)) return false;
  c.command = a[0];
  if (c.command == "retencion") {
    if (a.size() < 2 || a.size() > 3 || !wholeNumber(a[1], 1, 999999, c.account)) return false;
    if (a.size() == 3) {
      auto d = Date::parseDmy(a[2]);
      if (!d || d->empty()) {
        error = "la fecha del proceso se escribe DD/MM/AAAA";
        return false;
      }
      c.date = *d;
    }
    return true;
  }
  if (a.size() >= 2) c.type = a[1];
  if (c.command == "vencimientos") {
    if (a.size() < 3 || a.size() > 4 || !wholeNumber(a[2], 0, 9999999, c.number)) return false;
    if (a.size() == 4 && a[3] != "--afectados") return false;
    c.affected = a.size() == 4;
    return true;
  }
  if (c.command == "vencimientos-compra") {
    if (a.size() < 4 || a.size() > 5 || !wholeNumber(a[2], 0, 9999999, c.number) ||
        !wholeNumber(a[3], 0, 999999, c.account))
      return false;
    if (a.size() == 5 && a[4] != "--afectados") return false;
    c.affected = a.size() == 5;
    return true;
  }
  if (c.command == "papeles")
    return a.size() == 4 && wholeNumber(a[2], 0, 9999999, c.number) && wholeNumber(a[3], 0, 999999, c.account);
  if (c.command == "cabezal") return a.size() == 3 && wholeNumber(a[2], 0, 9999999, c.number);
  if (c.command == "formato") {
    // The template is a file of the working folder: a name that reaches
    // another folder is refused.
    if (a.size() < 5 || a.size() > 6 || a[1].empty() || common::charCount(a[1]) > 7 ||
        !wholeNumber(a[2], 0, 9999999, c.number) || !wholeNumber(a[3], -99, 99, c.printMode))
      return false;
    c.templateFile = a[4];
    if (c.templateFile.empty() || c.templateFile.find_first_of("/\\") != std::string::npos || c.templateFile == "." ||
        c.templateFile == "..") {
      error = "la plantilla es un nombre de archivo de la carpeta de trabajo";
      return false;
    }
    if (a.size() == 6) c.printOutput = a[5];
    return true;
  }
  if (c.command == "confirmar") {
    if (a.size() != 4 || a[1].empty() || common::charCount(a[1]) > 7 || !wholeNumber(a[2], 0, 9999999, c.number))
      return false;
    if (!wholeNumber(a[3], -99, 99, c.controlCode)) {
      error = "el código de control es un número entero de -99 a 99";
      return false;
    }
    return true;
  }
  if (c.command == "confirmar-compra") {
    // The control code as the invoice panel passes it: 0 unless given.
    if (a.size() < 4 || a.size() > 5 || a[1].empty() || common::charCount(a[1]) > 7 ||
        !wholeNumber(a[2], 0, 9999999, c.number) || !wholeNumber(a[3], 0, 999999, c.account))
      return false;
    return a.size() == 4 || wholeNumber(a[4], -99, 99, c.printMode);
  }
  if (c.command == "formato-compra")
    return a.size() == 3 && !a[1].empty() && common::charCount(a[1]) <= 7 && wholeNumber(a[2], 0, 9999999, c.number);
  if (c.command == "evento")
    return (a.size() == 2 || (a.size() == 3 && wholeNumber(a[2], 0, 9999, c.account))) && !a[1].empty() &&
           common::charCount(a[1]) <= 10;
  if (c.command == "eliminar-compra") {
    if (a.size() != 5 || a[1].empty() || common::charCount(a[1]) > 7 || !wholeNumber(a[2], 0, 9999999, c.number) ||
        !wholeNumber(a[3], 0, 999999, c.account))
      return false;
    c.action = a[4];
    if (c.action != "E" && c.action != "C" && c.action != "L") {
      error = "la acción es E (eliminar), C (cerrar) o L (cerrar sin el cuadro)";
      return false;
    }
    return true;
  }
  if (c.command == "compra" || c.command == "factura-compra" || c.command == "log-reparaciones" ||
      c.command == "armar-fcre")
    return a.size() == 4 && !a[1].empty() && common::charCount(a[1]) <= 7 && wholeNumber(a[2], 0, 9999999, c.number) &&
           wholeNumber(a[3], 0, 999999, c.account);
  if (c.command == "precio") {
    if (a.size() < 3 || a.size() > 4 || !wholeNumber(a[1], 0, 999999, c.number) || !productCode(a[2], c.product))
      return false;
    if (a.size() == 4) {
      auto d = Date::parseDmy(a[3]);
      if (!d || d->empty()) return false;
      c.date = *d;
    }
    return true;
  }
  if (c.command == "producto") return a.size() == 2 && productCode(a[1], c.product);
  if (c.command == "familia") return a.size() == 2 && wholeNumber(a[1], 0, 999, c.number);
  if (c.command == "foto") return a.size() == 2 && productCode(a[1], c.product);
  if (c.command == "flujo" || c.command == "maestro") return a.size() == 2 && productCode(a[1], c.product);
  if (c.command == "etiquetas") {
    if (a.size() < 3 || a.size() > 4 || a[1].empty() || !productCode(a[2], c.product)) return false;
    return a.size() == 3 || labelQuantity(a[3], c.quantity);
  }
  if (c.command == "seleccion") {
    if (a.size() < 2 || a.size() > 3) return false;
    if (c.type != "iva" && c.type != "medida" && c.type != "elaboracion" && c.type != "empaque" &&
        c.type != "imputacion")
      return false;
    return a.size() == 2 || selectionCode(c.type, a[2], c.code);
  }
  return false;
}

int runBackofficeCommand(const BackofficeCommand& c) {
  if (c.command == "retencion") {
    if (!retention::reviewMemberRetention(c.account, c.date))
      return refuse("Nax Ventas", "No se encontró la Cuenta " + std::to_string(c.account));
    return 0;
  }
  if (c.command == "precio") {
    // Priced as a sales line: in national currency, prompting when neither
    // list has a price. A list or a product that is not there has no price
    // to tell, nor one to ask for.
    if (!priceListFound(c.number)) return refuse("Nax Ventas", "No se encontró la Lista de Precios " + c.type);
    if (!productFound(c.product)) return refuse("Nax Ventas", "No se encontró el Producto " + c.product.str());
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
  if (c.command == "etiquetas") {
    if (!productFound(c.product)) return refuse("Nax Ventas", "No se encontró el Producto " + c.product.str());
    Decimal product = c.product, quantity = c.quantity;
    products::form::PEtiq9_2020(c.type, "", 0, 0, product, quantity, 0);
    std::cout << "Etiquetas de " << c.product.str() << ": " << quantity.str() << std::endl;
    return 0;
  }
  if (c.command == "familia") {
    // The list serves the product form, which only a user holding 2150/20
    // reaches.
    int allowed = 0;
    common::PTienePermiso(2150, 20, allowed);
    if (allowed != 1)
      return refuse("Nax Ventas", "El Usuario no tiene permiso para modificar productos (2150/20)");
    if (!familyFound(c.number)) return refuse("Nax Ventas", "No se encontró la Familia " + std::to_string(c.number));
    int family = c.number, subfamily = 0;
    products::viewer::screens::WSelSFam(family, subfamily);
    std::cout << "SubFamilia " << subfamily << std::endl;
    return 0;
  }
  if (c.command == "foto") {
    if (!productFound(c.product)) return refuse("Nax Ventas", "No se encontró el Producto " + c.product.str());
    Decimal product = c.product;
    products::viewer::screens::wwprfoto(product);
    return 0;
  }
  if (c.command == "producto") {
    Decimal product = c.product;
    products::form::screens::TProdMini(product);
    return 0;
  }
  if (c.command == "seleccion") {
    namespace sel = products::selection::screens;
    if (c.type == "imputacion") {
      Decimal code = c.code;
      sel::WSelImpu(code);
      std::cout << "Imputación: " << code.str(3) << std::endl;
      return 0;
    }
    int code = static_cast<int>(c.code.toInteger());
    if (c.type == "iva") sel::WSelIva(code);
    else if (c.type == "medida") sel::WSelMedi(code);
    else if (c.type == "elaboracion") sel::WSelElab(code);
    else sel::WSelEmpa(code);
    std::cout << "Código: " << code << std::endl;
    return 0;
  }
  if (c.command == "flujo" || c.command == "maestro") {
    if (!productFound(c.product)) return refuse("Nax Ventas", "No se encontró el Producto " + c.product.str());
    if (c.command == "maestro" && productMaster(c.product) == Decimal(0))
      return refuse("Nax Ventas", "El Producto " + c.product.str() + " no tiene Maestro");
    Decimal product = c.product;
    if (c.command == "flujo")
      products::statistics::screens::WAnioProd(product);
    else
      products::statistics::screens::WAnioMast(product);
    return 0;
  }
  if (c.command == "evento") {
    // The instance is raised whatever the mail does; a notice that could
    // not go is told here as well as in the audit. A code that names no
    // event raises nothing, nor does a user that is not there (0 is the
    // station's).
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
  std::string type = common::fixedWidth(c.type, 7);
  int number = c.number;
  // The document the command is given is there before anything opens on
  // it or is written for it.
  const bool salesKey = c.command == "cabezal" || c.command == "vencimientos" || c.command == "papeles" ||
                        c.command == "formato";
  const bool purchaseKey = c.command == "vencimientos-compra" || c.command == "compra" ||
                           c.command == "factura-compra" || c.command == "confirmar-compra" ||
                           c.command == "eliminar-compra" || c.command == "log-reparaciones";
  if (salesKey && !salesDocumentFound(type, number)) return refuse("Nax Ventas", notFoundDocument(type, number));
  int purchaseStatus = 0;
  if (purchaseKey) {
    const std::optional<int> stored = purchaseDocumentStatus(type, number, c.account);
    if (!stored) return refuse("Nax Compras", notFoundPurchaseDocument(type, number, c.account));
    purchaseStatus = *stored;
  }
  if (c.command == "formato-compra" && !purchaseDocumentNumberFound(type, number))
    return refuse("Nax Compras", notFoundDocument(type, number));
  if (c.command == "formato" && !templateInWorkingFolder(c.templateFile))
    return refuse("Nax Ventas", "No se encontró la Plantilla " + c.templateFile);
  if (c.command == "log-reparaciones") {
    // The log is written for a repair shipment with lines only; the command
    // says it was written when the day's file took the lines, and otherwise
    // the log's own box has told why not.
    const std::string named = c.type + " " + std::to_string(number) + " del Proveedor " + std::to_string(c.account);
    if (type.substr(0, 2) != "EN" || purchaseDocumentValue(type, number, c.account) != "R")
      return refuse("Nax Compras", named + " no es un Envío a Reparación");
    if (!purchaseDocumentHasLines(type, number, c.account))
      return refuse("Nax Compras", named + " no tiene Líneas: no se grabó el Log de Reparaciones");
    const std::string log = purchases::output::repairLogPath(Clock::today());
    const std::uintmax_t before = fileSize(log);
    purchases::output::PEnviLog(type, number, c.account);
    if (fileSize(log) <= before) return 1;
    std::cout << "Log de reparaciones de " << c.type << " " << number << ": " << log << std::endl;
    return 0;
  }
  if (c.command == "formato") {
    const int result = printing::screens::xinterpr(type, number, c.printMode, c.templateFile, c.printOutput);
    std::cout << "Formato " << c.templateFile << ": " << result << std::endl;
    return result > 0 || (result == 0 && c.printMode == 5) ? 0 : 1;
  }
  if (c.command == "confirmar") {
    // The driver runs on the status the document holds and commits the run
    // its steps asked to store; what it leaves pending (the hold at -8) is
    // committed here.
    sales::confirm::DocumeRow header;
    if (!sales::confirm::readDocume(type, number, header))
      return refuse("Nax Ventas", "No se encontró el Comprobante " + c.type + " " + std::to_string(number));
    int status = header.DocuStatus;
    int rc = sales::driver::PVPrint(type, number, c.controlCode, status, "");
    if (rc == db::kOk) rc = db::Default().commit();
    // The status told is the one stored, which the header then shows: the
    // driver's own variable keeps the status it ran on.
    if (rc == db::kOk && sales::confirm::readDocume(type, number, header)) status = header.DocuStatus;
    std::cout << "Estado de " << c.type << " " << number << ": " << status << std::endl;
    if (rc != db::kOk)
      return refuse("Nax Ventas", "La Confirmación de " + c.type + " " + std::to_string(number) +
                                      " no se completó (" + std::to_string(rc) + ")");
    sales::viewer::screens::WvVerCab(type, number);
    return 0;
  }
  if (c.command == "confirmar-compra") {
    // Confirmed as the invoice panel confirms; the header then shows the
    // confirmer, the status and the entry.
    int code = c.printMode, status = -1, supplier = c.account;
    purchases::driver::PcPrint(type, number, supplier, code, status);
    std::cout << "Confirmación de " << c.type << " " << number << ": estado " << status << std::endl;
    purchases::viewer::screens::WcVerCab(type, number, supplier);
    return 0;
  }
  if (c.command == "formato-compra") {
    // The check refuses, in its own box, a station nobody is logged on at:
    // then nothing was checked.
    int user = 0;
    const bool loggedOn = common::stationUser(user) && user != 0;
    purchases::driver::PPruCFMT(type, number, 0, "");
    if (!loggedOn) return 1;
    std::cout << "Formato de " << c.type << " " << number << " comprobado" << std::endl;
    return 0;
  }
  if (c.command == "vencimientos") {
    if (c.affected)
      sales::duedates::screens::WVerVAfc(type, number);
    else
      sales::duedates::screens::WVerVenc(type, number);
  } else if (c.command == "vencimientos-compra") {
    if (c.affected)
      purchases::duedates::screens::WcVerVAf(type, number, c.account);
    else
      purchases::duedates::screens::WcVerVenc(type, number, c.account);
  } else if (c.command == "papeles") {
    std::string text = paydocs::voucherNumber14(number), probe = text;
    int shown = 0;
    if (!paydocs::findVoucherKey(type, probe, c.account, shown))
      return refuse("Nax Ventas", "No hay Papeles de Pago movidos por " + c.type + " " + std::to_string(number) +
                                      " de la Cuenta " + std::to_string(c.account));
    paydocs::screens::PverDoc2015(type, text, c.account);
  } else if (c.command == "armar-fcre") {
    if (!purchases::assembly::confirmedDeliveryNote(type, number, c.account))
      return refuse("Nax Compras", c.type + " " + std::to_string(number) + " del Proveedor " +
                                       std::to_string(c.account) + " no es un Remito Confirmado");
    purchases::assembly::PArmaFCRE(type, number, c.account);
  } else if (c.command == "eliminar-compra") {
    // Only an unconfirmed document is deleted and only a confirmed one
    // closed; the other asks do nothing, and the command says so.
    const std::string named = c.type + " " + std::to_string(number) + " del Proveedor " + std::to_string(c.account);
    const bool remove = c.action == "E";
    if (remove && purchaseStatus >= 0) return refuse("Nax Compras", named + " está Confirmado: no se elimina");
    if (!remove && purchaseStatus < 0) return refuse("Nax Compras", named + " no está Confirmado: no se cierra");
    const int rc = purchases::assembly::PDelORDC(type, number, c.account, c.action);
    if (rc != db::kOk)
      return refuse("Nax Compras", (remove ? "La Eliminación de " : "El Cierre de ") + named + " no se completó (" +
                                       std::to_string(rc) + ")");
    std::cout << (remove ? "Eliminado " : "Cerrado ") << named << std::endl;
  } else if (c.command == "compra") {
    int supplier = c.account;
    purchases::viewer::screens::WcVerCab(type, number, supplier);
  } else if (c.command == "factura-compra") {
    int supplier = c.account;
    purchases::invoicepanel::screens::WvrkCFactur(type, number, supplier);
  } else {
    sales::viewer::screens::WvVerCab(type, number);
  }
  return 0;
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
