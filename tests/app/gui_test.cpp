// The program's main window on the platform the tests run on (offscreen, or
// a virtual X display): the title and the command bar, a typed line and GO
// reaching the command processor and drawing into the panel, the status bar,
// one and four panels through a resize, the close request, and the window's
// own waits. With KEST_SCREENSHOT set, the window is saved there as a PNG.
#include <QApplication>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include "app/bindings.h"
#include "app/program_window.h"
#include "common/command_fakes.h"

#include "app_fixture.h"
#include "platform/window/command_bar_dialog.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"

namespace kest::test {
namespace {

class Gui : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        file.FileOpenFlag = -1;
        file.modelId = Word("GFS ");
        file.fileName = "SAMPLE.QAV";
        ProgramStart s;
        s.displayAvailable = true;
        ASSERT_EQ(test::startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
    }
    void TearDown() override {
        main.reset();
        AppTest::TearDown();
    }
    // Lets the platform deliver what is pending (a virtual X display answers
    // a little later than the offscreen platform).
    static void settle(const std::function<bool()>& done = [] { return false; }) {
        for (int i = 0; i < 20 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QPushButton* button(const char* name) const { return main->findChild<QPushButton*>(name); }
    QLineEdit* field() const { return main->findChild<QLineEdit*>("field1001"); }
    void type(const QString& text) {
        field()->setText(text);
        button("button1")->click();
        settle();
    }
    platform::PanelWidget* panelWidget(int k) const { return main->graphicsArea()->panel(k); }
    // The colour of a point of a panel's picture as the widget shows it
    // (x, y from the picture's top-left corner, below the caption).
    static QColor shown(platform::PanelWidget* w, int x, int y) {
        const QImage img = w->grab().toImage();
        const int top = w->height() - w->drawingSize().height();
        return img.pixelColor(x, top + y);
    }

    std::unique_ptr<platform::MainWindow> main;
};

TEST_F(Gui, MainWindowOpensWithItsTitleCommandBarAndStatusBar) {
    EXPECT_EQ(main->windowTitle(), " KESTOVARN Version 3.0");
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(button("button1")->text(), "GO");
    EXPECT_EQ(button("button2")->text(), "STOP");
    EXPECT_EQ(button("button1102")->text(), "Command History");
    bool labelled = false;
    for (QLabel* l : main->commandBar()->findChildren<QLabel*>()) labelled |= l->text() == "Command >";
    EXPECT_TRUE(labelled);
    EXPECT_EQ(main->statusField()->text(), " LEVEL=****  LAYER=****/****  FHR=***  FHRS=***/***  MODEL=****");
    EXPECT_TRUE(main->messageRows()->text().contains("PLEASE OPEN GRIDDATA FILE BEFORE ISSUING COMMANDS"));
    EXPECT_EQ(main->animationWindow()->windowTitle(), "Animation Control");
    // 30 pixels high, and 160 wide or as wide as its whole title needs.
    EXPECT_EQ(main->animationWindow()->height(), 30);
    EXPECT_GE(main->animationWindow()->width(), 160);
    ASSERT_EQ(main->graphicsArea()->panelCount(), 1);
    EXPECT_EQ(panelWidget(1)->drawingSize(),
              QSize(app::panelSurface(1)->width(), app::panelSurface(1)->height()));

    // A typed line reaches the command processor: its recording stand-in of
    // the evaluator receives the set.
    RecordingEvaluator recorder;
    type("hght 500");
    ASSERT_EQ(recorder.received.size(), 1u);
    const RecordedSet& set = recorder.received[0];
    EXPECT_EQ(set.words, (std::vector<std::string>{"HGHT", " 500"}));
}

TEST_F(Gui, TypedLineAndGoReachTheCommandProcessorAndDrawIntoThePanel) {
    onSet = [](const std::string& set) {
        if (set == "HGHT") {
            DrawSurface* s = platform::currentSurface();
            s->fillRect(0.0, 0.0, 0.5, 1.0, platform::rgbColour(0, 0, 200));  // plot units 0..1
        }
        return 0;
    };
    type("hght");
    EXPECT_EQ(received, std::vector<std::string>{"HGHT"});
    EXPECT_EQ(field()->text(), "");
    EXPECT_TRUE(main->statusField()->text().startsWith("LEVEL= 500 LAYER=1000/ 500 FHR=  0"))
        << main->statusField()->text().toStdString();
    EXPECT_TRUE(main->statusField()->text().contains("SAMPLE.QAV"));
    EXPECT_EQ(shown(panelWidget(1), 10, 10), QColor(0, 0, 200));
    EXPECT_EQ(shown(panelWidget(1), app::panelSurface(1)->width() - 10, 10), QColor(255, 255, 255));
    if (const char* path = std::getenv("KEST_SCREENSHOT")) main->grab().save(path);

    // STOP clears the field; "Command History" shows the line just run.
    field()->setText("TEMP");
    button("button2")->click();
    EXPECT_EQ(field()->text(), "");
    button("button1102")->click();
    EXPECT_EQ(field()->text(), "HGHT");
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(Gui, FourPanelsAndBackThroughAResizeFromTheBackingImages) {
    const QColor colours[4] = {QColor(200, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220), QColor(220, 160, 0)};
    onSet = [&](const std::string& set) {
        if (set.size() == 4 && set.rfind("FIL", 0) == 0) {
            const int k = set[3] - '0';
            app::setCurrentPanel(k);
            const QColor& c = colours[k - 1];
            platform::currentSurface()->clear(platform::rgbColour(c.red(), c.green(), c.blue()));
        }
        return 0;
    };
    type("4PNL");
    ASSERT_EQ(main->graphicsArea()->panelCount(), 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(panelWidget(k)->findChild<QLabel*>()->text(), QString("Window %1").arg(k));
        type(QString("FIL%1").arg(k));  // each line ends with the panels saved
    }
    // Drawn into panel 2 after its picture was saved.
    app::panelSurface(2)->clear(platform::rgbColour(0, 0, 0));

    const QSize before = panelWidget(1)->drawingSize();
    main->resize(main->width() + 120, main->height() + 90);
    settle([&] { return app::panelSurface(1)->width() != before.width(); });
    ASSERT_NE(app::panelSurface(1)->width(), before.width());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(panelWidget(k)->drawingSize(),
                  QSize(app::panelSurface(k)->width(), app::panelSurface(k)->height()));
        EXPECT_EQ(shown(panelWidget(k), 5, 5), colours[k - 1]) << k;
        // The saved picture is spread over the whole panel.
        EXPECT_EQ(
            shown(panelWidget(k), app::panelSurface(k)->width() - 3, app::panelSurface(k)->height() - 3),
            colours[k - 1])
            << k;
    }
    EXPECT_EQ(platform::currentSurface(), app::panelSurface(4));
    if (const char* path = std::getenv("KEST_SCREENSHOT_FOUR")) main->grab().save(path);

    type("1PNL");
    ASSERT_EQ(main->graphicsArea()->panelCount(), 1);
    EXPECT_EQ(panelWidget(1)->findChild<QLabel*>()->isVisible(), false);
    EXPECT_EQ(received, (std::vector<std::string>{"4PNL", "FIL1", "FIL2", "FIL3", "FIL4", "1PNL"}));
}

TEST_F(Gui, ACloseRequestEndsTheProgram) {
    main->close();
    settle();
    EXPECT_TRUE(appState().ended);
    EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
}

TEST_F(Gui, TheWindowsOwnWaitsTakeTheirAnswersFromTheWindow) {
    // The command bar answers a waiting routine, not the main loop.
    QTimer::singleShot(0, main.get(), [this] {
        field()->setText("abc");
        button("button1")->click();
    });
    const auto bar = main->waitForCommandBar();
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->event, platform::BarEvent::Go);
    EXPECT_EQ(bar->fieldText, "abc");
    EXPECT_TRUE(received.empty());

    QTimer::singleShot(0, main.get(), [this] {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(field(), &up);
    });
    EXPECT_EQ(main->waitForKey(), std::optional<int>(224));
    EXPECT_EQ(main->waitForKey(), std::optional<int>(72));

    // A close during a wait stops it; the close is taken once the wait is over.
    QTimer::singleShot(0, main.get(), [this] { main->close(); });
    const auto stopped = main->waitForCommandBar();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->event, platform::BarEvent::Stop);
}

TEST(GuiKeys, RawKeyCharactersOfAKeyPress) {
    using platform::MainWindow;
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_A, "a"), std::vector<int>{'a'});
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_A, "A"), std::vector<int>{65});
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_Return, "\r"), std::vector<int>{13});
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_Escape, ""), std::vector<int>{27});
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_Left, ""), (std::vector<int>{224, 75}));
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_F1, ""), (std::vector<int>{0, 59}));
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_F10, ""), (std::vector<int>{0, 68}));
    EXPECT_EQ(MainWindow::rawKeyCharacters(Qt::Key_F12, ""), (std::vector<int>{0, 134}));
    EXPECT_TRUE(MainWindow::rawKeyCharacters(Qt::Key_Shift, "").empty());
}

}  // namespace
}  // namespace kest::test
