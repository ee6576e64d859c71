// The whole program on the bundled sample, without a display: the unattended
// run opens the sample, draws the 500 hPa heights and saves the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_pictures.h"
#include "app/startup.h"
#include "common/label_rows_recorder.h"
#include "common/test_support.h"
#include "output/state.h"
#include "planview/state.h"
#include "platform/window/main_window.h"

namespace kest {
namespace {

using test::installSample;

TEST(SamplePicture, UnattendedRunDrawsTheHeightsAndSavesThePicture) {
    installSample();
    test::LabelRowsRecorder labelRows;
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "S500."};
    const int status = test::startInMainWindow(start, loop, window, false);
    // With KEST_SCREENSHOT set, the window as it stands at the end is saved
    // there (to look at it as a user would).
    if (const char* path = std::getenv("KEST_SCREENSHOT")) window->grab().save(path);
    app::releasePanels();
    ASSERT_EQ(status, kExitDone);

    QImage img(QString::fromStdString((test::scratchDir() / "PRTFIL" / "H500.PNG").string()));
    ASSERT_FALSE(img.isNull());
    // Contour lines and map lines cover a good part of the picture: count
    // the pixels that are not the background.
    const QRgb background = img.pixel(img.width() / 2, 2);
    long drawn = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) drawn += img.pixel(x, y) != background;
    EXPECT_GT(drawn, long(img.width()) * img.height() / 100) << "picture nearly blank";

    // The label lines name the field, level, file and the statistics of the
    // heights (500 hPa heights of the real atmosphere lie between 4500 and
    // 6000 m).
    bool field = false, file = false;
    for (const auto& c : labelRows.rows) {
        field |= c.second.find("HGHT  500") != std::string::npos;
        file |= c.second.find("SAMPLE.QAV") != std::string::npos;
    }
    EXPECT_TRUE(field);
    EXPECT_TRUE(file);
    const auto& ccb = planviewState().contourControlBlock;
    EXPECT_GT(ccb.GridMinimum, 4500.0f);
    EXPECT_LT(ccb.GridMaximum, 6000.0f);
}

// The picture folder is a file, so the picture of "SAVS H500" cannot be
// written: the set fails, the message row and the log name the file and say
// why, and
// the unattended run ends with the status of a failed macro.
TEST(SamplePicture, PictureNotWrittenFailsTheRun) {
    installSample();
    std::filesystem::remove_all(test::scratchDir() / "PRTFIL");
    test::writeText("PRTFIL", "not a folder\n");
    MainLoop loop;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "S500."};
    const int status = KESTOVARN(start, nullptr, loop);
    app::releasePanels();
    EXPECT_EQ(status, kExitMacroFailed);
    const std::string log = test::readText(test::scratchDir() / "KESTOVARN.LOG");
    // The message row (each row written is logged as "MSG <row>: ") and the
    // log line name the file.
    EXPECT_NE(log.find("MSG 1:  PICTURE NOT WRITTEN: H500.PNG: A PART OF THE PATH IS NOT A FOLDER\n"),
              std::string::npos);
    EXPECT_NE(log.find("SAVS: PICTURE NOT WRITTEN: " + (test::scratchDir() / "PRTFIL" / "H500.PNG").string() +
                       ": A PART OF THE PATH IS NOT A FOLDER\n"),
              std::string::npos);
    EXPECT_NE(log.find("FAILED"), std::string::npos);
}

}  // namespace
}  // namespace kest
