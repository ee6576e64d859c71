// Storage areas filled by the dynamics folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().dynamics.<area>.
#pragma once

namespace kest {

struct DynamicsState {};

}  // namespace kest
