// Opening grid files: fixtures of both versions, the open-file table, the
// failures of the open and the reuse of cached inventories.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "maps/projections.h"

#include <cstdint>
#include <fstream>

#include "app/all_state.h"
#include "command/state.h"
#include "core/log.h"
#include "core/textio.h"
#include "fixtures.h"
#include "griddata/directory.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"
#include "gridmath/state.h"
#include "maps/state.h"
#include "messages/state.h"

namespace kest {
namespace {
using test::changeTo;
using test::combinations;
using test::FieldKey;
using test::fixtureFile;
using test::openNew;
using test::writeFixture;

class GridOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        test::installShipped("DATA/MAPTYPE.DAT");
        test::installShipped("GRIB/GRID.DAT");
        test::installShipped("DATA/MESSAGES.FTN");  // the status bar's line names an opened file
    }
    const CurrentGridFile& cf() { return griddataState().currentGridFile; }
    const FieldInventory& inv() { return griddataState().fieldInventory; }
    std::string row(int n) {
        const auto& rows = messagesState().messageArea.rows;
        return n <= int(rows.size()) ? rows[size_t(n - 1)] : std::string();
    }
};

const std::vector<FieldKey> kFields =
    combinations({"HGHT", "TEMP", "UGRD"}, {" 500", " 850", "0000"}, {12, 0, 6});

struct FixtureCase {
    const char* label;
    int version;
    int nx, ny;
    int32_t nent;            // 0: as many as fit
    int32_t recordsPerGrid;  // 0: writer's choice
    bool probability;
    qav::EmptySlot empty;
    int expectBlocks;           // directory records the writer makes (0: don't check)
    bool padLastBlock = false;  // grid records also behind the empty trailing slots
};

TEST_F(GridOpen, FixturesOfBothVersionsOpenWithTheirGeometryAndInventory) {
    const FixtureCase cases[] = {
        {"v2 one block, one record a grid", 2, 72, 37, 0, 0, false, qav::EmptySlot::Blank, 1},
        {"v2 several blocks, 3 records a grid", 2, 30, 20, 5, 3, false, qav::EmptySlot::Blank, 7},
        {"v2 probabilities, empty trailing slots", 2, 72, 37, 40, 0, true, qav::EmptySlot::Zero, 1},
        {"v1 one block, empty trailing slots", 1, 72, 37, 35, 0, false, qav::EmptySlot::Code9999, 1, true},
        {"v1 several blocks, 3 records a grid", 1, 72, 37, 6, 3, false, qav::EmptySlot::Blank, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        app::resetGlobals();
        // Each case starts without the plan area the case before kept: an
        // area across the seam would read the global grids turned.
        std::filesystem::remove(test::scratchDir() / "INITMAP.CRD");
        test::installShipped("DATA/MAPTYPE.DAT");
        auto f = fixtureFile(c.version, c.nx, c.ny, kFields);
        f.nent = c.nent;
        f.recordsPerGrid = c.recordsPerGrid;
        f.probability = c.probability;
        f.emptySlot = c.empty;
        f.padLastBlock = c.padLastBlock;
        if (c.probability) {
            for (size_t k = 0; k < f.fields.size(); ++k) {
                f.fields[k].event = int16_t(1 + k % 3);
                f.fields[k].threshold1 = 0.25f * float(k);
                f.fields[k].threshold2 = -1.5f;
            }
        }
        const std::string name = std::string("FIX") + std::to_string(&c - cases) + ".QAV";
        auto layout = writeFixture(f, name);
        if (c.expectBlocks) {
            EXPECT_EQ(layout.directoryRecords, c.expectBlocks);
        }

        int32_t nx = 0, ny = 0;
        griddataState().openFileChoice.SelectedFileName = name;
        ASSERT_EQ(GRDOPN(true, nx, ny), 0);
        EXPECT_EQ(nx, c.nx);
        EXPECT_EQ(ny, c.ny);
        const auto& fl = griddataState().flags;
        EXPECT_EQ(fl.GridFileVersion, c.version);
        EXPECT_EQ(fl.FileOpenFlag, -1);
        EXPECT_EQ(fl.EnsembleProbabilityFlag, c.probability);
        EXPECT_FALSE(fl.GridFileConnectedFlag);
        EXPECT_EQ(cf().OpenFileCount, 1);
        EXPECT_EQ(cf().CurrentFileNumber, 1);
        EXPECT_EQ(cf().name, name);
        EXPECT_EQ(cf().NENT, layout.nent);
        EXPECT_EQ(cf().recordsPerGrid, layout.recordsPerGrid);
        EXPECT_EQ(cf().GridRecordLength, layout.gridRecordLength);
        EXPECT_EQ(cf().lastRecord, layout.nrec);
        EXPECT_EQ(cf().runYear, 1987);
        EXPECT_EQ(cf().runMonth, 1);
        EXPECT_EQ(cf().runDay, 2);

        // Geometry: version 1 from MAPTYPE.DAT (5 degrees of 111.1111 km),
        // version 2 from the stored latitude/longitude description (first
        // longitude 0: ORIENT = -0 - 89; 5000 thousandths a step; row 1 at
        // the southern latitude of word 7).
        const auto& mp = mapsState().mapProjection;
        EXPECT_EQ(mp.ProjectionCode, Word("LTLN"));
        EXPECT_EQ(mp.IXS, 1);
        EXPECT_EQ(mp.IXE, c.nx);
        EXPECT_EQ(mp.IYE, c.ny);
        EXPECT_FLOAT_EQ(mp.XMESHL, 555.5555f);
        EXPECT_FLOAT_EQ(mp.TRULAT, -90.0f);
        if (c.version == 1) {
            EXPECT_FLOAT_EQ(mp.ORIENT, 0.0f);
            EXPECT_EQ(griddataState().flags.WafsGridFlag, 1);
        } else {
            EXPECT_FLOAT_EQ(mp.ORIENT, -89.0f);
            EXPECT_EQ(griddataState().flags.WafsGridFlag, 0);
            // Grid point (1, 1) lies on the first longitude and latitude of
            // the description, (c.nx, c.ny) on the last ones.
            float lat = 0, lon = 0;
            W3FB05(0.0f, 0.0f, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, lat,
                   lon);
            EXPECT_NEAR(lat, -90.0f, 1e-3);
            EXPECT_NEAR(lon, 0.0f, 1e-3);
            W3FB05(float(c.nx - 1), float(c.ny - 1), mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT,
                   mp.ProjectionCode, lat, lon);
            EXPECT_NEAR(lat, -90.0f + 5.0f * float(c.ny - 1), 1e-2);
            EXPECT_NEAR(lon, -5.0f * float(c.nx - 1), 1e-2);  // west-positive: east longitudes negative
        }
        EXPECT_FLOAT_EQ(gridmathState().gridIntervals.ConstantRowInterval, 555555.5f);
        EXPECT_EQ(mapsState().gridGeometry.lastColumn, c.nx);
        EXPECT_EQ(griddataState().retrievalWindow.j2, c.ny);

        // Inventory: parameters and levels as first seen ("0000" is " SFC"),
        // hours ascending. (Version 1 files hold "ALAT" in their second
        // entry, after the first "HGHT".)
        std::vector<Word> params, levels;
        std::vector<int16_t> hours;
        ASSERT_EQ(GDPRMS(params, 2000), 0);
        ASSERT_EQ(GDLVLS(levels, 2000), 0);
        ASSERT_EQ(GDFHRS(hours, 2000), 0);
        if (c.version == 2) {
            EXPECT_EQ(params, (std::vector<Word>{Word("ALAT"), Word("HGHT"), Word("TEMP"), Word("UGRD")}));
            EXPECT_EQ(levels, (std::vector<Word>{Word(" SFC"), Word(" 500"), Word(" 850")}));
        } else {
            EXPECT_EQ(params, (std::vector<Word>{Word("HGHT"), Word("ALAT"), Word("TEMP"), Word("UGRD")}));
            EXPECT_EQ(levels, (std::vector<Word>{Word(" 500"), Word(" SFC"), Word(" 850")}));
        }
        EXPECT_EQ(hours, (std::vector<int16_t>{0, 6, 12}));
        test::expectEveryFieldFound(f, layout, name);

        if (c.probability) {
            // One line per probability entry in file order.
            std::vector<std::string> lines;
            ASSERT_TRUE(core::readLines(test::scratchDir() / "ENSPROB.DSP", lines));
            ASSERT_EQ(lines.size(), f.fields.size());
            EXPECT_EQ(lines[0], "   0 ALAT  SFC 1     0.0000   -1.5000");
            EXPECT_EQ(lines[1], "  12 HGHT  500 2     0.2500   -1.5000");
        }
    }
}

TEST_F(GridOpen, HistoryLineNamesTheFileAndExitNamesEndTheOpen) {
    auto f = fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    writeFixture(f, "HIST.QAV");
    // The history line holds the typed words: the name follows "OPEN" in
    // columns 6 onward; it is taken in upper case.
    test::writeText("CMDS.LST", "OPEN hist.qav\n\n");
    int32_t nx = 0, ny = 0;
    EXPECT_EQ(GRDOPN(true, nx, ny), 0);
    EXPECT_EQ(cf().name, "HIST.QAV");
    EXPECT_EQ(nx, 40);

    for (const char* exitName : {"x", "EXIT"}) {
        test::writeText("CMDS.LST", std::string("OPEN ") + exitName + "\n");
        EXPECT_EQ(GRDOPN(true, nx, ny), 9999);
        EXPECT_EQ(cf().OpenFileCount, 1);
        EXPECT_EQ(cf().name, "HIST.QAV");
    }
    EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "X"));
    EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "EXIT"));

    // The unattended run's argument stands in when the history line is blank.
    writeFixture(f, "AUTO.QAV");
    test::writeText("CMDS.LST", "\n");
    griddataState().openFileChoice.AutomaticModeFlag = -1;
    griddataState().openFileChoice.AutoFileName = "AUTO.QAV";
    EXPECT_EQ(GRDOPN(true, nx, ny), 0);
    EXPECT_EQ(cf().name, "AUTO.QAV");
}

// Bytes of a valid version-2 file with one change.
std::vector<uint8_t> alteredFile(const std::function<void(std::vector<uint8_t>&)>& change) {
    auto r = qav::buildQav(fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}}));
    EXPECT_TRUE(r.ok);
    change(r.bytes);
    return r.bytes;
}

void putI32(std::vector<uint8_t>& b, size_t off, int32_t v) {
    for (int k = 0; k < 4; ++k) b[off + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
}
void putI16(std::vector<uint8_t>& b, size_t off, int16_t v) {
    b[off] = uint8_t(uint16_t(v));
    b[off + 1] = uint8_t(uint16_t(v) >> 8);
}

void writeBytes(const std::string& name, const std::vector<uint8_t>& b) {
    std::ofstream(test::scratchDir() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST_F(GridOpen, EachFailureGivesItsStatusAndMessageAndLeavesTheTable) {
    // A good file first: every failure below must leave it the active file.
    auto good = fixtureFile(2, 50, 40, {{"HGHT", " 500", 0}, {"TEMP", " 850", 6}});
    auto goodLayout = writeFixture(good, "GOOD.QAV");
    ASSERT_EQ(openNew("GOOD.QAV"), 0);
    const CurrentGridFile before = cf();
    const int16_t columnsBefore = mapsState().gridGeometry.NX;
    const int32_t pageBase = inv().pageBase;

    // Version 1 whose second directory record does not repeat the header.
    auto v1 = fixtureFile(1, 72, 37, combinations({"HGHT", "TEMP"}, {" 500"}, {0, 6}));
    v1.nent = 3;
    auto v1r = qav::buildQav(v1);
    ASSERT_TRUE(v1r.ok);
    putI16(v1r.bytes, size_t(1 + 2) * size_t(v1r.layout.gridRecordLength) + 8, 2);  // IXWST of record 4
    writeBytes("BROKEN1.QAV", v1r.bytes);

    writeBytes("SHORT.QAV", std::vector<uint8_t>(499, 0));
    writeBytes("BOUNDS.QAV", alteredFile([](auto& b) { putI16(b, 10, 1); }));     // IXEST = IXWST
    writeBytes("ZERO.QAV", alteredFile([](auto& b) { putI32(b, 4, 0); }));        // size word 0
    writeBytes("NEGATIVE.QAV", alteredFile([](auto& b) { putI32(b, 4, -7); }));   // size word below 0
    writeBytes("NORECS.QAV", alteredFile([](auto& b) { putI32(b, 4, 65536); }));  // 0 records per grid
    writeBytes("NOSLOTS.QAV", alteredFile([](auto& b) { putI32(b, 16, 0); }));    // NENT 0
    writeFixture(fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}}, false), "NOLAT.QAV");

    struct Case {
        std::string name;
        int status;
        std::string message;  // row 2 of the message area (row 1 + 1)
    };
    const Case cases[] = {
        {"MISSING.QAV", 999, "ERROR OPENING FORECAST FILE MISSING.QAV: NO SUCH FILE"},
        {"SHORT.QAV", 999, "ERROR READING FORECAST FILE SHORT.QAV"},
        {"BOUNDS.QAV", 999, "ERROR READING FORECAST FILE BOUNDS.QAV"},
        {"ZERO.QAV", 999, "ERROR READING FORECAST FILE ZERO.QAV"},
        {"NEGATIVE.QAV", 999, "ERROR READING FORECAST FILE NEGATIVE.QAV"},
        {"NORECS.QAV", 999, "ERROR READING FORECAST FILE NORECS.QAV"},
        {"NOSLOTS.QAV", 999, "ERROR READING FORECAST FILE NOSLOTS.QAV"},
        {"NOLAT.QAV", -99, "ATTEMPTED TO OPEN A DATA FILE WITHOUT  INTERNAL LAT/LON VALUES NOLAT.QAV"},
        {"BROKEN1.QAV", 999, " ERROR READING GRID FILE DIRECTORY:  BROKEN1.QAV"},
        {"GOOD.QAV", 999, "FILE ALREADY OPENED GOOD.QAV"},
        {"x", 9999, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messagesState().messageArea.rows.clear();
        EXPECT_EQ(openNew(c.name), c.status);
        if (c.name == "BROKEN1.QAV")
            EXPECT_EQ(row(1), c.message);
        else if (!c.message.empty())
            EXPECT_EQ(row(2), c.message);
        else
            EXPECT_TRUE(messagesState().messageArea.rows.empty());
        // The table and the active file are as they were.
        EXPECT_EQ(cf().OpenFileCount, 1);
        EXPECT_EQ(cf().CurrentFileNumber, 1);
        EXPECT_EQ(cf().newestFileNumber, 1);
        EXPECT_EQ(cf().name, "GOOD.QAV");
        EXPECT_EQ(mapsState().gridGeometry.NX, columnsBefore);
        EXPECT_EQ(cf().GridRecordLength, before.GridRecordLength);
        EXPECT_EQ(griddataState().flags.GridFileVersion, 2);
        EXPECT_FALSE(griddataState().flags.GridFileConnectedFlag);
        EXPECT_EQ(inv().pageBase, pageBase);
        std::string nm;
        int16_t nent = 0;
        ASSERT_TRUE(griddata::readFileTableName(2, nm, nent));
        EXPECT_EQ(core::trim(nm), "");
        // The active file's inventory still answers.
        EXPECT_EQ(test::lookUpSlot(Word("TEMP"), Word(" 850"), 6), goodLayout.placements[2].slot);
    }
    // Opening never creates a file.
    EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "MISSING.QAV"));

    // After all that, the next new file becomes file 2 with its own record.
    writeFixture(good, "NEXT.QAV");
    EXPECT_EQ(openNew("NEXT.QAV"), 0);
    EXPECT_EQ(cf().OpenFileCount, 2);
    EXPECT_EQ(cf().name, "NEXT.QAV");
}

TEST_F(GridOpen, FirstOpenThatFailsLeavesNothingOpen) {
    EXPECT_EQ(openNew("NOWHERE.QAV"), 999);
    EXPECT_EQ(griddataState().flags.FileOpenFlag, 0);
    EXPECT_EQ(cf().OpenFileCount, 0);
    writeFixture(fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}}, false), "NOLAT.QAV");
    EXPECT_EQ(openNew("NOLAT.QAV"), -99);
    EXPECT_EQ(griddataState().flags.FileOpenFlag, 0);
    EXPECT_EQ(cf().OpenFileCount, 0);
}

TEST_F(GridOpen, ChangingBackReusesTheCachedInventory) {
    auto a = fixtureFile(2, 40, 30, combinations({"HGHT", "TEMP"}, {" 500", " 700"}, {0, 12}));
    a.nent = 4;  // several directory records
    auto layoutA = writeFixture(a, "A.QAV");
    writeFixture(fixtureFile(2, 40, 30, {{"PMSL", " MSL", 0}}), "B.QAV");
    ASSERT_EQ(openNew("A.QAV"), 0);
    const int32_t pageBaseA = inv().pageBase;
    ASSERT_EQ(openNew("B.QAV"), 0);
    EXPECT_EQ(cf().CurrentFileNumber, 2);

    // Back to A.QAV, unchanged since it was read: its inventory comes from
    // the cache, no page of it is written again.
    size_t logAt = core::logContents().size();
    const int32_t next = griddataState().inventoryCache.NextPageRecord;
    EXPECT_EQ(changeTo(1), 0);
    EXPECT_EQ(cf().name, "A.QAV");
    EXPECT_EQ(inv().pageBase, pageBaseA);
    EXPECT_EQ(griddataState().inventoryCache.NextPageRecord, next);  // nothing written
    EXPECT_NE(core::logContents().find("USING CACHED INVENTORY OF A.QAV", logAt), std::string::npos);
    test::expectEveryFieldFound(a, layoutA, "A.QAV");
    EXPECT_EQ(changeTo(2), 0);

    // Every directory record after the first spoiled in place, at the same
    // size: the file is not the one the cache holds. Changing back reads
    // it again, not the cache, and its spoiled directory refuses it.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(core::readWholeFile(test::scratchDir() / "A.QAV", bytes));
    for (int32_t b = 1; b < layoutA.directoryRecords; ++b)
        putI32(bytes,
               size_t(b) * size_t(1 + 3 * layoutA.recordsPerGrid) * size_t(layoutA.gridRecordLength) + 16, 0);
    writeBytes("A.QAV", bytes);
    std::filesystem::last_write_time(test::scratchDir() / "A.QAV",
                                     std::filesystem::last_write_time(test::scratchDir() / "A.QAV") +
                                         std::chrono::seconds(1));
    logAt = core::logContents().size();
    EXPECT_NE(changeTo(1), 0);
    EXPECT_EQ(core::logContents().find("USING CACHED INVENTORY OF A.QAV", logAt), std::string::npos);
    EXPECT_EQ(changeTo(2), 0);
    EXPECT_EQ(test::lookUpSlot(Word("PMSL"), Word(" MSL"), 0), 3);
}

// A table record no directory could have given (counts that overflow the
// page arithmetic, pages outside the cache file) is not used: the file's
// directory is read again and every field is found.
TEST_F(GridOpen, DamagedCachedInventoryIsReadAgain) {
    struct Case {
        const char* what;
        void (*damage)(FileTableRecord&);
    };
    const Case cases[] = {
        {"hour count INT_MAX", [](FileTableRecord& r) { r.hourCount = INT32_MAX; }},
        {"pages from record INT_MAX", [](FileTableRecord& r) { r.pageBase = INT32_MAX; }},
        {"slot matrix of 70000 x 70000 cells",
         [](FileTableRecord& r) {
             r.parameterCount = 70000;
             r.levelCount = 70000;
         }},
    };
    auto a = fixtureFile(2, 40, 30, combinations({"HGHT", "TEMP"}, {" 500", " 700"}, {0, 12}));
    auto layout = writeFixture(a, "A.QAV");
    writeFixture(fixtureFile(2, 40, 30, {{"PMSL", " MSL", 0}}), "B.QAV");
    ASSERT_EQ(openNew("A.QAV"), 0);
    ASSERT_EQ(openNew("B.QAV"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileTableRecord rec;
        ASSERT_TRUE(griddata::readFileTableRecord(1, rec));
        c.damage(rec);
        ASSERT_TRUE(griddata::writeFileTableRecord(1, rec));
        const size_t logMark = core::logContents().size();
        const int32_t next = griddataState().inventoryCache.NextPageRecord;
        EXPECT_EQ(changeTo(1), 0);
        EXPECT_NE(core::logContents().find("CACHED INVENTORY OF A.QAV DAMAGED - READ AGAIN", logMark),
                  std::string::npos);
        EXPECT_EQ(inv().pageBase, next);  // new pages
        test::expectEveryFieldFound(a, layout, "A.QAV");
        EXPECT_EQ(changeTo(2), 0);
    }
}

TEST_F(GridOpen, GrownFileIsWalkedAgainWithNewPages) {
    auto a = fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    writeFixture(a, "A.QAV");
    writeFixture(fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}}), "B.QAV");
    ASSERT_EQ(openNew("A.QAV"), 0);
    ASSERT_EQ(openNew("B.QAV"), 0);
    // The converter appended a field: NREC grew.
    a.fields.push_back(a.fields.back());
    a.fields.back().param = Word("TEMP");
    a.fields.back().hour = 24;
    auto layout = writeFixture(a, "A.QAV");
    const int32_t next = griddataState().inventoryCache.NextPageRecord;
    EXPECT_EQ(changeTo(1), 0);
    EXPECT_EQ(inv().pageBase, next);
    test::expectEveryFieldFound(a, layout, "A.QAV");
}

TEST_F(GridOpen, NamesSharingTheirFirst45CharactersAreDifferentFiles) {
    const std::string stem(46, 'N');
    auto a = fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    auto b = fixtureFile(2, 40, 30, {{"TEMP", " 850", 6}});
    auto la = writeFixture(a, stem + "A.QAV");
    auto lb = writeFixture(b, stem + "B.QAV");
    ASSERT_EQ(openNew(stem + "A.QAV"), 0);
    ASSERT_EQ(openNew(stem + "B.QAV"), 0);
    EXPECT_EQ(cf().OpenFileCount, 2);
    test::expectEveryFieldFound(b, lb, stem + "B.QAV");
    EXPECT_EQ(changeTo(1), 0);
    EXPECT_EQ(cf().name, stem + "A.QAV");
    test::expectEveryFieldFound(a, la, stem + "A.QAV");
    EXPECT_EQ(test::lookUpSlot(Word("TEMP"), Word(" 850"), 6), 0);
}

TEST_F(GridOpen, OtherGridInPlanViewSetsUpAnewAndIsRefusedDuringASection) {
    auto a = fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    writeFixture(a, "A.QAV");
    auto b = a;
    b.gds = test::latLonDescription(40, 30, -90000, 10000, 5000, 5000);  // 10 degrees further east
    writeFixture(b, "B.QAV");
    auto c = a;
    c.gds = test::latLonDescription(40, 30, -90000, 4000, 5000, 5000);  // 4 degrees: compatible
    writeFixture(c, "C.QAV");
    ASSERT_EQ(openNew("A.QAV"), 0);
    mapsState().MapBackgroundRefreshFlag = 0;  // the first background has been stored

    EXPECT_EQ(openNew("C.QAV"), 0);
    EXPECT_EQ(mapsState().MapBackgroundRefreshFlag, 0);

    // While a cross section is being defined the other grid is refused.
    mapsState().sectionAndDisplayState.CrossSectionMode = 5;
    messagesState().messageArea.rows.clear();
    EXPECT_EQ(openNew("B.QAV"), 100);
    EXPECT_EQ(row(2), "Select new forecast data file: SELECT FILE");
    EXPECT_EQ(cf().OpenFileCount, 2);
    EXPECT_EQ(cf().name, "C.QAV");

    // In plan view it opens with the size/type message and a new plan area.
    mapsState().sectionAndDisplayState.CrossSectionMode = 1;
    messagesState().messageArea.rows.clear();
    EXPECT_EQ(openNew("B.QAV"), -1);
    EXPECT_EQ(row(3), ">>>>- Forecast data file                    different SIZE/TYPE -<<<<");
    EXPECT_EQ(mapsState().MapBackgroundRefreshFlag, -1);
    EXPECT_FLOAT_EQ(mapsState().mapProjection.ORIENT, -99.0f);
    EXPECT_NE(core::logContents().find("GRIDMATCH: LATLON/MERCATOR LONGITUDE DIFFERENT "), std::string::npos);
}

TEST_F(GridOpen, TableHolds99FilesAndListsThemWithLetters) {
    auto f = fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}});
    auto bytes = qav::buildQav(f).bytes;
    for (int k = 1; k <= 100; ++k) writeBytes("F" + std::to_string(k) + ".QAV", bytes);
    for (int k = 1; k <= 99; ++k) ASSERT_EQ(openNew("F" + std::to_string(k) + ".QAV"), 0) << k;
    EXPECT_EQ(openNew("F100.QAV"), 999);
    EXPECT_EQ(row(2), "MAXIMUM FILES OPEN F100.QAV");
    EXPECT_EQ(cf().OpenFileCount, 99);

    EXPECT_EQ(changeTo(11), 0);
    LSTFIL();
    EXPECT_EQ(row(1), "      -->> LISTING OF OPENED GRID DATA FILES <<--");
    EXPECT_EQ(row(2), "           FILE #  1 (FIL1) IS ---> F1.QAV");
    EXPECT_EQ(row(11), "           FILE # 10 (FILA) IS ---> F10.QAV");
    EXPECT_EQ(row(12), " ACTIVE => FILE # 11 (FILB) IS ---> F11.QAV");
    EXPECT_EQ(row(13), "           FILE # 12 (FILC) IS ---> F12.QAV");
    EXPECT_EQ(cf().name, "F11.QAV");  // the listing leaves the active name
}

}  // namespace
}  // namespace kest

namespace kest {
namespace {

TEST_F(GridOpen, FuzzSeedsAreFilesThatOpen) {
    // The fuzz target starts from these files: each must open cleanly, so
    // that the fuzzer explores from working files.
    const auto seeds = test::sourceDir() / "fuzz" / "seeds" / "grid_open";
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(e.path().filename().string());
        app::resetGlobals();
        std::filesystem::copy_file(e.path(), test::scratchDir() / "SEED.QAV",
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(test::openNew("SEED.QAV"), 0);
        EXPECT_EQ(test::lookUpSlot(Word("ALAT"), Word(" SFC"), 0) > 0, true);
        ++count;
    }
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace kest
