// Operators on the top of the grid stack: which slots they combine, in which
// order, what the count and labels become, and that a stack too shallow or
// too small for the slots changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/word.h"
#include "gridmath/stack_operators.h"

namespace kest {
namespace {

// The grids of the stacks: two by two points.
struct TwoByTwo {
    // Each grid has four points, so slot k of a stack starts at index (k - 1) x 4; slot 3, for
    // example, begins at 8.
    static constexpr int nx = 2, ny = 2, n = nx * ny;
};

// A stack of six slots, slot k holding the constant values[k-1].
struct Stack {
    // Six slots of four points each, all zero until the constructor fills the leading ones.
    std::vector<float> grids = std::vector<float>(size_t(6 * TwoByTwo::n), 0.0f);
    // Twenty labels, one per possible slot, each set by the constructor.
    std::array<Word, 20> labels{};
    // Each value fills all four points of its slot, so the point picked in a check doesn't matter
    // unless a kernel writes only part of the grid; slots past values.size() stay 0.
    explicit Stack(std::vector<float> values) {
        for (size_t s = 0; s < values.size(); ++s)
            for (int k = 0; k < TwoByTwo::n; ++k) grids[s * TwoByTwo::n + size_t(k)] = values[s];
        // Labels run LB01 to LB20: "LB%02d" gives four characters plus the terminator, within the
        // eight-byte buffer.
        for (size_t s = 0; s < labels.size(); ++s) {
            char name[8];
            std::snprintf(name, sizeof name, "LB%02d", int(s + 1));
            labels[s] = Word(name);
        }
    }
    // Slots are numbered from 1 and points from 0: slot(3, 1) reads grids[9].
    float slot(int k, int point = 0) const { return grids[size_t((k - 1) * TwoByTwo::n + point)]; }
};

// The top is the first operand: sum 5 + 3 = 8, difference 5 - 3 = 2, product 5 x 3 = 15, quotient
// 5 / 3. Two slots become one.
TEST(StackOperators, ScalarSumsAndProductsTakeTheTopFirst) {
    struct Case {
        const char* name;
        int16_t sign;
        bool product;
        float want;
        const char* label;
    };
    // Slot 2 (top) 5, slot 1 3; a missing input gives 1e30.
    for (const Case& c :
         {Case{"sum", 1, false, 8.0f, "SSUM"}, Case{"difference", -1, false, 2.0f, "SSUM"},
          Case{"product", 1, true, 15.0f, "SPDT"}, Case{"quotient", -1, true, 5.0f / 3.0f, "SPDT"}}) {
        // The 99 in slot 3 lies above the count of 2, so it plays no part.
        Stack s({3.0f, 5.0f, 99.0f});
        // Status starts at -1 so that a 0 shows the kernel wrote it.
        int32_t count = 2, status = -1;
        if (c.product)
            SMLTDV(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, c.sign, s.labels, status);
        else
            SSUMDF(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, c.sign, s.labels, status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(count, 1) << c.name;
        EXPECT_FLOAT_EQ(s.slot(1), c.want) << c.name;
        EXPECT_EQ(s.slot(2), 5.0f) << c.name;  // above the count: kept
        // Only slot 1's label takes the operation's name; slot 2's label stays as the constructor
        // set it.
        EXPECT_EQ(s.labels[0], Word(c.label)) << c.name;
        EXPECT_EQ(s.labels[1], Word("LB02")) << c.name;
    }
}

// The log line gives the new count in five columns, then all twenty labels, the first already
// replaced by SSUM.
TEST(StackOperators, SumLogsTheCountAndEveryLabel) {
    Stack s({3.0f, 5.0f});
    int32_t count = 2, status = -1;
    SSUMDF(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, -1, s.labels, status);
    const std::string want =
        "    1 SSUM LB02 LB03 LB04 LB05 LB06 LB07 LB08 LB09 LB10 LB11 LB12 LB13 LB14 LB15 LB16 LB17 LB18 "
        "LB19 LB20";
    // The log accumulates across tests, so a find anywhere in it is enough.
    EXPECT_NE(core::logContents().find(want), std::string::npos) << core::logContents();
}

TEST(StackOperators, QuotientByZeroAndMissingInputs) {
    Stack s({0.0f, 2.0f});
    int32_t count = 2, status = -1;
    // The top 2 is divided by slot 1's 0.
    SMLTDV(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, -1, s.labels, status);
    EXPECT_FLOAT_EQ(s.slot(1), 2.0e25f);  // top x 1e25

    // 9.9e31 on top counts as missing, so the sum is not 1 + 9.9e31.
    Stack m({1.0f, 9.9e31f});
    count = 2;
    SSUMDF(m.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, m.labels, status);
    EXPECT_EQ(m.slot(1), 1.0e30f);
}

// Four slots become two. Sum (1 + 10, 2 + 20) = (11, 22); difference top minus second (10 - 1, 20
// - 2) = (9, 18); product (10 x 1, 20 x 2) = (10, 40); quotient (10 / 1, 20 / 2) = (10, 10).
TEST(StackOperators, VectorSumsAndProductsComponentByComponent) {
    // Second vector (1, 2) in slots 1, 2; top vector (10, 20) in slots 3, 4.
    struct Case {
        bool product;
        int16_t sign;
        float u, v;
        const char *lu, *lv;
    };
    for (const Case& c :
         {Case{false, 1, 11.0f, 22.0f, "USUM", "VSUM"}, Case{false, -1, 9.0f, 18.0f, "USUM", "VSUM"},
          Case{true, 1, 10.0f, 40.0f, "UPDT", "VPDT"}, Case{true, -1, 10.0f, 10.0f, "UPDT", "VPDT"}}) {
        Stack s({1.0f, 2.0f, 10.0f, 20.0f});
        int32_t count = 4, status = -1;
        if (c.product)
            VMLTDV(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, c.sign, s.labels, status);
        else
            VSUMDF(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, c.sign, s.labels, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(count, 2);
        EXPECT_FLOAT_EQ(s.slot(1), c.u);
        EXPECT_FLOAT_EQ(s.slot(2), c.v);
        EXPECT_EQ(s.labels[0], Word(c.lu));
        EXPECT_EQ(s.labels[1], Word(c.lv));
    }
}

// The scalar is on top: 4 in slot 3 multiplies the vector (2, 3) in slots 1 and 2, giving (8, 12).
// Three slots become two.
TEST(StackOperators, ScalarTimesVectorIsAFlux) {
    Stack s({2.0f, 3.0f, 4.0f});
    int32_t count = 3, status = -1;
    SVMLDV(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, s.labels, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(s.slot(1), 8.0f);
    EXPECT_FLOAT_EQ(s.slot(2), 12.0f);
    EXPECT_EQ(s.labels[0], Word("UFLX"));
    EXPECT_EQ(s.labels[1], Word("VFLX"));
}

TEST(StackOperators, DotAndCrossProducts) {
    // Second vector (0, 1), top vector (1, 0): dot 0, cross vt us - ut vs = -1.
    Stack d({0.0f, 1.0f, 1.0f, 0.0f});
    int32_t count = 4, status = -1;
    // The four integers after the count bound the points written, here 1 to nx by 1 to ny, the
    // whole grid; four slots become one.
    VDOTPR(d.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, TwoByTwo::nx, 1, TwoByTwo::ny, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(d.slot(1), 0.0f);

    Stack x({0.0f, 1.0f, 1.0f, 0.0f});
    count = 4;
    // Top (1, 0) and second (0, 1): 0 x 0 - 1 x 1 = -1.
    VCRSPR(x.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, TwoByTwo::nx, 1, TwoByTwo::ny, status);
    EXPECT_EQ(x.slot(1), -1.0f);

    // Only the sub-rectangle (column 2 of row 1 here) is written; an input
    // above 1e20 gives 1e30.
    Stack p({2.0f, 3.0f, 4.0f, 5.0f});
    // With nx = 2, point (2, 1) is index 1 of slot 3.
    p.grids[size_t(2 * TwoByTwo::n + 1)] = 2.0e20f;  // top u at point (2, 1)
    count = 4;
    // Only column 2 of row 1 is written here.
    VDOTPR(p.grids, TwoByTwo::nx, TwoByTwo::ny, count, 2, 2, 1, 1, status);
    // Elsewhere the dot product would be 2 x 4 + 3 x 5 = 23, so the 2 shows slot 1 left as it was.
    EXPECT_EQ(p.slot(1, 0), 2.0f);
    EXPECT_EQ(p.slot(1, 1), 1.0e30f);
    EXPECT_EQ(p.slot(1, 2), 2.0f);
}

TEST(StackOperators, ComponentOfTheTopVector) {
    Stack s({7.0f, 1.0f, 2.0f});
    int32_t count = 3;
    // Component 2 of the top vector (1, 2) in slots 2 and 3 replaces that vector, leaving 2 in
    // slot 2 and a count of 2; slot 1's 7 is below it.
    UVCOMP(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(s.slot(2), 2.0f);
    Stack u({7.0f, 1.0f, 2.0f});
    count = 3;
    UVCOMP(u.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(u.slot(2), 1.0f);

    // Eight values are two 2 x 2 grids: x takes the first four, y the last four.
    std::vector<float> vec{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<float> out(4);
    int32_t status = -1;
    XCMPNT(vec, out.data(), 2, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
    YCMPNT(vec, out.data(), 2, 2, status);
    EXPECT_EQ(out, (std::vector<float>{5, 6, 7, 8}));
    // Seven values are fewer than the 2 x 2 x 2 needed, so status is 11.
    XCMPNT(std::span<const float>(vec.data(), 7), out.data(), 2, 2, status);
    EXPECT_EQ(status, 11);
}

TEST(StackOperators, CopiesAndSwaps) {
    std::vector<float> a{1, 2, 3, 4}, b{5, 6, 7, 8}, c{9, 9, 9, 9}, d{0, 0, 0, 0};
    // SGRSWP swaps the two grids in place; VGRCPY then copies a to c and b to d.
    SGRSWP(a.data(), b.data(), 2, 2);
    EXPECT_EQ(a, (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(b, (std::vector<float>{1, 2, 3, 4}));
    VGRCPY(a.data(), b.data(), c.data(), d.data(), 2, 2);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, b);
}

// Too few grids, or slots beyond the stack or the labels: status 11 and
// nothing changed.
TEST(StackOperators, EverySlotIsCheckedBeforeAnythingChanges) {
    // Vector sum on 3 grids has too few slots for two vectors. Count beyond the stack claims 4
    // slots where only 3 exist. Labels too few gives 2 labels where the count is 4. Negative count
    // is below any operand count.
    struct Case {
        const char* name;
        int32_t count;
        size_t slots;   // stack size in grids
        size_t labels;  // labels the caller has
    };
    for (const Case& c : {Case{"vector sum on 3 grids", 3, 6, 20}, Case{"count beyond the stack", 4, 3, 20},
                          Case{"labels too few", 4, 6, 2}, Case{"negative count", -1, 6, 20}}) {
        Stack s({1.0f, 2.0f, 3.0f, 4.0f});
        // Shrinking to three slots drops the fourth value, so the count of 4 then points past the
        // end.
        s.grids.resize(c.slots * TwoByTwo::n);
        // Snapshots taken before any call; every call below must leave both exactly like this.
        const auto grids = s.grids;
        const auto labels = s.labels;
        // The kernels see only the first c.labels labels.
        std::span<Word> lab(s.labels.data(), c.labels);
        auto check = [&](const char* op, int32_t count, int32_t status) {
            EXPECT_EQ(status, 11) << c.name << " " << op;
            EXPECT_EQ(count, c.count) << c.name << " " << op;
            EXPECT_EQ(s.grids, grids) << c.name << " " << op;
            EXPECT_EQ(s.labels, labels) << c.name << " " << op;
        };
        int32_t count = c.count, status = 0;
        VSUMDF(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, lab, status);
        check("VSUMDF", count, status);
        count = c.count, status = 0;
        VMLTDV(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, lab, status);
        check("VMLTDV", count, status);
        if (c.labels == 20) {  // takes no labels: with them all it would go ahead
            count = c.count, status = 0;
            VDOTPR(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, TwoByTwo::nx, 1, TwoByTwo::ny, status);
            check("VDOTPR", count, status);
        }
        // SVMLDV needs three slots and three labels; it is called only where one of these fails,
        // since the vector-sum-on-3-grids case would go ahead.
        if (c.count < 3 || c.slots < size_t(c.count) || c.labels < 3) {
            count = c.count, status = 0;
            SVMLDV(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, lab, status);
            check("SVMLDV", count, status);
        }
        count = c.count;
        // std::max turns -1 into 0 before the cast, so the negative count is caught by count < 2
        // rather than by a huge unsigned size. UVCOMP has no status, so count and grids are the
        // only checks.
        if (c.slots < size_t(std::max(c.count, 0)) || c.count < 2) {
            UVCOMP(s.grids, TwoByTwo::nx, TwoByTwo::ny, count, 2);
            EXPECT_EQ(count, c.count) << c.name;
            EXPECT_EQ(s.grids, grids) << c.name;
        }
    }
    // One grid: no scalar sum or product.
    Stack one({4.0f});
    int32_t count = 1, status = 0;
    SSUMDF(one.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, one.labels, status);
    EXPECT_EQ(status, 11);
    SMLTDV(one.grids, TwoByTwo::nx, TwoByTwo::ny, count, 1, one.labels, status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one.slot(1), 4.0f);
}

}  // namespace
}  // namespace kest
