// The real main window on the bundled sample, with the set-up dialogs shown
// as the platform shows them (every click goes to the dialogs' own widgets):
// for the window tests that need a real display (the xvfb run).
#pragma once
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/dialog_steps.h"
#include "app/program_window.h"
#include "menu_fixture.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"
#include "platform/window/main_window.h"

namespace kest::test {

// The Qt dialogs shown whether or not a person could answer; the colour and
// folder choosers answer as the test says (nothing chosen unless it sets
// one) and keep the colours they were started from.
class ShownDialogs : public platform::DialogPlatform {
  public:
    std::unique_ptr<platform::TabbedDialog> openTabbedDialog(
        const platform::TabbedDialogSpec& spec) override {
        return platform::showQtTabbedDialog(spec);
    }
    std::optional<Colour> chooseColour(std::string_view, Colour start) override {
        colourStarts.push_back(start);
        return colour;
    }
    std::optional<std::string> chooseFolder(std::string_view, const std::string&) override { return folder; }
    std::optional<Colour> colour;
    std::optional<std::string> folder;
    std::vector<Colour> colourStarts;
};

class ShownDialogsWindowTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        const auto data = sourceDir() / "data";
        for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = e.path().lexically_relative(data).generic_string();
            if (rel.rfind("USER/", 0) != 0) installShipped(rel);
        }
        app::bindInterfaces();
        platform::bindDialogPlatform(dialogs);
        platform::bindMenuDialogs(menuDialogs);
        menuDialogs.fileChooser = [this](std::string_view, std::string_view, const std::filesystem::path&) {
            return std::optional<std::string>((scratchDir() / toOpen).string());
        };
        ProgramStart s;
        s.displayAvailable = true;
        ASSERT_EQ(test::startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
        trigger(kOpenNewFile);
        ASSERT_EQ(appState().CommandStatus, 0);
    }
    void TearDown() override {
        main.reset();
        MenuTest::TearDown();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void trigger(int id) {
        QAction* a = main->commandAction(id);
        ASSERT_NE(a, nullptr) << id;
        a->trigger();
        settle();
    }
    // Triggers the command; each step runs once the dialog of its name is up.
    void withDialogs(int command, std::vector<DialogStep> steps) {
        withDialogSteps([&] { trigger(command); }, std::move(steps), 30);
    }
    void type(const QString& text) {
        main->findChild<QLineEdit*>("field1001")->setText(text);
        main->findChild<QPushButton*>("button1")->click();
        settle();
    }

    ShownDialogs dialogs;
    std::unique_ptr<platform::MainWindow> main;
    std::string toOpen = "SAMPLE.QAV";
};

}  // namespace kest::test
