// Level ordering, hour and level code conversions and the nearest level.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/level_order.h"

namespace kest {
namespace {

using LevelList = std::array<LevelCode, kLevelListSize>;

LevelList listOf(std::initializer_list<const char*> codes) {
    LevelList l;
    size_t k = 0;
    for (const char* c : codes) l[k++] = LevelCode(c);
    return l;
}

std::vector<std::string> firstCodes(const LevelList& l, int count) {
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.push_back(l[size_t(k)].str());
    return out;
}

using Codes = std::vector<std::string>;

TEST(OrderLevel, SurfaceThenBoundaryLayerThenPressuresBottomUp) {
    LevelList in = listOf({" 500", " SFC", "B030", "1000", "B015"});
    LevelList out = listOf({"JUNK", "JUNK", "JUNK", "JUNK", "JUNK", "JUNK", "JUNK"});
    int count = -1, sfc = -1;
    ORDERLEVEL(in, 5, out, count, sfc);
    EXPECT_EQ(firstCodes(out, count), (Codes{" SFC", "B015", "B030", "1000", " 500"}));
    EXPECT_EQ(sfc, 3);
    for (size_t k = size_t(count); k < out.size(); ++k) EXPECT_TRUE(out[k].isBlank()) << k;

    // Without a surface entry the surface count holds only the boundary layers.
    in = listOf({"B150", " 700", "B005", "0850", "TROP", " MSL", " 10M", "HTGL", "I300", "1050", "   0"});
    ORDERLEVEL(in, 11, out, count, sfc);
    EXPECT_EQ(firstCodes(out, count), (Codes{"B005", "B150", " 850", " 700"}));
    EXPECT_EQ(sfc, 2);
}

TEST(OrderLevel, OnlyTheGivenEntriesAreUsedAndDuplicatesKept) {
    // Entries beyond n are left alone, " SFC" among them too.
    LevelList in = listOf({" 700", " 850", " 700", " SFC", "B010"});
    LevelList out;
    int count = -1, sfc = -1;
    ORDERLEVEL(in, 3, out, count, sfc);
    EXPECT_EQ(firstCodes(out, count), (Codes{" 850", " 700", " 700"}));
    EXPECT_EQ(sfc, 0);

    // An output list shorter than the input is filled and not overrun.
    std::array<LevelCode, 2> small;
    ORDERLEVEL(in, 5, small, count, sfc);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(small[0].str(), " SFC");
    EXPECT_EQ(small[1].str(), "B010");
}

TEST(OrderLevelSfc, SurfaceAndPressuresWithinRange) {
    LevelList in = listOf({"1050", " 850", " SFC", "B015", "   5", " 925"});
    LevelList out;
    int count = -1;
    ORDERLEVELSFC(in, 6, out, count);
    EXPECT_EQ(firstCodes(out, count), (Codes{" SFC", " 925", " 850", "   5"}));
}

TEST(OrderLevelNonBl, PressuresOnlyAndSectionRules) {
    LevelList in = listOf({" 925", " 850", " SFC", " 700", "B015", " 975"});
    LevelList out;
    std::array<int32_t, kLevelListSize> p;
    p.fill(-1);
    int count = -1;
    ORDERLEVELNONBL(in, 6, out, p, count, 1);
    EXPECT_EQ(firstCodes(out, count), (Codes{" 975", " 925", " 850", " 700"}));
    EXPECT_EQ((std::vector<int32_t>(p.begin(), p.begin() + 5)),
              (std::vector<int32_t>{975, 925, 850, 700, 0}));

    // In a cross or time section: third character "0" or "5" only.
    for (int kind : {kDisplayCrossSection, kDisplayTimeSection}) {
        ORDERLEVELNONBL(in, 6, out, p, count, kind);
        EXPECT_EQ(firstCodes(out, count), (Codes{" 850", " 700"})) << kind;
    }

    // ... and at most 24 levels, the lowest. Every 5 hPa from 1000 to 5: the
    // section codes are those with tens digit 0 or 5, from the bottom 1000,
    // 955, 950, 905, 900, ..., 455, 450, 405 (the 24th).
    LevelList many;
    int n = 0;
    for (int pr = 5; pr <= 1000; pr += 5) many[size_t(n++)] = LevelCode(core::fmtI(pr, 4));
    ORDERLEVELNONBL(many, n, out, p, count, kDisplayCrossSection);
    ASSERT_EQ(count, 24);
    EXPECT_EQ(firstCodes(out, 4), (Codes{"1000", " 955", " 950", " 905"}));
    EXPECT_EQ(p[23], 405);
    EXPECT_TRUE(out[24].isBlank());
    ORDERLEVELNONBL(many, n, out, p, count, 1);
    EXPECT_EQ(count, 200);
    EXPECT_EQ(p[199], 5);
    EXPECT_EQ(out[199].str(), "   5");
}

TEST(Order2, AscendingInPlace) {
    std::array<int16_t, 7> l = {12, -3, 6, 0, 6, 99, 1};
    ORDER2(l, 6);
    EXPECT_EQ(l, (std::array<int16_t, 7>{-3, 0, 6, 6, 12, 99, 1}));  // the 7th is beyond n
}

TEST(Intfhr, HourCodesTable) {
    struct Case {
        const char* code;
        int hour;
        int kind;
    };
    const Case cases[] = {
        {"ANAL", -1, 0},
        {"INIT", 0, 0},
        {"GUES", -3, 0},
        {"GES6", -6, 0},
        {" 12 ", 12, 1},
        {"F012", 12, 0},
        {"F12 ", 12, 0},
        {" -3 ", -3, 1},
        {"  -6", -6, 1},
        {"-12 ", -12, 1},
        {" 240", 240, 1},
        {"  F6", 6, 0},
        {"   0", 0, 1},
        // Invalid: the hour is left as it was (77).
        {"12  ", 77, 999},
        {"0   ", 77, 999},
        {"    ", 77, 999},
        {" X12", 77, 999},
        {" 1A ", 77, 999},
        {"F1.5", 77, 999},
        {"   -", 77, 999},
    };
    for (const auto& c : cases) {
        int16_t hour = 77;
        int kind = -5;
        INTFHR(Word(c.code), hour, kind);
        EXPECT_EQ(hour, c.hour) << "'" << c.code << "'";
        EXPECT_EQ(kind, c.kind) << "'" << c.code << "'";
    }
}

TEST(Flplvl, LevelCodeToNumber) {
    struct Case {
        const char* code;
        float value;
    };
    const Case cases[] = {
        {" 500", 500.0f},
        {"1000", 1000.0f},
        {"  50", 50.0f},
        {"   1", 1.0f},
        // Letters count with their base-36 values ("A" = 10): 100*1 + 10*10.
        {" 1A0", 200.0f},
        // Only the first character decides whether there is a number at all.
        {" SFC", 100 * 28.0f + 10 * 15.0f + 12.0f},
        {"B015", kMissing},
        {"TROP", kMissing},
        {"-100", kMissing},
    };
    for (const auto& c : cases) {
        float v = -1.0f;
        FLPLVL(LevelCode(c.code), v);
        EXPECT_EQ(v, c.value) << c.code;
    }
}

TEST(Fndlvl, NearestLevelLowerPressureOnTie) {
    const std::vector<float> lv = {1000.0f, 850.0f, 700.0f, 500.0f};
    struct Case {
        float value;
        int n;
        int index;
    };
    const Case cases[] = {
        {775.0f, 3, 3},                    // 75 from both: the lower pressure, 700
        {925.0f, 3, 2},                    // 75 from both: 850
        {800.0f, 3, 2},                    // 50 from 850, 100 from 700
        {760.0f, 3, 3},  {1100.0f, 3, 1},  // above the first: the first
        {1000.0f, 3, 1}, {600.0f, 3, 3},   // below the last of n: the last
        {600.0f, 4, 4},                    // 100 from 700 and from 500: the lower pressure, 500
        {300.0f, 4, 4},  {900.0f, 1, 1},
    };
    for (const auto& c : cases) {
        int index = -1;
        FNDLVL(c.value, lv, c.n, index);
        EXPECT_EQ(index, c.index) << c.value << " n=" << c.n;
    }
    EXPECT_NE(core::logContents().find("FNDLVL"), std::string::npos);

    int index = -1;
    FNDLVL(500.0f, lv, 0, index);
    EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace kest
