// Storage areas filled by the sections folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().sections.<area>.
#pragma once

namespace kest {

struct SectionsState {
};

}  // namespace kest
