// What a printed document shows besides its own rows: the station's image
// and electronic-invoice folders, a sales type's description, a branch's
// logo, a folder's expense products, delivery addresses and a sub-client's
// name. Read-only lookups: none writes, commits or shows anything; a value
// a lookup does not find keeps what the caller passed (callers pass blanks).
#pragma once

#include <string>

#include "kernel/array.h"

namespace nax::printing {

// The folder kinds of Ppathimag: person photos, product photos and branch
// logos, electronic-invoice files (the QR images of the printed CFEs).
inline constexpr const char* kPersonPhotos = "FOTOPER";
inline constexpr const char* kProductPhotos = "FOTOPRO";
inline constexpr const char* kInvoiceFiles = "EFACTUR";

// The station's folder of a kind, else its branch's; the folder, "/", the
// kind and "/". A setting may end in "/" or "\" (that one separator is
// kept); with no setting the folder lies under the working folder
// ("EFACTUR/"), never under the root of the file system. Another kind gives
// the bare kind followed by "/".
void Ppathimag(const std::string& kind, std::string& path);

// VDTiDes (20 characters) of the type's first five characters.
void PGetVDes(const std::string& docuTip, std::string& description);

// The logo of a branch in the product-photo folder: logo<branch>.bmp, .jpg
// or .gif, the first that exists, with the flag "S"; else none.bmp of that
// folder and "N" (branch 0 tests no file).
void PBscoFS(int branch, std::string& found, std::string& logo);

// The expense products of a folder: a new list of 20 rows and 2 columns
// (column 1 CRubProdCo, column 2 CRubCod) replaces the one passed; `count`
// the rows filled.
void PgetGtoP(const std::string& carpTipo, int carpNro, array& list, int& count);

// The delivery address of a sales document: for an order ("PEDI") its
// delivery record's address (30 blanks when it has none); otherwise
// DocuEntrDi, else the delivery record's, else the customer's Dir_deudor.
// Unchanged when the document does not exist.
void PgetDirEntr(const std::string& docuTip, int docuNro, std::string& address);

// The delivery address of a customer order ("PEDI" types only): the last
// delivery record read that names it.
void PgetDirPedi(const std::string& docuTip, int docuNro, std::string& address);

// A sub-client's name; empty for sub-client 0 or below or with no row.
void PGetSuCl(int account, int subClient, std::string& name);

}  // namespace nax::printing
