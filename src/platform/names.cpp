/*
 * Drops the leading and trailing spaces, then rejects what is left if it is empty, "." or "..", or
 * holds "/", "\", ":" or NUL.
 */
#include "platform/names.h"

#include <string>

namespace kest::platform {

bool isPlainName(std::string_view name) {
    size_t b = name.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    size_t e = name.find_last_not_of(' ');
    std::string_view n = name.substr(b, e - b + 1);
    if (n == "." || n == "..") return false;
    for (char c : n)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

}  // namespace kest::platform
