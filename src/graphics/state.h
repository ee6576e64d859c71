// Storage areas filled by the graphics folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().graphics.<area>.
#pragma once

namespace kest {

struct GraphicsState {
};

}  // namespace kest
