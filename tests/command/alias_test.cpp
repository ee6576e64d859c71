// Alias expansion of a command set: order of the files, nesting, removal,
// the set's final delimiter, the capacity and the bound on self-reference.
#include "command_fixture.h"

#include "command/alias.h"

namespace kest::test {
namespace {

using Alias = CommandTest;

// The set as "WORD" + delimiter pairs, trailing blanks dropped.
std::string text(const CommandSet& s) {
    std::string t;
    for (int k = 0; k < s.count; ++k) t += s.words[size_t(k)].str() + s.delims[size_t(k)];
    return core::trimRight(t);
}

CommandSet makeSet(const std::vector<std::string>& words) {
    CommandSet s;
    for (const auto& w : words) {
        s.words[size_t(s.count)] = Word(w.substr(0, 4));
        s.delims[size_t(s.count)] = w.size() > 4 ? w[4] : ' ';
        ++s.count;
    }
    return s;
}

TEST_F(Alias, ExpansionTable) {
    writeText("DATA/ALIAS.DAT",
              "WIND UGRD VGRD\n"
              "GONE\n"
              "NEST WIND TEMP\n"
              "BOTH HGHT\n");
    writeText("USER/ALIAS.USR",
              "BOTH RELH\n"
              "MINE DWPT\n");
    struct Case {
        std::vector<std::string> in;
        std::string out;
    };
    const Case cases[] = {
        {{"WIND"}, "UGRD VGRD"},
        {{"HGHT", "GONE", "TEMP"}, "HGHT TEMP"},  // an empty replacement removes the word
        {{"NEST"}, "UGRD VGRD TEMP"},             // replacements are expanded too
        {{"BOTH"}, "HGHT"},                       // the shipped file is read first
        {{"MINE", "WIND"}, "DWPT UGRD VGRD"},     // the user file adds its own
        {{"HGHT", "WIND&"}, "HGHT UGRD VGRD&"},   // the set keeps its final "&"
        {{"WIND&", "HGHT"}, "UGRD VGRD&HGHT"},    // an inner word's "&" moves to its last word
        {{"HGHT", "TEMP"}, "HGHT TEMP"},
    };
    for (const auto& c : cases) {
        CommandSet s = makeSet(c.in);
        ALIAS(s);
        EXPECT_EQ(text(s), c.out) << c.in[0];
    }
    EXPECT_TRUE(logged(" WIND= UGRD VGRD"));
}

TEST_F(Alias, UserFileIsSkippedWithoutTheShippedOne) {
    writeText("USER/ALIAS.USR", "WIND UGRD VGRD\n");
    CommandSet s = makeSet({"WIND"});
    ALIAS(s);
    EXPECT_EQ(text(s), "WIND");
    installShipped("DATA/ALIAS.DAT");  // shipped without aliases
    ALIAS(s);
    EXPECT_EQ(text(s), "UGRD VGRD");
}

TEST_F(Alias, SelfReferenceStopsAtABoundedDepth) {
    writeText("DATA/ALIAS.DAT",
              "SELF SELF\n"
              "AAAA BBBB\n"
              "BBBB AAAA\n"
              "GROW GROW HGHT\n");
    for (const char* w : {"SELF", "AAAA", "GROW"}) {
        CommandSet s = makeSet({w, "TEMP"});
        ALIAS(s);
        EXPECT_TRUE(logged("MSG 1: Alias nested too deep; no substitution")) << w;
        EXPECT_LE(s.count, 2 + kMaxAliasDepth) << w;
        EXPECT_EQ(s.words[size_t(s.count - 1)], Word("TEMP")) << w;
    }
}

TEST_F(Alias, ASetThatWouldPassItsCapacityKeepsTheWord) {
    writeText("DATA/ALIAS.DAT", "WIND UGRD VGRD\n");
    CommandSet s;
    for (int k = 0; k < CommandSet::kCapacity; ++k) s.words[size_t(k)] = Word("HGHT");
    s.words[size_t(CommandSet::kCapacity - 1)] = Word("WIND");
    s.count = CommandSet::kCapacity;
    ALIAS(s);
    EXPECT_EQ(s.count, CommandSet::kCapacity);
    EXPECT_EQ(s.words[size_t(CommandSet::kCapacity - 1)], Word("WIND"));
    EXPECT_TRUE(logged("MSG 1: Command line too long; no substitution WIND"));
}

}  // namespace
}  // namespace kest::test
