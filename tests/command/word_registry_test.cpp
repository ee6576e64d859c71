// The word table: whole words, prefixes, the class entry, the order in which
// they are tried, registering twice, and the program's own registrations.
#include <gtest/gtest.h>

#include <string>

#include "app/bindings.h"
#include "command/file_words.h"
#include "command/flgset.h"
#include "core/log.h"
#include "language/word_registry.h"

namespace kest::command {
namespace {

using namespace language;

// Handlers told apart by the status they leave.
void wholeSfhr(std::span<float>, int32_t, int32_t, int32_t&, Word, int32_t& st) { st = 1; }
void contourDigits(std::span<float>, int32_t, int32_t, int32_t&, Word, int32_t& st) { st = 2; }
void levelStep(std::span<float>, int32_t, int32_t, int32_t&, Word, int32_t& st) { st = 3; }
void anyL(std::span<float>, int32_t, int32_t, int32_t&, Word, int32_t& st) { st = 4; }
void wholeClass(std::span<float>, int32_t, int32_t, int32_t&, Word, int32_t& st) { st = 5; }

// The status of the handler found for w; 0 when none is found.
int found(const WordTable<StackWordHandler>& table, const char* w) {
    const auto handler = table.find(Word(w));
    if (!handler) return 0;
    int32_t count = 0, st = 0;
    handler({}, 0, 0, count, Word(w), st);
    return st;
}

WordTable<StackWordHandler> sampleTable(bool withClassEntry) {
    WordTable<StackWordHandler> t;
    // The class entry first: later, more exact entries still come before it.
    if (withClassEntry) {
        EXPECT_TRUE(t.add(WordKey::wholeClass(), wholeClass));
    }
    EXPECT_TRUE(t.add(WordKey::prefix("L"), anyL));
    EXPECT_TRUE(t.add(WordKey::word("SFHR"), wholeSfhr));
    EXPECT_TRUE(t.add(WordKey::prefix("C", true), contourDigits));
    EXPECT_TRUE(t.add(WordKey::prefix("LV+", true), levelStep));
    return t;
}

TEST(WordTable, FindsWordThenLongestPrefixThenClass) {
    struct Case {
        const char* word;
        int withClass;     // handler found with the class entry
        int withoutClass;  // and without it
    };
    const Case cases[] = {
        {"SFHR", 1, 1}, {"SFH ", 5, 0},  // a whole word is matched whole
        {"C500", 2, 2}, {"C5  ", 2, 2},  // trailing blanks after the digits
        {"C   ", 5, 0},                  // nothing after the prefix
        {"CINT", 5, 0},                  // letters after a prefix that wants digits
        {"C5X ", 5, 0}, {"LV+2", 3, 3},  // the longer prefix wins over "L"
        {"LV+ ", 4, 4},                  // not digits after "LV+": the shorter prefix
        {"LVL2", 4, 4}, {"TEMP", 5, 0},  // unknown: only the class entry takes it
    };
    const auto with = sampleTable(true);
    const auto without = sampleTable(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(found(with, c.word), c.withClass);
        EXPECT_EQ(found(without, c.word), c.withoutClass);
    }
}

TEST(WordTable, SameHandlerAgainChangesNothingAnotherIsRefused) {
    auto t = sampleTable(true);
    const size_t entries = t.entries.size();
    EXPECT_TRUE(t.add(WordKey::word("SFHR"), wholeSfhr));
    EXPECT_TRUE(t.add(WordKey::wholeClass(), wholeClass));
    EXPECT_EQ(t.entries.size(), entries);

    // A second handler for a taken entry: refused, logged, the first stays.
    EXPECT_FALSE(t.add(WordKey::word("SFHR"), levelStep));
    EXPECT_FALSE(t.add(WordKey::wholeClass(), anyL));
    EXPECT_FALSE(t.add(WordKey::prefix("C", true), anyL));
    EXPECT_EQ(t.entries.size(), entries);
    EXPECT_EQ(found(t, "SFHR"), 1);
    EXPECT_EQ(found(t, "XXXX"), 5);
    EXPECT_EQ(found(t, "C10 "), 2);
    EXPECT_NE(core::logContents().find("WORD TABLE: word \"SFHR\" has a handler already"), std::string::npos);

    // The same prefix with another rest rule is another entry.
    EXPECT_TRUE(t.add(WordKey::prefix("C"), anyL));
    EXPECT_EQ(found(t, "CINT"), 4);
    EXPECT_EQ(found(t, "C10 "), 2);
}

// Start-up (bound before every case) registers the command folder's words
// and the classes not built yet; binding again adds nothing.
TEST(WordTable, StartUpRegistersEachFolderOnce) {
    auto& r = wordRegistry();
    EXPECT_EQ(r.fileWords.find(Word("OPEN")), &openWord);
    EXPECT_EQ(r.fileWords.find(Word("BSMP")), &mapBackgroundWord);
    EXPECT_EQ(r.fileWords.find(Word("TEMP")), nullptr);  // left to the evaluator
    EXPECT_EQ(r.settingWords.find(Word("SFHR")), &FLGSET);
    EXPECT_EQ(r.planReset.find(Word("AREA")), r.planReset.find(Word("PLAN")));  // one return to the plan view
    // Label words: two whole words and eleven families of three letters.
    for (const char* w : {"LDEF", "LNDF", "LSN1", "LWT ", "LPL9", "LTM2"})
        EXPECT_NE(r.labelWords.find(Word(w)), nullptr) << w;
    for (const char* w : {"LDE ", "LST1", "LSTN", "LVL2", "TEMP"})
        EXPECT_EQ(r.labelWords.find(Word(w)), nullptr) << w;
    EXPECT_NE(r.planReset.find(Word("PLAN")), nullptr);

    auto sizes = [&r] {
        return std::vector<size_t>{
            r.fileWords.entries.size(),    r.labelWords.entries.size(),    r.settingWords.entries.size(),
            r.stackWords.entries.size(),   r.operatorWords.entries.size(), r.wholeSetFirst.entries.size(),
            r.sectionWords.entries.size(), r.planReset.entries.size(),     r.wholeSetSecond.entries.size()};
    };
    const auto before = sizes();
    app::bindInterfaces();
    EXPECT_EQ(sizes(), before);
    EXPECT_EQ(core::logContents().find("WORD TABLE:"), std::string::npos);
}

}  // namespace
}  // namespace kest::command
