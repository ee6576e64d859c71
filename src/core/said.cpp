#include "core/said.h"

#include <algorithm>
#include <vector>

#include "core/textio.h"

namespace kest {
namespace {
struct Said {
    int count = 0;
    // The texts from the count first kept on: a set is asked for its first
    // error, and a long run keeps only the latest ones.
    int firstKept = 0;
    std::vector<std::string> texts;
};
Said& said() {
    static Said s;
    return s;
}
constexpr size_t kKept = 64;
}  // namespace

void core::noteErrorSaid(std::string_view text) {
    auto& s = said();
    if (s.texts.size() >= kKept) {
        s.texts.erase(s.texts.begin(), s.texts.begin() + kKept / 2);
        s.firstKept += int(kKept / 2);
    }
    std::string t = trim(text);
    for (char& c : t)
        if (c == '\n') c = ' ';
    s.texts.push_back(std::move(t));
    ++s.count;
}

int core::errorsSaid() { return said().count; }

std::string core::errorSaidAfter(int count) {
    const auto& s = said();
    if (count >= s.count) return {};
    const int at = std::max(count, s.firstKept) - s.firstKept;
    return s.texts[size_t(at)];
}

}  // namespace kest
