// Directory listing, existence tests and deletion: the file-system calls the
// system makes beyond opening and reading files.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kest::platform {

// Names (not paths) of the entries of a directory matching a filter such as
// "*.*", "*.QAV" or "JAN*" (case-insensitive, "*" and "?" wildcards), sorted
// by name. Directories are included only when withDirectories is set.
std::vector<std::string> listDirectory(const std::filesystem::path& dir, std::string_view filter = "*",
                                       bool withDirectories = false);
// Number of entries listDirectory would return.
int countDirectory(const std::filesystem::path& dir, std::string_view filter = "*");
// True for an existing directory (a path ending in a separator is taken as
// naming the directory).
bool directoryExists(const std::filesystem::path& dir);
bool fileExists(const std::filesystem::path& file);
// Deletes a file; false when it could not be deleted (a missing file is not
// an error: true).
bool deleteFile(const std::filesystem::path& file);
// Wildcard match used by listDirectory.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace kest::platform
