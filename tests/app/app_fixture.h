// Fixture of the shell's tests: a scratch installation folder with the
// shipped files, a grid-file opener and an evaluator that stand in for the
// real ones (recording what reaches them), waits that take no time, and a
// window of the test's own that needs no display.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/state.h"
#include "common/command_fakes.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "platform/shell_window.h"
#include "platform/user_input.h"
#include "platform/waits.h"

namespace kest::test {

// A main window that only records what the shell asks of it.
class FakeWindow : public platform::ShellWindow {
  public:
    // Every panel gets the same size: four panels get the quarter size (399 by 299) and any other
    // count gets the whole size (800 by 600). The sizes are kept, so panelSizes returns them until
    // the next layout.
    std::vector<platform::PanelSize> layOutPanels(int count, bool captions) override {
        layouts.push_back(count);
        lastCaptions = captions;
        sizes.assign(size_t(count), count == 4 ? quarter : whole);
        return sizes;
    }
    std::vector<platform::PanelSize> panelSizes() override { return sizes; }
    void attachSurfaces(const std::vector<DrawSurface*>& s) override { surfaces = s; }
    void refreshPanels() override { ++refreshes; }
    void setStatusText(std::string_view t) override { status = std::string(t); }
    void setMessageRows(const std::vector<std::string>& r, Colour, Colour) override { rows = r; }
    std::string commandField() override { return field; }
    void setCommandField(std::string_view t) override { field = std::string(t); }
    void moveAnimationWindow(int x, int y) override { animationAt = {x, y}; }
    // Counts the wait and returns no message, so the shell sees nothing sent from the command bar;
    // waitForKey likewise reports no key.
    std::optional<platform::BarMessage> waitForCommandBar() override {
        ++waits;
        return std::nullopt;
    }
    std::optional<int> waitForKey() override {
        ++waits;
        return std::nullopt;
    }
    // Pauses are counted with the other waits, so waits totals command-bar waits, key waits and
    // pauses.
    void pause(double) override { ++waits; }
    void endEventLoop(int s) override { endedWith = s; }

    // Public so a test can set other sizes before the shell lays out its panels.
    platform::PanelSize whole{800, 600}, quarter{399, 299};
    std::vector<platform::PanelSize> sizes;
    std::vector<int> layouts;
    bool lastCaptions = false;
    std::vector<DrawSurface*> surfaces;
    int refreshes = 0;
    int waits = 0;  // the shell's waits on the window
    std::string status, field;
    std::vector<std::string> rows;
    // Stays at (-1, -1) until the shell moves the animation window.
    std::pair<int, int> animationAt{-1, -1};
    std::optional<int> endedWith;
};

class AppTest : public ::testing::Test {
  protected:
    // Installs the shipped files the start-up reads, and swaps sleeping for a sum of the requested
    // seconds in slept, so waits take no time.
    void SetUp() override {
        for (const char* f : {"DATA/MESSAGES.FTN", "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT",
                              "USER/INITGRID.SPC", "USER/KESTLBL.USR", "MACROS/S500.CMD"})
            installShipped(f);
        kest::test::fakeSleeper([this](double s) { slept += s; });
        // The open is recorded before openStatus is checked, so a failed open still appears in
        // opened. A nonzero openStatus is returned as is and leaves file untouched; otherwise the
        // file becomes a 4 by 3 grid, the only open file, numbered 1.
        files.onOpen = [this](bool newFile, int& nx, int& ny) {
            opened.push_back({griddataState().openFileChoice.AutoFileName,
                              griddataState().openFileChoice.AutomaticModeFlag != 0, newFile});
            if (openStatus != 0) return openStatus;
            file.FileOpenFlag = -1;
            file.NX = nx = 4;
            file.NY = ny = 3;
            file.OpenFileCount = 1;
            file.CurrentFileNumber = 1;
            file.modelId = Word("GFS ");
            file.fileName = griddataState().openFileChoice.AutoFileName;
            return 0;
        };
    }
    // Clears the fakes and the current surface, so a later test does not inherit this test's
    // sleeper, command bar, keys or surface.
    void TearDown() override {
        kest::test::fakeSleeper({});
        kest::test::fakeCommandBar({});
        kest::test::fakeKeys({});
        platform::setCurrentSurface(nullptr);
    }

    // Runs the start-up; with window a FakeWindow is opened.
    int start(std::vector<std::string> args, bool display = true, bool withWindow = true) {
        ProgramStart s;
        s.arguments = std::move(args);
        s.displayAvailable = display;
        return startWith(s, withWindow);
    }
    int startWith(const ProgramStart& s, bool withWindow = true) {
        return KESTOVARN(
            s,
            [this, withWindow]() -> platform::ShellWindow* {
                ++windowsOpened;
                return withWindow ? &window : nullptr;
            },
            loop);
    }

    // Splits the log's contents into one entry per line.
    static std::vector<std::string> logLines() {
        std::vector<std::string> out;
        std::istringstream in(core::logContents());
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    static bool logged(const std::string& text) {
        return core::logContents().find(text) != std::string::npos;
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(scratchDir() / name); }
    // Rows are numbered from 1: row(1) is the first row, and a number above the row count gives an
    // empty string.
    std::string row(int r) const {
        const auto& rows = messagesState().messageArea.rows;
        return size_t(r) <= rows.size() ? rows[size_t(r - 1)] : std::string();
    }

    struct Opened {
        std::string name;
        bool automatic;
        bool newFile;
    };
    FakeGridFiles files;
    GridFileView& file = files.file;
    // Rebuilds the set's text by joining each word with its delimiter and trimming the end,
    // records it in received, and returns onSet's answer, or 0 when no onSet is set. For example,
    // words HGHT and 500 with delimiters of one blank each give "HGHT 500".
    EvaluatorFunction evaluator{[this](CommandSet& set, const CommandLineWords&, std::vector<float>&, int,
                                       int, EnsembleAccumulators&, int) {
        std::string text;
        for (int k = 0; k < set.count; ++k) text += set.words[size_t(k)].str() + set.delims[size_t(k)];
        received.push_back(core::trimRight(text));
        int answer = 0;
        if (onSet) answer = onSet(core::trimRight(text));
        return answer;
    }};
    // A nonzero value makes the fake opener fail with that status.
    int openStatus = 0;
    std::vector<Opened> opened;
    std::vector<std::string> received;
    std::function<int(const std::string&)> onSet;
    double slept = 0.0;
    int windowsOpened = 0;
    FakeWindow window;
    MainLoop loop;
};

}  // namespace kest::test
