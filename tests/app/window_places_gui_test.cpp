// Where the windows of the program open and what they show whole: the
// set-up dialogs' titles fit their title bars, and the "Animation Control"
// window does not open over the buttons of the main window. The real main
// window on the bundled sample; the placing needs a real display (the xvfb
// run) and is skipped without one.
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <cstdlib>

#include "app/bindings.h"
#include "app/dialog_steps.h"
#include "app/point_dialog.h"
#include "app/program_window.h"
#include "menu_fixture.h"
#include "shown_dialogs_window.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"
#include "platform/window/command_bar_dialog.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class GuiWindowPlaces : public ShownDialogsWindowTest {};

// The width a title bar needs for the whole title: the title in the bold
// of the application's face (window managers write titles in bold), the
// window manager's icon and three buttons (each about as wide as the bar is
// high) and a margin.
int titleNeeds(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    return m.horizontalAdvance(title) + 4 * (m.height() + 8) + 8;
}

TEST_F(GuiWindowPlaces, ThePointDialogShowsItsWholeTitle) {
    int width = 0, needs = 0;
    withDialogSteps([&] { trigger(kDisplayPoint); },
                    {{"dialog133",
                      [&](QWidget& d) {
                          width = d.width();
                          needs = titleNeeds(d.windowTitle());
                          if (const char* dir = std::getenv("KEST_SCREENSHOT_DIALOGS"))
                              if (QScreen* screen = d.screen())
                                  screen->grabWindow(0).save(QString("%1/dialog133-screen.png").arg(dir));
                          EXPECT_EQ(d.windowTitle().toStdString(),
                                    "Sounding/Hodograph/Bufkit/Trajectory Point Setup");
                          click(d, QString("button%1").arg(app::kPointCancel));
                      }}},
                    30);
    EXPECT_GE(width, needs);
}

// A message on the fifth row (the distance field in metres is beyond what
// the contours draw) shows with the four above it, without scrolling.
TEST_F(GuiWindowPlaces, TheFifthMessageRowShowsWhole) {
    type("DIST 40.0 100.");
    QLabel* rows = main->messageRows();
    const QStringList lines = rows->text().split('\n');
    ASSERT_GE(lines.size(), 5) << rows->text().toStdString();
    EXPECT_TRUE(lines[4].contains("CONTOUR INTERVAL TOO LARGE TO PLOT")) << rows->text().toStdString();
    auto* area = main->findChild<QScrollArea*>("messageRowsArea");
    ASSERT_NE(area, nullptr);
    // The fifth row's bottom lies within the part of the rows in view.
    const QFontMetrics m(rows->font());
    const int fifthBottom = rows->contentsMargins().top() + 5 * m.lineSpacing();
    EXPECT_LE(fifthBottom, area->viewport()->height());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
}

// While an animation plays, its "Animation Control" window covers no button
// of the main window's toolbar and no part of the command bar.
TEST_F(GuiWindowPlaces, AnimationControlOpensClearOfTheToolbar) {
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    // The main window at the screen's top-left corner, where a forecaster
    // keeps it.
    main->move(0, 0);
    settle();
    int ticks = 0;
    std::string covered;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* bar = shownWindow("animationControl");
        QAction* stop = main->commandAction(kAnimationStop);
        if (!stop || !main->commandAction(kAnimationFaster)->isEnabled()) return;  // still building
        if (bar && ++ticks == 5) {
            seen = true;
            if (const char* dir = std::getenv("KEST_SCREENSHOT_DIALOGS"))
                if (QScreen* screen = bar->screen())
                    screen->grabWindow(0).save(QString("%1/animation-screen.png").arg(dir));
            const QRect control = bar->frameGeometry();
            QToolBar* tools = main->mainToolBar();
            for (QAction* a : tools->actions()) {
                QWidget* button = tools->widgetForAction(a);
                if (!button || !button->isVisible()) continue;
                const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (r.intersects(control)) covered += a->toolTip().toStdString() + "; ";
            }
            QWidget* commandBar = main->commandBar();
            const QRect c(commandBar->mapToGlobal(QPoint(0, 0)), commandBar->size());
            if (c.intersects(control)) covered += "the command bar; ";
        }
        if (ticks >= 5) stop->trigger();
    });
    poll.start(100);
    type("ANI.");
    poll.stop();
    platform::setInteractive(false);
    EXPECT_TRUE(seen);
    EXPECT_EQ(covered, "");
}

}  // namespace
}  // namespace kest::test
