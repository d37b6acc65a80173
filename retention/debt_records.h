// What the retention computations read of a member's open documents, read
// in a few statements per account instead of one per instalment: the
// documents with their instalment and payment rows, their lines with the
// product family, and the retention rows that name them. One cache lives
// for one computation (a report, a generation); a read that started
// without it builds its own, so every procedure also works on its own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

// One VENCIM row: an instalment or a payment applied to the document.
struct InstalmentRecord {
  Date due;                 // DocuFchVto
  std::string asoType;      // DocuAsoTip
  int asoNumber = 0;        // DocuAsoNro
  std::string type;         // VencTipo, three characters
  Decimal amount;           // DocuMonto
  Decimal paid;             // DocuPagado
  int profile = 0;          // VencPlazCo
};

// One DOCUME row with its rows in VENCIM, ascending due date.
struct DocumentRecord {
  std::string type;         // DocuTip
  int number = 0;           // DocuNro
  int account = 0;          // Nro_deudor
  int status = 0;           // DocuStatus
  int currency = 1;         // DocuMoneda
  Date issued;              // DocuFchEmi
  std::string affectedType; // DocuAfcTip
  int affectedNumber = 0;   // DocuAfcNro
  std::string folderType;   // CarpTipo
  int folderNumber = 0;     // CarpNro
  std::string range;        // DocuRango
  std::optional<std::string> rangeText;       // RangDes of its RANGOS row, when there is one
  std::string folderTypeText;                 // CarpTipoDe of its CARPTI row, blank without
  std::string comment;      // DocuComent
  std::vector<InstalmentRecord> rows;
};

// One DOCULI line with a payment profile, with its product's family.
struct LineRecord {
  int profile = 0;          // DLinPlazo
  int family = 0;           // Cod_famili of the product, 0 without product
  std::string familyText;   // Des_famili, blank when product or family is missing
};

// One RETVEN row of a document, with its run's collection date.
struct RetainedRecord {
  Date due;                 // VenRFVto
  std::string asoType;      // VenrATip
  int asoNumber = 0;        // VenrANro
  std::string type;         // VenRVTip, three characters
  Decimal asked;            // VenRMonto
  Decimal interest;         // VenRIntere
  Decimal paid;             // VenRPagado
  Date runDate;             // ReteFEmi
  Date collected;           // ReteFCob of the run, empty while not collected
};

// Late-interest parameters of a payment profile.
struct ProfileRecord {
  int grace = 0;            // PlazGracia
  Decimal nationalRate;     // PlazMoraPc
  Decimal otherRate;        // PlazMoraDo
};

class DebtRecords {
 public:
  // The open documents (status 0) of an account, ascending issue date.
  const std::vector<DocumentRecord>& openDocuments(int account);
  // A document by key, whatever its status and account; nullptr when it
  // does not exist.
  const DocumentRecord* document(const std::string& type, int number);
  // The lines of a document whose payment profile is above 0, in line
  // order.
  const std::vector<LineRecord>& lines(const std::string& type, int number);
  // The RETVEN rows of a document, of every member and habilitation, that
  // have their run.
  const std::vector<RetainedRecord>& retained(const std::string& type, int number);
  // A payment profile; nullopt when it has no PERFIL row.
  const std::optional<ProfileRecord>& profile(int code);
  // How many statements this cache ran, for the benchmarks.
  int reads() const { return reads_; }

 private:
  using Key = std::pair<std::string, int>;
  static Key key(const std::string& type, int number);
  const DocumentRecord* loadOne(const std::string& type, int number);

  std::map<int, std::vector<DocumentRecord>> accounts_;
  std::map<Key, const DocumentRecord*> byKey_;                 // documents of loaded accounts
  std::map<Key, std::unique_ptr<DocumentRecord>> single_;     // others, read one by one (null: missing)
  // Rows kept by document: read for the whole account at once for a
  // document of a loaded account, else for the document alone.
  template <class Row>
  struct RowCache {
    std::map<int, bool> accountRead;
    std::map<Key, bool> documentRead;
    std::map<Key, std::vector<Row>> rows;
  };
  // `byAccount` and `byDocument` give the statements; the account's rows
  // start with the document's type and number, then what `read` reads.
  template <class Row, class ByAccount, class ByDocument, class Read>
  const std::vector<Row>& cachedRows(RowCache<Row>& cache, const std::string& type, int number,
                                     ByAccount byAccount, ByDocument byDocument, Read read);
  RowCache<LineRecord> lines_;
  RowCache<RetainedRecord> retained_;
  std::map<int, std::optional<ProfileRecord>> profiles_;
  int reads_ = 0;
};

}  // namespace nax::retention
