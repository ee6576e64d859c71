// The unattended run without a display builds no window: its panels must
// have the sizes the main window gives them without a display, in every
// layout, and its pictures must be the pictures of the run with the window.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_pictures.h"
#include "app/startup.h"
#include "common/test_support.h"
#include "platform/headless_window.h"
#include "platform/window/main_window.h"

namespace kest {
namespace {

using test::installSample;
using test::pixelChecksum;

// The window as the program builds it without a display, with its menus and
// toolbars, against the shell that builds none.
TEST(HeadlessWindow, PanelsHaveTheSizesOfTheWindowWithoutADisplay) {
    installSample();
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    ProgramStart start;
    start.displayAvailable = true;  // the interactive start, without entering the loop
    ASSERT_EQ(test::startInMainWindow(start, loop, window, true), kEnterMainLoop);
    platform::HeadlessWindow headless;
    struct Layout {
        int count;
        bool captions;
    };
    for (const Layout l : {Layout{1, false}, Layout{4, false}, Layout{4, true}, Layout{1, false}}) {
        SCOPED_TRACE(std::to_string(l.count) + (l.captions ? " with captions" : ""));
        const auto shown = window->layOutPanels(l.count, l.captions);
        const auto drawn = headless.layOutPanels(l.count, l.captions);
        ASSERT_EQ(shown.size(), size_t(l.count));
        ASSERT_EQ(drawn.size(), shown.size());
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(drawn[k].width, shown[k].width) << "panel " << k + 1;
            EXPECT_EQ(drawn[k].height, shown[k].height) << "panel " << k + 1;
        }
        EXPECT_EQ(headless.panelSizes().size(), drawn.size());
    }
    app::releasePanels();
}

// The shipped S500 macro without a window: the picture the program saved in
// the same run while it still built its window without a display (recorded
// from that program; the 1024 x 661 panel of the shown window).
TEST(HeadlessWindow, TheSampleRunSavesThePictureOfTheWindow) {
    installSample();
    MainLoop loop;
    platform::HeadlessWindow headless;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "S500."};
    const int status = KESTOVARN(
        start, [&]() -> platform::ShellWindow* { return &headless; }, loop);
    app::releasePanels();
    ASSERT_EQ(status, kExitDone);
    const QImage decoded(QString::fromStdString((test::scratchDir() / "PRTFIL" / "H500.PNG").string()));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.width(), 1024);
    EXPECT_EQ(decoded.height(), 661);
    EXPECT_EQ(pixelChecksum(decoded), 0x7e8cd20f147bdbe7ull);
}

}  // namespace
}  // namespace kest
