// The inventory listing and the file steps on real files: the bundled sample
// and fixture files written with qavwrite on the same 73 x 37 grid.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "command/file_steps.h"
#include "command/history.h"
#include "command/state.h"
#include "griddata/inventory_listing.h"
#include "messages/state.h"
#include "sample_fixture.h"

namespace kest::test {
namespace {

// The sample's grid: 5-degree latitude/longitude, 73 x 37 from 90 S, 0 E.
qav::QavFile sampleGridFile(const std::vector<FieldKey>& keys) {
    qav::QavFile f = fixtureFile(2, 73, 37, keys);
    f.gds = latLonDescription(73, 37, -90000, 0, 5000, 5000);
    return f;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            out.push_back(line);
            line.clear();
            ++k;
        } else {
            line += text[k];
        }
    }
    return out;
}

class FileSteps : public SampleOnPanel {
  protected:
    int file() const { return griddataState().currentGridFile.CurrentFileNumber; }
    std::string row(int r) const {
        const auto& rows = messagesState().messageArea.rows;
        return r >= 1 && size_t(r) <= rows.size() ? core::trimRight(rows[size_t(r - 1)]) : std::string();
    }
    // Writes and opens `count` more files on the sample's grid, each with
    // HGHT at 500 hPa, hour 0.
    void openMore(int count) {
        for (int k = 0; k < count; ++k) {
            const std::string name = "MORE" + std::to_string(k) + ".QAV";
            writeFixture(sampleGridFile({{"HGHT", " 500", 0}}), name);
            ASSERT_EQ(openNew(name), 0) << name;
        }
    }
};

TEST_F(FileSteps, ListingOfTheSampleShowsItsHeadingAndEveryFieldOfHourZero) {
    // The layer and hour pair the shipped USER\INITGRID.SPC starts with.
    griddataState().fieldSelection.LayerLevels = {Word("1000"), Word(" 500")};
    griddataState().fieldSelection.HourPair = {0, 24};
    run("HGHT 500");
    griddataState().GridFileContentsText.clear();
    run("LIST");
    const auto shown = lines(griddataState().GridFileContentsText);
    ASSERT_GE(shown.size(), 4u);
    for (const auto& l : shown) EXPECT_EQ(l.size(), 72u) << l;
    EXPECT_EQ(core::trimRight(shown[0]), " V:KSN-V30    --GRID FILE 1 (FIL1) --> SAMPLE.QAV");
    EXPECT_EQ(core::trimRight(shown[1]), " MODEL=GLB  FROM 1987/01/02/00    LISTING FOR FHR=  0");
    EXPECT_EQ(core::trimRight(shown[2]), " PARAMETERS SET TO:   LEVEL= 500   LAYER=1000/ 500   FHRS=  0/ 24");
    // The fields the sample's generator stores at hour 0.
    std::set<std::string> expected;
    for (const char* p : {"HGHT", "TEMP", "UGRD", "VGRD"})
        for (const char* l : {"1000", " 850", " 700", " 500", " 300", " 200", " 100"})
            expected.insert(std::string(p) + l);
    for (const char* l : {"1000", " 850", " 700", " 500", " 300"}) expected.insert(std::string("SPFH") + l);
    for (const char* p : {"PRES", "TEMP", "TPCP", "ALAT", "ALON", "FFFF", "DMAP", "EDIR", "CLAT", "MSG0"})
        expected.insert(std::string(p) + " SFC");
    ASSERT_EQ(expected.size(), 43u);
    std::multiset<std::string> listed;
    for (size_t k = 3; k < shown.size(); ++k) {
        const std::string l = core::trimRight(shown[k]);
        ASSERT_EQ(l.size() % 9, 0u) << l;
        EXPECT_LE(l.size() / 9, 8u) << l;
        for (size_t c = 0; c < l.size(); c += 9) {
            EXPECT_EQ(l[c], ' ');
            listed.insert(l.substr(c + 1, 8));
        }
    }
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), 43u);  // none twice
    // Six lines of pairs: 8 to a line, the last holds 3.
    EXPECT_EQ(shown.size(), 3u + 6u);
    // The work file is gone.
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "TEMP.DAT"));
}

TEST_F(FileSteps, APageBreakRepeatsTheHeading) {
    // Two lines to a page: 43 pairs, 16 a page, take three pages (two lines,
    // two lines, two lines of 8 and 3).
    const auto out = griddata::inventoryListingLines(2);
    std::vector<size_t> headings;
    for (size_t k = 0; k < out.size(); ++k)
        if (out[k].rfind(" V:KSN-V30", 0) == 0) headings.push_back(k);
    EXPECT_EQ(headings, (std::vector<size_t>{0, 5, 10}));
    EXPECT_EQ(out.size(), 3u * 3u + 6u);
    EXPECT_EQ(out[1], out[6]);
    EXPECT_EQ(out.back().size(), 3u * 9u);
}

TEST_F(FileSteps, StepsMoveAmongTheOpenFilesAndStayWithinThem) {
    openMore(2);  // files 2 and 3
    ASSERT_EQ(griddataState().currentGridFile.OpenFileCount, 3);
    struct Case {
        int from;
        const char* word;
        int to;
        int status;
    };
    const Case cases[] = {
        {1, "FI-1", 1, 0},    // held at file 1, nothing reopened
        {3, "FI+9", 3, 999},  // file 12 is not open: file 3 stays (the open's status)
        {1, "FI+2", 3, 0},   {3, "FI-1", 2, 0}, {2, "FIL1", 1, 0}, {1, "FI03", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " from file " + std::to_string(c.from));
        ASSERT_EQ(changeTo(c.from), 0);
        int nx = 0, ny = 0;
        const int status = REOPEN(Word(c.word), nx, ny);
        EXPECT_EQ(file(), c.to);
        EXPECT_EQ(nx, 73);
        EXPECT_EQ(ny, 37);
        if (c.status == 0)
            EXPECT_EQ(status, 0);
        else
            EXPECT_GT(status, 0);
    }
}

TEST_F(FileSteps, TypedStepsChangeTheFileAndListIt) {
    openMore(1);
    ASSERT_EQ(changeTo(1), 0);
    griddataState().GridFileContentsText.clear();
    EXPECT_EQ(run("FI+1"), 0);
    EXPECT_EQ(file(), 2);
    EXPECT_NE(griddataState().GridFileContentsText.find("--GRID FILE 2 (FIL2) --> MORE0.QAV"),
              std::string::npos);
    EXPECT_NE(commandState().SpecificationLine.find("MORE0.QAV"), std::string::npos);
    // Inside a set the step changes the file for the words to its left.
    run("HGHT FI-1");
    EXPECT_EQ(file(), 1);
}

TEST_F(FileSteps, FileTenIsNamedByTheLetterA) {
    openMore(10);  // files 2 to 11
    ASSERT_EQ(changeTo(1), 0);
    griddataState().GridFileContentsText.clear();
    run("FILA");
    EXPECT_EQ(file(), 10);
    EXPECT_NE(griddataState().GridFileContentsText.find("--GRID FILE10 (FILA) --> MORE8.QAV"),
              std::string::npos)
        << griddataState().GridFileContentsText.substr(0, 80);
    EXPECT_EQ(griddata::fileLetter(9), '9');
    EXPECT_EQ(griddata::fileLetter(11), 'B');
}

TEST_F(FileSteps, AskedForAFileTheAnswerIsCheckedLikeATypedWord) {
    std::string answer = "xx";
    fakeCommandBar([&]() -> std::optional<platform::BarMessage> {
        return platform::BarMessage{platform::BarEvent::Go, answer};
    });
    run("SFIL");
    // The message stays in view below the prompt.
    const auto& rows = messagesState().messageArea.rows;
    EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                           [](const std::string& r) {
                               return core::trimRight(r) == " ILLEGAL COMMAND TO CHANGE FORECAST FILE:  XX";
                           }),
              rows.end());
    EXPECT_EQ(file(), 1);

    openMore(1);
    ASSERT_EQ(changeTo(1), 0);
    answer = "fil2";
    run("SFIL");
    EXPECT_EQ(file(), 2);
}

// The open grid file taken away: the field cannot be read because the file
// cannot be opened, and the failed set says that, not that the field is
// missing from it.
TEST_F(FileSteps, AFileThatIsGoneIsTheReasonItsFieldsFail) {
    std::filesystem::remove(scratchDir() / "SAMPLE.QAV");
    commandState().processor.failedSets.clear();
    EXPECT_NE(run("HGHT 500"), 0);
    ASSERT_EQ(commandState().processor.failedSets.size(), 1u);
    EXPECT_EQ(commandState().processor.failedSets[0].reason.rfind("ERROR OPENING GRID FILE:", 0), 0u)
        << commandState().processor.failedSets[0].reason;
    EXPECT_NE(commandState().processor.failedSets[0].reason.find("SAMPLE.QAV"), std::string::npos)
        << commandState().processor.failedSets[0].reason;
}

}  // namespace
}  // namespace kest::test
