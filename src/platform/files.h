// Directory listing, existence tests and deletion: the file-system calls the
// system makes beyond opening and reading files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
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
// What tells one file at a path from another: a file written anew in its
// place (a temporary renamed over it) has another device and inode; one
// rewritten in place (a copy over it keeps the inode), whatever its size,
// has another modification or change time, to the nanosecond.
struct FileIdentity {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the regular file at the path; nullopt when there is none.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file);
// Wildcard match used by listDirectory.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace kest::platform
