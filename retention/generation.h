// The payroll retention of one member for one retention date and
// habilitation: the member's unpaid instalments due by the date, taken by
// the closing pattern line that first takes each, with compound late
// interest up to the end of the month after the date and, under lines of
// kind "X", net of what earlier runs already asked. Column 13 of the list
// gets the amount to retain. Operation " " writes the retained instalments,
// "R" shows them, "D" only hands the list back.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

class DebtRecords;

// Why a call handled no instalment, or that it did.
enum class GenerationOutcome {
  Computed,           // the member's instalments were loaded and valued
  NoRate,             // no run rate for the date
  RatePromptClosed,   // the rate prompt was left without an answer
  Aborted,            // Esc in the confirmation window
  NoMember,           // no DEUDOR row for the account
  NoCeiling,          // retention ceiling (DeudAdeuCa) of 0 or less
  OtherHabilitation,  // a retention through another habilitation on that date
};

void PRetF1Ind(const Date& retentionDate, int habilitation, int account, const array& pattern, int patternRows,
               const std::string& operation, array& list, int& rows);
// The same, telling the outcome; `records` (may be null) is a cache the
// caller keeps across several calls for one member.
void PRetF1Ind(const Date& retentionDate, int habilitation, int account, const array& pattern, int patternRows,
               const std::string& operation, array& list, int& rows, GenerationOutcome& outcome,
               DebtRecords* records = nullptr);

// "S" when the member has a RETCLI row on that date under another
// habilitation, else "N".
void PHayOtra(int account, const Date& retentionDate, int habilitation, std::string& flag);

// Grace days and yearly late-interest rate of a payment profile for a
// currency (PlazMoraPc for currency 1, PlazMoraDo for any other); both left
// as passed when the profile does not exist.
void PGetMora(int currency, int profile, int& graceDays, Decimal& ratePct);

// What earlier runs (issued before the retention date) asked for one
// instalment: principal and interest of runs not yet collected, what
// collected runs paid. A row stored under "J R" counts for "JR$", not the
// other way round.
void PSolicitado(const Date& retentionDate, const std::string& docType, int docNumber, const Date& dueDate,
                 const std::string& instalmentType, Decimal& amount, Decimal& interest);

// Whether a retained row of type `stored` counts for a request of `asked`.
bool requestCounts(const std::string& stored, const std::string& asked);

// The end of the month after the retention date's: interest runs up to it.
Date interestHorizon(const Date& retentionDate);

// Days of late interest of an instalment by its type letter rule, or -1
// when a type "N" instalment's grace runs to the horizon or past it: "$"
// days capped at 30, "N" counted from the end of the grace, any other from
// the due date.
long long interestDays(const std::string& instalmentType, const Date& dueDate, const Date& horizon, int graceDays);

}  // namespace nax::retention
