// Support of the setting-word tests: calls of FLGSET on a set written as
// words, a walk of a whole set in the evaluator's manner (last word first,
// consumed words skipped, 999 and 900 end the set, 0 hands the word on as a
// parameter), a recording panel choice, and the log lines of the routines
// the setting words call that are not built yet.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/flgset.h"
#include "command/interfaces.h"
#include "command/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "platform/user_input.h"

namespace kest::test {

// What a parameter word of a walked set would be fetched with.
struct Request {
    std::string param;
    Word level;
    std::array<Word, 2> layer;
    int levelMode = 0;
    int hour = 0;
    std::array<int16_t, 2> pair{};
    int hourMode = 0;
};

struct WalkResult {
    int status = 0;  // 1000: ran to its first word; else the status that ended it
    std::vector<Request> requests;
};

class SettingWordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installShipped("GRIB/GRIBLEVL.DAT");
        auto& sel = griddataState().fieldSelection;
        sel.CurrentLevelCode = Word(" 500");
        sel.ForecastHour = 0;
        command::bindWindowPanels(panelChoice);
        kest::test::fakeCommandBar([this]() -> std::optional<platform::BarMessage> {
            ++barRequests;
            if (answers.empty()) return std::nullopt;
            platform::BarMessage m{platform::BarEvent::Go, answers.front()};
            answers.pop_front();
            return m;
        });
    }
    void TearDown() override { kest::test::fakeCommandBar({}); }

    // One call of FLGSET for word `index` of the set.
    void setWords(const std::vector<std::string>& set) {
        words.clear();
        for (const auto& w : set) words.push_back(Word(w));
    }

    int call(const std::vector<std::string>& set, int index, int grids = 0) {
        setWords(set);
        delims.assign(set.size(), ' ');
        int32_t st = -1;
        consumed = -1;
        FLGSET(stack, nx, ny, grids, words, delims, index, consumed, st);
        return st;
    }

    // Walks the whole set from its last word to its first.
    WalkResult walk(const std::vector<std::string>& set, int grids = 0) {
        setWords(set);
        delims.assign(set.size(), ' ');
        WalkResult out;
        int skip = 0;
        for (int i = int(set.size()); i >= 1; --i) {
            if (skip > 0) {
                --skip;
                continue;
            }
            int32_t used = 0, st = 0;
            FLGSET(stack, nx, ny, grids, words, delims, i, used, st);
            if (st == 900 || st == 999) {
                out.status = st;
                return out;
            }
            if (st == 1000) {
                if (grids == 0 && i - used <= 1) break;
                skip = used;
                continue;
            }
            const auto& sel = griddataState().fieldSelection;
            out.requests.push_back({words[size_t(i - 1)].str(), sel.CurrentLevelCode, sel.LayerLevels,
                                    sel.LevelMode, sel.ForecastHour, sel.HourPair, sel.HourMode});
            ++grids;
        }
        out.status = 1000;
        return out;
    }

    static std::string row(int r) {
        const auto& rows = messagesState().messageArea.rows;
        return size_t(r) <= rows.size() ? rows[size_t(r - 1)] : std::string();
    }

    int nx = 3, ny = 2;
    std::vector<float> stack = std::vector<float>(64, 0.0f);
    std::vector<Word> words;
    std::vector<char> delims;
    int32_t consumed = 0;
    // The command bar requests (SETQCV asks there for the contour interval).
    int barRequests = 0;
    std::deque<std::string> answers;

    // The panels chosen.
    struct Panels final : WindowPanels {
        void selectPanel(int panel) override { chosen.push_back(panel); }
        void saveBackingImages() override {}                    // no window in these cases
        void showStatus(std::string_view /*text*/) override {}  // the field is read from the state
        std::vector<int> chosen;
    } panelChoice;
    std::vector<int>& panels = panelChoice.chosen;

    // Calls counted in the log from the mark on: the resolution line
    // (LSTDSRS, shown on the message line and so logged). The plot subset
    // choice (SUBSET) logs its point limit every time.
    size_t logMark = 0;
    void markLog() { logMark = core::logContents().size(); }
    static int countIn(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::string logSinceMark() const {
        return core::logContents().substr(std::min(logMark, core::logContents().size()));
    }
    int subsets() const { return countIn(logSinceMark(), "MAX GRIDPTS"); }
    int resolutions() const { return countIn(logSinceMark(), "Display mode/resolution:"); }
    // The minimum and maximum line of the message rows ("ARRAY MIN/MAX =" and
    // the two values), or "" when none is shown; the row is blanked so that
    // the next line found is the next call's.
    std::string minMaxLine() {
        std::string found;
        for (std::string& r : messagesState().messageArea.rows) {
            if (r.rfind("ARRAY MIN/MAX =", 0) == 0) {
                found = core::trimRight(r);
                r.clear();
            }
        }
        return found;
    }
};

}  // namespace kest::test
