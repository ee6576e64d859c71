// The folders the outside programs of an installation read from its
// settings file, by the program's own rule (settings::settingsFolder): a
// folder line is read, checked and mapped below the installation folder
// exactly as the program reads it, so that what an outside program writes
// is where the program looks.
#pragma once
#include <filesystem>

#include "core/paths.h"
#include "settings/settings_loader.h"

namespace kest::outside {

// The folder of settings line `line` (1 to 7) of the installation folder
// `home`; empty when the settings file cannot be read.
inline std::filesystem::path settingsFolder(const std::filesystem::path& home, int line) {
    core::setInstallRoot(home);
    const settings::SettingsFolder folder = settings::settingsFolder(line);
    return folder.readable ? folder.folder : std::filesystem::path();
}

}  // namespace kest::outside
