// Folders the user chose in a file chooser. A file directly in one of them
// is read where it lies, even outside the installation folder; every other
// name, and every name built from typed or file text, stays below the
// installation folder (core/paths.h).
#pragma once
#include <filesystem>

namespace kest {

namespace core {
// Remembers the folder for the rest of the run.
void addChosenFolder(const std::filesystem::path& folder);
// Whether p (absolute) names an entry directly in a chosen folder.
bool inChosenFolder(const std::filesystem::path& p);
// Forgets every chosen folder (a new run, a test).
void clearChosenFolders();
}  // namespace core

}  // namespace kest
