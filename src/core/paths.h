// The installation folder and the mapping of the system's Windows-style file
// names ("USER\KESTCFG.DAT") into it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kest {

namespace core {
// The installation folder: KESTOVARN_HOME when set, else the working directory
// at the first call (or what setInstallRoot chose).
const std::filesystem::path& installRoot();
void setInstallRoot(const std::filesystem::path& root);

// Maps a name written the Windows way below the installation folder: "\" and
// "/" both separate folders, a leading "\" or drive letter ("C:\KESTOVARN\...")
// is taken relative to the installation folder, a trailing blank run is
// dropped. Where no file of exactly that name exists, a file in the same
// folder whose name differs only in case is returned; otherwise the name as
// written (for creating it).
std::filesystem::path mapPath(std::string_view name);

// Same, but without the case-insensitive search (for names that are created).
std::filesystem::path mapPathExact(std::string_view name);
}  // namespace core

}  // namespace kest
