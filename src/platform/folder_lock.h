// The lock of an installation folder: one program at a time works in a
// folder, whose log and work files it rewrites as it runs.
#pragma once
#include <filesystem>

namespace kest::platform {

// Takes the lock held through the file lockFile (created when missing) for
// this program, or keeps it when this program holds it already; false when
// another program holds it. The lock ends with the program, or with
// unlockFolder.
bool lockFolder(const std::filesystem::path& lockFile);
// Gives the lock up (nothing when none is held).
void unlockFolder();

}  // namespace kest::platform
