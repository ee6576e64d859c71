#include "core/said.h"

#include <algorithm>
#include <utility>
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
    // The errors among them, each with its count, the latest ones kept.
    std::vector<std::pair<int, std::string>> errors;
    const core::SaidKinds* kinds = nullptr;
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
    const core::SaidText& noted = s.texts.back();
    if ((s.kinds ? s.kinds->kindOf(noted) : noted.as) == SaidAs::Error) {
        if (s.errors.size() >= kKept) s.errors.erase(s.errors.begin(), s.errors.begin() + kKept / 2);
        s.errors.push_back({s.count, noted.text});
    }
    ++s.count;
}

void core::bindSaidKinds(const SaidKinds* kinds) { said().kinds = kinds; }

std::optional<std::string> core::firstErrorSaidFrom(int count) {
    for (const auto& [k, text] : said().errors)
        if (k >= count) return text;
    return std::nullopt;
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
