// Storage areas filled by the export folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().exportState.<area>.
#pragma once

namespace kest {

struct ExportState {};

}  // namespace kest
