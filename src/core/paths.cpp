/*
 * Maps the program's DOS-style file names onto paths under the installation folder or in folders
 * the user chose. mapPathExact cleans a name (end blanks, drive letter, backslashes, dot parts)
 * and builds a path without touching the disk. mapPath then looks for an existing entry, matching
 * missing parts without regard to case. The root is fixed at the first call unless setInstallRoot
 * sets it.
 */
#include "core/paths.h"

#include <vector>

#include "core/chosen_folders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace kest {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& rootSlot() {
    static std::optional<fs::path> root;
    return root;
}

// Only the end is trimmed: "A B \r" becomes "A B", and inner blanks stay.
std::string trimNameEnd(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0' || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
    return std::string(s.substr(0, n));
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}
}  // namespace

namespace {
std::vector<fs::path>& chosenFolders() {
    static std::vector<fs::path> folders;
    return folders;
}
}  // namespace

void core::addChosenFolder(const fs::path& folder) {
    // Normalised so that "d/x/../y" and "d/y" are stored once; inChosenFolder compares in the same
    // normal form.
    const fs::path f = folder.lexically_normal();
    auto& all = chosenFolders();
    if (std::find(all.begin(), all.end(), f) == all.end()) all.push_back(f);
}

bool core::inChosenFolder(const fs::path& p) {
    // The match is on the exact parent folder, so a file in a subfolder of a chosen folder is not
    // counted.
    if (!p.is_absolute()) return false;
    const fs::path parent = p.lexically_normal().parent_path();
    const auto& all = chosenFolders();
    return std::find(all.begin(), all.end(), parent) != all.end();
}

void core::clearChosenFolders() { chosenFolders().clear(); }

const fs::path& core::installRoot() {
    auto& r = rootSlot();
    if (!r) {
        const char* home = std::getenv("KESTOVARN_HOME");
        std::error_code ec;
        // A non-empty KESTOVARN_HOME wins; otherwise the current folder at the first call is used.
        // If current_path fails, the root is an empty path.
        r = (home && *home) ? fs::path(home) : fs::current_path(ec);
    }
    return *r;
}

void core::setInstallRoot(const fs::path& root) { rootSlot() = root; }

fs::path core::mapPathExact(std::string_view name) {
    std::string s = trimNameEnd(name);
    // Leading blanks are never part of a file name.
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    s.erase(0, b);
    // A drive letter is taken as the installation folder's drive.
    if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') s.erase(0, 2);
    std::replace(s.begin(), s.end(), '\\', '/');
    // A file the user chose outside the installation folder is read there.
    if (!s.empty() && s[0] == '/' && inChosenFolder(fs::path(s))) return fs::path(s).lexically_normal();
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    // Within the installation folder only: ".." parts are dropped.
    fs::path out = installRoot();
    size_t pos = 0;
    // Runs to pos == size so the last part is taken; empty parts are skipped. "DATA//../X.DAT"
    // under root R gives R/DATA/X.DAT.
    while (pos <= s.size()) {
        size_t e = s.find('/', pos);
        if (e == std::string::npos) e = s.size();
        std::string part = s.substr(pos, e - pos);
        if (!part.empty() && part != "." && part != "..") out /= part;
        pos = e + 1;
    }
    return out;
}

fs::path core::mapPath(std::string_view name) {
    fs::path exact = mapPathExact(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    // Here only the file name is matched by case; with no match, the exact path is returned.
    if (inChosenFolder(exact)) {
        // The name as the program upper-cased it: the entry of that name
        // without regard to case.
        for (const auto& ent : fs::directory_iterator(exact.parent_path(), ec))
            if (equalsNoCase(ent.path().filename().string(), exact.filename().string())) return ent.path();
        return exact;
    }
    // Walk from the root, matching each missing component without regard to case.
    fs::path rel = exact.lexically_relative(installRoot());
    fs::path cur = installRoot();
    for (const auto& part : rel) {
        fs::path next = cur / part;
        if (!fs::exists(next, ec)) {
            bool found = false;
            if (fs::is_directory(cur, ec)) {
                for (const auto& ent : fs::directory_iterator(cur, ec)) {
                    if (equalsNoCase(ent.path().filename().string(), part.string())) {
                        next = ent.path();
                        found = true;
                        break;
                    }
                }
            }
            // One unmatched part returns the exact path, never a partly matched one.
            if (!found) return exact;
        }
        cur = next;
    }
    return cur;
}

}  // namespace kest
