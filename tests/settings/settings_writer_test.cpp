// The Properties dialog's reading and rewriting of the settings file, and the
// line-4 reader of the grid-file opener and the front plotter.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/file_writer.h"
#include "core/textio.h"
#include "settings/settings_file.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::installShipped;
using test::readText;
using test::writeText;

// Every test here reads and writes this one settings file under the scratch folder's USER
// subfolder.
std::filesystem::path writerSettingsPath() { return test::scratchDir() / "USER/KESTCFG.DAT"; }

// Gives the file's lines as they now stand on disk; an unreadable file fails the calling test
// through EXPECT_TRUE without stopping it.
std::vector<std::string> writerFileLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(core::readLines(writerSettingsPath(), lines));
    return lines;
}

// Reading the shipped file into the working copy and writing it straight back must reproduce every
// byte, so the writer's fixed column formats match the shipped layout.
TEST(PropertiesFile, UnchangedShippedFileIsRewrittenByteForByte) {
    installShipped("USER/KESTCFG.DAT");
    const std::string before = readText(writerSettingsPath());
    PropertiesWorkingCopy copy;
    ASSERT_EQ(settings::readPropertiesWorkingCopy(copy), 0);
    ASSERT_EQ(settings::writePropertiesWorkingCopy(copy), 0);
    EXPECT_EQ(readText(writerSettingsPath()), before);
}

TEST(PropertiesFile, RewriteNormalisesAHandEditedFile) {
    installShipped("USER/KESTCFG.DAT");
    std::vector<std::string> lines = writerFileLines();
    lines[0] = "   GRIB\\W\\";        // leading blanks are dropped
    lines[6] = std::string(70, 'B');  // the dialog keeps line 7 whole
    lines[16] = "7";
    lines[38] = "255 0 0";
    lines[39] = "10000 0 0";  // too wide for four columns
    lines[42] = "12";         // too wide for one column
    lines[87] = "1.5";
    lines[88] = "100000";  // too wide for ten columns
    // The rewrite has exactly 97 lines, as checked below, so this appended line does not survive
    // it.
    lines.push_back("a 98th line");
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    writeText("USER/KESTCFG.DAT", text);

    PropertiesWorkingCopy copy;
    ASSERT_EQ(settings::readPropertiesWorkingCopy(copy), 0);
    EXPECT_EQ(copy.values.BufkitDirectory, core::fmtA(std::string(70, 'B'), 90));
    ASSERT_EQ(settings::writePropertiesWorkingCopy(copy), 0);

    // Every rewritten line is padded to 90 characters. A number too wide for its column comes out
    // as asterisks: 10000 in a four-column colour part gives "****", and 100000 in ten columns
    // gives ten. A fitting value is reformatted, so 1.5 becomes "    1.5000".
    const std::vector<std::string> out = writerFileLines();
    ASSERT_EQ(out.size(), 97u);
    for (const auto& l : out) EXPECT_EQ(l.size(), 90u);
    struct Case {
        int line;
        std::string start;
    } cases[] = {
        {1, core::fmtA("GRIB\\W\\", 55)},
        {7, std::string(70, 'B')},
        {17, "    7"},
        {39, " 255   0   0"},
        {40, "****   0   0"},
        {43, "*"},
        {88, "    1.5000"},
        {89, "**********"},
        {97, "   60"},
    };
    // Only each line's start is compared, since the rest is the blank padding already checked.
    for (const auto& c : cases)
        EXPECT_EQ(out[size_t(c.line - 1)].substr(0, c.start.size()), c.start) << "line " << c.line;
}

TEST(PropertiesFile, ValuesSurviveTheRoundTripIntoTheLoader) {
    installShipped("USER/KESTCFG.DAT");
    std::filesystem::create_directories(test::scratchDir() / "QAV");
    installShipped("USER/KESTCONTFILLDEF.DAT");
    PropertiesWorkingCopy copy;
    ASSERT_EQ(settings::readPropertiesWorkingCopy(copy), 0);
    SettingsFileValues& v = copy.values;
    // The loader takes its grid data folder from this line only when the folder exists, hence the
    // QAV folder made above.
    v.ProcessedDataDirectory = core::fmtA("D:\\QAV\\", 55);
    // The loader turns these words into derived values: FEET sets FeetUnitsFlag, and USA selects
    // DATA\USA.MAP.
    v.HeightScale = "FEET    ";
    v.MapBaseName = "USA     ";
    v.PlotColourRgb[6] = RgbColour{1, 2, 3};
    v.soundingDisplaySettings.ElementSwitches[8] = 0;
    v.StreamlineSettings[5] = 0.125f;
    // Written as 0, this polarity is read back by the loader as a cleared LongitudeSignFlag.
    v.LongitudePolarity = 0;
    v.soundingDisplaySettings.HodoManualRange = 80;
    ASSERT_EQ(settings::writePropertiesWorkingCopy(copy), 0);

    // The contour fill file installed above is needed, or the load would stop with
    // kContourFillFileMissing before the derived values.
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    const SettingsStore& s = settingsState().settingsStore;
    EXPECT_EQ(s.GridDataDirectory, core::fmtA("D:\\QAV\\", 55));
    EXPECT_TRUE(s.FeetUnitsFlag);
    EXPECT_EQ(s.mapFileSelection.MapFileName, core::fmtA("DATA\\USA.MAP", 80));
    EXPECT_EQ(s.PlotColourRgb[6].blue, 3);
    EXPECT_EQ(s.soundingDisplaySettings.ElementSwitches[8], 0);
    EXPECT_FLOAT_EQ(s.StreamlineSettings[5], 0.125f);
    EXPECT_FALSE(s.LongitudeSignFlag);
    EXPECT_EQ(s.soundingDisplaySettings.HodoManualRange, 80);
}

// Reading returns 1 with no file and 2 when the file ends after two lines; the lines read before
// the end are still stored.
TEST(PropertiesFile, ShortOrMissingFileEndsTheReading) {
    PropertiesWorkingCopy copy;
    EXPECT_EQ(settings::readPropertiesWorkingCopy(copy), 1);
    writeText("USER/KESTCFG.DAT", "A\\\nB\\\n");
    EXPECT_EQ(settings::readPropertiesWorkingCopy(copy), 2);
    EXPECT_EQ(copy.values.NwsGribDirectory, core::fmtA("B\\", 55));
}

TEST(PropertiesFile, FailedWriteLeavesTheOldFileWhole) {
    installShipped("USER/KESTCFG.DAT");
    const std::string before = readText(writerSettingsPath());
    PropertiesWorkingCopy copy;
    ASSERT_EQ(settings::readPropertiesWorkingCopy(copy), 0);
    // A full disk, a folder that refuses the file (the writing routine's
    // seam: the tests may run as root): the old file stays, the reason is
    // the system's, nothing is left beside it.
    const struct {
        int error;
        const char* reason;
    } failures[] = {{ENOSPC, "NO SPACE LEFT ON THE DISK"}, {EACCES, "PERMISSION DENIED"}};
    for (const auto& f : failures) {
        // The write fault makes the next write to KESTCFG.DAT fail with this errno, and why
        // receives the system's reason in capitals.
        core::setWriteFault(core::WriteFault{f.error, "KESTCFG.DAT"});
        std::string why;
        EXPECT_EQ(settings::writePropertiesWorkingCopy(copy, &why), 1);
        // The fault is cleared after each attempt, so the next case and later tests write
        // normally.
        core::setWriteFault(std::nullopt);
        EXPECT_EQ(why, f.reason);
        EXPECT_EQ(readText(writerSettingsPath()), before);
        // A failed write must leave no file named with ".tmp~" beside the settings file.
        for (const auto& e : std::filesystem::directory_iterator(test::scratchDir() / "USER"))
            EXPECT_EQ(e.path().filename().string().find(".tmp~"), std::string::npos) << e.path();
    }
    // No USER folder at all.
    std::filesystem::remove_all(test::scratchDir() / "USER");
    // Without the USER folder the write also returns 1, with a reason of its own rather than an
    // errno text.
    std::string why;
    EXPECT_EQ(settings::writePropertiesWorkingCopy(copy, &why), 1);
    EXPECT_EQ(why, "THE FOLDER DOES NOT EXIST");
}

TEST(ObservationDirectoryLine, TakesFiftyCharactersOfLineFour) {
    std::string dir;
    EXPECT_EQ(settings::readObservationDirectoryLine(dir), 1);
    installShipped("USER/KESTCFG.DAT");
    ASSERT_EQ(settings::readObservationDirectoryLine(dir), 0);
    EXPECT_EQ(dir, core::fmtA("OBS\\RAW\\", 50));
    writeText("USER/KESTCFG.DAT", "a\nb\nc\n" + std::string(60, 'O') + "\n");
    ASSERT_EQ(settings::readObservationDirectoryLine(dir), 0);
    EXPECT_EQ(dir, std::string(50, 'O'));
    writeText("USER/KESTCFG.DAT", "a\nb\nc\n");
    EXPECT_EQ(settings::readObservationDirectoryLine(dir), 2);
}

}  // namespace
}  // namespace kest
