// Builders that set up a member-road case for a test in a few lines: a
// habilitation with its closing code, a member account, sales documents
// with their instalments, payments applied to instalments, retention runs
// with what they retained, payment papers and their movements.
//
// Every builder writes rows that agree with one another the way the system
// computes them: a document's DocuPend is what its instalments still owe,
// a payment's DocuPend what it has not applied, a member's DeudAdeuda what
// the open documents owe, a member retention the sum of its retained
// instalments. checkRoadConsistency() tells where a database departs from
// those rules. Builders commit nothing; the test's next commit (or the
// procedure under test) does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "road/rows.h"
#include "road/world.h"

namespace nax::road {

struct DocKey {
  std::string type;
  int number = 0;
};

// --- Closing calendar --------------------------------------------------------

struct NewHabilitation {
  int code = 0;                 // 0: the next free code from 9001
  int closingDay = 20;          // CierDay: 1-27 that day, 0 and 28 or more the month's end
  int monthOffset = 0;          // CierMVen
  int closingCeilingPct = 0;    // CierTopePc
  Decimal ceilingPct;           // HabiTopeRe
  std::string kind = "1";       // HabiTipo
  int area = 1;                 // AreaCod
  std::string name;             // "HABILITACION <code>" when blank
  int closingCode = 0;          // 0: a closing code of its own
};
// Writes the habilitation (and its closing code unless one is named);
// answers the habilitation's code.
int makeHabilitation(db::Connection& db, const NewHabilitation& what = {});
// The closing code a habilitation follows.
int closingCodeOf(db::Connection& db, int habilitation);
// A closing day for the month of `anyDayOfMonth` (stored at its month end).
void makeClosingException(db::Connection& db, int habilitation, const Date& anyDayOfMonth, int day);

struct PatternLine {
  int line = 0;                 // CiePCod; 0: the next line of the closing code
  int currency = 0;             // 0: any currency
  std::string kind = "X";
  std::string mask = "??R";
  std::string fromMode = "0";
  int fromNumber = 0;
  std::string toMode = "R";
  int toNumber = 0;
};
void addPatternLine(db::Connection& db, int habilitation, const PatternLine& line);
// A link from one habilitation to another ("C": the mother habilitation).
void linkHabilitation(db::Connection& db, int habilitation, int linked, const std::string& kind = "C");

// --- Members -------------------------------------------------------------------

struct NewMember {
  int account = 0;                    // 0: the next free account from 1001
  std::string identity;               // Ruc_deudor; "4" followed by the account when blank
  int habilitation = 0;
  std::string status;                 // DeudSusp
  std::string name;                   // "SOCIO <account>" when blank
  Decimal monthlyCredit{10000};       // DeudWindMN
  Decimal globalCredit{30000};        // DeudCredMN
  std::optional<Decimal> available;   // DeudWindow; the monthly credit when not given
  Decimal retentionCeiling{3000};     // DeudAdeuCa
  std::string creditBasis = "N";      // DeudCredxG
  std::string ceilingBasis = "N";     // DeudTRetxG
  int grade = 0;
  int keyLevel = 0;                   // DeudKey
  int category = 2;                   // CateTip
};
// Writes the member account with nothing owed; answers the account.
int makeMember(db::Connection& db, const NewMember& what = {});

// A grade with its credit bounds, and its retention ceiling in an area.
void makeGrade(db::Connection& db, int grade, int factor, int minimum, int maximum);
void makeAreaCeiling(db::Connection& db, int area, int grade, const Decimal& ceiling);

// The station row of `name` with its user and branch.
void makeStation(db::Connection& db, const std::string& name, int user, int branch = 1);

// --- Sales documents -----------------------------------------------------------

struct SaleLine {
  Decimal product{10001000};
  Decimal quantity{1};
  Decimal net;                        // the line's net amount; 0: the document's total spread over the lines
  Decimal vat;                        // Por_iva
  int profile = -1;                   // DLinPlazo; the sale's profile when -1
};

struct NewSale {
  int account = 0;
  std::string type = kInvoice;        // a debit type: FC..., DC..., DEVO...
  int number = 0;                     // 0: the next free number of the type
  Date date;                          // DocuFchEmi
  Decimal total;                      // DocuTotal, split over the instalments
  int instalments = 1;
  std::string instalmentType = "J R";
  int profile = 3;                    // VencPlazCo
  Date firstDue;                      // the issue date's month end when empty; then one a month
  int currency = 1;
  Decimal rate;                       // pesos per dollar at the rate date, for the owed amount of a dollar sale
  std::string folderType;
  int folderNumber = 0;
  int status = 0;                     // DocuStatus; only status 0 counts as owed
  std::string affectedType;           // DocuAfcTip, DocuAfcNro, DocuAfcFch
  int affectedNumber = 0;
  Date affectedDate;
  std::vector<SaleLine> lines;        // one line of the whole total when empty
};

struct Sale {
  DocKey key;
  int account = 0;
  int currency = 1;
  std::string instalmentType;
  int profile = 0;
  std::vector<Date> dueDates;
  std::vector<Decimal> amounts;
};

// Writes the header, its lines and its instalments (DocuPend = total) and
// adds what it owes to the member's DeudAdeuda.
Sale postSale(db::Connection& db, const NewSale& what);

struct NewPayment {
  int account = 0;
  std::string type = kPayment;        // a credit type: PA..., NC..., CC..., SE...
  int number = 0;
  Date date;
  Decimal total;
  int currency = 1;
  Decimal rate;                       // pesos per dollar, for the owed amount of a dollar payment
  std::string affectedType;           // a credit note's invoice
  int affectedNumber = 0;
  Date affectedDate;
};
// Writes a credit document with nothing applied yet (DocuPend = total) and
// takes its amount off the member's DeudAdeuda.
DocKey postPayment(db::Connection& db, const NewPayment& what);

// Applies `amount` of a posted payment to one instalment of a sale: the
// payment row under the sale, the sale's and the payment's DocuPend (each
// closed, status 2, when it reaches 0). Throws std::logic_error when the
// amount exceeds what the instalment still owes or the payment has left.
void applyPayment(db::Connection& db, const DocKey& payment, const Sale& sale, size_t instalment,
                  const Decimal& amount);
// The same for an instalment known by its key.
void applyPaymentTo(db::Connection& db, const DocKey& payment, const DocKey& document, const Date& dueDate,
                    const std::string& instalmentType, int profile, const Decimal& amount);
// Posts a payment of `amount` dated `date` and applies it to the sale's
// instalments in due-date order; answers the payment.
DocKey payInstalments(db::Connection& db, const Sale& sale, const Decimal& amount, const Date& date);
// A credit note of `amount` against the sale, applied to its last
// instalments first.
DocKey postCreditNote(db::Connection& db, const Sale& sale, const Decimal& amount, const Date& date);

// What an instalment of a sale still owes, from its VENCIM rows.
Decimal instalmentOwed(db::Connection& db, const Sale& sale, size_t instalment);

// --- Retention -----------------------------------------------------------------

struct RetentionRun {
  int habilitation = 0;
  Date date;                          // ReteFEmi, a month end
  Decimal rate;                       // ReteCoti
  Date collected;                     // ReteFCob; empty while not collected
};
void makeRetentionRun(db::Connection& db, const RetentionRun& run);

// One instalment of a sale retained in a run from the sale's member: the
// RETVEN row, and its share of the member retention (RETCLI) and of the
// document's retention (RETDOC), created or added to. `type` is the
// instalment type the run took (the sale's when blank).
void retainInstalment(db::Connection& db, const RetentionRun& run, const Sale& sale, size_t instalment,
                      const Decimal& asked, const Decimal& paid = {}, const Decimal& interest = {},
                      const std::string& type = "");

// Posts the payment of what a collected run retained from a member (the
// RETVEN rows' VenRPagado), dated at the run's collection, and applies it
// to the retained instalments; answers the payment (number 0 when nothing
// was paid).
DocKey collectRetention(db::Connection& db, const RetentionRun& run, int account);

// --- Payment papers ------------------------------------------------------------

struct Paper {
  std::string type = "CHEQUE ";
  std::string number;                 // the next cheque number when blank
  int issuer = 1;
  std::string issuerName;
  Decimal amount;
  int currency = 1;
  Date drawn, due, cashed;
  std::string drawer, bankAccount, payee;
  int lastStatus = 1;                 // OpfiUltSta
};
// Writes the paper; answers it with its number filled in.
Paper makePaper(db::Connection& db, Paper what);

struct Movement {
  std::string paperType = "CHEQUE ";
  std::string paperNumber;
  int issuer = 1;
  int movement = 1;
  Date date;
  int status = 1;                     // OpFiStatus
  std::string system = "VEN";
  std::string voucherType;
  std::string voucherNumber;          // as stored: voucherNumber14() or voucherNumber12()
  int voucherAccount = 0;
  Decimal amount;
  Decimal ledgerAccount;
};
void makePaperMovement(db::Connection& db, const Movement& movement);

// A paper received for a payment document: the paper and its first
// movement (status 1, "VEN"), tied to the voucher by its number
// right-aligned in 14 characters.
Paper payWithPaper(db::Connection& db, const DocKey& payment, int account, Paper paper);

// --- Products ------------------------------------------------------------------

void makeProduct(db::Connection& db, const Decimal& code, const std::string& name, int family = 10,
                 int subfamily = 1);

// --- Consistency -------------------------------------------------------------

// Where the database departs from the member road's rules: documents whose
// DocuPend is not what their instalments owe or their applications left,
// members whose DeudAdeuda is not what the open documents owe, retentions
// that do not add up, retained instalments without their run or their
// instalment, movements without their paper or their voucher, headers whose
// totals disagree with their lines, terminal sale lines that charge another
// VAT rate than their product's. Empty when everything agrees.
std::vector<std::string> checkRoadConsistency(db::Connection& db);

}  // namespace nax::road
