// "OPEN" and "BSMP" through FINDIT, typed on the command line.
#include "command_fixture.h"

#include "app/state.h"
#include "command/file_words.h"
#include "command/state.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "messages/state.h"
#include "settings/state.h"

namespace kest::test {
namespace {

// A map background file of one record that begins with the end mark (6666
// as a little-endian 16-bit latitude): a whole map with no line on it.
std::string mapOfNoLines() { return std::string("\x0a\x1a", 2) + std::string(998, '\0'); }


const std::string& mapFileName() { return settingsState().settingsStore.mapFileSelection.MapFileName; }

class FileWords : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        file.FileOpenFlag = 0;
        // The opener takes the name typed after "OPEN" from the newest
        // history line, as the grid-file reader does.
        files.onOpen = [this](bool newFile, int& x, int& y) {
            EXPECT_TRUE(newFile);
            std::string name = core::trim(core::columns(command::historyLine(1).value_or(""), 6, 50));
            opened.push_back(name);
            if (name == "X" || name == "EXIT") return 9999;
            if (name == "NOLATLON.QAV") return -99;
            if (name != "GOOD.QAV") return 999;
            file.FileOpenFlag = -1;
            file.fileName = name;
            x = file.NX;
            y = file.NY;
            return openStatus;
        };
    }
    std::vector<std::string> opened;
    int openStatus = 0;
};

TEST_F(FileWords, OpenOpensTheNamedFile) {
    nx = ny = 0;
    EXPECT_EQ(run("OPEN good.qav"), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"GOOD.QAV"}));
    EXPECT_EQ(files.listings, 1);
    EXPECT_EQ(nx, 3);
    EXPECT_EQ(ny, 2);
    EXPECT_TRUE(sets().empty());  // the evaluator never sees "OPEN"
    EXPECT_EQ(commandState().statusBarField1.find("SAMPLE"), std::string::npos);
    EXPECT_NE(commandState().statusBarField1.find("GOOD.QAV"), std::string::npos);
    // Now other words run.
    run("HGHT");
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT"}));
}

TEST_F(FileWords, OpenOnAnotherGridCountsAsOpened) {
    openStatus = -1;
    EXPECT_EQ(run("OPEN GOOD.QAV"), 0);
    EXPECT_EQ(files.listings, 1);
}

TEST_F(FileWords, OpenFailuresReachThePromptWithTheirStatus) {
    for (auto [typed, expected] : std::vector<std::pair<const char*, int>>{
             {"OPEN X", 9999}, {"open exit", 9999}, {"OPEN NOLATLON.QAV", -99}, {"OPEN MISSING.QAV", 999}}) {
        messagesState().messageArea.rows.clear();
        EXPECT_EQ(run(typed), expected) << typed;
        EXPECT_EQ(row(1), kPrompt) << typed;
    }
    EXPECT_EQ(files.listings, 0);
    EXPECT_TRUE(sets().empty());
}

TEST_F(FileWords, OpenInTheUnattendedRunDoesNotList) {
    griddataState().openFileChoice.AutomaticModeFlag = -1;
    EXPECT_EQ(run("OPEN GOOD.QAV"), 0);
    EXPECT_EQ(files.listings, 0);
}

TEST_F(FileWords, BsmpLoadsTheNamedMapBackground) {
    file.FileOpenFlag = -1;
    writeText("DATA/WRLD1.MAP", mapOfNoLines());
    EXPECT_EQ(run("BSMP WRLD1"), 0);
    const auto& sel = settingsState().settingsStore.mapFileSelection;
    EXPECT_EQ(sel.MapFileName, core::fmtA("DATA\\WRLD1.MAP", 80));
    EXPECT_EQ(sel.MapName, "WRLD1   ");
    ASSERT_EQ(files.planAreas.size(), 1u);
    EXPECT_EQ(files.planAreas[0], (std::array<float, 3>{999.0f, 999.0f, 999.0f}));
    EXPECT_DOUBLE_EQ(slept, 2.0);
    EXPECT_TRUE(sets().empty());
}

TEST_F(FileWords, BsmpAsksWhenNoNameOrTheFileDoesNotOpen) {
    file.FileOpenFlag = -1;
    writeText("DATA/WRLD1.MAP", mapOfNoLines());
    goWith("WRLD1");
    run("BSMP");
    EXPECT_TRUE(logged("MSG 1:  INPUT MAP BASE FILE NAME--"));
    EXPECT_EQ(mapFileName(), core::fmtA("DATA\\WRLD1.MAP", 80));

    // A file that does not open, then a blank reply: the map stays.
    run("BSMP NOSUCH");
    EXPECT_TRUE(logged("MSG 1: ERROR OPEN DATA\\NOSUCH.MAP"));
    EXPECT_EQ(mapFileName(), core::fmtA("DATA\\WRLD1.MAP", 80));

    // A name that would leave the DATA folder is not opened.
    writeText("OUT.MAP", "map\n");
    run("BSMP ..\\OUT");
    EXPECT_TRUE(logged("MSG 1: ERROR OPEN DATA\\..\\OUT.MAP"));
    EXPECT_EQ(mapFileName(), core::fmtA("DATA\\WRLD1.MAP", 80));
    EXPECT_EQ(files.planAreas.size(), 1u);
}

TEST_F(FileWords, BsmpTakesTheFirstEightCharactersOfItsOwnSet) {
    file.FileOpenFlag = -1;
    writeText("DATA/LONGNAME.MAP", mapOfNoLines());
    run("BSMP LONGNAMES");
    EXPECT_EQ(mapFileName(), core::fmtA("DATA\\LONGNAME.MAP", 80));

    // From a macro line the name is the macro line's, not the newest
    // history line's (a macro call is not recorded in the history): after
    // the map of a typed BSMP, the macro's own map.
    writeText("DATA/WRLD1.MAP", mapOfNoLines());
    writeText("DATA/OTHER.MAP", mapOfNoLines());
    writeText("MACROS/MAPS.CMD", "BSMP OTHER\n");
    run("BSMP WRLD1");
    EXPECT_EQ(mapFileName(), core::fmtA("DATA\\WRLD1.MAP", 80));
    run("MAPS.");
    EXPECT_EQ(mapFileName(), core::fmtA("DATA\\OTHER.MAP", 80));
    EXPECT_FALSE(logged("ERROR OPEN"));
}

TEST_F(FileWords, FinditDeclinesOtherSets) {
    CommandSet set;
    set.words[0] = Word("HGHT");
    set.count = 1;
    EXPECT_LT(FINDIT(set, stack, nx, ny), 0);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace kest::test
