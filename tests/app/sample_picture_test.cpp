// The whole program on the bundled sample, without a display: the unattended
// run opens the sample, draws the 500 hPa heights and saves the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "output/state.h"
#include "planview/state.h"
#include "platform/main_window.h"

namespace kest {
namespace {

TEST(SamplePicture, UnattendedRunDrawsTheHeightsAndSavesThePicture) {
    for (const char* f :
         {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT", "GRIB/GRID.DAT",
          "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "USER/INITGRID.SPC",
          "USER/KESTLBL.USR", "MACROS/S500.CMD", "SAMPLE.QAV"})
        test::installShipped(f);
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "S500."};
    const int status = KESTOVARN(
        start,
        [&]() -> platform::ShellWindow* {
            window = std::make_unique<platform::MainWindow>(loop, false);
            return window.get();
        },
        loop);
    // With KEST_SCREENSHOT set, the window as it stands at the end is saved
    // there (to look at it as a user would).
    if (const char* path = std::getenv("KEST_SCREENSHOT")) window->grab().save(path);
    releasePanels();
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
    for (const auto& c : outputState().labelDrawing.calls) {
        field |= c.text.find("HGHT  500") != std::string::npos;
        file |= c.text.find("SAMPLE.QAV") != std::string::npos;
    }
    EXPECT_TRUE(field);
    EXPECT_TRUE(file);
    const auto& ccb = planviewState().contourControlBlock;
    EXPECT_GT(ccb.GridMinimum, 4500.0f);
    EXPECT_LT(ccb.GridMaximum, 6000.0f);
}

}  // namespace
}  // namespace kest
