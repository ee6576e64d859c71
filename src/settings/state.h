// Storage areas filled by the settings folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().settings.<area>.
#pragma once

namespace kest {

struct SettingsState {
};

}  // namespace kest
