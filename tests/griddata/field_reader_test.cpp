// Stored-field reading: packed records written by the project's writer (and
// patched by hand) come back as the independent decoder and the packing rules
// say, on any window and thinning step; the fall-backs and clean-ups of the
// pressure, precipitation and moisture fields; failures end cleanly.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/all_state.h"
#include "command/state.h"
#include "core/log.h"
#include "griddata/derived_fields.h"
#include "griddata/field_reader.h"
#include "messages/state.h"
#include "retrieval_fixtures.h"

namespace kest {
namespace {
using test::decodedField;
using test::openRetrievalFile;
using test::readStored;
using test::retrievalFile;
using test::StoredField;

// Smooth but non-constant test field: sine and cosine terms plus an i*j cross term make
// neighbouring points differ, so quantisation steps and point order both show up in the results.
float smooth(int i, int j) {
    return 5000.0f + 120.0f * std::sin(0.3f * float(i)) + 80.0f * std::cos(0.2f * float(j)) +
           0.7f * float(i * j);
}

// Each case writes a 23 x 17 height grid in one packing, then checks the reader against the
// independent decoder exactly, and against the analytic value within half a packing step.
TEST(FieldReader, BothPackingsComeBackAsDecodedWithinHalfAStep) {
    struct Case {
        const char* label;
        qav::Packing packing;
        float (*value)(int, int);
        // A constant grid has a zero range, so no quantisation error is allowed and the comparison
        // is exact.
        bool exact;  // constant grids come back exactly
    };
    const Case cases[] = {
        {"base 100", qav::Packing::Base100, smooth, false},
        {"base 181", qav::Packing::Base181, smooth, false},
        {"base 181 with the A/a marker", qav::Packing::Base181Marked, smooth, false},
        {"constant, base 100", qav::Packing::Base100, [](int, int) { return 1234.5f; }, true},
        {"constant, base 181", qav::Packing::Base181, [](int, int) { return -17.25f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Globals are reset per case so the file and window of one case cannot leak into the next.
        app::resetGlobals();
        const int nx = 23, ny = 17;
        // Each field entry gives parameter, level, hour, value function and optional packing, and
        // the fixture writes and packs the grid.
        auto f = retrievalFile(nx, ny, {{"HGHT", " 500", 12, c.value, c.packing}});
        auto layout = openRetrievalFile(f);
        // Fields are numbered from 1 in the layout; the decoder works from the written bytes, not
        // from the reader.
        auto d = decodedField(layout, 1);
        ASSERT_TRUE(d.ok);
        // Both base-181 variants, marked or not, report base 181.
        EXPECT_EQ(d.base, c.packing == qav::Packing::Base100 ? 100 : 181);
        int32_t st = -5;
        auto g = readStored("HGHT", " 500", 12, st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(g.size(), size_t(nx * ny));
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const size_t k = size_t(j - 1) * nx + size_t(i - 1);
                // The reader must agree with the independent decoder bit for bit, not just within
                // tolerance.
                ASSERT_EQ(g[k], d.values[k]) << i << "," << j;
                const double want = c.value(i, j);
                if (c.exact) {
                    ASSERT_EQ(g[k], float(want));
                } else {
                    // The slack is half a quantisation step plus two units in the last place of a
                    // float as large as the wanted value (2^-23 relative), covering the float
                    // rounding of the sum.
                    const double slack = 0.5 * d.step + 2.0 * std::ldexp(std::fabs(want), -23);
                    ASSERT_LE(std::fabs(g[k] - want), slack) << i << "," << j;
                }
            }
    }
}

// The same two-field grids are split over 3 and 4 records in the two file versions, so reads must
// join the pieces in order.
TEST(FieldReader, GridsSpanningSeveralRecordsOfBothVersions) {
    struct Case {
        const char* label;
        int version;
        int32_t recordsPerGrid;
    };
    for (const Case& c :
         {Case{"version 1, 3 records a grid", 1, 3}, Case{"version 2, 4 records a grid", 2, 4}}) {
        SCOPED_TRACE(c.label);
        app::resetGlobals();
        test::installShipped("DATA/MAPTYPE.DAT");
        test::installShipped("GRIB/GRID.DAT");
        auto f = test::fixtureFile(c.version, 72, 37, {{"HGHT", " 500", 0}, {"TEMP", " 500", 0}});
        // Overriding recordsPerGrid before writing makes each 72 x 37 grid span that many records;
        // the opened file must report the same count.
        f.recordsPerGrid = c.recordsPerGrid;
        for (auto& fl : f.fields)
            for (size_t k = 0; k < fl.values.size(); ++k)
                fl.values[k] += smooth(int(k % 72) + 1, int(k / 72) + 1);
        auto layout = test::writeFixture(f, "RET.QAV");
        ASSERT_EQ(test::openNew("RET.QAV"), 0);
        ASSERT_EQ(griddataState().currentGridFile.recordsPerGrid, c.recordsPerGrid);
        for (size_t field : {size_t(1), size_t(2)}) {
            auto d = decodedField(layout, field);
            ASSERT_TRUE(d.ok);
            int32_t st = -1;
            auto g = readStored(f.fields[field].param.str().c_str(), " 500", 0, st);
            ASSERT_EQ(st, 0);
            // With the default full window the read must equal the decoded grid exactly.
            EXPECT_EQ(g, d.values);
            // A window whose last point lies in a later record.
            griddataState().retrievalWindow = RetrievalWindow{3, 70, 2, 20, 3};
            g = readStored(f.fields[field].param.str().c_str(), " 500", 0, st);
            ASSERT_EQ(st, 0);
            // Window {3,70,2,20,3} gives (70-3)/3+1 = 23 columns and (20-2)/3+1 = 7 rows; column c
            // maps to i = 3 + 3c and row r to j = 2 + 3r.
            ASSERT_EQ(g.size(), size_t(23 * 7));
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 23; ++col)
                    ASSERT_EQ(g[size_t(r * 23 + col)],
                              d.values[size_t((2 + 3 * r - 1) * 72 + (3 + 3 * col - 1))]);
            // The window is put back to the full grid so the next field's first read covers every
            // point.
            griddataState().retrievalWindow = RetrievalWindow{1, 72, 1, 37, 1};
        }
    }
}

// Hand-made records: the packing constants and code words of a 12 x 10 grid
// are written over a field the writer placed.
class HandMadeRecord : public ::testing::Test {
  protected:
    // A 12 x 10 grid holds 120 points, packed two codes to a 16-bit word: 60 words after the 12
    // header bytes.
    static constexpr int nx = 12, ny = 10;
    std::filesystem::path path;
    int64_t offset = 0;

    void SetUp() override {
        auto f = retrievalFile(nx, ny, {{"HGHT", " 500", 0, [](int, int) { return 1.0f; }}});
        auto layout = openRetrievalFile(f);
        path = test::scratchDir() / "RET.QAV";
        // The byte offset of the first field's record; records count from 1, so record n starts at
        // (n - 1) record lengths.
        offset = (test::recordOfField(layout, 1) - 1) * griddataState().currentGridFile.GridRecordLength;
    }
    // Raw float bits, used to overwrite the low byte of a packing constant with a marker
    // character.
    static uint32_t bits(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    }
    static float fromBits(uint32_t u) {
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    // Overwrites the record header (V0, then A and B as 32-bit floats) and the code words:
    // firstWord in word 0 and otherWords in every later word. The whole file is then rewritten.
    void write(float v0, float a, float b, int16_t firstWord, int16_t otherWords) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(core::readWholeFile(path, bytes));
        ByteWriter w;
        // Only the header and the 60 code words of this record are edited; the rest of the file
        // keeps the writer's bytes.
        w.bytes.assign(bytes.begin() + offset, bytes.begin() + offset + 12 + 2 * (nx * ny / 2));
        w.putF32(0, v0);
        w.putF32(4, a);
        w.putF32(8, b);
        w.putI16(12, firstWord);
        for (int k = 1; k < nx * ny / 2; ++k) w.putI16(size_t(12 + 2 * k), otherWords);
        std::copy(w.bytes.begin(), w.bytes.end(), bytes.begin() + offset);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    // Reads the hand-made field with the full window and expects a successful status.
    std::vector<float> read() {
        int32_t st = -1;
        auto g = readStored("HGHT", " 500", 0, st);
        EXPECT_EQ(st, 0);
        return g;
    }
};

// A base-181 word holds its first code times 181 plus its second code.
constexpr int16_t kZeros = 180 * 181 + 180;  // two codes 180: exactly 0.0 each

TEST_F(HandMadeRecord, Code180AddsExactlyZeroWhateverTheMinimum) {
    // V0 is 7.25 and every code is 180, which adds nothing, so the A and B given cannot show up
    // anywhere.
    write(7.25f, 10.0f, 5.0f, kZeros, kZeros);
    for (float v : read()) ASSERT_EQ(v, 7.25f);
}

// Each point is built by adding its code's increment (code times step plus B) to an earlier
// point's value. Along a row that is the previous point; for the first point of a row it is the
// first point of the row above. The expectations below follow that rule.
TEST_F(HandMadeRecord, ANegativeFirstWordGivesANegativeFirstCodeOnly) {
    // Word 7 = -(3 * 181 + 50): first code -3 (signed), second code 50.
    write(100.0f, 10.0f, 5.0f, int16_t(-(3 * 181 + 50)), kZeros);
    const float step = (10.0f - 5.0f) / 179.0f;
    // Point (1,1): V0 plus -3 steps plus the minimum B.
    const float p1 = 100.0f + (float(-3) * step + 5.0f);
    // Point (2,1) builds on point (1,1) with code 50; every later point in row 1 adds code 180 and
    // stays at p2.
    const float p2 = p1 + (float(50) * step + 5.0f);
    auto g = read();
    EXPECT_EQ(g[0], p1);
    EXPECT_LT(g[0], 100.0f + 5.0f);  // below V0 plus the minimum
    for (int i = 2; i <= nx; ++i) EXPECT_EQ(g[size_t(i - 1)], p2);
    // The first point of each later row repeats p1, because it builds on the first point above it
    // rather than on the end of the previous row.
    for (int j = 2; j <= ny; ++j) EXPECT_EQ(g[size_t(j - 1) * nx], p1) << "row " << j;
}

TEST_F(HandMadeRecord, TheMarkerBytesDivideTheRangeBy178) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "plain");
        float a = 100.0f, b = 1.0f;
        if (marked) {
            // The low mantissa byte of A is replaced by the character 'A' and that of B by 'a'.
            // That pair marks the record, and the reader must then divide the range by 178 rather
            // than 179.
            a = fromBits((bits(a) & ~0xffu) | 'A');
            b = fromBits((bits(b) & ~0xffu) | 'a');
        }
        // Code 1 for point (1,1), and 180 (zero) everywhere else, so every point equals the first.
        write(0.0f, a, b, int16_t(1 * 181 + 180), kZeros);  // first code 1, every other 180
        const float step = (a - b) / (marked ? 178.0f : 179.0f);
        const float first = 0.0f + (1.0f * step + b);
        for (float v : read()) ASSERT_EQ(v, first);
    }
}

TEST_F(HandMadeRecord, EqualConstantsGiveV0Everywhere) {
    // A = B = 0: base 100, step 0, every code adds 0.
    write(-3.5f, 0.0f, 0.0f, 99 * 100 + 99, 55 * 100 + 7);
    for (float v : read()) ASSERT_EQ(v, -3.5f);
}

// Several windows and thinning steps over one 31 x 22 field; each retrieved point must equal the
// decoded point at its 1-based grid position.
TEST(FieldReader, WindowsAndThinningTakeTheirPointsFromTheOnePass) {
    const int nx = 31, ny = 22;
    auto f = retrievalFile(nx, ny, {{"UGRD", " 250", 6, smooth, qav::Packing::Base100}});
    auto layout = openRetrievalFile(f);
    auto d = decodedField(layout, 1);
    ASSERT_TRUE(d.ok);
    struct Window {
        int i1, i2, j1, j2, s;
    };
    // The windows include the full grid, an interior window with step 4, a step of 7 that does not
    // reach i2, a single column, a single row and a thinned edge column.
    const Window windows[] = {{1, 31, 1, 22, 1}, {5, 29, 3, 21, 4},  {2, 30, 1, 22, 7},
                              {9, 9, 1, 22, 1},  {1, 31, 22, 22, 1}, {31, 31, 4, 20, 2}};
    for (const Window& w : windows) {
        SCOPED_TRACE(std::to_string(w.i1) + ".." + std::to_string(w.i2) + " x " + std::to_string(w.j1) +
                     ".." + std::to_string(w.j2) + " step " + std::to_string(w.s));
        griddataState().retrievalWindow = RetrievalWindow{w.i1, w.i2, w.j1, w.j2, w.s};
        // Counts round down: {5,29,3,21,4} gives 24/4+1 = 7 columns and 18/4+1 = 5 rows, and
        // {2,30,1,22,7} gives 5 columns and 4 rows.
        const int ncol = (w.i2 - w.i1) / w.s + 1, nrow = (w.j2 - w.j1) / w.s + 1;
        ASSERT_EQ(griddata::retrievedColumns(), ncol);
        ASSERT_EQ(griddata::retrievedRows(), nrow);
        int32_t st = -1;
        auto g = readStored("UGRD", " 250", 6, st);
        ASSERT_EQ(st, 0);
        for (int r = 0; r < nrow; ++r)
            for (int c = 0; c < ncol; ++c) {
                // Column c and row r of the result come from grid point i = i1 + c*s, j = j1 +
                // r*s.
                const int i = w.i1 + c * w.s, j = w.j1 + r * w.s;
                ASSERT_EQ(g[size_t(r * ncol + c)], d.values[size_t((j - 1) * nx + (i - 1))]) << i << "," << j;
            }
    }
}

// In a probability file a stored exact zero is read back as -0.0001, while a small non-zero value
// passes through unchanged.
TEST(FieldReader, ProbabilityFilesStoreAnExactZeroAsMinusOneTenThousandth) {
    auto f = retrievalFile(8, 6,
                           {{"PROB", " SFC", 0, [](int, int) { return 0.0f; }},
                            {"PROC", " SFC", 0, [](int, int) { return 0.00001f; }}});
    f.probability = true;
    openRetrievalFile(f);
    // Writing the fixture with probability set makes the opened file raise the
    // ensemble-probability flag.
    ASSERT_TRUE(griddataState().flags.EnsembleProbabilityFlag);
    int32_t st = -1;
    for (float v : readStored("PROB", " SFC", 0, st)) ASSERT_EQ(v, -0.0001f);
    EXPECT_EQ(st, 0);
    for (float v : readStored("PROC", " SFC", 0, st)) ASSERT_EQ(v, 0.00001f);
}

TEST(FieldReader, PressureAndPrecipitationFallBacksAndCleanUps) {
    // Six-hour total missing, three-hour present; a pressure field at " MSL"
    // under its other names; a moisture field with values at and below 1e-5.
    auto precip = [](int i, int) { return i % 2 ? 0.0005f : 0.002f + 0.001f * float(i); };
    // Grids are 10 x 8 with fields in this order: three-hour precipitation, MSL pressure at hour
    // 12, MSL PRSR at hour 6, and mixing ratio at 850 with zeros in columns 1 to 3.
    auto f =
        retrievalFile(10, 8,
                      {{"TPC3", " SFC", 12, precip},
                       {"PRES", " MSL", 12, [](int i, int j) { return 1000.0f + float(i) - float(j); }},
                       {"PRSR", " MSL", 6, [](int i, int) { return 990.0f + float(i); }},
                       {"MIXR", " 850", 12, [](int i, int) { return i <= 3 ? 0.0f : 0.004f * float(i); }}});
    auto layout = openRetrievalFile(f);
    auto& G = griddataState();
    int32_t st = -1;

    // "TPCP" comes from "TPC3": above 0.000999 times 100, else -1e-6.
    auto tp = readStored("TPCP", " SFC", 12, st);
    ASSERT_EQ(st, 0);
    // A precipitation read raises the precipitation flag; the height read below clears it again.
    EXPECT_EQ(G.fieldReader.PrecipitationFieldFlag, 1);
    auto d = decodedField(layout, 1);
    for (size_t k = 0; k < tp.size(); ++k)
        ASSERT_EQ(tp[k], d.values[k] > 0.000999f ? d.values[k] * 100.0f : -1.0e-6f);
    // Column 1 stores 0.0005, which is not above 0.000999, so it becomes -1e-6.
    EXPECT_EQ(tp[0], -1.0e-6f);         // 0.0005 is no amount
    readStored("TPCP", " SFC", 6, st);  // no amount of any length at hour 6
    // No precipitation field exists for hour 6, and the read gives status 301, the not-found
    // status these tests use throughout.
    EXPECT_EQ(st, 301);
    readStored("HGHT", " MSL", 12, st);
    EXPECT_EQ(G.fieldReader.PrecipitationFieldFlag, 0);

    // "PMSL" at " 500": the " MSL" pressure, and the current level is " 500".
    auto pm = readStored("PMSL", " 500", 12, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(pm, decodedField(layout, 2).values);
    // The current level code stays " 500" even though the data came from " MSL".
    EXPECT_EQ(G.fieldSelection.CurrentLevelCode, Word(" 500"));
    // "PMSL" at " MSL" at hour 6: "PRSR".
    EXPECT_EQ(readStored("PMSL", " MSL", 6, st), decodedField(layout, 3).values);

    // "PRES" not stored at " 850": the pressure builder is asked.
    std::vector<Word> asked;
    // The registered builder writes its answer into c.grids and returns 0 for success; it records
    // the level it was asked for.
    griddata::registerDerivedField(DerivedRoutine::PRES, [&](const DerivedFieldCall& c) {
        asked.push_back(c.level);
        std::fill_n(c.grids.begin(), c.nx * c.ny, 850.0f);
        return 0;
    });
    for (float v : readStored("PRES", " 850", 12, st)) ASSERT_EQ(v, 850.0f);
    EXPECT_EQ(st, 0);
    // The builder is asked once, for " 850", since the file stores no pressure there.
    EXPECT_EQ(asked, std::vector<Word>{Word(" 850")});

    // Moisture values not above 1e-5 become 1e-5.
    auto mx = readStored("MIXR", " 850", 12, st);
    auto dm = decodedField(layout, 4);
    // Moisture values at or below 1e-5, including the stored zeros, come back as exactly 1e-5.
    for (size_t k = 0; k < mx.size(); ++k) ASSERT_EQ(mx[k], dm.values[k] > 1e-5f ? dm.values[k] : 1e-5f);
}

TEST(FieldReader, HybridFilesInterpolatePressureLevelsOnly) {
    auto f = retrievalFile(6, 5,
                           {{"TEMP", "Y001", 0, [](int, int) { return 280.0f; }},
                            {"PRES", " MSL", 0, [](int, int) { return 1013.0f; }}});
    openRetrievalFile(f);
    auto& G = griddataState();
    std::vector<Word> asked;
    // The hybrid-to-pressure builder stands in for interpolation from the "Y" levels and answers
    // 270 everywhere.
    griddata::registerDerivedField(DerivedRoutine::HYBRIDB2PRES, [&](const DerivedFieldCall& c) {
        asked.push_back(c.level);
        std::fill_n(c.grids.begin(), c.nx * c.ny, 270.0f);
        return 0;
    });
    int32_t st = -1;
    // The first read lets the reader see a "Y" level in the file's level list and set the hybrid
    // flag.
    readStored("TEMP", "Y001", 0, st);  // the level list holds a "Y" level
    ASSERT_TRUE(G.fieldInventory.HybridLevelFlag);
    // TEMP at " 850" is not stored, so on a hybrid file it is made by the builder rather than
    // reported missing.
    for (float v : readStored("TEMP", " 850", 0, st)) ASSERT_EQ(v, 270.0f);
    EXPECT_EQ(asked, std::vector<Word>{Word(" 850")});
    for (float v : readStored("PRES", " MSL", 0, st)) ASSERT_EQ(v, 1013.0f);
    // The stored MSL pressure is read directly, so the builder count stays at one.
    EXPECT_EQ(asked.size(), 1u);
}

// Packing constants that are not numbers, or whose step overflows (3E38
// and -3E38 are 6E38 apart, beyond the largest float), make a corrupt record:
// the read fails with a message instead of filling the grid with infinities.
TEST(FieldReader, PackingConstantsThatAreNotNumbersOrOverflowFailTheRead) {
    struct Case {
        const char* what;
        float a, b;
    };
    const Case cases[] = {
        {"A not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {"step overflows, A above B", 3e38f, -3e38f},
        {"step overflows, A below B", -3e38f, 3e38f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::resetGlobals();
        // Two fields are written so that the first stays intact while the second gets corrupt
        // constants.
        auto f = retrievalFile(40, 30, {{"HGHT", " 500", 0, smooth}, {"TEMP", " 500", 0, smooth}});
        auto layout = openRetrievalFile(f);
        const int64_t rec = test::recordOfField(layout, 2);
        const int32_t L = griddataState().currentGridFile.GridRecordLength;
        {
            std::fstream io(test::scratchDir() / "RET.QAV", std::ios::in | std::ios::out | std::ios::binary);
            // Skip the first 4 bytes of the record (V0) and overwrite A and B.
            io.seekp(std::streamoff((rec - 1) * L + 4));
            io.write(reinterpret_cast<const char*>(&c.a), 4);  // the writer's byte order is little-endian
            io.write(reinterpret_cast<const char*>(&c.b), 4);
        }
        int32_t st = -1;
        readStored("HGHT", " 500", 0, st);
        // The untouched first field still reads with status 0.
        EXPECT_EQ(st, 0);
        readStored("TEMP", " 500", 0, st);
        EXPECT_EQ(st, 1);
        EXPECT_NE(core::logContents().find("PACKING CONSTANTS OF SLOT"), std::string::npos);
        const auto& rows = messagesState().messageArea.rows;
        ASSERT_GE(rows.size(), 3u);
        // The third message row names the grid-file read error.
        EXPECT_NE(rows[2].find("ERROR READING GRID FILE"), std::string::npos);
    }
}

TEST(FieldReader, ATruncatedGridFileFailsWithAMessage) {
    auto f = retrievalFile(40, 30, {{"HGHT", " 500", 0, smooth}, {"TEMP", " 500", 0, smooth}});
    auto layout = openRetrievalFile(f);
    const auto path = test::scratchDir() / "RET.QAV";
    // Cut the file in the middle of the last field's record.
    const int64_t last = test::recordOfField(layout, 2);
    const int32_t L = griddataState().currentGridFile.GridRecordLength;
    // The file ends halfway through the last field's record.
    std::filesystem::resize_file(path, uint64_t((last - 1) * L + L / 2));
    int32_t st = -1;
    readStored("HGHT", " 500", 0, st);
    EXPECT_EQ(st, 0);
    readStored("TEMP", " 500", 0, st);
    EXPECT_EQ(st, 1);
    // A truncated read also disconnects the grid file.
    EXPECT_FALSE(griddataState().flags.GridFileConnectedFlag);
    const auto& rows = messagesState().messageArea.rows;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_NE(rows[2].find("ERROR READING GRID FILE"), std::string::npos);
    EXPECT_NE(core::logContents().find("TRUNCATED GRID FILE"), std::string::npos);

    // A grid that cannot hold the window is refused before anything is written.
    std::vector<float> small(10, -1.0f);
    // A 10-element grid cannot hold the 40 x 30 window, so the call fails with status 1 and leaves
    // every element at -1.
    GETIT1(Word("HGHT"), small, 40, 30, Word(" 500"), 0, st);
    EXPECT_EQ(st, 1);
    for (float v : small) EXPECT_EQ(v, -1.0f);
    // A missing grid file.
    std::filesystem::remove(path);
    readStored("HGHT", " 500", 0, st);
    EXPECT_EQ(st, 1);
    // With the file removed, the open fails and its message goes to the first row.
    EXPECT_NE(messagesState().messageArea.rows[0].find("ERROR OPENING GRID FILE"), std::string::npos);
}

TEST(FieldReader, PresenceChecksAndTheLogOfEveryRead) {
    auto f = retrievalFile(6, 5, {{"HGHT", " 500", 12, smooth}});
    openRetrievalFile(f);
    // CHEKIT gives 0 when the parameter, level and hour are all stored, and 301 when any of the
    // three differs.
    EXPECT_EQ(CHEKIT(Word("HGHT"), Word(" 500"), 12), 0);
    EXPECT_EQ(CHEKIT(Word("HGHT"), Word(" 500"), 24), 301);
    EXPECT_EQ(CHEKIT(Word("HGHT"), Word(" 850"), 12), 301);
    EXPECT_EQ(CHEKIT(Word("TEMP"), Word(" 500"), 12), 301);

    // While the presence switch is on, a read only asks.
    griddataState().fieldReader.PresenceCheckSwitch = 1;
    std::vector<float> g(30, -2.0f);
    int32_t st = 0;
    // With the presence switch on, the call succeeds but leaves every element at -2.
    GETIT1(Word("HGHT"), g, 6, 5, Word(" 500"), 12, st);
    EXPECT_EQ(st, 0);
    for (float v : g) EXPECT_EQ(v, -2.0f);
    griddataState().fieldReader.PresenceCheckSwitch = 0;

    st = 0;
    // With the switch off again the same call reads data and records HGHT as the current
    // parameter.
    GETIT1(Word("HGHT"), g, 6, 5, Word(" 500"), 12, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(griddataState().fieldReader.CurrentParameterCode, Word("HGHT"));
    const std::string& log = core::logContents();
    // Each read writes these trace lines to the log.
    EXPECT_NE(log.find(" JGNM,IGRP,NGRP,NPST,NLFT,IFL,JGL="), std::string::npos);
    EXPECT_NE(log.find(" HGHT/ 500/    0"), std::string::npos);
    EXPECT_NE(log.find("P-IFH/ILV/IPRFL/IER="), std::string::npos);
}

TEST(FieldReader, TheRememberedHourAndLevelBelongToOneFile) {
    auto a = retrievalFile(6, 5, {{"HGHT", " 500", 12, [](int, int) { return 100.0f; }}});
    auto b = retrievalFile(6, 5,
                           {{"TEMP", " 850", 0, [](int, int) { return 1.0f; }},
                            {"HGHT", " 500", 12, [](int, int) { return 200.0f; }}});
    // A holds HGHT 500 at hour 12 as 100, and B holds it as 200 behind a TEMP field.
    openRetrievalFile(a, "A.QAV");
    int32_t st = -1;
    EXPECT_EQ(readStored("HGHT", " 500", 12, st)[0], 100.0f);
    openRetrievalFile(b, "B.QAV");
    EXPECT_EQ(readStored("HGHT", " 500", 12, st)[0], 200.0f);
    EXPECT_EQ(test::changeTo(1), 0);
    // Going back to file 1 must read that file's field again, not use state from file B.
    EXPECT_EQ(readStored("HGHT", " 500", 12, st)[0], 100.0f);
    EXPECT_EQ(st, 0);
}

}  // namespace
}  // namespace kest
