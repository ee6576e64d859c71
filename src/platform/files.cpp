/*
 * Lists and filters directory entries and reads file status through std::filesystem and POSIX
 * stat, turning each failure into an empty list, false or no value instead of an exception.
 * listDirectory keeps the names that wildcardMatch accepts, and countDirectory counts that same
 * list.
 */
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <sys/stat.h>

namespace kest::platform {
namespace fs = std::filesystem;

bool wildcardMatch(std::string_view p, std::string_view s) {
    // "*.*" matches every name, with or without a dot, as on the system's
    // original platform.
    if (p == "*.*" || p == "*") return true;
    // star holds the pattern position of the last '*' and mark the name position it was tried at.
    // On a mismatch the star takes one more character. For "a*c" against "abc", 'b' fails against
    // 'c', so the star absorbs 'b' and 'c' then matches.
    size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    auto eq = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || eq(p[pi], s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

std::vector<std::string> listDirectory(const fs::path& dir, std::string_view filter, bool withDirectories) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        bool isDir = it->is_directory(ec);
        if (isDir && !withDirectories) continue;
        std::string name = it->path().filename().string();
        if (wildcardMatch(filter, name)) out.push_back(name);
    }
    // Sorting gives the same order whatever order the directory returns entries in.
    std::sort(out.begin(), out.end());
    return out;
}

int countDirectory(const fs::path& dir, std::string_view filter) {
    return int(listDirectory(dir, filter).size());
}

bool directoryExists(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

std::optional<FileIdentity> fileIdentity(const fs::path& file) {
    struct stat st {};
    // Directories and other non-regular files give no identity.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileIdentity id;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.size = uint64_t(st.st_size);
    // Both times are whole nanoseconds since the epoch.
    id.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    id.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + int64_t(st.st_ctim.tv_nsec);
    return id;
}

bool fileExists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

bool deleteFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    // A file that was already absent also counts as deleted, since remove reports no error for it.
    return !ec;
}

}  // namespace kest::platform
