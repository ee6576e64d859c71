/*
 * Keeps the handler tables for words: a WordKey says which words an entry covers and tests a word
 * against it, a WordTable keeps entries in insertion order, refuses a second handler for a taken
 * key and picks the best entry for a word, and wordRegistry returns the one shared set of tables.
 */
#include "language/word_registry.h"

#include <cctype>

#include "core/log.h"

namespace kest::language {

WordKey WordKey::word(std::string_view w) { return {Kind::Whole, Word(w).str(), false}; }

WordKey WordKey::prefix(std::string_view p, bool digits) {
    // Only the first three characters are kept, so "LVAB" is stored as "LVA".
    return {Kind::Prefix, std::string(p.substr(0, 3)), digits};
}

WordKey WordKey::wholeClass() { return {}; }

bool WordKey::matches(Word w) const {
    switch (kind) {
        case Kind::Whole:
            return w == Word(text);
        case Kind::Class:
            return true;
        case Kind::Prefix:
            break;
    }
    if (text.empty() || !w.startsWith(text)) return false;
    if (!digitsAfter) return true;
    // The rest must be digits up to its trailing blanks: prefix "C" with "C12  " leaves "12  ",
    // end 1, a match; "C  " leaves no digits and fails.
    const std::string rest = w.str().substr(text.size());
    const size_t end = rest.find_last_not_of(' ');
    if (end == std::string::npos) return false;  // nothing after the prefix
    for (size_t k = 0; k <= end; ++k)
        if (!std::isdigit(static_cast<unsigned char>(rest[k]))) return false;
    return true;
}

std::string WordKey::describe() const {
    switch (kind) {
        case Kind::Whole:
            return "word \"" + text + "\"";
        case Kind::Prefix:
            return "prefix \"" + text + "\"" + (digitsAfter ? " with digits" : "");
        case Kind::Class:
            break;
    }
    return "the whole class";
}

template <class Handler>
bool WordTable<Handler>::add(const WordKey& key, Handler handler) {
    // Keys compare all three fields, so one prefix with and without digitsAfter makes two entries.
    for (const auto& e : entries)
        if (e.key == key) {
            if (e.handler == handler) return true;
            core::logLine("WORD TABLE: " + key.describe() +
                          " has a handler already; the second one is refused");
            return false;
        }
    entries.push_back({key, handler});
    return true;
}

template <class Handler>
Handler WordTable<Handler>::find(Word w) const {
    const Entry* best = nullptr;
    for (const auto& e : entries) {
        if (!e.key.matches(w)) continue;
        // A whole word wins at once; a prefix replaces a class entry or a shorter prefix, and on
        // equal length the earlier entry stays.
        if (e.key.kind == WordKey::Kind::Whole) return e.handler;
        if (!best) {
            best = &e;
        } else if (e.key.kind == WordKey::Kind::Prefix) {
            if (best->key.kind == WordKey::Kind::Class || e.key.text.size() > best->key.text.size())
                best = &e;
        }
    }
    return best ? best->handler : nullptr;
}

// The member templates are defined only here, so each handler type needs its instantiation here to
// link.
template struct WordTable<FileWordHandler>;
template struct WordTable<LabelWordHandler>;
template struct WordTable<SettingWordHandler>;
template struct WordTable<StackWordHandler>;
template struct WordTable<OperatorWordHandler>;
template struct WordTable<WholeSetHandler>;

WordRegistry& wordRegistry() {
    static WordRegistry registry;
    return registry;
}

}  // namespace kest::language
