// What a sales document is as a CFE: its CFE type code, the CAE range that
// covers its number and its payment form. Lookups only: they write nothing
// and show nothing; a value they do not find keeps what the caller passed.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::cfe::model {

// CFE type codes (VDTIPO.VDocuDGI): 0 is not electronic; above 100 a CFE
// kind, the only ones the tax authority is asked about.
inline constexpr int kNotElectronic = 0;
inline bool isCfeKind(int code) { return code > 100; }

// The CFE type code of a document type code (its first five characters).
void PgetE2(const std::string& docuTip, int& code);

// The CAE data of a range: callers pass 0, 0, 0 and an empty date; what no
// covering range sets keeps those. The series is characters 6-7 of the type
// code, trailing blanks removed as every char column reads.
struct CaeData {
  int cfeType = 0;
  Decimal caeNro;
  int first = 0;
  int last = 0;
  std::string series;
  Date expiry;
};

// A sales document: the company ranges of its type first, its branch's
// ranges when no company range gave a CAE number.
void PgetCAE(const std::string& docuTip, int docuNro, int& cfeType, Decimal& caeNro, int& first,
             int& last, std::string& series, Date& expiry);
void PgetCAE(const std::string& docuTip, int docuNro, CaeData& cae);

// A terminal-sale ticket: its branch's ranges with a CAE number only.
void PkgetCAE(const std::string& kventip, int kvennro, int& cfeType, Decimal& caeNro, int& first,
              int& last, std::string& series, Date& expiry);
void PkgetCAE(const std::string& kventip, int kvennro, CaeData& cae);

// Payment forms of a CFE.
inline constexpr int kPaymentCash = 1;
inline constexpr int kPaymentCredit = 2;

// The payment form (always set) and the instalment text (27 characters per
// instalment, each line ending in CR LF; replaced only when the examined
// document exists). A credit note is judged by the document it affects;
// types other than invoices, debit and credit notes are cash.
void PGetForma(const std::string& docuTip, int docuNro, int& form, std::string& text);

}  // namespace nax::cfe::model
