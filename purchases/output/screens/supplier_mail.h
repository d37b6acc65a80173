// A purchase document mailed to its supplier as a PDF: rendered on US
// Letter into this user's temporary folder (ordc_1234_56.pdf), sent with a
// copy to the station's user, and the outcome kept as a note of the
// supplier. Any mode but "SND" only makes the file.
#pragma once

#include <functional>
#include <string>

namespace nax::purchases::output::screens {

// Result codes: 0 sent (or, in other modes, the file made); 2 no supplier
// address; 3 the mail session or the send failed; 4 a company sender
// without at sign; 5 a "." address the user declined; 6 an order fully
// settled; 7 not confirmed (delivery notes aside); 8 the rendering gave no
// whole file; 9 the file is not a readable PDF; 10 not sent here, another
// station has it. `sending`, when given, runs right before the mail goes
// to the server (a confirmation claims its step there, so that it is never
// sent twice), and false there sends nothing (10).
void PvrkSendPDF(const std::string& type, int number, int supplier, int withoutAmounts, const std::string& mode,
                 std::string& fileName, int& result, const std::function<bool()>& sending = nullptr);

// The same, with the outcome told in one box titled "Nax Compras" (none
// for 10); answers the result.
int PSendPDF(const std::string& type, int number, int supplier, int withoutAmounts, const std::string& mode,
             std::string& fileName, const std::function<bool()>& sending = nullptr);

// The mail's text: lines separated by a carriage return alone.
std::string SupplierDocumentMail(const std::string& supplierName, const std::string& subject,
                                 const std::string& companyName, const std::string& sender,
                                 const std::string& footer);

}  // namespace nax::purchases::output::screens
