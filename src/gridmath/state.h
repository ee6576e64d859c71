// Storage areas filled by the gridmath folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().gridmath.<area>.
#pragma once

namespace kest {

struct GridMathState {};

}  // namespace kest
