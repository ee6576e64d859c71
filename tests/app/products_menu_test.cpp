// The Products menu from MACROS\CMDMENU.LST, the command lists of its
// entries, the macro a chosen line runs, the macro help; and the shipped
// Products content checked against the bundled sample's inventory.
#include <algorithm>

#include "app/bindings.h"
#include "command/state.h"
#include "common/command_fakes.h"
#include "griddata/field_reader.h"
#include "griddata/grid_open.h"
#include "menu_fixture.h"
#include "platform/files.h"

namespace kest::test {
namespace {

// Fixture for the menu tests whose list dialog is scripted: each call to the list chooser is
// answered from a queue set up by choose(), and every title and list it was shown is kept for the
// test to check.
class Products : public MenuTest {
  protected:
    // The chooser picks these answers in turn and records what it was shown.
    void choose(std::vector<platform::ListChoice> answers) {
        answers_ = std::move(answers);
        // The chooser takes answers from the front of the queue, one per call; once the queue is
        // empty it returns a default ListChoice, which the last step of
        // AChosenEntryRunsItsMacroWithOrWithoutOverlay relies on to choose nothing.
        menuDialogs.listChooser = [this](std::string_view title, const std::vector<std::string>& lines) {
            shownTitles.emplace_back(title);
            shownLists.push_back(lines);
            if (answers_.empty()) return platform::ListChoice{};
            auto a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        };
    }
    // One entry per chooser call, in call order, so shownLists.size() counts how often the list
    // was shown.
    std::vector<std::string> shownTitles;
    std::vector<std::vector<std::string>> shownLists;

  private:
    // Consumed front first; replaced whole by each choose() call.
    std::vector<platform::ListChoice> answers_;
};

// Five lines, the last ("TRAILER") dropped, give four entries; ids step by 100 per list line, so
// the separator line uses up 50200 though it is inserted with id 0.
TEST_F(Products, EntriesComeFromTheListWithoutItsLastLine) {
    writeText("MACROS/CMDMENU.LST", "Upper air\n---- upper air ends\nSurface analysis\nWinds\nTRAILER\n");
    startWithMenus();
    const auto& in = menuWindow.inserted;
    ASSERT_EQ(in.size(), 4u);
    // Ids 50100, a separator (id 50200 unused), 50300, 50400, each above the
    // placeholder; every text cut to the longest, the separator line's.
    EXPECT_EQ(in[0].id, 50100);
    // The separator line "---- upper air ends" has 19 characters, so "Upper air" (9) gets 10
    // trailing blanks and "Surface analysis" (16) gets 3.
    EXPECT_EQ(in[0].text, "Upper air          ");
    EXPECT_EQ(in[1].id, 0);
    EXPECT_EQ(in[1].text, "");
    EXPECT_EQ(in[2].id, 50300);
    EXPECT_EQ(in[2].text, "Surface analysis   ");
    EXPECT_EQ(in[3].id, 50400);
    for (const auto& i : in) EXPECT_EQ(i.before, kProductsPlaceholder);
}

TEST_F(Products, AMissingOrEmptyListLeavesThePlaceholderAndSaysWhy) {
    std::filesystem::remove(scratchDir() / "MACROS/CMDMENU.LST");
    startWithMenus();
    EXPECT_TRUE(menuWindow.inserted.empty());
    EXPECT_TRUE(logged("MACROS\\CMDMENU.LST CANNOT BE OPENED - THE PRODUCTS MENU HAS NO ENTRIES"));

    writeText("MACROS/CMDMENU.LST", "ONLY A TRAILER\n");
    // A file whose only line is the dropped last line gives no entries, which is logged
    // differently from a missing file.
    EXPECT_TRUE(CREATEPRODMENU(kProductsPlaceholder).empty());
    EXPECT_TRUE(logged("HOLDS NO ENTRIES"));

    // Bytes that are no text, lines far too long and no final line end.
    std::string junk = "A\x01\x02\x7f" + std::string(300, 'x') + "\n";
    // The final "C" has no line end and is the last line, so it is dropped; the null bytes of the
    // middle line become blanks and its "\r" is trimmed.
    junk += std::string(3, '\0') + "B\r\nC";
    writeText("MACROS/CMDMENU.LST", junk);
    const auto entries = CREATEPRODMENU(kProductsPlaceholder);
    ASSERT_EQ(entries.size(), 2u);
    // The 300-character line is cut to 75 characters, and its three control bytes show as blanks
    // after the "A".
    EXPECT_EQ(entries[0].text.size(), 75u);
    EXPECT_EQ(entries[0].text.substr(0, 4), "A   ");
    EXPECT_EQ(core::trimRight(entries[1].text), "   B");
}

// 120 lines less the dropped last one leave 119, of which 99 are kept: the last id is 50000 + 99 ×
// 100 = 59900.
TEST_F(Products, OnlyNinetyNineEntriesCanBeReached) {
    std::string list;
    for (int k = 1; k <= 120; ++k) list += "Entry " + std::to_string(k) + "\n";
    writeText("MACROS/CMDMENU.LST", list);
    const auto entries = CREATEPRODMENU(kProductsPlaceholder);
    ASSERT_EQ(entries.size(), 99u);
    EXPECT_EQ(entries.back().id, 59900);
    EXPECT_TRUE(logged("ONLY THE FIRST 99 ARE SHOWN"));
}

TEST_F(Products, TheCommandListIsNamedByTheEntryNumber) {
    // The list number is (id − 50000) / 100, truncated and written with three digits: 59998 gives
    // 99 and 50150 gives 1.
    EXPECT_EQ(app::commandListName(50100), "Cmdmenu.001");
    EXPECT_EQ(app::commandListName(50300), "Cmdmenu.003");
    EXPECT_EQ(app::commandListName(51200), "Cmdmenu.012");
    EXPECT_EQ(app::commandListName(59998), "Cmdmenu.099");
    EXPECT_EQ(app::commandListName(50150), "Cmdmenu.001");
}

TEST_F(Products, ChoosingALineGivesItsCodeAndAHeadingShowsTheListAgain) {
    // A line whose first four columns are blank is a heading; choosing it (answer index 0) shows
    // the list again instead of choosing.
    writeText("MACROS/Cmdmenu.003", "    HEADING\nAB12 first macro\nZZ99 second, a longer text\n");
    choose({{0, true}, {2, true}});
    int selection = 0;
    std::string code = "????";
    CREATECOMMANDMENU(50300, selection, code);
    // Answer index 2 becomes selection 3, and the code is the first four characters of that line.
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(code, "ZZ99");
    ASSERT_EQ(shownLists.size(), 2u);  // the heading brought the list back
    EXPECT_EQ(shownTitles[0], "Command Window");
    // Every shown line is padded to the length of the longest line in the list.
    for (const auto& l : shownLists[0]) EXPECT_EQ(l.size(), std::string("ZZ99 second, a longer text").size());
    EXPECT_TRUE(logged("CCM: CMDFILE = Cmdmenu.003"));
}

TEST_F(Products, CancelCancelsWhateverLineIsSelected) {
    writeText("MACROS/Cmdmenu.001", "AB12 first macro\n");
    for (platform::ListChoice answer : {platform::ListChoice{0, false}, platform::ListChoice{-1, true}}) {
        choose({answer});
        int selection = 0;
        std::string code = "KEEP";
        CREATECOMMANDMENU(50100, selection, code);
        EXPECT_EQ(selection, -999);
        EXPECT_EQ(code, "KEEP");
    }
    // A missing list: said so, nothing shown, nothing chosen.
    shownLists.clear();
    int selection = 0;
    std::string code = "KEEP";
    // Id 50700 maps to Cmdmenu.007, which was never written.
    CREATECOMMANDMENU(50700, selection, code);
    EXPECT_EQ(selection, -999);
    EXPECT_TRUE(shownLists.empty());
    EXPECT_TRUE(logged("The command list MACROS\\Cmdmenu.007 cannot be read"));
}

TEST_F(Products, AChosenEntryRunsItsMacroWithOrWithoutOverlay) {
    writeText("MACROS/Cmdmenu.001", "AB12 first macro\n");
    writeText("MACROS/AB12.CMD", "LOOP\nHGHT  500\nENDL\n");
    startWithMenus();
    // Two answers for the two menu commands below; the third menu command finds the queue empty.
    choose({{0, true}, {0, true}});
    loop.menuCommand(50100);
    // Only the HGHT line reaches the evaluator; the macro's LOOP and ENDL lines are not handed on.
    EXPECT_EQ(received, std::vector<std::string>{"HGHT  500"});
    EXPECT_EQ(core::trimRight(appState().PreviousCommandLine), " AB12.");
    EXPECT_TRUE(enabled(kOverlay));
    EXPECT_TRUE(enabled(kEraseMap));
    loop.menuCommand(kOverlay);
    loop.menuCommand(50100);
    // With the overlay toggled the command line ends in ":" instead of ".", and running it turns
    // the toggle off again.
    EXPECT_EQ(core::trimRight(appState().PreviousCommandLine), " AB12:");
    EXPECT_FALSE(commandState().OverlayToggle);
    // Nothing chosen: nothing runs.
    received.clear();
    loop.menuCommand(50100);
    EXPECT_TRUE(received.empty());
}

TEST_F(Products, MacroHelpFindsTheHelpFileOfExactlyThatName) {
    std::string longLine(90, 'L');
    writeText("HELP/Z500.HLP", "Z500 500 hPa heights\n" + longLine + "\nlast\n");
    // The file name has a blank in its fourth column, the padding that the three-letter name "ABC"
    // gets when it is looked up.
    writeText("HELP/ABC .HLP", "three letters\n");
    auto found = app::macroHelpSearch("Z500");
    ASSERT_TRUE(found.text.has_value());
    // Each help line is cut or padded to 72 columns and ended with CRLF, so the 90-character line
    // comes back as 72 L's.
    EXPECT_EQ(*found.text, core::fmtA("Z500 500 hPa heights", 72) + "\r\n" + std::string(72, 'L') + "\r\n" +
                               core::fmtA("last", 72) + "\r\n");
    EXPECT_TRUE(logged("MacroHelp: STRING = HELP\\Z500.HLP"));
    // NUMFIL counts the two help files written above.
    EXPECT_TRUE(logged("NUMFIL = 2"));
    EXPECT_EQ(*app::macroHelpSearch("ABC").text, core::fmtA("three letters", 72) + "\r\n");
    EXPECT_EQ(*app::macroHelpSearch("XYZW").text, "No Macro Help file found");
    EXPECT_EQ(*app::macroHelpSearch("z500").text, *found.text);       // macro names are upper-case words
    EXPECT_EQ(*app::macroHelpSearch("Z500EXTRA").text, *found.text);  // four characters count

    // Without any help file nothing changes.
    std::filesystem::remove_all(scratchDir() / "HELP");
    // With the HELP folder gone there is no text and close stays false, so the dialog is left as
    // it was.
    EXPECT_FALSE(app::macroHelpSearch("Z500").text.has_value());
    EXPECT_FALSE(app::macroHelpSearch("Z500").close);
}

TEST_F(Products, MacroHelpDialogLogsItsMessages) {
    writeText("HELP/Z500.HLP", "Z500 help\n");
    startWithMenus();
    std::vector<std::string> answers;
    // The script stands in for the help dialog: it sends two messages of type 3 through the log
    // callback and runs one search between them.
    menuDialogs.helpScript = [&](const platform::HelpSearch& search, const platform::HelpMessageLog& log) {
        log(3, 1094);
        answers.push_back(search("Z500").text.value_or("?"));
        log(3, 1093);
    };
    loop.menuCommand(kMacroHelp);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], core::fmtA("Z500 help", 72) + "\r\n");
    EXPECT_TRUE(logged("MDPE: WMessage: ITYPE = 3"));
    EXPECT_TRUE(logged("MDPE: WMessage: MESSAGE = 1093"));
}

// The shipped Products content: every entry has its list, every list line
// its macro and its help, and every field the macros ask for is in the
// bundled sample.
class ShippedProducts : public MenuTest {
  protected:
    // Only the shipped macros, help, GRIB, DATA files and the sample are installed, each by its
    // path relative to the data folder.
    void SetUp() override {
        MenuTest::SetUp();
        const auto data = sourceDir() / "data";
        for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = e.path().lexically_relative(data).generic_string();
            if (rel.rfind("MACROS/", 0) == 0 || rel.rfind("HELP/", 0) == 0 || rel.rfind("GRIB/", 0) == 0 ||
                rel.rfind("DATA/", 0) == 0 || rel == "SAMPLE.QAV")
                installShipped(rel);
        }
    }
};

TEST_F(ShippedProducts, EveryEntryLeadsToMacrosThatTheSampleCanDraw) {
    // The real grid-file reader on the bundled sample.
    app::bindInterfaces();
    platform::bindMenuDialogs(menuDialogs);
    RecordingEvaluator recorder;  // the sets handed on are watched
    ProgramStart s;
    s.displayAvailable = true;
    s.openFirst = {"SAMPLE.QAV"};
    ASSERT_EQ(KESTOVARN(
                  s, [this]() -> platform::ShellWindow* { return &menuWindow; }, loop),
              kEnterMainLoop);
    // The rest of the test needs the sample opened during the start, so it stops here if the flag
    // is not −1.
    ASSERT_EQ(griddataState().flags.FileOpenFlag, -1);

    const std::vector<ProductsEntry> entries = CREATEPRODMENU(kProductsPlaceholder);
    int lists = 0, macros = 0;
    for (const ProductsEntry& e : entries) {
        // Separators have id 0 and no command list.
        if (e.id == 0) continue;
        ++lists;
        std::vector<std::string> lines;
        ASSERT_TRUE(app::readListFile76(core::mapPath("MACROS\\" + app::commandListName(e.id)), lines))
            << e.text;
        for (const std::string& line : lines) {
            // The macro code is the line's first four columns; blank columns mark a heading, which
            // has neither macro nor help.
            const std::string code = core::fmtA(line, 4);
            if (core::trimRight(code).empty()) continue;  // a heading
            ++macros;
            EXPECT_TRUE(std::filesystem::exists(core::mapPath("HELP\\" + code + ".HLP"))) << code;
            std::vector<std::string> body;
            ASSERT_TRUE(core::readLines(core::mapPath("MACROS\\" + code + ".CMD"), body)) << code;
            for (const std::string& m : body) {
                if (m == "LOOP" || m == "ENDL") continue;
                // Each set: a parameter word and a level word, present at hour 0.
                for (size_t at = 0; at < m.size(); at += 5) {
                    const std::string w = core::fmtA(m.substr(at), 4);
                    if (w == "HGHT" || w == "TEMP" || w == "SPFH" || w == "PRES" || w == "TPCP" ||
                        w == "WIND") {
                        const Word level(core::fmtA(m.substr(at + 5), 4));
                        // WIND is checked through its two components, UGRD and VGRD.
                        for (const char* p : w == "WIND" ? std::vector<const char*>{"UGRD", "VGRD"}
                                                         : std::vector<const char*>{w.c_str()})
                            EXPECT_EQ(CHEKIT(Word(p), level, 0), 0)
                                << code << ": " << p << " at " << level.str();
                    }
                }
            }
            // Chosen from the Products menu, the macro runs without a failure.
            std::vector<std::string> all = lines;
            // The index of the line in its list, given to the chooser so that the menu command
            // picks exactly this macro.
            const int index = int(std::find(all.begin(), all.end(), line) - all.begin());
            menuDialogs.listChooser = [&, index](std::string_view, const std::vector<std::string>&) {
                return platform::ListChoice{index, true};
            };
            recorder.received.clear();
            loop.menuCommand(e.id);
            EXPECT_FALSE(recorder.received.empty()) << code;
            // The recorded command line is the macro code with the trailing "." used for a run
            // without overlay.
            EXPECT_EQ(core::trimRight(appState().PreviousCommandLine), " " + code + ".");
        }
    }
    // The shipped menu is expected to hold four lists and at least 18 macros; after all of them
    // have run, the program must not have ended.
    EXPECT_EQ(lists, 4);
    EXPECT_GE(macros, 18);
    EXPECT_FALSE(appState().ended);
}

}  // namespace
}  // namespace kest::test
