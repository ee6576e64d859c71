// Dialog 104 "Grid File Change": the grid files opened in the run, of which
// the chosen one becomes the active file.
#pragma once

namespace kest {

namespace app {
inline constexpr int kFileChangeDialog = 104;
inline constexpr int kFileChangeList = 1004;
inline constexpr int kFileChangeOk = 1;
inline constexpr int kFileChangeCancel = 2;
}  // namespace app

// Cancel, or the current file chosen, changes nothing.
void CHANGEFORECASTFILE();

}  // namespace kest
