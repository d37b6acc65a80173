// Fiscal numbers of sales documents inside their CAE ranges (VTIPSUC).
//
// A CFE is known to the tax authority by its type, series and number alone:
// every sales type whose documents are CFEs of one type (VDTIPO.VDocuDGI),
// at every branch, numbers a series on one count. A range's next number is
// past the highest last number of the ranges of that CFE type and series
// over its numbers, and the search passes over the documents of all those
// sales types and the numbers the stations hold for them.
//
// Every reader locks the ranges of a CFE type's sales types in one
// statement in key order (VDTiTip, SucuCod, CAESDFch), so two stations
// never wait on each other in a circle. PGetDNum holds the ranges it read
// until its reservation commits: two stations choosing at once take turns,
// and the second sees the first one's reservation. Nothing slow (network,
// signing) runs inside.
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::cfe::emission {

inline constexpr const char* kCaeAgotadoText = "CAE Agotado, Imposible Generar Comprobantes";
inline constexpr const char* kNoCaeText = "No se encontró CAE, Imposible Generar Comprobantes";
inline constexpr const char* kNoStationText = "Estación sin registro, Imposible Generar Comprobantes";

// A free number of the range valid today (Montevideo's day, the one its CFE
// is signed on) for the sales type (the first five characters of `type`) at `branch` (0: the station's; 100: branch 99's
// ranges), on the count of its CFE type and series, reserved for this station (up to a commit point). On success `type` is the
// sales type and the range's series, `number` the number, `branch` the one
// used. Otherwise a message, `number` 0 and `type` padded to 7. A blank
// sales type returns at once. A station without its LOGIN row, whose
// reservation could not be kept, gets no number. Answers 0 (a number, or
// none with its message), or the code of the ranges' lock not granted, of
// the commit that failed, or 105 when the engine refused a read of the
// count or of the numbers taken: no number then, and what the caller had
// pending is not stored.
NAX_EXAMINED int PGetDNum(int& branch, std::string& type, int& number);

// Records `number` of the stored document `type` as its range's last
// number: the ranges of its sales type, branch and series valid at its
// issue date with a CAE and containing the number. The last number never
// goes down. Ends at a commit point, also when nothing matched. Answers 0, or the code of
// the lock, write or commit that failed, with everything pending rolled
// back.
NAX_EXAMINED int PSumDNum(const std::string& type, int number);

// Draws and records, in one locked step, the next number of the first range
// valid today (Montevideo's day) for the sales type at `branch` (as passed) that has a CAE and
// room; a range whose last number lies below its first starts at its first.
// On a count another sales type shares, the numbers its documents use or a
// station holds are passed over, and the number drawn is held for this
// station (LOGIN) as PGetDNum's are.
// `type` comes back as the sales type plus the series, or the five-character
// sales type with `number` 0. Ends at a commit point. Answers 0, or the code of the lock,
// write or commit that failed, or 105 when the engine refused a read of
// the count or of the numbers taken: then `number` is 0 and everything
// pending is rolled back.
NAX_EXAMINED int PkGetNro(std::string& type, int& number, int branch);

}  // namespace nax::cfe::emission
