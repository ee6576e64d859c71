// The folders the outside programs of an installation read from its
// settings file: line n of USER\KESTCFG.DAT, written the Windows way,
// mapped below the installation folder.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace kest::outside {

// Empty when the settings file has no line n.
inline std::filesystem::path settingsFolder(const std::filesystem::path& home, int line) {
    std::ifstream in(home / "USER" / "KESTCFG.DAT");
    std::string text;
    for (int k = 1; k <= line; ++k)
        if (!std::getline(in, text)) return {};
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.empty() || text == "./" || text == ".") return home;
    const std::filesystem::path p(text);
    return p.is_absolute() ? p : home / p;
}

}  // namespace kest::outside
