// The status line's note of a list that came back empty, shared by every
// panel with a grid: set after a load that found nothing, and cleared after
// a load with rows only while it is still what the status line shows (a
// text another step put there stays).
#pragma once

namespace nax::screens {

inline constexpr const char* kEmptyListText = "No hay registros que cumplan la condición";

// After a load: the note when `empty`, else the note cleared if it shows.
void showEmptyListNote(bool empty);

}  // namespace nax::screens
