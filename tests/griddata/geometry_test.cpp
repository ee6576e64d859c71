// Grid geometry: projection values from the tables and from stored grid
// descriptions, and the compatibility test of a new file's grid.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "command/state.h"
#include "core/log.h"
#include "fixtures.h"
#include "griddata/geometry.h"
#include "griddata/inventory_cache.h"
#include "maps/state.h"
#include "messages/state.h"

namespace kest {
namespace {

// Each test starts from the shipped MAPTYPE.DAT and GRID.DAT tables, so the lookups and refusals
// below depend on the rows those files hold.
class Geometry : public ::testing::Test {
  protected:
    void SetUp() override {
        test::installShipped("DATA/MAPTYPE.DAT");
        test::installShipped("GRIB/GRID.DAT");
    }
    // Takes word numbers counted from 1, as the grid table counts them: {7, 265000} lands in g[6].
    // Every word not named stays 0.
    static std::array<int32_t, 100> words(std::initializer_list<std::pair<int, int32_t>> w) {
        std::array<int32_t, 100> g{};
        for (auto [k, v] : w) g[size_t(k - 1)] = v;
        return g;
    }
};

TEST_F(Geometry, StoredDescriptionsGiveTheProjectionValues) {
    struct Case {
        const char* label;
        std::array<int32_t, 100> gds;
        const char* model;
        const char* code;
        float orient, xmeshl, trulat, xi, lat1, lon1;
        int wafs;
    };
    // Each row lists a description, the model letters and the staged values expected back. In the
    // Lambert row, a first longitude of 226541 thousandths comes back as 133.459, which is 360
    // minus 226.541.
    const Case cases[] = {
        // Lambert: orientation 265000 wraps to -95000 and is negated.
        {"NLCC",
         words({{1, 3}, {2, 93}, {3, 65}, {4, 12190}, {5, 226541}, {7, 265000}, {8, 81271}, {12, 25000}}),
         "TST", "NLCC", 95.0f, 81.271f, 25.0f, 0.0f, 12.19f, 133.459f, 0},
        // Polar stereographic: 255000 wraps to -105000.
        {"NPST", words({{1, 5}, {2, 65}, {3, 65}, {7, 255000}, {8, 190500}}), "TST", "NPST", 105.0f, 190.5f,
         60.0f, 0.0f, 0.0f, 0.0f, 0},
        // Mercator: mesh from word 13.
        {"MERC", words({{1, 1}, {2, 80}, {3, 60}, {5, -100000}, {7, 30000}, {13, 20000}}), "TST", "MERC",
         100.0f, 2222.2222f, 30.0f, 1.0f, 0.0f, 0.0f, 0},
        // WAFS version 1: words 5 and 7 taken as they are.
        {"WAFS1", words({{1, 0}, {2, 73}, {3, 91}, {5, 30}, {7, 90}, {9, 1250}, {100, 1}}), "WAF", "LTLN",
         30.0f, 138.88889f, 90.0f, 1.0f, 0.0f, 0.0f, 1},
        // WAFS version 2: a first longitude of 60000 is placed at 300.
        {"WAFS2", words({{1, 0}, {2, 73}, {3, 91}, {4, -45000}, {5, 60000}, {9, 1250}, {100, 2}}), "WAF",
         "LTLN", 300.0f, 138.88889f, -45.0f, 1.0f, 0.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ProjectionStaging st;
        // deriveGeometryV2 takes the description by reference and may write to it (the version 1
        // test sees words filled in), so a copy keeps the case table as it was.
        auto gds = c.gds;
        auto r = griddata::deriveGeometryV2(qav::modelWord(c.model, 255), st, gds, GeometryCaller::Reader);
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(st.ProjectionCode, Word(c.code));
        EXPECT_NEAR(st.ORIENT, c.orient, 1e-3);
        EXPECT_NEAR(st.XMESHL, c.xmeshl, 1e-2);
        EXPECT_NEAR(st.TRULAT, c.trulat, 1e-4);
        EXPECT_EQ(st.XI, c.xi);
        EXPECT_NEAR(st.firstLatitude, c.lat1, 1e-4);
        EXPECT_NEAR(st.firstLongitude, c.lon1, 1e-3);
        EXPECT_EQ(r.wafsGridFlag, c.wafs);
        // Column count is compared against word 2 of the original description, so staging must
        // carry the description's own nx.
        EXPECT_EQ(st.columns, c.gds[1]);
    }
    // An ECMWF grid with word 100 = 1 is no WAFS grid: it needs GRID.DAT.
    ProjectionStaging st;
    // These are the WAFS1 words with only the model letters changed. The WAFS flag therefore
    // depends on the model as well as on word 100.
    auto gds = words({{1, 0}, {2, 73}, {3, 91}, {9, 1250}, {100, 1}});
    EXPECT_EQ(
        griddata::deriveGeometryV2(qav::modelWord("ECM", 255), st, gds, GeometryCaller::Reader).wafsGridFlag,
        0);
}

TEST_F(Geometry, UnlistedGridsAreRefusedWithABox) {
    ProjectionStaging st;
    // Model number 250 has no GRID.DAT row. Only the first three words are set, so the refusal
    // must come from the table lookup, not from the description.
    auto gds = words({{1, 0}, {2, 40}, {3, 30}});
    EXPECT_FALSE(
        griddata::deriveGeometryV2(qav::modelWord("TST", 250), st, gds, GeometryCaller::Reader).accepted);
    EXPECT_NE(core::logContents().find("GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: 250"),
              std::string::npos);
    // Version 1: not in MAPTYPE.DAT, then not in GRID.DAT either.
    EXPECT_FALSE(
        griddata::deriveGeometryV1(qav::modelWord("TST", 250), st, gds, GeometryCaller::Reader).accepted);
    EXPECT_NE(core::logContents().find("GRID TYPE IS NOT LISTED IN MAPTYPE.DAT,\nLOOKING IN GRID.DAT"),
              std::string::npos);
    EXPECT_NE(core::logContents().find("GRID TYPE IS NOT LISTED IN \nGRID.DAT OR MAPTYPE.DAT"),
              std::string::npos);
}

TEST_F(Geometry, MapTypeRowsServeVersion1WithoutGridDat) {
    ProjectionStaging st;
    // The description starts as all zeros. An accepted MAPTYPE row writes its own values into it:
    // columns in word 2, orientation in word 5, true latitude in word 7, mesh in word 9.
    std::array<int32_t, 100> gds{};
    auto r = griddata::deriveGeometryV1(Word("PSTB"), st, gds, GeometryCaller::Reader);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(st.ProjectionCode, Word("NPST"));
    EXPECT_FLOAT_EQ(st.ORIENT, 105.0f);
    EXPECT_FLOAT_EQ(st.XI, 33.0f);
    EXPECT_FLOAT_EQ(st.YJ, 45.0f);
    EXPECT_FLOAT_EQ(st.XMESHL, 190.5f);  // kilometres already; only LTLN rows are in degrees
    EXPECT_EQ(r.wafsGridFlag, 1);
    EXPECT_FALSE(r.constantRowInterval.has_value());
    EXPECT_EQ(gds[1], 65);
    EXPECT_EQ(gds[4], 105);
    EXPECT_EQ(gds[6], 60);
    EXPECT_EQ(gds[8], 190500);
    // No GRID.DAT message shows the MAPTYPE row alone was enough.
    EXPECT_EQ(core::logContents().find("LOOKING IN GRID.DAT"), std::string::npos);
    EXPECT_NE(core::logContents().find("GRDDRX1: WAFS GRID"), std::string::npos);
}

TEST_F(Geometry, GridMatchComparesCodeAndRoundedOrientation) {
    // The grid in use: polar stereographic at 104.0 west.
    FileTableRecord inUse;
    inUse.name = "INUSE.QAV";
    inUse.projection.ProjectionCode = Word("NPST");
    // File table record 1, the current file number and the map orientation together form the grid
    // in use that GRIDMATCH compares a new file against.
    ASSERT_TRUE(griddata::writeFileTableRecord(1, inUse));
    griddataState().currentGridFile.CurrentFileNumber = 1;
    mapsState().mapProjection.ORIENT = 104.0f;

    auto polar = [](int32_t orientation) {
        auto f = test::fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
        // Clearing the fixture's lat/lon description leaves only the polar words set below.
        f.gds = {};
        f.gds[0] = 5;
        f.gds[1] = 40;
        f.gds[2] = 30;
        f.gds[6] = orientation;
        f.gds[7] = 190500;
        return f;
    };
    struct Case {
        const char* name;
        qav::QavFile file;
        int status;
    };
    auto latlon = test::fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    // A rounded orientation difference of 1 still gives status 10, and 2 gives 100, so the
    // tolerance lies between those two.
    const Case cases[] = {
        {"P1054.QAV", polar(-105400), 10},  // 105 - 104 = 1
        {"P1056.QAV", polar(254400), 100},  // wraps to -105600: 106 - 104 = 2
        {"LL.QAV", latlon, 100},            // another projection
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFixture(c.file, c.name);
        int status = 0;
        // Status is an output argument. The two log lines checked after the loop come from the
        // second and third cases.
        GRIDMATCH(true, c.name, c.name, status);
        EXPECT_EQ(status, c.status);
    }
    EXPECT_NE(core::logContents().find("GRIDMATCH: GRID PROJECTION DIFFERENT "), std::string::npos);
    EXPECT_NE(core::logContents().find("GRIDMATCH: POLAR LONGITUDE DIFFERENT "), std::string::npos);
    // A file that cannot be read leaves the status alone.
    int status = 77;
    GRIDMATCH(true, "NONE.QAV", "NONE.QAV", status);
    EXPECT_EQ(status, 77);
    EXPECT_EQ(messagesState().messageArea.rows.at(1), "ERROR OPENING FORECAST FILE NONE.QAV");
}

TEST_F(Geometry, ProbeBytesSpellingAlatMakeAVersion1File) {
    auto f = test::fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    auto r = qav::buildQav(f);
    ASSERT_TRUE(r.ok);
    // A valid version 2 file is built in memory, then these four bytes are overwritten. The
    // opener's probe should then report version 1, whatever the rest of the file says.
    std::memcpy(r.bytes.data() + 40, "ALAT", 4);  // grid description word 3
    // The bytes are written directly, since writeQav would rebuild the file from the QavFile.
    std::ofstream(test::scratchDir() / "ODD.QAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    test::openNew("ODD.QAV");
    // Only the log line is checked; the return of openNew is left unchecked.
    EXPECT_NE(core::logContents().find("FILE IS VERSION 1"), std::string::npos);
}

}  // namespace
}  // namespace kest
