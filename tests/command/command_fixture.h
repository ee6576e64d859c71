// Fixture of the command-processor tests: the shipped message file, a fresh
// history and journal, a grid file seen as open, a sleeper that only adds up
// the seconds asked for, and scripted command-bar and keyboard answers.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/history.h"
#include "command/state.h"
#include "common/command_fakes.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "messages/state.h"
#include "platform/user_input.h"
#include "platform/waits.h"

namespace kest::test {

class CommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installShipped("DATA/MESSAGES.FTN");
        command::initCommandFiles();
        file.FileOpenFlag = -1;
        file.NX = 3;
        file.NY = 2;
        file.CurrentFileNumber = 1;
        file.OpenFileCount = 1;
        file.modelId = Word("GFS ");
        file.fileName = "SAMPLE.QAV";
        file.runYear = 1987;
        file.runMonth = 1;
        file.runDay = 2;
        // These tests watch the sets handed on, not their evaluation.
        command::bindCommandSetEvaluator(evaluator);
        command::bindGridFiles(files);
        kest::test::fakeSleeper([this](double s) { slept += s; });
        kest::test::fakeClock([] { return platform::ClockTime{9, 5, 7, 0}; });
        kest::test::fakeCommandBar([this]() -> std::optional<platform::BarMessage> {
            ++barRequests;
            if (bar.empty()) return std::nullopt;
            auto m = bar.front();
            bar.pop_front();
            return m;
        });
        kest::test::fakeKeys([this]() -> std::optional<int> {
            if (keys.empty()) return std::nullopt;
            int k = keys.front();
            keys.pop_front();
            return k;
        });
    }
    void TearDown() override {
        kest::test::fakeSleeper({});
        kest::test::fakeClock({});
        kest::test::fakeCommandBar({});
        kest::test::fakeKeys({});
    }

    // Hands one typed line to the command line processor; returns its status.
    int run(const std::string& typed) {
        std::string line = core::fmtA(typed, 90);
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }
    // The sets the evaluator stand-in received, each as its words and
    // delimiters ("HGHT " "TEMP&").
    std::vector<std::string> sets() const {
        std::vector<std::string> out;
        for (const auto& r : evaluator.received) {
            std::string s;
            for (size_t k = 0; k < r.words.size(); ++k) s += r.words[k] + r.delims[k];
            out.push_back(core::trimRight(s));
        }
        return out;
    }
    std::string row(int r) const {
        const auto& rows = messagesState().messageArea.rows;
        return size_t(r) <= rows.size() ? rows[size_t(r - 1)] : std::string();
    }
    void goWith(const std::string& text) { bar.push_back({platform::BarEvent::Go, text}); }
    static bool logged(const std::string& text) {
        return core::logContents().find(text) != std::string::npos;
    }

    RecordingEvaluator evaluator;
    FakeGridFiles files;
    GridFileView& file = files.file;
    std::vector<float> stack = std::vector<float>(64, 0.0f);
    int nx = 3, ny = 2, status = 0;
    double slept = 0.0;
    int barRequests = 0;
    std::deque<platform::BarMessage> bar;
    std::deque<int> keys;
};

inline const std::string kPrompt = "INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT";

}  // namespace kest::test
