// The table of texts said: which texts fail the set that says them (errors)
// and which do not (notices); the status words of each kind of set; and the
// texts a set is named by.
#include "command_fixture.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "command/said_texts.h"
#include "command/set_outcome.h"
#include "command/state.h"
#include "core/said.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"

namespace kest::test {
namespace {

using command::SaidKind;

TEST(SaidTexts, EachTextHasItsKind) {
    struct Case {
        const char* said;
        SaidKind kind;
    };
    const Case cases[] = {
        // A grid looked up in the second table opens all the same.
        {"GRID TYPE IS NOT LISTED IN MAPTYPE.DAT,\nLOOKING IN GRID.DAT", SaidKind::Notice},
        {"GRID TYPE IS NOT LISTED IN \nGRID.DAT OR MAPTYPE.DAT", SaidKind::Error},
        {"GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: 227", SaidKind::Error},
        // A map file that is not there leaves the chart without outlines; one
        // that is damaged leaves part of them off.
        {"ERROR - MAPFILE NOT FOUND", SaidKind::Notice},
        {"MAP FILE DATA\\WORLD.MAP IS DAMAGED: RECORD 1 POINT 1 IS NOT A MAP POINT", SaidKind::Error},
        {"UNABLE TO OPEN STREAMLN.DAT\nUSING DEFAULT SETTINGS", SaidKind::Notice},
        {" 2 LINE(S) OF USER\\KESTCFG.DAT NOT USED, DEFAULTS TAKEN: SEE KESTOVARN.LOG", SaidKind::Notice},
        {"ERROR OPEN DATA\\QQQQ.MAP", SaidKind::Notice},  // another name is asked for
        {" ERROR OPEN DATA\\QQQQ.MAP: MAP BACKGROUND NOT CHANGED", SaidKind::Error},
        {"ERROR OPENING FORECAST FILE M2.QAV", SaidKind::Error},
        {" ERROR READING GRID FILE DIRECTORY:  CUT3.QAV", SaidKind::Error},
        {" AREA REFUSED: EXTENT -1.00 IS NOT 0 TO 360 DEGREES", SaidKind::Error},
        {"Level kind \"Q\" is not one of U, A, I, H or X.", SaidKind::Notice},
        {"ERROR RETURN FROM SYSTEM IER=   1", SaidKind::Error},
    };
    for (const Case& c : cases) {
        ASSERT_NE(command::saidTextEntry(c.said), nullptr) << c.said;
        EXPECT_EQ(command::saidTextEntry(c.said)->kind, c.kind) << c.said;
    }
    // A text the table does not hold keeps the kind its sayer gave it.
    EXPECT_EQ(command::saidTextEntry("SOMETHING NEW"), nullptr);
    EXPECT_EQ(command::kindOfSaid({"SOMETHING NEW", core::SaidAs::Error}), SaidKind::Error);
    EXPECT_EQ(command::kindOfSaid({"SOMETHING NEW", core::SaidAs::Notice}), SaidKind::Notice);
    // The table's kind stands over the sayer's: a box of the error kind.
    EXPECT_EQ(command::kindOfSaid({"ERROR - MAPFILE NOT FOUND", core::SaidAs::Error}), SaidKind::Notice);
}

TEST(SaidTexts, EntriesMatchTheWholeText) {
    EXPECT_TRUE(command::saidTextMatches("PAGE * NOT FOUND: *", "PAGE PRTFIL\\ZZZ9.SVG NOT FOUND: NOTHING TO SHOW"));
    EXPECT_FALSE(command::saidTextMatches("PAGE * NOT FOUND: *", "PAGE PRTFIL\\ZZZ9.SVG NOT FOUND"));
    EXPECT_FALSE(command::saidTextMatches("ERROR OPEN *", "ERROR OPENING FORECAST FILE X"));
    // Blanks and line breaks count as one blank.
    EXPECT_TRUE(command::saidTextMatches("A B", "  A \n  B "));
    // Every entry is said by its own text: none is shadowed by one before it.
    const auto& table = command::saidTextTable();
    for (size_t k = 0; k < table.size(); ++k) {
        std::string example(table[k].text);
        for (char& ch : example)
            if (ch == '*') ch = 'Q';
        EXPECT_EQ(command::saidTextEntry(example), &table[k]) << table[k].text;
    }
}

// Every entry of the table is a text the program can say: each fixed part
// of it (the parts between the "*") stands in the program's sources or in
// its message file. An entry whose text the program no longer says would
// decide nothing, and the text said in its place would take the kind its
// sayer gave it.
TEST(SaidTexts, EachEntryIsATextTheProgramCanSay) {
    namespace fs = std::filesystem;
    // Blanks, tabs and line breaks (also written as "\n" in a source) as
    // one blank; a backslash or a quote as the text holds it.
    auto squeeze = [](std::string_view text) {
        std::string out;
        for (size_t k = 0; k < text.size(); ++k) {
            char c = text[k];
            if (c == '\\' && k + 1 < text.size()) {
                const char next = text[k + 1];
                if (next == 'n' || next == 't') {
                    c = ' ';
                    ++k;
                } else if (next == '\\' || next == '"') {
                    c = next;
                    ++k;
                }
            }
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out.push_back(c);
        }
        return out;
    };
    std::string corpus;
    for (const auto& e : fs::recursive_directory_iterator(sourceDir() / "src")) {
        const std::string ext = e.path().extension().string();
        if ((ext != ".cpp" && ext != ".h") || e.path().filename() == "said_texts.cpp") continue;
        corpus += squeeze(readText(e.path())) + "\n";
    }
    corpus += squeeze(readText(sourceDir() / "data" / "DATA" / "MESSAGES.FTN"));
    for (const auto& entry : command::saidTextTable()) {
        const std::string text = squeeze(entry.text);
        for (size_t from = 0; from <= text.size();) {
            size_t to = text.find('*', from);
            if (to == std::string::npos) to = text.size();
            const std::string part = core::trim(text.substr(from, to - from));
            EXPECT_TRUE(part.empty() || corpus.find(part) != std::string::npos)
                << "\"" << part << "\" of the entry \"" << entry.text << "\" is said nowhere";
            from = to + 1;
        }
    }
}

class SetOutcome : public CommandTest {};

// A set that said only a notice has done what it was asked; one that said an
// error has not, whatever its status word; the reason kept is the error.
TEST_F(SetOutcome, ANoticeFailsNothingAnErrorFailsTheSet) {
    auto& failed = commandState().processor.failedSets;
    failed.clear();
    auto start = command::setStarts();
    platform::messageBox(platform::MessageKind::Error, "Error", "GRID TYPE IS NOT LISTED IN MAPTYPE.DAT,\nLOOKING IN GRID.DAT");
    messages::sayNotice(3, " 1 LINE(S) OF USER\\KESTCFG.DAT NOT USED, DEFAULTS TAKEN: SEE KESTOVARN.LOG");
    EXPECT_FALSE(command::decideSet(start, "HGHT 500", {command::SetRan::Words, 0}));
    EXPECT_TRUE(failed.empty());

    start = command::setStarts();
    platform::messageBox(platform::MessageKind::Error, "Error", "ERROR - MAPFILE NOT FOUND");
    messages::sayError(2, " MAP FILE DATA\\WORLD.MAP IS DAMAGED: RECORD 1 IS CUT SHORT");
    EXPECT_TRUE(command::decideSet(start, "HGHT 500", {command::SetRan::Words, 0}));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].set, "HGHT 500");
    EXPECT_EQ(failed[0].reason, "MAP FILE DATA\\WORLD.MAP IS DAMAGED: RECORD 1 IS CUT SHORT");
}

// The status words that count as done, for each kind of set.
TEST_F(SetOutcome, EachKindOfSetHasItsStatusWordsForDone) {
    using command::SetRan;
    struct Case {
        command::SetEnd end;
        bool fails;
    };
    const Case cases[] = {
        {{SetRan::FileWord, 0}, false},        {{SetRan::FileWord, 9999}, false},  // ends the program
        {{SetRan::FileWord, 999}, true},       {{SetRan::FileWord, -99}, true},
        {{SetRan::Words, 0}, false},           {{SetRan::Words, 99}, true},
        {{SetRan::Words, 99, true}, false},  // the grid changed with the file
        {{SetRan::Words, 11, false, true}, false},  // an ensemble member collected
        {{SetRan::Words, 11}, true},           {{SetRan::Animation, 0}, false},
        {{SetRan::Animation, 11}, true},       {{SetRan::Text, 11}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command::statusFails(c.end), c.fails) << int(c.end.ran) << " " << c.end.status;
    // A run's line that ended otherwise than with these fails the run.
    for (int st : {0, 1, 99}) EXPECT_FALSE(command::lineStatusFails(st)) << st;
    for (int st : {11, 999, -1}) EXPECT_TRUE(command::lineStatusFails(st)) << st;
    // A grid file opened for a run: its reason is its first error, not a notice.
    auto start = command::setStarts();
    platform::messageBox(platform::MessageKind::Error, "Error", "GRID TYPE IS NOT LISTED IN MAPTYPE.DAT,\nLOOKING IN GRID.DAT");
    EXPECT_EQ(command::openFailure(start, 0), std::nullopt);
    EXPECT_EQ(command::openFailure(start, 999), "STATUS 999");
    messages::sayError("ERROR OPENING FORECAST FILE", "NOPE.QAV", 1, 0);
    EXPECT_EQ(command::openFailure(start, 999), "ERROR OPENING FORECAST FILE NOPE.QAV");
}

// A set is named by its words as typed: one blank between words, none
// before an "&", a word longer than a cell whole.
TEST(SetTexts, ASetIsNamedAsTyped) {
    CommandSet set;
    const char* words[] = {"HGHT", " 500", "SMTH"};
    for (int k = 0; k < 3; ++k) set.words[size_t(k)] = Word(words[k]);
    set.count = 3;
    EXPECT_EQ(command::setText(set), "HGHT 500 SMTH");
    // The second set of a typed line, as typed (lower case made upper).
    EXPECT_EQ(command::typedSetText("temp 850&hght  500   smth", 1, set), "HGHT 500 SMTH");
    // A line changed by an alias: the set's own words.
    EXPECT_EQ(command::typedSetText("Z5", 0, set), "HGHT 500 SMTH");
    // "/" separates sets as "&" does.
    EXPECT_EQ(command::typedSetText("TEMP 850/HGHT 500 SMTH", 1, set), "HGHT 500 SMTH");
}

}  // namespace
}  // namespace kest::test
