// The commands of nax-backoffice: each opens one panel of the member road on
// the program's connection, and the panels lead on from there as they do
// from the terminal. The commands stand in one table (backoffice.cpp), each
// with its words and what it runs; the usage is built from it. What each
// opens:
//
//   retencion CUENTA [DD/MM/AAAA]   review of the member's retention for that run date
//                                   (without a date, the coming run)
//   vencimientos TIPO NUMERO [--afectados]
//   vencimientos-compra TIPO NUMERO PROVEEDOR [--afectados]
//                                   a purchase document's due dates, or those a payment document paid
//   papeles TIPO NUMERO CUENTA
//   cabezal TIPO NUMERO
//   compra TIPO NUMERO PROVEEDOR         the purchase header, its lines, addenda and associated order
//   factura-compra TIPO NUMERO PROVEEDOR the edit panel of a purchase invoice (FC...) or credit note (NC...)
//   confirmar-compra TIPO NUMERO PROVEEDOR [CODIGO]
//                                        confirms the purchase document (control code 0 unless given),
//                                        then opens its header
//   formato-compra TIPO NUMERO           the print-format check of the document's type at the station
//   armar-fcre TIPO NUMERO PROVEEDOR     an FCRE invoice assembled from a confirmed delivery note
//   eliminar-compra TIPO NUMERO PROVEEDOR E|C|L
//                                   deletes an unconfirmed purchase document (E) or closes a
//                                   confirmed one that is not closed (C, or L without its box)
//   precio LISTA PRODUCTO [DD/MM/AAAA]   the price a sales line gets (currency 1)
//   etiquetas MODO PRODUCTO [CANTIDAD]   shelf labels in mode D, G, J or P
//   producto CODIGO                 the short product form (the product sheet without its right)
//   familia FAMILIA                      the family's subfamilies, to pick one (right 2150/20)
//   foto PRODUCTO                        the product's photo
//   seleccion iva|medida|elaboracion|empaque|imputacion [CODIGO]
//                                   a selection list or the account selection,
//                                   printing the code it hands back
//   flujo PRODUCTO                       the product's yearly flow
//   maestro PRODUCTO                     the yearly flow of the product's master
//   formato TIPO NUMERO MODO PLANTILLA [SALIDA]
//                                        the sales document printed from a template of the working folder
//   confirmar TIPO NUMERO CODIGO         the sales confirmation driver with that control code on
//                                        the stored status, committed, then the document's header
//   evento CODIGO [USUARIO]              raises the event (a watchdog's way to restart a daemon)
//   log-reparaciones TIPO NUMERO PROVEEDOR
//                                        appends a repair shipment to the day's repair log
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::program {

struct BackofficeCommand {
  std::string command;    // the command's word: "retencion", "cabezal", ...
  std::string type;       // the document type as typed; etiquetas: the mode; precio: the list as typed
  int number = 0;         // the document number; precio: the list; familia: the family
  Decimal product;        // precio, etiquetas, foto, producto, flujo, maestro: the product code
  Decimal quantity;       // etiquetas: the number of labels
  int account = 0;        // vencimientos-compra, compra, log-reparaciones: the supplier; evento: the user
  Date date;              // retencion: the run date, empty for the coming run; precio: the date, empty for today
  bool affected = false;  // vencimientos, vencimientos-compra --afectados
  Decimal code;           // seleccion: the code passed in (type holds the list)
  bool codeGiven = false;  // seleccion: whether a code was passed in
  int printMode = 0;         // formato: the print mode; confirmar-compra: the control code
  std::string templateFile;  // formato: the template, a file of the working folder
  std::string printOutput;   // formato: the output mode ("?" the listing, else raw)
  int controlCode = 0;       // confirmar: the confirmation control code
  std::string action;        // eliminar-compra: "E", "C" or "L"
};

// Reads the words that follow the program's name. False when they are not a
// command; `error` then names the word that is wrong and what it takes ("la
// cuenta se escribe con 1 a 6 cifras: -1"), the word that is missing or the
// one too many, or the command that is not one.
bool parseBackofficeCommand(const std::vector<std::string>& words, BackofficeCommand& command, std::string& error);

// The usage text of the program: one line per command, and the values of
// the words that take a few.
const char* backofficeUsage();
// The usage of one command (its line and the values of its words); the
// program's whole usage when `command` is none.
std::string backofficeUsageOf(const std::string& command);

// As the program reads its command line: true with the command read, or
// false with what is wrong written to `err` ("nax-backoffice: ...") and
// then the usage of that command, or of the program when the command is
// none.
bool readBackofficeCommand(const std::vector<std::string>& words, BackofficeCommand& command, std::ostream& err);

// Opens the command's panel and returns when it is closed: the program's
// exit status. A document, account, product, supplier, list, family, event
// or user that is not there is refused in a box before anything opens or
// is written, and so is an ask the command would do nothing for: status 1.
int runBackofficeCommand(const BackofficeCommand& command);

// As the program runs a command: its panel stands in the back office's main
// window, whose status line shows the mode of a data-entry screen and the
// progress of a procedure. The window is made (and shown maximised) when the
// program has none yet, and goes when the command ends.
int runBackofficeInMainWindow(const BackofficeCommand& command);

}  // namespace nax::program
