// Fixture of the evaluator tests: a 3 x 3 grid file written with the
// project's writer and opened at level " 500", a field request that serves
// analytic grids and records every request, and displays that record what
// they were handed (and then scribble over it, as the real displays change
// the values they draw).
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/evaluator.h"
#include "command/history.h"
#include "command/state.h"
#include "common/command_fakes.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "planview/state.h"
#include "platform/user_input.h"
#include "platform/waits.h"

namespace kest::test {

// The value of field code at point (i, j) as the fake field request serves it.
inline float fieldValue(const std::string& code, int i, int j) {
    // Each known code has a base value and every point adds 0.5 per column and takes 0.25 per row,
    // so HGHT at (1, 1) is 5500.25, UGRD 10.25 and VGRD -4.75. An unknown code makes at() throw
    // std::out_of_range, which the fetch below turns into status 301.
    static const std::map<std::string, float> base{{"HGHT", 5500.0f}, {"TEMP", -20.0f}, {"UGRD", 10.0f},
                                                   {"VGRD", -5.0f},   {"DWPT", -30.0f}, {"RELH", 60.0f}};
    return base.at(code) + 0.5f * float(i) - 0.25f * float(j);
}
// Latitude of row j of the fixture grid: -10, 0, 10.
inline float fixtureLatitude(int j) { return -10.0f + 10.0f * float(j - 1); }

// One field request as the fetch saw it; the defaulted equality lets tests compare whole vectors
// of requests.
struct Fetch {
    std::string code;
    std::string level;
    int hour = 0;
    bool operator==(const Fetch&) const = default;
};
// Prints a request as "HGHT@ 500/12" so a failed comparison shows readable values.
inline std::ostream& operator<<(std::ostream& o, const Fetch& f) {
    return o << f.code << "@" << f.level << "/" << f.hour;
}

// A copy of the grid taken before the display adds 1000 to it, with the overlay colour index as it
// stood at the call.
struct ScalarCall {
    std::vector<float> grid;
    int nx = 0, ny = 0;
    std::string style, extrema;
    char mode = ' ';
    int overlay = 0;
};
// Copies of the first n values of u, v and latitude, taken before the display overwrites u and v.
struct VectorCall {
    std::vector<float> u, v, lat;
    int nx = 0, ny = 0;
    char mode = ' ';
};

class EvaluatorTest : public ::testing::Test {
  public:
    static constexpr int NX = 3, NY = 3;

    void SetUp() override {
        installShipped("DATA/MESSAGES.FTN");
        installShipped("DATA/MAPTYPE.DAT");
        installShipped("GRIB/GRID.DAT");
        // The file holds HGHT and TEMP at level " 500" and hour 12, the level and hour the
        // selection is set to below.
        auto f = fixtureFile(2, NX, NY, {{"HGHT", " 500", 12}, {"TEMP", " 500", 12}});
        writeFixture(f, "EVAL.QAV");
        const int st = openNew("EVAL.QAV");
        // Both 0 and -1 are accepted from the opener; on anything else the log is printed with the
        // failure.
        ASSERT_TRUE(st == 0 || st == -1) << st << core::logContents();
        command::initCommandFiles();
        auto& fs = griddataState().fieldSelection;
        fs.CurrentLevelCode = Word(" 500");
        fs.ForecastHour = 12;

        fields.fetchFn = [this](Word code, std::span<float> slots, int32_t nx, int32_t ny,
                                int32_t& fetchStatus) {
            // The hour of the request: the first or second of the pair in
            // the hour modes 1 and 2, else the forecast hour.
            const auto& sel = griddataState().fieldSelection;
            // Hour mode 1 takes HourPair[0], mode 2 HourPair[1], any other mode the forecast hour,
            // so each recorded request names the hour the evaluator actually asked for.
            const int hour = sel.HourMode == 1   ? sel.HourPair[0]
                             : sel.HourMode == 2 ? sel.HourPair[1]
                                                 : sel.ForecastHour;
            fetches.push_back({code.str(), sel.CurrentLevelCode.str(), hour});
            ++fetchCount[code.str()];
            fetchStatus = 0;
            // A grid given through fixedGrid wins over the analytic one and is copied whole, so it
            // must not be longer than the slots.
            if (auto it = fixed.find(code.str()); it != fixed.end()) {
                std::copy(it->second.begin(), it->second.end(), slots.begin());
                return;
            }
            // The first lookup of an unknown code throws before any slot is written, leaving the
            // slots as they were and the status 301.
            try {
                for (int j = 1; j <= ny; ++j)
                    for (int i = 1; i <= nx; ++i)
                        slots[size_t((j - 1) * nx + (i - 1))] = fieldValue(code.str(), i, j);
            } catch (const std::out_of_range&) {
                fetchStatus = 301;
            }
        };
        display.scalarFn = [this](float* g, int nx, int ny, float, float, Word style, Word extrema, int,
                                  char mode) {
            scalar.push_back({std::vector<float>(g, g + nx * ny), nx, ny, style.str(), extrema.str(), mode,
                              graphicsState().plotState.OverlayColourIndex});
            // Adding 1000 to every drawn point makes a test fail if the evaluator reuses a grid
            // after handing it to a display.
            for (int k = 0; k < nx * ny; ++k) g[k] += 1000.0f;
        };
        display.vectorsFn = [this](float* u, float* v, float* lat, int nx, int ny, int n, char mode,
                                   int& vectorStatus) {
            vector.push_back({std::vector<float>(u, u + n), std::vector<float>(v, v + n),
                              std::vector<float>(lat, lat + n), nx, ny, mode});
            for (int k = 0; k < n; ++k) u[k] = v[k] = -1.0f;
            vectorStatus = 0;
        };
        // "ALAT" gives each row its latitude (-10, 0, 10); any other code gives 100 plus the
        // column, 101 to 103. It fills NX by NY points whatever size is passed.
        fields.mapFn = [](float* field, int32_t, Word code, int32_t& filterStatus) {
            for (int j = 1; j <= NY; ++j)
                for (int i = 1; i <= NX; ++i)
                    field[(j - 1) * NX + (i - 1)] =
                        code == Word("ALAT") ? fixtureLatitude(j) : 100.0f + float(i);
            filterStatus = 0;
        };
        display.labelsFn = [this](bool flag, std::span<const Word>, std::string_view, int, float, float,
                                  float, float) { labels.push_back(flag); };
        // Waits cost no time here.
        kest::test::fakeSleeper([](double) {});
        // Answers come from the bar queue in order; once it is empty the bar reports no answer.
        // Every ask is counted, answered or not.
        kest::test::fakeCommandBar([this]() -> std::optional<platform::BarMessage> {
            ++barRequests;
            if (bar.empty()) return std::nullopt;
            auto m = bar.front();
            bar.pop_front();
            return m;
        });
    }
    // Resetting the fakes keeps these lambdas, which capture this fixture, from outliving it.
    void TearDown() override {
        kest::test::fakeSleeper({});
        kest::test::fakeCommandBar({});
    }

    // Hands a typed line to the command line processor.
    int run(const std::string& typed) {
        std::string line = core::fmtA(typed, 90);
        int nx = NX, ny = NY;
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }
    // Evaluates one set of words (each with its delimiter as the fifth
    // character, "HGHT&") directly.
    int doit(const std::vector<std::string>& words, int statusIn = 0) {
        CommandSet set;
        for (const auto& w : words) {
            set.words[size_t(set.count)] = Word(w.substr(0, 4));
            set.delims[size_t(set.count)] = w.size() > 4 ? w[4] : ' ';
            ++set.count;
        }
        CommandLineWords line;
        // The line copy holds at most 16 words, however many the set has.
        for (int k = 0; k < 16 && k < set.count; ++k) {
            line.words[size_t(k)] = set.words[size_t(k)];
            line.delims[size_t(k)] = set.delims[size_t(k)];
        }
        EnsembleAccumulators acc;
        // Each ensemble accumulator starts as one zeroed grid of NX * NY points.
        for (auto& g : acc.grids) g.assign(NX * NY, 0.0f);
        return DOIT(set, line, stack, NX, NY, acc, statusIn);
    }
    // The analytic grid of a field.
    static std::vector<float> field(const std::string& code) {
        std::vector<float> g(NX * NY);
        for (int j = 1; j <= NY; ++j)
            for (int i = 1; i <= NX; ++i) g[size_t((j - 1) * NX + (i - 1))] = fieldValue(code, i, j);
        return g;
    }
    // Slots count from 1: slot 1 is points 0 to 8 of the stack.
    std::vector<float> slotValues(int k) const {
        return std::vector<float>(stack.begin() + (k - 1) * NX * NY, stack.begin() + k * NX * NY);
    }
    std::vector<std::string> fetchedCodes() const {
        std::vector<std::string> out;
        for (const auto& f : fetches) out.push_back(f.code);
        return out;
    }
    // Fetch counts and fixed grids are kept; only the recorded requests and display calls are
    // emptied.
    void clearCalls() {
        fetches.clear();
        scalar.clear();
        vector.clear();
        labels.clear();
    }
    static bool logged(const std::string& text) {
        return core::logContents().find(text) != std::string::npos;
    }
    // Rows count from 1; a row past the last gives an empty string.
    static std::string row(int r) {
        const auto& rows = messagesState().messageArea.rows;
        return size_t(r) <= rows.size() ? rows[size_t(r - 1)] : std::string();
    }

    void fixedGrid(const std::string& code, std::vector<float> g) { fixed[code] = std::move(g); }
    std::vector<float>& stackRef() { return stack; }

    FieldsFunction fields;
    DisplayFunctions display;
    // Room for 40 grids of 9 points.
    std::vector<float> stack = std::vector<float>(NX * NY * 40, 0.0f);
    int status = 0;
    std::vector<Fetch> fetches;
    std::map<std::string, int> fetchCount;
    std::map<std::string, std::vector<float>> fixed;  // grids served as given
    std::vector<ScalarCall> scalar;
    std::vector<VectorCall> vector;
    std::vector<bool> labels;
    int barRequests = 0;
    std::deque<platform::BarMessage> bar;
};

}  // namespace kest::test
