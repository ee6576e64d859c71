// The bundled sample grid file opens and holds what its generator put in it.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/test_support.h"
#include "fixtures.h"
#include "griddata/inventory.h"
#include "maps/map_constants.h"
#include "maps/state.h"

namespace kest {
namespace {

TEST(SampleFile, OpensWithItsGridHoursLevelsAndFields) {
    test::installShipped("DATA/MAPTYPE.DAT");
    test::installShipped("GRIB/GRID.DAT");
    test::installShipped("SAMPLE.QAV");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    const auto& cf = griddataState().currentGridFile;
    EXPECT_EQ(mapsState().gridGeometry.NX, 73);  // 0 E to 360 E: the last column repeats the first
    EXPECT_EQ(mapsState().gridGeometry.NY, 37);
    EXPECT_EQ(cf.runYear, 1987);
    EXPECT_EQ(cf.runMonth, 1);
    EXPECT_EQ(cf.runDay, 2);
    EXPECT_EQ(cf.runHour, 0);
    const auto& mp = mapsState().mapProjection;
    EXPECT_EQ(mp.ProjectionCode, Word("LTLN"));
    EXPECT_FLOAT_EQ(mp.TRULAT, -90.0f);  // row 1 at the South Pole

    std::vector<int16_t> hours;
    EXPECT_EQ(GDFHRS(hours, 100), 0);
    hours.resize(5);
    std::sort(hours.begin(), hours.end());
    EXPECT_EQ(hours, (std::vector<int16_t>{0, 24, 48, 72, 96}));

    std::vector<Word> levels;
    EXPECT_EQ(GDLVLS(levels, 100), 0);
    for (const char* l : {"1000", " 850", " 700", " 500", " 300", " 200", " 100", " SFC"})
        EXPECT_NE(std::find(levels.begin(), levels.end(), Word(l)), levels.end()) << l;

    std::vector<Word> params;
    EXPECT_EQ(GDPRMS(params, 100), 0);
    for (const char* p :
         {"HGHT", "TEMP", "UGRD", "VGRD", "SPFH", "PRES", "TPCP", "ALAT", "ALON", "DMAP", "FFFF"})
        EXPECT_NE(std::find(params.begin(), params.end(), Word(p)), params.end()) << p;
}

// The map-constant fields come from the open file through the reader the
// program binds: the sample's stored latitudes are those of its 5-degree
// grid, row 1 at the South Pole.
TEST(SampleFile, MapConstantsAreReadFromTheOpenFile) {
    test::installShipped("DATA/MAPTYPE.DAT");
    test::installShipped("GRIB/GRID.DAT");
    test::installShipped("SAMPLE.QAV");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    std::vector<float> lat(73 * 37, -999.0f);
    int32_t status = -1;
    MPFLTN(lat, Word("ALAT"), status);
    ASSERT_EQ(status, 0);
    for (int j : {1, 10, 19, 37})
        for (int i : {1, 40, 73})
            EXPECT_NEAR(lat[size_t((j - 1) * 73 + (i - 1))], -90.0f + 5.0f * float(j - 1), 0.01f)
                << i << " " << j;
}

}  // namespace
}  // namespace kest
