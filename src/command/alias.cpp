#include "command/alias.h"

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/message_rows.h"

namespace kest {
namespace {

constexpr int kMaxLines = 10000;

// The pairs of words 0..count-1 as one text.
std::string pairsText(const Word* words, const char* delims, int count) {
    std::string t;
    for (int k = 0; k < count; ++k) {
        t += words[k].str();
        t.push_back(delims[k]);
    }
    return t;
}

// Reads one alias file into out; false when it cannot be read.
bool readAliasFile(const char* name, std::vector<AliasEntry>& out) {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath(name), lines)) return false;
    if (lines.size() > size_t(kMaxLines)) lines.resize(size_t(kMaxLines));
    for (const auto& raw : lines) {
        const std::string line = core::fmtA(raw, 80);
        AliasEntry e;
        e.word = Word(std::string_view(line).substr(0, 4));
        // A line without an alias word defines nothing (it would otherwise
        // match the blank words of a set).
        if (e.word.isBlank()) continue;
        e.delimiter = line[4];
        for (int k = 0; k < 15; ++k) {
            const std::string_view pair = std::string_view(line).substr(size_t(5 + 5 * k), 5);
            if (pair == "     ") break;
            e.words.push_back(Word(pair.substr(0, 4)));
            e.delims.push_back(pair[4]);
        }
        out.push_back(std::move(e));
    }
    return true;
}

}  // namespace

std::vector<AliasEntry> command::loadAliases() {
    std::vector<AliasEntry> out;
    // Without the shipped file the user file is not read either.
    if (readAliasFile("DATA\\ALIAS.DAT", out)) readAliasFile("USER\\ALIAS.USR", out);
    return out;
}

void ALIAS(Word* words, char* delims, int capacity, int& count) {
    if (count <= 0) return;
    const std::vector<AliasEntry> aliases = command::loadAliases();
    if (aliases.empty()) return;

    // How deep inside alias expansions each word of the set stands.
    std::vector<int> depth(size_t(std::max(capacity, count)), 0);
    bool replaced = false;
    for (int i = count; i >= 1; --i) {
        const Word w = words[i - 1];
        const AliasEntry* e = nullptr;
        for (const auto& a : aliases)
            if (a.word == w) {
                e = &a;
                break;
            }
        if (!e) continue;
        const int L = int(e->words.size());
        if (count + L - 1 > capacity) {
            WTQAVMSG("Command line too long; no substitution", w.str(), 0, 2);
            continue;
        }
        const int d = depth[size_t(i - 1)] + 1;
        if (d > kMaxAliasDepth) {
            WTQAVMSG("Alias nested too deep; no substitution", w.str(), 0, 2);
            core::logLine(" ALIAS " + w.str() + " nested more than " + std::to_string(kMaxAliasDepth) +
                          " deep; left in the set");
            continue;
        }
        if (!replaced) {
            core::logLine(" " + pairsText(words, delims, count));
            replaced = true;
        }
        core::logLine(" " + w.str() + "= " + pairsText(e->words.data(), e->delims.data(), L));

        const char lastDelim = delims[count - 1];
        const char ownDelim = delims[i - 1];
        const int shift = L - 1;
        if (shift > 0) {
            for (int k = count; k > i; --k) {
                words[k - 1 + shift] = words[k - 1];
                delims[k - 1 + shift] = delims[k - 1];
                depth[size_t(k - 1 + shift)] = depth[size_t(k - 1)];
            }
        } else if (shift < 0) {
            for (int k = i + 1; k <= count; ++k) {
                words[k - 2] = words[k - 1];
                delims[k - 2] = delims[k - 1];
                depth[size_t(k - 2)] = depth[size_t(k - 1)];
            }
            words[count - 1] = Word();
            delims[count - 1] = ' ';
        }
        count += shift;
        for (int k = 0; k < L; ++k) {
            words[i - 1 + k] = e->words[size_t(k)];
            delims[i - 1 + k] = e->delims[size_t(k)];
            depth[size_t(i - 1 + k)] = d;
        }
        // The last replacement word keeps the alias word's own delimiter
        // unless the alias gives one; the set keeps its final delimiter.
        if (L > 0 && e->delims[size_t(L - 1)] == ' ') delims[i - 1 + L - 1] = ownDelim;
        if (count > 0) delims[count - 1] = lastDelim;
        // Go on at the last replacement word: replacements are scanned too.
        i = i + L;  // the loop's decrement makes it i + L - 1
    }
    if (replaced) core::logLine(" " + pairsText(words, delims, count));
}

void ALIAS(CommandSet& set) { ALIAS(set.words.data(), set.delims.data(), CommandSet::kCapacity, set.count); }

}  // namespace kest
