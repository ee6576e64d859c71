// The wind pushed onto the stack through the program's field request, from
// small grid files written for each case: the pair at the current level,
// the surface fallback to the 2 m, 10 m and boundary-layer winds with its
// log lines, and the level of the field selection left as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/word.h"
#include "griddata/retrieval_fixtures.h"
#include "griddata/state.h"
#include "gridmath/wind_fetch.h"

namespace kest {
namespace {

// The grids of the stored fields: four by three points.
struct FourByThree {
    static constexpr int nx = 4, ny = 3, n = nx * ny;
};

// u = 10 x level number + i, v = -u: each level's wind is told apart by
// its values.
test::StoredField component(const char* param, const char* level, float base) {
    const float sign = std::string(param) == "UGRD" ? 1.0f : -1.0f;
    return {param, level, 0, [=](int i, int) { return sign * (base + float(i)); }};
}

struct Outcome {
    int32_t status = -1;
    int32_t count = 1;
    std::vector<float> stack;
    std::array<Word, 20> labels{};
    std::string log;
};

Outcome runWind(const std::vector<test::StoredField>& fields, const char* level,
                const std::string& file = "WIND.QAV") {
    test::openRetrievalFile(test::retrievalFile(FourByThree::nx, FourByThree::ny, fields), file);
    auto& sel = griddataState().fieldSelection;
    sel.CurrentLevelCode = Word(level);
    sel.ForecastHour = 0;
    Outcome o;
    o.stack.assign(size_t(FourByThree::n * 6), -7.0f);
    o.labels[0] = Word("HGHT");
    const size_t mark = core::logContents().size();
    WIND(o.stack, FourByThree::nx, FourByThree::ny, o.count, o.labels, o.status);
    o.log = core::logContents().substr(mark);
    EXPECT_EQ(sel.CurrentLevelCode, Word(level)) << "the level is restored";
    return o;
}

bool logged(const Outcome& o, const char* text) { return o.log.find(text) != std::string::npos; }

TEST(Wind, PairAtTheCurrentLevelGoesAboveTheTop) {
    const Outcome o = runWind({component("UGRD", " 500", 50), component("VGRD", " 500", 50)}, " 500");
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.labels[1], Word("UGRD"));
    EXPECT_EQ(o.labels[2], Word("VGRD"));
    EXPECT_EQ(o.stack[0], -7.0f);                           // slot 1 kept
    EXPECT_NEAR(o.stack[size_t(FourByThree::n)], 51.0f, 0.05);           // u at (1, 1) in slot 2
    EXPECT_NEAR(o.stack[size_t(2 * FourByThree::n + 3)], -54.0f, 0.05);  // v at (4, 1) in slot 3
}

TEST(Wind, SurfaceFallsBackLevelByLevel) {
    struct Case {
        const char* name;
        std::vector<test::StoredField> fields;
        float base;  // of the pair expected, 0 when none
        std::vector<const char*> lines;
    };
    const std::vector<Case> cases{
        {"only the 10 m wind",
         {component("UGRD", " 10M", 10), component("VGRD", " 10M", 10)},
         10,
         {"WIND: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "WIND: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!"}},
        {"u missing at the surface",
         {component("VGRD", " SFC", 1), component("UGRD", "  2M", 2), component("VGRD", "  2M", 2)},
         2,
         {"WIND: SFC WIND ERROR!!!!!!!!!!!!!!!!!"}},
        {"only the boundary-layer wind",
         {component("UGRD", "B015", 30), component("VGRD", "B015", 30)},
         30,
         {"WIND: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "WIND: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!",
          "WIND: 10M WIND ERROR!!!!!!!!!!!!!!!!!!"}},
        {"no wind at all",
         {component("UGRD", " 500", 50)},
         0,
         {"WIND: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "WIND: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!",
          "WIND: 10M WIND ERROR!!!!!!!!!!!!!!!!!!", "NO WINDS FOUND..."}},
    };
    int file = 0;
    for (const Case& c : cases) {
        const Outcome o = runWind(c.fields, " SFC", "WIND" + std::to_string(++file) + ".QAV");
        for (const char* line : c.lines) EXPECT_TRUE(logged(o, line)) << c.name << ": " << line;
        EXPECT_EQ(logged(o, "NO WINDS FOUND..."), c.base == 0.0f) << c.name;
        if (c.base == 0.0f) {
            EXPECT_EQ(o.status, 1) << c.name;
            EXPECT_EQ(o.count, 1) << c.name;
            EXPECT_EQ(o.labels[1], Word()) << c.name;
            continue;
        }
        // The level that held the wind is the last one tried.
        const char* failures[] = {"WIND: SFC WIND ERROR", "WIND: 2M WIND ERROR", "WIND: 10M WIND ERROR"};
        if (c.lines.size() < 3) {
            EXPECT_FALSE(logged(o, failures[c.lines.size()])) << c.name;
        }
        ASSERT_EQ(o.status, 0) << c.name;
        EXPECT_EQ(o.count, 3) << c.name;
        EXPECT_NEAR(o.stack[size_t(FourByThree::n + 1)], c.base + 2.0f, 0.05) << c.name;
        EXPECT_NEAR(o.stack[size_t(2 * FourByThree::n + 1)], -(c.base + 2.0f), 0.05) << c.name;
        EXPECT_EQ(o.labels[1], Word("UGRD")) << c.name;
        EXPECT_EQ(o.labels[2], Word("VGRD")) << c.name;
    }
}

TEST(Wind, MissingPairAboveTheSurfaceGivesTheRequestStatus) {
    const Outcome o = runWind({component("UGRD", " 500", 50)}, " 500");
    EXPECT_EQ(o.status, 301);
    EXPECT_EQ(o.count, 1);
    EXPECT_FALSE(logged(o, "WIND: SFC WIND ERROR"));
}

TEST(Wind, NoRoomForTwoSlots) {
    test::openRetrievalFile(
        test::retrievalFile(FourByThree::nx, FourByThree::ny, {component("UGRD", " 500", 50)}));
    std::vector<float> stack(size_t(FourByThree::n * 2), -7.0f);
    std::array<Word, 20> labels{};
    int32_t count = 1, status = 0;
    WIND(stack, FourByThree::nx, FourByThree::ny, count, labels, status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(stack, std::vector<float>(size_t(FourByThree::n * 2), -7.0f));
}

}  // namespace
}  // namespace kest
