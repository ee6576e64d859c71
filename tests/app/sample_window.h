// The program started in its main window on the bundled sample, as
// "kestovarn --open SAMPLE.QAV" starts it in a fresh installation: for the
// tests that drive the window as a forecaster does, typing lines into the
// command bar, sending them with GO and reading the message rows.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "common/platform_fakes.h"
#include "platform/dialogs.h"
#include "platform/window/main_window.h"

namespace kest::test {

class SampleWindowTest : public ::testing::Test {
  protected:
    // Set in the constructor of a test class whose waits (the pause after a
    // message, the delay between frames) take no time.
    bool waitsTakeNoTime = false;

    void SetUp() override {
        installEveryShippedFile();
        if (waitsTakeNoTime) fakeSleeper([](double) {});
        ProgramStart s;
        s.displayAvailable = true;
        s.openFirst = {"SAMPLE.QAV"};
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

}  // namespace kest::test
