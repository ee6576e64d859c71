// Storage areas filled by the export folder. Each area is one plain struct and
// they make up the folder's aggregate below, reached as
// kest::exportState().<area>.
#pragma once

namespace kest {

struct ExportState {};

// The one ExportState of the program, and its return to the initial state.
ExportState& exportState();
void resetExportState();

}  // namespace kest
