#include "core/said.h"

#include <algorithm>
#include <vector>

#include "core/textio.h"

namespace kest {
namespace {
struct Said {
    int count = 0;
    // The texts from the count first kept on: a set is asked for what it
    // said, and a long run keeps only the latest ones.
    int firstKept = 0;
    std::vector<core::SaidText> texts;
};
Said& said() {
    static Said s;
    return s;
}
constexpr size_t kKept = 64;
}  // namespace

void core::noteSaid(std::string_view text, SaidAs as) {
    auto& s = said();
    if (s.texts.size() >= kKept) {
        s.texts.erase(s.texts.begin(), s.texts.begin() + kKept / 2);
        s.firstKept += int(kKept / 2);
    }
    std::string t(text);
    for (char& c : t)
        if (c == '\n' || c == '\r') c = ' ';
    s.texts.push_back({trim(t), as});
    ++s.count;
}

void core::noteErrorSaid(std::string_view text) { noteSaid(text, SaidAs::Error); }

int core::errorsSaid() { return said().count; }

core::SaidText core::saidText(int count) {
    const auto& s = said();
    if (count < s.firstKept || count >= s.count) return {};
    return s.texts[size_t(count - s.firstKept)];
}

std::string core::errorSaidAfter(int count) {
    const auto& s = said();
    if (count >= s.count) return {};
    return saidText(std::max(count, s.firstKept)).text;
}

}  // namespace kest
