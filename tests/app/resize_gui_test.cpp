// A resize of the main window draws each panel again at its new size, what
// it shows and nothing more: the lines that drew the chart run once more,
// but no word of them writes a file, prints, animates or moves the hour; an
// animation stopped with Escape leaves its frame's hour through any number
// of resizes, and the program lives on. Driven as a forecaster drives the
// window: lines typed into the command bar, the animation's buttons, the
// Escape key and the window's size changed.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/animation.h"
#include "app/dialog_steps.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/sample_window.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "platform/draw_surface_qt.h"
#include "platform/printing.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class GuiResize : public SampleMenuWindowTest {
  protected:
    GuiResize() { waitsTakeNoTime = true; }

    // The window made wider and taller by the amounts, and back to where it
    // was taken from; the panel's size between.
    void resizeBy(int dx, int dy) {
        const QSize before = main->graphicsArea()->panel(1)->drawingSize();
        main->resize(main->width() + dx, main->height() + dy);
        for (int i = 0; i < 50 && app::panelSurface(1)->width() == before.width(); ++i) settle();
        settle();
    }
    static QSize panelSize() { return {app::panelSurface(1)->width(), app::panelSurface(1)->height()}; }
    static int hour() { return griddataState().fieldSelection.ForecastHour; }

    // The forecast hours of the fields fetched from the file since `from`,
    // as the log records them ("P-IFH/ILV/IPRFL/IER=      2      4"): the
    // sample's hours are 0, 24, 48, 72, 96, the first index 1.
    static std::vector<int> fetchedHours(size_t from) {
        const std::string log = core::logContents();
        const std::string key = "P-IFH/ILV/IPRFL/IER=";
        std::vector<int> hours;
        for (size_t at = log.find(key, from); at != std::string::npos; at = log.find(key, at + 1)) {
            int hourIndex = 0;
            if (std::sscanf(log.c_str() + at + key.size(), "%d", &hourIndex) == 1)
                hours.push_back(24 * (hourIndex - 1));
        }
        return hours;
    }

    // Files made by a typed line, dated back a day, so that a file written
    // again, however soon, shows a later time.
    struct Made {
        fs::path file;
        fs::file_time_type dated;
    };
    static Made dateBack(const fs::path& file) {
        const auto dated = fs::last_write_time(file) - std::chrono::hours(24);
        fs::last_write_time(file, dated);
        return Made{file, dated};
    }
};

// A picture saved, a profile written and the screen printed: a resize draws
// the chart again at the new size and leaves the three files as they were.
TEST_F(GuiResize, AResizeWritesSavesAndPrintsNothingAgain) {
    fs::create_directories(scratchDir() / "BUFKIT");  // an installation has it
    type("HGHT 500");
    type("SAVS TYP1");
    type("BUFK LAT40.00N LON100.00W");
    ASSERT_NE(rows().find("PROCESSING BUFKIT DATA COMPLETE"), std::string::npos) << rows();
    const bool pdf = platform::systemPrinter().defaultPrinterName().empty();
    type("PRNT");
    std::vector<Made> made{dateBack(scratchDir() / "PRTFIL" / "TYP1.PNG")};
    for (const auto& e : fs::directory_iterator(scratchDir() / "BUFKIT"))
        if (e.path().extension() == ".buf") made.push_back(dateBack(e.path()));
    ASSERT_EQ(made.size(), 2u) << "SAVS and BUFK should have written a picture and a profile";
    if (pdf) made.push_back(dateBack(scratchDir() / "Screen.pdf"));
    const QSize saved = QImage(QString::fromStdString(made[0].file.string())).size();
    const QSize panelBefore = panelSize();
    const size_t logAt = core::logContents().size();

    resizeBy(120, 90);
    ASSERT_NE(panelSize(), panelBefore) << "the window did not resize";
    // The chart was drawn again at the new size, from the file, at its hour.
    EXPECT_EQ(fetchedHours(logAt), std::vector<int>{0}) << core::logContents().substr(logAt);
    for (const Made& m : made) EXPECT_EQ(fs::last_write_time(m.file), m.dated) << m.file << " written again";
    EXPECT_EQ(QImage(QString::fromStdString(made[0].file.string())).size(), saved);
    const std::string log = core::logContents().substr(logAt);
    EXPECT_EQ(log.find("SAVEBMP"), std::string::npos) << log;
    EXPECT_EQ(log.find("PRINTSCREEN"), std::string::npos) << log;
}

// HGHT 500&ANIM stopped with Escape at the frame of hour 24, then the window
// made smaller and larger again: the program lives, no frame is built again,
// and the panel shows the chart of hour 24 at each size, the status bar too.
TEST_F(GuiResize, AnAnimationStoppedWithEscapeKeepsItsFrameThroughTwoResizes) {
    if (!personAtTheScreen()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    auto animationButton = [this](int id) {
        return qobject_cast<QToolButton*>(main->animationToolBar()->widgetForAction(main->commandAction(id)));
    };
    auto panelShows = [](int frame) {
        QImage file(QString::fromStdString(app::animationFramePath(frame).string()));
        const QImage shown = platform::surfaceImage(*app::panelSurface(1));
        return !file.isNull() &&
               file.convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32);
    };
    // The sample's hours 0 24 48 72 96 are frames 1 to 5: frame 2 is hour 24.
    int step = 0, ticks = 0;
    bool atFrame2 = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++ticks > 600) {
            main->commandAction(kAnimationStop)->trigger();
            return;
        }
        if (!shownWindow("animationControl")) return;
        if (step == 0) {
            animationButton(kAnimationPause)->click();
            step = 1;
        } else if (step == 1) {
            if (panelShows(2)) {
                atFrame2 = true;
                step = 2;
                QTest::keyClick(main.get(), Qt::Key_Escape);
            } else {
                animationButton(kAnimationStepForward)->click();
            }
        }
    });
    poll.start(20);
    type("HGHT 500&ANIM");
    poll.stop();
    ASSERT_TRUE(atFrame2) << "the player never showed frame 2";
    ASSERT_EQ(hour(), 24);
    std::vector<Made> frames;
    for (int f = 1; f <= 5; ++f) frames.push_back(dateBack(app::animationFramePath(f)));
    const size_t logAt = core::logContents().size();

    const QSize first = panelSize();
    resizeBy(-180, -40);
    const QSize smaller = panelSize();
    EXPECT_NE(smaller, first) << "the window did not resize";
    resizeBy(180, 40);
    EXPECT_NE(panelSize(), smaller) << "the window did not resize back";

    EXPECT_EQ(hour(), 24);
    EXPECT_NE(status().find("FHR= 24"), std::string::npos) << status();
    // Each resize drew the 500 hPa heights of hour 24 once, nothing else.
    EXPECT_EQ(fetchedHours(logAt), (std::vector<int>{24, 24})) << core::logContents().substr(logAt);
    for (const Made& m : frames) EXPECT_EQ(fs::last_write_time(m.file), m.dated) << m.file << " built again";
    const auto lines = app::panelLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(core::trim(lines[0].text), "HGHT 500");
    EXPECT_EQ(lines[0].at.selection.ForecastHour, 24);
    // The next line goes on from that hour.
    const size_t nextAt = core::logContents().size();
    type("TEMP 850");
    EXPECT_EQ(fetchedHours(nextAt), std::vector<int>{24});
}

}  // namespace
}  // namespace kest::test
