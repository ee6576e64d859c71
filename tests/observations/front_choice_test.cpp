// The grid-file opener's choice of the frontal-position bulletin of an
// observation grid file, and the bulletin folder.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "core/log.h"
#include "griddata/directory.h"
#include "griddata/front_bulletin_choice.h"
#include "griddata/state.h"

namespace kest::test {
namespace {

// A settings file whose line 4 is the observation directory.
void settingsWithObservationDirectory(const std::string& directory) {
    writeText("USER/KESTCFG.DAT", "GRIB\\WAFS\\\nGRIB\\NWS\\\nGRIB\\MOS\\\n" + directory + "\n.\\\n");
}

// Trailing blanks are dropped before the separator check, and an empty directory gives the folder
// "OBS\\Surface\\Front\\".
TEST(FrontBulletinFolder, AddsASeparatorOnlyWhereMissing) {
    struct Case {
        const char* directory;
        const char* folder;
    } cases[] = {
        {"C:\\OBS\\", "C:\\OBS\\Surface\\Front\\"},
        {"C:\\OBS", "C:\\OBS\\Surface\\Front\\"},
        {"OBS\\RAW\\   ", "OBS\\RAW\\Surface\\Front\\"},
        {"", "OBS\\Surface\\Front\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(griddata::frontBulletinFolder(c.directory), c.folder) << c.directory;
}

// The grid name DEC1505S12 asks for 15 December at 12Z. FrontBulletinFlag becomes -1 when a
// bulletin matches, and the choice records that bulletin's name and time.
TEST(FrontBulletinChoice, ReadsTheObservationDirectoryFromLine4) {
    settingsWithObservationDirectory("OBS\\RAW\\");
    writeText("OBS/RAW/Surface/Front/CODSUS_2005121512.TXT", "ASUS01 KWBC 151500\nVALID 121512Z\n");
    griddata::findFrontBulletin("DEC1505S12.QAV");
    EXPECT_NE(core::logContents().find("grddrx2: KESTCFG.DAT INDIR = OBS\\RAW\\\n"), std::string::npos);
    EXPECT_EQ(griddataState().flags.FrontBulletinFlag, -1);
    const auto& c = griddataState().frontBulletinChoice;
    EXPECT_EQ(c.name, "CODSUS_2005121512.TXT");
    EXPECT_EQ(c.year, 2005);
    EXPECT_EQ(c.month, 12);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 12);
}

// The grid is 5 January at 09Z. Bulletins valid at 09Z, 10Z and 12Z are accepted, while 08Z, 4
// January and 5 February are not. After a miss, the recorded hour stays at 9.
TEST(FrontBulletinChoice, TriesUpToThreeHoursEarlier) {
    settingsWithObservationDirectory("OBS\\RAW");
    struct Case {
        const char* valid;
        int flag, hour;
    } cases[] = {
        {"VALID 010512", -1, 12}, {"VALID 010510", -1, 10}, {"VALID 010509", -1, 9},
        {"VALID 010508", 0, 9},   {"VALID 010412", 0, 9},   {"VALID 020512", 0, 9},
    };
    for (const Case& c : cases) {
        writeText("OBS/RAW/Surface/Front/A.TXT", std::string("HEADER\n") + c.valid + "\n");
        // The flag is reset to 0 before each case, so a miss shows as 0 whatever the previous case
        // left.
        griddataState().flags.FrontBulletinFlag = 0;
        griddata::findFrontBulletin("JAN0509S12.QAV");
        EXPECT_EQ(griddataState().flags.FrontBulletinFlag, c.flag) << c.valid;
        EXPECT_EQ(griddataState().frontBulletinChoice.hour, c.hour) << c.valid;
        // The month of the grid name, JAN, is stored as the run month 1 whether or not a bulletin
        // matches.
        EXPECT_EQ(griddataState().currentGridFile.runMonth, 1);
    }
}

// The files are written in the order C, B, A, but they are searched in name order. A has no time,
// so B is the first match and is kept over C.
TEST(FrontBulletinChoice, KeepsTheNameOfTheFirstMatchInNameOrder) {
    settingsWithObservationDirectory("OBS\\RAW\\");
    writeText("OBS/RAW/Surface/Front/C.TXT", "VALID 121512Z\n");
    writeText("OBS/RAW/Surface/Front/B.TXT", "VALID 121512Z\n");
    writeText("OBS/RAW/Surface/Front/A.TXT", "NO TIME HERE\n");
    griddata::findFrontBulletin("DEC1505S12.QAV");
    EXPECT_EQ(griddataState().frontBulletinChoice.name, "B.TXT");
}

TEST(FrontBulletinChoice, NoSurfaceDataOrNoFolderGivesNoBulletin) {
    settingsWithObservationDirectory("OBS\\RAW\\");
    griddataState().flags.FrontBulletinFlag = -1;
    // U in the place of S marks a grid file without surface data, so the flag is cleared from -1
    // to 0 and the reason is logged.
    griddata::findFrontBulletin("DEC1505U12.QAV");
    EXPECT_EQ(griddataState().flags.FrontBulletinFlag, 0);
    EXPECT_NE(core::logContents().find("grddrx2: OBS FILE HAS NO SURFACE DATA..."), std::string::npos);
    griddata::findFrontBulletin("DEC1505S12.QAV");  // no folder
    EXPECT_EQ(griddataState().flags.FrontBulletinFlag, 0);
    // A name that is no month keeps the grid file's run month.
    griddataState().currentGridFile.runMonth = 7;
    griddata::findFrontBulletin("XYZ1505S12.QAV");
    EXPECT_EQ(griddataState().currentGridFile.runMonth, 7);
}

}  // namespace
}  // namespace kest::test
