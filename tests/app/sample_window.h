// The program started in its main window on the bundled sample, as
// "kestovarn --open SAMPLE.QAV" starts it in a fresh installation: for the
// tests that drive the window as a forecaster does, typing lines into the
// command bar, sending them with GO and reading the message rows.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog_steps.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "common/menu_dialogs_fake.h"
#include "common/platform_fakes.h"
#include "platform/dialogs.h"
#include "platform/window/main_window.h"

namespace kest::test {

class SampleWindowTest : public ::testing::Test {
  protected:
    // Set in the constructor of a test class whose waits (the pause after a
    // message, the delay between frames) take no time.
    bool waitsTakeNoTime = false;
    // Cleared in the constructor of a test class that starts the program
    // with no grid file open.
    bool startWithTheSample = true;

    void SetUp() override {
        installEveryShippedFile();
        if (waitsTakeNoTime) fakeSleeper([](double) {});
        ProgramStart s;
        s.displayAvailable = true;
        if (startWithTheSample) s.openFirst = {"SAMPLE.QAV"};
        ASSERT_EQ(startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
    }
    void TearDown() override {
        platform::setInteractive(false);
        clearPlatformFakes();
        app::releasePanels();
        main.reset();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QLineEdit* field() const { return main->findChild<QLineEdit*>("field1001"); }
    // Types the line into the command bar and clicks GO.
    void type(const QString& text) {
        field()->setText(text);
        main->findChild<QPushButton*>("button1")->click();
        settle();
    }
    std::string rows() const { return main->messageRows()->text().toStdString(); }

    MainLoop loop;
    std::unique_ptr<platform::MainWindow> main;
};

// The program started in its main window with no grid file open.
class NoFileWindowTest : public SampleWindowTest {
  protected:
    NoFileWindowTest() { startWithTheSample = false; }
};

// The same window, used through its menus and toolbar as well, with a
// person at the screen where a test asks for one.
class SampleMenuWindowTest : public SampleWindowTest {
  protected:
    MenuDialogsFake menuDialogs;
    // Clicks the button of the main toolbar (or, where the toolbar has none,
    // chooses the menu item) of the command id.
    void press(int id) {
        QAction* a = main->commandAction(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        if (auto* b = qobject_cast<QToolButton*>(main->mainToolBar()->widgetForAction(a)))
            b->click();
        else
            a->trigger();
        settle();
    }
    // Chooses the menu entry; each step runs once the dialog of its name is
    // up.
    void withDialogs(int command, std::vector<DialogStep> steps) {
        withDialogSteps([&] { press(command); }, std::move(steps), 20);
    }
    // Dialogs, list windows and the animation player show only where a
    // person could answer: on a display. Waits then take no time.
    static bool personAtTheScreen() {
        platform::setInteractive(true);
        fakeSleeper([](double) {});
        return platform::interactive();
    }
    std::string status() const { return main->statusField()->text().toStdString(); }
};

}  // namespace kest::test
