// Support of the setting-word tests: calls of FLGSET on a set written as
// words, a walk of a whole set in the evaluator's manner (last word first,
// consumed words skipped, 999 and 900 end the set, 0 hands the word on as a
// parameter), and recording stand-ins for the routines of other folders that
// the setting words call.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/flgset.h"
#include "command/state.h"
#include "common/test_support.h"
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
        auto& l = commandState().settingLinks;
        l.SAVLVTM = [this](char& r) {
            r = '0';
            ++savlvtm;
        };
        l.SUBSET = [this] { ++subset; };
        l.LSTDSRS = [this] { ++lstdsrs; };
        l.PRTMXN = [this](std::span<const float> g, int gridNx, int i1, int i2, int j1, int j2, int& st) {
            prtmxnGrid = g.data();
            prtmxnArgs = {gridNx, i1, i2, j1, j2};
            st = 0;
        };
        l.SETQCV = [this](int& st) {
            ++setqcv;
            st = 0;
        };
        l.SETCOLR = [this](int16_t code) { colours.push_back(code); };
        l.CLRSCRN = [this] { ++clrscrn; };
        l.selectPanel = [this](int k) { panels.push_back(k); };
        platform::setCommandBarSource([this]() -> std::optional<platform::BarMessage> {
            if (answers.empty()) return std::nullopt;
            platform::BarMessage m{platform::BarEvent::Go, answers.front()};
            answers.pop_front();
            return m;
        });
    }
    void TearDown() override { platform::setCommandBarSource({}); }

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
    int savlvtm = 0, subset = 0, lstdsrs = 0, setqcv = 0, clrscrn = 0;
    const float* prtmxnGrid = nullptr;
    std::array<int, 5> prtmxnArgs{};
    std::vector<int> colours, panels;
    std::deque<std::string> answers;
};

}  // namespace kest::test
