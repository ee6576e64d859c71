// The whole program on the bundled sample, without a display: the unattended
// run opens the sample, draws the 500 hPa heights and saves the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "core/globals.h"
#include "platform/main_window.h"

namespace kest {
namespace {

TEST(SamplePicture, UnattendedRunDrawsTheHeightsAndSavesThePicture) {
    for (const char* f : {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "DATA/WORLD.MAP", "DATA/ALIAS.DAT",
                          "GRIB/GRID.DAT", "GRIB/GRIBLEVL.DAT", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT",
                          "USER/INITGRID.SPC", "USER/KESTLBL.USR", "MACROS/S500.CMD", "SAMPLE.QAV"})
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
}

}  // namespace
}  // namespace kest
