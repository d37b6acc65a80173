// The state of a sales document's CFE at the tax authority (DOCUME's
// DocuStatDG) and the two corrections a status query makes: the state and
// the CFE's signature time stamp. A document that is not confirmed is never
// touched; every change is told in the audit trail and handed back.
#pragma once

#include <string>

namespace nax::cfe::model {

// The values of DocuStatDG. The sales header's sentence for each is its
// own (sales/viewer `dgiStatusText`); the "Ver XML" screen shows the number.
struct DgiDocState {
  static constexpr int NotSigned = 0;          // no CFE yet, or its build was refused (Motivos in DocuXML)
  static constexpr int Signed = 1;             // built, signed and stored; sent once DocuXML holds a Token
  static constexpr int Accepted = 2;           // the authority accepted the CFE
  static constexpr int Rejected = -1;          // the authority rejected the CFE
  static constexpr int EnvelopeRejected = -2;  // the authority rejected its envelope
  static constexpr int RejectedCloned = -3;    // rejected and cloned to be sent again
};

// Sets DocuStatDG to the numeric value of `newState` ("2", "-1") under the
// row lock, waiting while another station holds the row, and writes the
// audit text "DGI: Ajuste de Estado DGI de ..." (also into `message`). No
// row, or a document not confirmed (DocuStatus -1): nothing is written and
// `message` stays as passed. Commits at the end.
void PStatusDGI(const std::string& docuTip, int docuNro, const std::string& newState, std::string& message);

// The same for DocuFirmaT: the new stamp is stored cut to its 25
// characters, and the audit text "DGI: Ajuste de TimeStamp de Firma de ..."
// holds it whole, in successive audit lines when it passes one line's 80
// characters.
void PFixDocuTS(const std::string& docuTip, int docuNro, const std::string& newStamp, std::string& message);

}  // namespace nax::cfe::model
