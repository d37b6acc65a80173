// The commands of nax-backoffice: each opens one panel of the member road on
// the program's connection, and the panels lead on from there as they do
// from the terminal.
//
//   retencion CUENTA [DD/MM/AAAA]   review of the member's retention for that run date
//                                   (without a date, the coming run)
//   vencimientos TIPO NUMERO [--afectados]
//   vencimientos-compra TIPO NUMERO PROVEEDOR [--afectados]
//                                   a purchase document's due dates, or those a payment document paid
//   papeles TIPO NUMERO CUENTA
//   cabezal TIPO NUMERO
//   compra TIPO NUMERO PROVEEDOR         the purchase header, its lines, addenda and associated order
//   precio LISTA PRODUCTO [DD/MM/AAAA]   the price a sales line gets (currency 1)
//   etiquetas MODO PRODUCTO [CANTIDAD]   shelf labels in that mode
//   producto CODIGO                 the short product form (the product sheet without its right)
//   seleccion iva|medida|elaboracion|empaque|imputacion [CODIGO]
//                                   a selection list or the account selection,
//                                   printing the code it hands back
//   familia FAMILIA                      the family's subfamilies, to pick one (right 2150/20)
//   foto PRODUCTO                        the product's photo
//   flujo PRODUCTO                       the product's yearly flow
//   maestro PRODUCTO                     the yearly flow of the product's master
//   confirmar TIPO NUMERO CODIGO         the sales confirmation driver with that control code on
//                                        the stored status, committed, then the document's header
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::program {

struct BackofficeCommand {
  std::string command;    // "retencion", "vencimientos", "papeles", "cabezal", "precio" or "etiquetas"
  std::string type;       // the document type as typed; etiquetas: the mode; precio: the list as typed
  int number = 0;         // the document number; precio: the list; familia: the family
  Decimal product;        // precio, etiquetas, foto, producto, flujo, maestro: the product code
  Decimal quantity;       // etiquetas: the number of labels
  int account = 0;        // vencimientos-compra, compra: the supplier
  Date date;              // retencion: the run date, empty for the coming run; precio: the date, empty for today
  bool affected = false;  // vencimientos, vencimientos-compra --afectados
  Decimal code;           // seleccion: the code passed in (type holds the list)
  int printMode = 0;         // formato: the print mode
  std::string templateFile;  // formato: the template, a file of the working folder
  std::string printOutput;   // formato: the output mode ("?" the listing, else raw)
  int controlCode = 0;       // confirmar: the confirmation control code
};

// Reads the words that follow the program's name. False when they are not a
// command; `error` then holds what to say beyond the usage, if anything.
bool parseBackofficeCommand(const std::vector<std::string>& words, BackofficeCommand& command, std::string& error);

// The usage text of the program.
const char* backofficeUsage();

// Opens the command's panel and returns when it is closed: the program's
// exit status (1 for a retention review of an account that does not exist).
int runBackofficeCommand(const BackofficeCommand& command);

}  // namespace nax::program
