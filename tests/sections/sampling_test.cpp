// Sampling plan grids into a section field and the two axis-label fills,
// on small fields whose every cell is worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/grid.h"
#include "sections/sampling.h"

namespace kest {
namespace {

constexpr float M = kMissing;

// A section field of C x R cells, every cell missing.
std::vector<float> field(int C, int R) { return std::vector<float>(size_t(C * R), M); }
float& at(std::vector<float>& S, int C, int i, int j) { return S[size_t((i - 1) + C * (j - 1))]; }

TEST(SectionFills, PointsAreCentredInTheColumns) {
    struct Case {
        int C, P, offset;
    };
    const Case cases[] = {{31, 30, 0}, {18, 5, 6}, {30, 29, 0}, {10, 12, 0}, {19, 4, 7}};
    for (const auto& c : cases) EXPECT_EQ(sections::columnOffset(c.C, c.P), c.offset) << c.C << " " << c.P;
}

TEST(SectionFills, BottomRowTakesTheLowestValueOfEachColumnFromColumnTwo) {
    // C 31, P 30: point 1 sits in column 1, which keeps no label.
    const int C = 31, R = 4;
    auto S = field(C, R);
    for (int i = 1; i <= C; ++i) at(S, C, i, 3) = float(100 + i);  // level 2 everywhere
    for (int i = 1; i <= C; i += 2) at(S, C, i, 2) = float(i);     // level 1 in odd columns
    at(S, C, 1, 1) = 5.0f;
    XBTMRW(S.data(), C, 30, R);
    EXPECT_GT(at(S, C, 1, 1), 1.0e30f);
    for (int i = 2; i <= C; ++i) {
        const float expected = i % 2 == 1 ? float(i) : float(100 + i);
        EXPECT_EQ(at(S, C, i, 1), expected) << "column " << i;
        for (int j = 2; j <= R; ++j) EXPECT_GT(at(S, C, i, j), 1.0e30f);
    }
}

TEST(SectionFills, AColumnWithoutValuesKeepsItsBottomCell) {
    const int C = 5, R = 3;
    auto S = field(C, R);
    at(S, C, 3, 1) = 42.0f;  // column 3: nothing above
    at(S, C, 4, 1) = 7.0f;
    at(S, C, 4, 3) = 8.0f;
    XBTMRW(S.data(), C, 3, R);
    EXPECT_EQ(at(S, C, 3, 1), 42.0f);
    EXPECT_EQ(at(S, C, 4, 1), 8.0f);
}

TEST(SectionFills, LeftColumnLabelsSitInTheFirstPointColumn) {
    // C 18, P 5: points in columns 7 to 11; labels in column 7, taken from
    // column 8 on. Row 4 has values from column 10 only.
    const int C = 18, P = 5, R = 4;
    auto S = field(C, R);
    for (int i = 7; i <= 11; ++i) {
        at(S, C, i, 2) = float(1000 + i);
        at(S, C, i, 3) = float(2000 + i);
    }
    at(S, C, 10, 4) = 3010.0f;
    at(S, C, 11, 4) = 3011.0f;
    at(S, C, 3, 1) = 9.0f;  // the bottom row is untouched
    XLFTCL(S.data(), C, P, R);
    EXPECT_EQ(at(S, C, 7, 2), 1008.0f);
    EXPECT_EQ(at(S, C, 7, 3), 2008.0f);
    EXPECT_EQ(at(S, C, 7, 4), 3010.0f);
    EXPECT_EQ(at(S, C, 3, 1), 9.0f);
    for (int j = 2; j <= R; ++j)
        for (int i = 8; i <= C; ++i) EXPECT_GT(at(S, C, i, j), 1.0e30f) << i << "," << j;
}

TEST(SectionFills, ARowWithNothingRightOfTheLabelColumnEndsWithoutALabel) {
    const int C = 18, P = 5, R = 3;
    auto S = field(C, R);
    at(S, C, 7, 2) = 500.0f;  // only the label column itself holds a value
    for (int i = 7; i <= 11; ++i) at(S, C, i, 3) = float(i);
    XLFTCL(S.data(), C, P, R);
    EXPECT_GT(at(S, C, 7, 2), 1.0e30f);  // never a value of another row
    EXPECT_EQ(at(S, C, 7, 3), 8.0f);
}

TEST(SectionSampling, TheLatitudeFieldAlongAMeridianGivesThePathLatitudes) {
    // A latitude/longitude grid, 5 degrees a row from 90 S: latitude of row
    // j is -95 + 5 j, a field linear in y that interpolation gives exactly.
    const int nx = 8, ny = 37;
    std::vector<float> lat(size_t(nx * ny));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) lat[size_t((i - 1) + nx * (j - 1))] = -95.0f + 5.0f * float(j);
    // Path along column 4 from 20 N (row 23) to 60 N (row 31) in 4 steps.
    const int P = 5, C = 9, R = 3;
    std::vector<float> px(50, 4.0f), py(50, 0.0f);
    for (int p = 1; p <= P; ++p) py[size_t(p - 1)] = 23.0f + 2.0f * float(p - 1);
    auto S = field(C, R);
    XSCOUT(lat.data(), nx, ny, px.data(), py.data(), C, P, 1, P, 1, S.data());
    const int o = 2;  // (9 - 5) / 2
    for (int p = 1; p <= P; ++p) EXPECT_NEAR(at(S, C, p + o, 2), 20.0f + 10.0f * float(p - 1), 1e-4f);
    EXPECT_GT(at(S, C, 1, 2), 1.0e30f);
    EXPECT_GT(at(S, C, 9, 2), 1.0e30f);
    // A time section fills only the column of its hour.
    auto T = field(C, R);
    XSCOUT(lat.data(), nx, ny, px.data(), py.data(), C, P, 3, 3, 2, T.data());
    EXPECT_NEAR(at(T, C, 3 + o, 3), 40.0f, 1e-4f);
    for (int i = 1; i <= C; ++i) {
        if (i == 3 + o) continue;
        EXPECT_GT(at(T, C, i, 3), 1.0e30f);
    }
}

TEST(SectionSampling, NothingIsWrittenPastTheThousandCells) {
    const int nx = 4, ny = 4;
    std::vector<float> g(size_t(nx * ny), 1.0f);
    std::vector<float> px(50, 2.0f), py(50, 2.0f);
    std::vector<float> S(1010, -1.0f);
    // Row k + 1 = 41 of a 25-column field starts at cell 1000.
    XSCOUT(g.data(), nx, ny, px.data(), py.data(), 25, 25, 1, 25, 40, S.data());
    for (size_t k = 1000; k < S.size(); ++k) EXPECT_EQ(S[k], -1.0f);
}

}  // namespace
}  // namespace kest
