// The CFE builder: one sales document (its DOCUME header and DOCULI lines)
// turned into the filled `CFE` object of the tax authority's schema, for
// every kind the system issues. The builder fills the data classes only;
// the emission writes, signs and stores the text. A build that does not end
// at status 0 hands back an empty CFE and writes nothing but the customer
// mark of status 11.
#pragma once

#include <memory>
#include <string>

#include "cfe/model/sdt.h"

namespace nax::cfe::emission {

// The build status, the last parameter of PCargaCFE: the caller goes on only
// with kCfeBuilt.
inline constexpr int kCfeBuilt = 0;
// No CAE range with a CAE number covers the document (its type, series and
// number, its issue date), or the signing timestamp falls after the range's
// expiry day.
inline constexpr int kCfeNoCae = 7;
// No company certificate, or one whose tax number is not the company's.
inline constexpr int kCfeNoCertificate = 8;
// Nothing built: the document already holds a CFE, or its type is of no
// CFE kind.
inline constexpr int kCfeNothingBuilt = 9;
// A type issued on another party's account without its supplier.
inline constexpr int kCfePrincipalMissing = 10;
// A receiver the CFE needs is incomplete; the document's DocuXML then holds
// the mark "<Motivos>Faltan Datos del Cliente</Motivos>" with its date.
inline constexpr int kCfeCustomerDataMissing = 11;

// The data layer gave the build's work up (a lock not granted, a write or
// the commit refused): nothing built, nothing of it stored; the person has
// been told, and a run again builds it.
inline constexpr int kCfeNotStored = 12;

// The reason written by status 11.
inline constexpr const char* kCustomerDataMissingReason = "Faltan Datos del Cliente";

// Builds the CFE of document (docuTip, docuNro).
// - cfe: replaced at the start by a new empty `dgi_CFEDefType` object and
//   filled; on any status but 0 it stays empty (only made, nothing set).
// - timestamp: the signing timestamp (`IsoTimestamp`, 25 characters), the
//   CFE's TmstFirma: the document's DocuFirmaT trimmed, or the station's
//   clock when that is blank; written only on the way to status 0.
// - status: one of the codes above.
// Every end commits the connection's open work, as the builder's callers
// expect of a procedure that may write.
void PCargaCFE(const std::string& docuTip, int docuNro, std::shared_ptr<model::xsdt>& cfe,
               std::string& timestamp, int& status);

// The CFE PCargaCFE would build for the document, for a reader that must
// know what it will state before it is emitted: the same stages, but
// nothing written (status 11 leaves no mark), nothing committed, no
// timestamp handed out, and no certificate asked for (a station that
// confirms need not be the one that signs). Answers the build status;
// kCfeNotStored never.
int buildCfeDraft(const std::string& docuTip, int docuNro, std::shared_ptr<model::xsdt>& cfe);

// Whether a stored DocuXML holds a CFE (a signed envelope). A text without
// one, such as a mark left by a build or a signing that failed, counts as
// empty: the document may be built again.
bool holdsCfe(const std::string& docuXml);

// The mark a failed build or signing leaves in DocuXML, which the sales
// header shows after "Sin Firmar. ": "<Motivos>" reason "</Motivos>", CR LF,
// "(" dd/mm/yyyy hh:mm:ss ")" at the station's clock.
std::string motivosMark(const std::string& reason);

}  // namespace nax::cfe::emission
