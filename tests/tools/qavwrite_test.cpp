// The QAV writer: record layout by the file rules, directory blocks, and the
// packing round trip through an independent decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "common/qav_decode.h"
#include "common/test_support.h"
#include "core/binio.h"
#include "qavwrite.h"

namespace kest {
namespace {

std::vector<float> field(int nx, int ny, const std::function<double(int, int)>& f) {
    std::vector<float> v(size_t(nx) * size_t(ny));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) v[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = float(f(i, j));
    return v;
}

// Largest error of a decoded grid relative to half its packing step; a value
// above 1 means a point lies further than half a step (plus the rounding of
// the 32-bit sum) from the value given.
double worstHalfSteps(const std::vector<float>& want, const test::DecodedGrid& got) {
    double worst = 0.0;
    for (size_t k = 0; k < want.size(); ++k) {
        double slack = 0.5 * double(got.step) + 2.0 * std::ldexp(std::fabs(double(want[k])), -23);
        if (slack == 0.0) slack = 1e-30;
        worst = std::max(worst, std::fabs(double(got.values[k]) - double(want[k])) / slack);
    }
    return worst;
}

qav::QavFile oneFieldFile(int nx, int ny, std::vector<float> values, qav::Packing packing) {
    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("TST", 255);
    f.ixest = int16_t(nx);
    f.iynth = int16_t(ny);
    qav::Field fl;
    fl.param = Word("HGHT");
    fl.level = Word(" 500");
    fl.values = std::move(values);
    fl.packing = packing;
    f.fields.push_back(fl);
    return f;
}

test::DecodedGrid decodeFirst(const qav::BuildResult& r) {
    const auto& L = r.layout;
    return test::decodeQavGrid(r.bytes, L.placements.at(0).record, L.gridRecordLength, L.recordsPerGrid, L.nx,
                               L.ny);
}

TEST(QavLayout, RecordLengthFollowsTheFileRules) {
    // Version 2 grids below 2000 points are sized for 2000: W = 1000, 2W + 12.
    auto g = qav::recordGeometry(2, 20, 15, 1);
    EXPECT_EQ(g.n, 2000);
    EXPECT_EQ(g.w, 1000);
    EXPECT_EQ(g.length, 2012);
    // Version 1, 300 points, 3 records per grid: W = 150,
    // T = trunc(314 / 3 + 1.02) = 105, length = 2 * trunc(105 / 2) = 104.
    g = qav::recordGeometry(1, 20, 15, 3);
    EXPECT_EQ(g.w, 150);
    EXPECT_EQ(g.length, 104);
    // Odd point count: W rounds up (7 x 7 = 49 -> 25 words).
    EXPECT_EQ(qav::recordGeometry(1, 7, 7, 1).w, 25);
    EXPECT_EQ(qav::recordGeometry(1, 7, 7, 1).length, 62);
}

TEST(QavLayout, FieldsFollowTheirDirectoryRecords) {
    // NENT = 5, one record per grid: record 1 directory, 2-5 the grids of
    // slots 2-5, record 6 the next directory, slot 7 at record 7.
    qav::QavFile f = oneFieldFile(50, 40, std::vector<float>(2000, 1.0f), qav::Packing::Base181);
    f.nent = 5;
    for (int k = 1; k < 6; ++k) f.fields.push_back(f.fields[0]);
    auto r = qav::buildQav(f);
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::pair<int, int64_t>> got;
    for (const auto& p : r.layout.placements) got.emplace_back(p.slot, p.record);
    EXPECT_EQ(got, (std::vector<std::pair<int, int64_t>>{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 8}}));
    EXPECT_EQ(r.layout.nrec, 8);
    EXPECT_EQ(r.layout.directoryRecords, 2);
    // Padding the last block writes the grid records of its empty slots too.
    f.padLastBlock = true;
    EXPECT_EQ(qav::buildQav(f).layout.nrec, 10);
    f.padLastBlock = false;
    // Record 6 repeats the header with NENT and NREC.
    ByteReader br(r.bytes);
    int32_t nent = 0, nrec = 0;
    br.i32(5 * 2012 + 16, nent);
    br.i32(5 * 2012 + 20, nrec);
    EXPECT_EQ(nent, 5);
    EXPECT_EQ(nrec, 8);
}

TEST(QavLayout, Version1PutsTheLatitudeFieldInTheProbeSlot) {
    qav::QavFile f = oneFieldFile(20, 15, std::vector<float>(300, 1.0f), qav::Packing::Base100);
    f.version = 1;
    f.fields.push_back(f.fields[0]);
    f.fields.back().param = Word("ALAT");
    f.fields.push_back(f.fields[0]);
    auto r = qav::buildQav(f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(std::string(r.bytes.begin() + 40, r.bytes.begin() + 44), "ALAT");
    EXPECT_GE(r.bytes.size(), 500u);
}

TEST(QavLayout, LargeGridsSpreadOverSeveralRecords) {
    // 200 x 200 points need more than 32767 bytes: the writer takes the
    // fewest records per grid that fit, and the size word holds that count.
    auto f = oneFieldFile(200, 200, field(200, 200, [](int i, int j) { return i * 0.5 + j; }),
                          qav::Packing::Base181);
    auto r = qav::buildQav(f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.layout.recordsPerGrid, 1);
    EXPECT_LE(r.layout.gridRecordLength, 32767);
    EXPECT_EQ(r.layout.sizeWord, r.layout.recordsPerGrid);
    auto d = decodeFirst(r);
    ASSERT_TRUE(d.ok);
    EXPECT_LE(worstHalfSteps(f.fields[0].values, d), 1.0);
}

TEST(QavPacking, RoundTripWithinHalfAStepWithoutDrift) {
    // Long rows of a wavy, sloping field: errors must not build up along a
    // row or from row to row.
    const int nx = 400, ny = 60;
    auto values = field(nx, ny, [](int i, int j) {
        return 5500.0 + 120.0 * std::sin(i / 9.0) * std::cos(j / 7.0) + 0.8 * i - 2.5 * j;
    });
    for (auto packing : {qav::Packing::Base100, qav::Packing::Base181, qav::Packing::Base181Marked}) {
        auto r = qav::buildQav(oneFieldFile(nx, ny, values, packing));
        ASSERT_TRUE(r.ok) << r.error;
        auto d = decodeFirst(r);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.base, packing == qav::Packing::Base100 ? 100 : 181);
        EXPECT_LE(worstHalfSteps(values, d), 1.0) << "packing " << int(packing);
        // The step is what the field's range calls for: its differences lie
        // within a span below 30 (120 / 9 on either side, plus the slopes).
        EXPECT_GT(d.step, 0.0f);
        EXPECT_LT(d.step, packing == qav::Packing::Base100 ? 30.0f / 87.0f : 30.0f / 170.0f);
        // The last point of each row is as good as the first.
        EXPECT_NEAR(d.values[size_t(nx) * ny - 1], values[size_t(nx) * ny - 1], 0.5 * d.step + 1e-3);
    }
}

TEST(QavPacking, MarkedConstantsCarryTheirBytes) {
    auto values = field(60, 40, [](int i, int j) { return 280.0 + 0.3 * i - 0.2 * j; });
    auto r = qav::buildQav(oneFieldFile(60, 40, values, qav::Packing::Base181Marked));
    ASSERT_TRUE(r.ok) << r.error;
    const size_t off = size_t(r.layout.placements[0].record - 1) * size_t(r.layout.gridRecordLength);
    EXPECT_EQ(r.bytes[off + 4], 'A');
    EXPECT_EQ(r.bytes[off + 8], 'a');
    auto d = decodeFirst(r);
    ASSERT_TRUE(d.ok);
    EXPECT_LE(worstHalfSteps(values, d), 1.0);
}

TEST(QavPacking, ConstantGridsComeBackExactly) {
    for (auto packing : {qav::Packing::Base100, qav::Packing::Base181}) {
        std::vector<float> values(50 * 40, 1013.25f);
        auto r = qav::buildQav(oneFieldFile(50, 40, values, packing));
        ASSERT_TRUE(r.ok) << r.error;
        auto d = decodeFirst(r);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.values, values);
    }
    // Zeros in base 181 ride on the code that adds exactly 0.
    std::vector<float> zeros(50 * 40, 0.0f);
    auto r = qav::buildQav(oneFieldFile(50, 40, zeros, qav::Packing::Base181));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(decodeFirst(r).values, zeros);
}

TEST(QavPacking, RisingFieldUsesANegativeFirstCode) {
    // Every difference is positive (1 along rows, 25 between rows), so the
    // first point (equal to V0) needs a code below 0: word 7 carries it with
    // its sign. (Base 100: base 181 would rather use its exact-zero code.)
    auto values = field(50, 40, [](int i, int j) { return 100.0 + 1.0 * i + 25.0 * j; });
    auto r = qav::buildQav(oneFieldFile(50, 40, values, qav::Packing::Base100));
    ASSERT_TRUE(r.ok);
    const size_t off = size_t(r.layout.placements[0].record - 1) * size_t(r.layout.gridRecordLength);
    ByteReader br(r.bytes);
    int16_t w7 = 0;
    br.i16(off + 12, w7);
    EXPECT_LT(w7, 0);
    EXPECT_LE(worstHalfSteps(values, decodeFirst(r)), 1.0);
}

TEST(QavPacking, RefusesValuesThatCannotBePacked) {
    std::vector<float> values(2000, 1.0f);
    values[7] = std::nanf("");
    auto r = qav::buildQav(oneFieldFile(50, 40, values, qav::Packing::Base181));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("not finite"), std::string::npos);
}

#ifdef KEST_QAVWRITE_CLI
TEST(QavwriteCli, BuildsAFileFromRawGridsAndAManifest) {
    namespace fs = std::filesystem;
    const fs::path dir = test::scratchDir();
    // Two 4 x 3 grids in one raw file, the second at byte 48.
    std::vector<float> a = field(4, 3, [](int i, int j) { return i + 10.0 * j; });
    std::vector<float> b = field(4, 3, [](int i, int j) { return -i * j * 0.5; });
    {
        std::ofstream raw(dir / "grids.raw", std::ios::binary);
        for (float v : a) raw.write(reinterpret_cast<const char*>(&v), 4);
        for (float v : b) raw.write(reinterpret_cast<const char*>(&v), 4);
    }
    test::writeText("list.txt", "# two fields\nTMP 850 12 grids.raw 0\nALAT SFC 0 grids.raw 48\n");
    const std::string cmd =
        std::string(KEST_QAVWRITE_CLI) + " --out " + (dir / "out.qav").string() +
        " --version 2 --model GFS --grid-number 255 --nx 4 --ny 3 --gds 0,4,3 --run 2024061506" +
        " --nent 4 --packing 100 --manifest " + (dir / "list.txt").string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(core::readWholeFile(dir / "out.qav", bytes));
    ByteReader br(bytes);
    Word model, p1, l1, p2, l2;
    int16_t year = 0, hour1 = 0;
    int32_t nent = 0;
    br.word(0, model);
    br.i32(16, nent);
    br.i16(24, year);
    br.word(442, p1);
    br.word(446, l1);
    br.i16(450, hour1);
    br.word(452, p2);
    br.word(456, l2);
    EXPECT_EQ(model, qav::modelWord("GFS", 255));
    EXPECT_EQ(nent, 4);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(p1, Word("TMP "));
    EXPECT_EQ(l1, Word(" 850"));
    EXPECT_EQ(hour1, 12);
    EXPECT_EQ(p2, Word("ALAT"));
    EXPECT_EQ(l2, Word(" SFC"));
    auto d = test::decodeQavGrid(bytes, 3, 2012, 1, 4, 3);
    ASSERT_TRUE(d.ok);
    for (size_t k = 0; k < b.size(); ++k) EXPECT_NEAR(d.values[k], b[k], 0.5 * d.step + 1e-5);
    // A manifest naming a missing raw file fails with a message.
    test::writeText("bad.txt", "HGHT 500 0 missing.raw 0\n");
    const std::string bad = std::string(KEST_QAVWRITE_CLI) + " --out " + (dir / "bad.qav").string() +
                            " --nx 4 --ny 3 --manifest " + (dir / "bad.txt").string() + " 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}
#endif

}  // namespace
}  // namespace kest
