// The GRIB converters' work (outside/grib2qav) on GRIB messages made here
// from analytic fields and on real model output (tests/fixtures/grib), the
// converters and the downloader stand-in of BIN\ run as programs.
#include <eccodes.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

#include "app/download_menus.h"
#include "app/grib_conversion.h"
#include "common/dialog_fakes.h"
#include "common/program_run.h"
#include "common/qav_decode.h"
#include "common/test_support.h"
#include "core/file_writer.h"
#include "grib2qav.h"
#include "grib_tables.h"
#include "message_framing.h"
#include "griddata/geometry.h"
#include "maps/projections.h"
#include "messages/state.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "qavwrite.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;
namespace g2q = kest::grib2qav;

// A decoded grid file: header words and fields by parameter, level, hour.
struct Qav {
    int nx = 0, ny = 0, year = 0, month = 0, day = 0, hour = 0;
    std::string model;
    std::array<int32_t, 100> gds{};
    std::map<std::tuple<std::string, std::string, int>, std::vector<float>> fields;
    std::map<std::tuple<std::string, std::string, int>, float> steps;  // of the packing
};
int32_t i32(const std::vector<uint8_t>& b, size_t o) {
    return int32_t(uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 |
                   uint32_t(b[o + 3]) << 24);
}
int16_t i16(const std::vector<uint8_t>& b, size_t o) { return int16_t(uint16_t(b[o] | b[o + 1] << 8)); }
Qav readQav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Qav q;
    q.model.assign(reinterpret_cast<const char*>(b.data()), 3);
    q.nx = i16(b, 10) - i16(b, 8) + 1;
    q.ny = i16(b, 14) - i16(b, 12) + 1;
    const int32_t size = i32(b, 4), nent = i32(b, 16), nrec = i32(b, 20);
    q.year = i16(b, 24);
    q.month = i16(b, 26);
    q.day = i16(b, 28);
    q.hour = i16(b, 30);
    for (size_t k = 0; k < 100; ++k) q.gds[k] = i32(b, 32 + 4 * k);
    auto geo = qav::recordGeometry(2, q.nx, q.ny, 1);
    const int o = geo.n == size ? 1 : size;
    geo = qav::recordGeometry(2, q.nx, q.ny, o);
    for (int64_t dir = 1; dir <= nrec; dir += int64_t(o) * (nent - 1) + 1) {
        const size_t d = size_t(dir - 1) * size_t(geo.length);
        for (int p = 0; p < nent - 1; ++p) {
            const size_t e = d + 442 + size_t(p) * 10;
            const std::string param(reinterpret_cast<const char*>(&b[e]), 4);
            if (param == "    ") continue;
            const std::string level(reinterpret_cast<const char*>(&b[e + 4]), 4);
            auto grid = decodeQavGrid(b, dir + 1 + int64_t(p) * o, geo.length, o, q.nx, q.ny);
            EXPECT_TRUE(grid.ok);
            q.fields[{param, level, i16(b, e + 8)}] = grid.values;
            q.steps[{param, level, i16(b, e + 8)}] = grid.step;
        }
    }
    return q;
}

// Writes GRIB messages to a file through a function that fills each handle.
struct GribFile {
    explicit GribFile(const fs::path& p) : out(std::fopen(p.c_str(), "wb")) {}
    ~GribFile() { std::fclose(out); }
    void add(codes_handle* h) {
        const void* buf = nullptr;
        size_t len = 0;
        codes_get_message(h, &buf, &len);
        std::fwrite(buf, 1, len, out);
        codes_handle_delete(h);
    }
    FILE* out;
};

// A field known at every point: 10 * latitude + longitude / 4 (east, 0..360).
double analytic(double lat, double lon) { return 10.0 * lat + lon / 4.0; }

// A GRIB 1 latitude/longitude grid 20N..40N by 5 degrees, 100E..120E by 5,
// scanned from the north-east corner westward (i negative, j negative).
codes_handle* latLonGrib1(long parameter, long levelType, long level, long hour, double factor) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "regular_ll_pl_grib1");
    codes_set_long(h, "centre", 7);
    codes_set_long(h, "generatingProcessIdentifier", 96);
    codes_set_long(h, "table2Version", 2);
    codes_set_long(h, "indicatorOfParameter", parameter);
    codes_set_long(h, "indicatorOfTypeOfLevel", levelType);
    codes_set_long(h, "level", level);
    codes_set_long(h, "dataDate", 20051215);
    codes_set_long(h, "dataTime", 1200);
    codes_set_long(h, "unitOfTimeRange", 1);
    codes_set_long(h, "timeRangeIndicator", 0);
    codes_set_long(h, "P1", hour);
    codes_set_long(h, "Ni", 5);
    codes_set_long(h, "Nj", 5);
    codes_set_long(h, "iScansNegatively", 1);
    codes_set_long(h, "jScansPositively", 0);
    codes_set_double(h, "latitudeOfFirstGridPointInDegrees", 40.0);
    codes_set_double(h, "longitudeOfFirstGridPointInDegrees", 120.0);
    codes_set_double(h, "latitudeOfLastGridPointInDegrees", 20.0);
    codes_set_double(h, "longitudeOfLastGridPointInDegrees", 100.0);
    codes_set_double(h, "iDirectionIncrementInDegrees", 5.0);
    codes_set_double(h, "jDirectionIncrementInDegrees", 5.0);
    codes_set_long(h, "bitsPerValue", 24);
    std::vector<double> v;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) v.push_back(analytic(40.0 - 5.0 * j, 120.0 - 5.0 * i) * factor);
    codes_set_double_array(h, "values", v.data(), v.size());
    return h;
}

TEST(GribTables, NamesParametersLevelsModelsAndFiles) {
    struct P {
        long a, b, c;
        const char* word;
        double factor;
    };
    // GRIB 1 NCEP table 2 (a = table, b = number) and GRIB 2 (discipline, category, number).
    const P grib1[] = {{2, 7, 0, "HGHT", 1},    {2, 11, 0, "TEMP", 1}, {2, 33, 0, "UGRD", 1},
                       {2, 34, 0, "VGRD", 1},   {2, 51, 0, "SPFH", 1}, {2, 52, 0, "RELH", 1},
                       {2, 17, 0, "DWPT", 1},   {2, 39, 0, "OMGA", 1}, {2, 1, 0, "PRES", 0.01},
                       {2, 2, 0, "PMSL", 0.01}, {2, 61, 0, "TPCP", 1}};
    for (const auto& p : grib1) {
        const auto c = g2q::grib1Parameter(p.a, p.b);
        ASSERT_TRUE(c) << p.b;
        EXPECT_STREQ(c->word, p.word);
        EXPECT_DOUBLE_EQ(c->factor, p.factor);
    }
    EXPECT_FALSE(g2q::grib1Parameter(2, 250));
    EXPECT_FALSE(g2q::grib1Parameter(129, 7));  // a local table: numbers mean other things
    const P grib2[] = {{0, 3, 5, "HGHT", 1},    {0, 0, 0, "TEMP", 1}, {0, 2, 2, "UGRD", 1},
                       {0, 2, 3, "VGRD", 1},    {0, 1, 0, "SPFH", 1}, {0, 1, 1, "RELH", 1},
                       {0, 0, 6, "DWPT", 1},    {0, 2, 8, "OMGA", 1}, {0, 3, 0, "PRES", 0.01},
                       {0, 3, 1, "PMSL", 0.01}, {0, 1, 8, "TPCP", 1}};
    for (const auto& p : grib2) {
        const auto c = g2q::grib2Parameter(p.a, p.b, p.c);
        ASSERT_TRUE(c) << p.word;
        EXPECT_STREQ(c->word, p.word);
    }
    EXPECT_FALSE(g2q::grib2Parameter(10, 0, 0));  // oceanographic
    const std::tuple<const char*, long, const char*> levels[] = {
        {"isobaricInhPa", 500, " 500"},   {"isobaricInhPa", 1000, "1000"}, {"isobaricInhPa", 50, "  50"},
        {"surface", 0, " SFC"},           {"meanSea", 0, " MSL"},          {"heightAboveGround", 2, "  2M"},
        {"heightAboveGround", 10, " 10M"}};
    for (const auto& [type, level, word] : levels) EXPECT_EQ(g2q::levelWord(type, level).value_or("?"), word);
    EXPECT_FALSE(g2q::levelWord("hybrid", 10));
    EXPECT_EQ(g2q::modelName(7, 96).value_or("?"), "GFS");
    EXPECT_FALSE(g2q::modelName(98, 96));  // not an NCEP process
    const std::tuple<int, int, int, int, const char*, const char*> names[] = {
        {1987, 1, 2, 0, "GFS", "JAN0287M00GFS.QAV"},
        {2005, 12, 15, 12, "NAM", "DEC1505M12NAM.QAV"},
        {2000, 7, 4, 6, "WND", "JUL0400M06WND.QAV"}};
    for (const auto& [y, m, d, h, model, name] : names) EXPECT_EQ(g2q::gridFileName(y, m, d, h, model), name);
    EXPECT_EQ(g2q::gridFileName(2005, 12, 15, 12, "GFS", "MOS"), "DEC1505M12GFSMOS.QAV");
}

class Converter : public ::testing::Test {
  protected:
    void SetUp() override {
        in = scratchDir() / "GRIB";
        out = scratchDir() / "OUT";
        fs::create_directories(in);
        fs::create_directories(out);
    }
    g2q::Log log = [this](const std::string& l) { logged += l + "\n"; };
    fs::path in, out;
    std::string logged;
};

// The second conversion of the same model and run (by the same converter
// or the other) leaves the grid file written first and says so.
TEST_F(Converter, AGridFileOfTheSameRunIsNotOverwritten) {
    {
        GribFile f(in / "A.GRB");
        f.add(latLonGrib1(7, 100, 500, 24, 1.0));
    }
    ASSERT_EQ(g2q::convertGribFiles({in / "A.GRB"}, out, log).size(), 1u) << logged;
    std::ofstream(out / "DEC1505M12GFS.QAV", std::ios::binary | std::ios::trunc) << "the user's own";
    logged.clear();
    EXPECT_TRUE(g2q::convertGribFiles({in / "A.GRB"}, out, log).empty());
    EXPECT_NE(logged.find("GRID FILE DEC1505M12GFS.QAV EXISTS ALREADY - NOT OVERWRITTEN"), std::string::npos)
        << logged;
    std::ifstream kept(out / "DEC1505M12GFS.QAV");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the user's own");
}

TEST_F(Converter, PutsRowsSouthFirstInTheProgramsUnitsWithMapConstants) {
    {
        GribFile f(in / "A.GRB");
        f.add(latLonGrib1(7, 100, 500, 24, 1.0));    // height, gpm
        f.add(latLonGrib1(1, 1, 0, 24, 100.0));      // surface pressure, Pa
        f.add(latLonGrib1(11, 105, 2, 0, 1.0));      // 2 m temperature
        f.add(latLonGrib1(200, 100, 500, 24, 1.0));  // not known: skipped
    }
    const auto written = g2q::convertGribFiles({in / "A.GRB"}, out, log);
    ASSERT_EQ(written.size(), 1u) << logged;
    EXPECT_EQ(written[0], out / "DEC1505M12GFS.QAV");
    EXPECT_NE(logged.find("SKIPPED, parameter not known"), std::string::npos);
    const Qav q = readQav(written[0]);
    EXPECT_EQ(q.model, "GFS");
    EXPECT_EQ(q.nx, 5);
    EXPECT_EQ(q.ny, 5);
    EXPECT_EQ(std::tie(q.year, q.month, q.day, q.hour), std::make_tuple(2005, 12, 15, 12));
    // Latitude/longitude description: northern latitude, western longitude,
    // row-1 latitude, eastern longitude, increments (thousandths of degrees).
    EXPECT_EQ(q.gds[0], 0);
    EXPECT_EQ(q.gds[1], 5);
    EXPECT_EQ(q.gds[3], 40000);
    EXPECT_EQ(q.gds[4], 100000);
    EXPECT_EQ(q.gds[6], 20000);
    EXPECT_EQ(q.gds[7], 120000);
    EXPECT_EQ(q.gds[8], 5000);
    EXPECT_EQ(q.gds[9], 5000);
    const auto& hght = q.fields.at({"HGHT", " 500", 24});
    const auto& pres = q.fields.at({"PRES", " SFC", 24});
    const auto& alat = q.fields.at({"ALAT", " SFC", 0});
    const auto& alon = q.fields.at({"ALON", " SFC", 0});
    const auto& clat = q.fields.at({"CLAT", " SFC", 0});
    const auto& ffff = q.fields.at({"FFFF", " SFC", 0});
    EXPECT_TRUE(q.fields.count({"TEMP", "  2M", 0}));
    // The grid file keeps a value to half a packing step: 1/179 of the range
    // of the differences between neighbours (0 to 50 for the analytic field:
    // 1.25 along a row, 50 from row to row; 0 to 5 degrees for ALAT and
    // ALON).
    const auto& dmap = q.fields.at({"DMAP", " SFC", 0});
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const size_t k = size_t(j) * 5 + size_t(i);
            const double lat = 20.0 + 5.0 * j, lon = 100.0 + 5.0 * i;
            const double phi = lat * M_PI / 180.0;
            EXPECT_NEAR(hght[k], analytic(lat, lon), 0.15) << i << "," << j;
            EXPECT_NEAR(pres[k], analytic(lat, lon), 0.15) << i << "," << j;  // Pa / 100 = hPa
            EXPECT_NEAR(alat[k], lat, 0.015);
            EXPECT_NEAR(alon[k], -lon, 0.015);  // west positive
            EXPECT_NEAR(clat[k], std::cos(phi), 2e-4);
            EXPECT_NEAR(ffff[k], 2.0 * 7.292e-5 * std::sin(phi), 1e-7);
            // The east-west spacing: 6371.2 km * cos(lat) * 5 degrees
            // (differences of up to 40 km from row to row: within 120 m).
            EXPECT_NEAR(dmap[k], 6371200.0 * std::cos(phi) * 5.0 * M_PI / 180.0, 120.0);
        }
}

TEST_F(Converter, GroupsByRunAndSkipsUnequalIncrements) {
    {
        GribFile f(in / "A.GRB");
        f.add(latLonGrib1(7, 100, 500, 0, 1.0));
        codes_handle* h = latLonGrib1(7, 100, 500, 0, 1.0);
        codes_set_long(h, "dataTime", 0);  // another run
        f.add(h);
        h = latLonGrib1(7, 100, 850, 0, 1.0);
        codes_set_long(h, "dataDate", 20051216);
        codes_set_long(h, "Nj", 9);
        codes_set_double(h, "jDirectionIncrementInDegrees", 2.5);  // 2.5 by 5 degrees
        std::vector<double> v(45, 1.0);
        codes_set_double_array(h, "values", v.data(), v.size());
        f.add(h);
    }
    std::ofstream(in / "NOTES.TXT") << "not GRIB\n";
    auto written = g2q::convertGribFiles(g2q::filesOf(in), out, log);
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u) << logged;
    EXPECT_EQ(written[0].filename(), "DEC1505M00GFS.QAV");
    EXPECT_EQ(written[1].filename(), "DEC1505M12GFS.QAV");
    EXPECT_NE(logged.find("unequal increments"), std::string::npos);
    EXPECT_NE(logged.find("NOTES.TXT: NO GRIB MESSAGES"), std::string::npos);
    // Nothing but the grid files is left in the output folder.
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

// A projected GRIB 2 grid of 6 x 4 points from its south-west corner
// (50N 10W for the polar grid, 20N 130W otherwise), temperature equal to
// 250 K + the point's latitude as ecCodes places it.
codes_handle* projectedGrib2(long templateNumber) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "GRIB2");
    codes_set_long(h, "centre", 7);
    codes_set_long(h, "generatingProcessIdentifier", 84);
    codes_set_long(h, "dataDate", 20051215);
    codes_set_long(h, "dataTime", 0);
    codes_set_long(h, "gridDefinitionTemplateNumber", templateNumber);
    codes_set_long(h, "Ni", 6);
    codes_set_long(h, "Nj", 4);
    const bool polar = templateNumber == 20;
    codes_set_double(h, "latitudeOfFirstGridPointInDegrees", polar ? 50.0 : 20.0);
    codes_set_double(h, "longitudeOfFirstGridPointInDegrees", polar ? 350.0 : 230.0);
    if (templateNumber == 30) {
        codes_set_double(h, "LoVInDegrees", 265.0);
        codes_set_double(h, "LaDInDegrees", 25.0);
        codes_set_double(h, "Latin1InDegrees", 25.0);
        codes_set_double(h, "Latin2InDegrees", 25.0);
        codes_set_long(h, "DxInMetres", 100000);
        codes_set_long(h, "DyInMetres", 100000);
    } else if (polar) {
        codes_set_double(h, "orientationOfTheGridInDegrees", 280.0);
        codes_set_double(h, "LaDInDegrees", 60.0);
        codes_set_long(h, "DxInMetres", 100000);
        codes_set_long(h, "DyInMetres", 100000);
    } else {
        codes_set_double(h, "LaDInDegrees", 20.0);
        codes_set_double(h, "latitudeOfLastGridPointInDegrees", 20.0 + 3 * 0.9);
        codes_set_double(h, "longitudeOfLastGridPointInDegrees", 230.0 + 5 * 0.9);
        codes_set_double(h, "DiInMetres", 94000);
        codes_set_double(h, "DjInMetres", 94000);
    }
    codes_set_long(h, "iScansNegatively", 0);
    codes_set_long(h, "jScansPositively", 1);
    codes_set_long(h, "discipline", 0);
    codes_set_long(h, "parameterCategory", 0);
    codes_set_long(h, "parameterNumber", 0);
    codes_set_long(h, "typeOfFirstFixedSurface", 1);
    std::vector<double> zero(24, 0.0), lat(24);
    codes_set_double_array(h, "values", zero.data(), zero.size());
    size_t n = 24;
    codes_get_double_array(h, "latitudes", lat.data(), &n);
    for (double& v : lat) v += 250.0;
    codes_set_double_array(h, "values", lat.data(), lat.size());
    return h;
}

TEST_F(Converter, DescribesLambertPolarAndMercatorGrids) {
    struct Case {
        long templateNumber;
        int32_t type, lat1, lon1;
        size_t word;    // a word that names the projection's constant
        int32_t value;  // and its value
    };
    // Description words as the program reads them: type, Ni, Nj, first
    // latitude and longitude (thousandths of degrees, the south-west point),
    // then the projection's own.
    const Case cases[] = {
        {30, 3, 20000, 230000, 6, 265000},  // Lambert: orientation LoV
        {20, 5, 50000, 350000, 6, 280000},  // polar stereographic: orientation
        {10, 1, 20000, 230000, 8, 20000},   // Mercator: latitude of true scale
    };
    for (const auto& c : cases) {
        fs::remove_all(out);
        fs::create_directories(out);
        {
            GribFile f(in / "P.GRB2");
            f.add(projectedGrib2(c.templateNumber));
        }
        const auto written = g2q::convertGribFiles({in / "P.GRB2"}, out, log);
        ASSERT_EQ(written.size(), 1u) << c.templateNumber << logged;
        EXPECT_EQ(written[0].filename(), "DEC1505M00NAM.QAV");
        const Qav q = readQav(written[0]);
        EXPECT_EQ(q.gds[0], c.type) << c.templateNumber;
        EXPECT_EQ(q.gds[1], 6);
        EXPECT_EQ(q.gds[2], 4);
        EXPECT_EQ(q.gds[3], c.lat1) << c.templateNumber;
        EXPECT_EQ(q.gds[4], c.lon1) << c.templateNumber;
        EXPECT_EQ(q.gds[c.word], c.value) << c.templateNumber;
        // Each temperature at the latitude that the map constants give it.
        const auto& t = q.fields.at({"TEMP", " SFC", 0});
        const auto& alat = q.fields.at({"ALAT", " SFC", 0});
        for (size_t k = 0; k < t.size(); ++k) EXPECT_NEAR(t[k] - 250.0f, alat[k], 0.05) << c.templateNumber;
        EXPECT_NEAR(alat[0], c.lat1 / 1000.0, 0.02) << c.templateNumber;
    }
}

// A WAFS octant (GRIB 1 grid 37 + k, thinned rows of 2 + round(71 cos lat)
// points) of a field linear in longitude along each row: lat + 0.1 * the
// longitude east of 30W, so that the expansion to 73 points is exact.
void addOctant(GribFile& f, int k, long hour) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "reduced_ll_sfc_grib1");
    codes_set_long(h, "centre", 7);
    codes_set_long(h, "generatingProcessIdentifier", 96);
    codes_set_long(h, "gridDefinition", 37 + k);
    codes_set_long(h, "table2Version", 2);
    codes_set_long(h, "indicatorOfParameter", 7);
    codes_set_long(h, "indicatorOfTypeOfLevel", 100);
    codes_set_long(h, "level", 500);
    codes_set_long(h, "dataDate", 19870102);
    codes_set_long(h, "dataTime", 0);
    codes_set_long(h, "unitOfTimeRange", 1);
    codes_set_long(h, "timeRangeIndicator", 0);
    codes_set_long(h, "P1", hour);
    codes_set_long(h, "Nj", 73);
    std::vector<long> pl(73);
    for (int r = 0; r < 73; ++r) pl[size_t(r)] = 2 + std::lround(71.0 * std::cos(1.25 * r * M_PI / 180.0));
    codes_set_long_array(h, "pl", pl.data(), pl.size());
    // Rows from the pole down, to check the turn to south-first.
    codes_set_double(h, "latitudeOfFirstGridPointInDegrees", 90.0);
    codes_set_double(h, "latitudeOfLastGridPointInDegrees", 0.0);
    codes_set_long(h, "jScansPositively", 0);
    std::vector<double> v;
    for (int r = 0; r < 73; ++r) {
        const double lat = 90.0 - 1.25 * r;
        const long n = pl[size_t(72 - r)];
        for (long i = 0; i < n; ++i) v.push_back(lat + 0.1 * (90.0 * k + 90.0 * double(i) / double(n - 1)));
    }
    // pl is given from the first row, which is the pole's.
    std::vector<long> fromPole(pl.rbegin(), pl.rend());
    codes_set_long_array(h, "pl", fromPole.data(), fromPole.size());
    codes_set_long(h, "bitsPerValue", 24);
    codes_set_double_array(h, "values", v.data(), v.size());
    f.add(h);
}

TEST_F(Converter, JoinsWafsOctantsIntoTheArea) {
    {
        GribFile f(in / "OCT.GRB");
        for (int k = 0; k < 4; ++k) addOctant(f, k, 12);
        for (int k = 0; k < 3; ++k) addOctant(f, k, 24);  // hour 24 lacks octant L
    }
    const auto written = g2q::convertWafsOctants({in / "OCT.GRB"}, "WND", "IJKL", out, log);
    ASSERT_EQ(written.size(), 1u) << logged;
    EXPECT_EQ(written[0].filename(), "JAN0287M00WND.QAV");
    EXPECT_NE(logged.find("HOUR 24: 3 OF 4 OCTANTS, SKIPPED"), std::string::npos);
    const Qav q = readQav(written[0]);
    ASSERT_EQ(q.nx, 289);
    ASSERT_EQ(q.ny, 73);
    EXPECT_EQ(q.gds[3], 90000);
    EXPECT_EQ(q.gds[4], 330000);  // 30W
    EXPECT_EQ(q.gds[6], 0);
    EXPECT_EQ(q.gds[8], 1250);
    const auto& h = q.fields.at({"HGHT", " 500", 12});
    EXPECT_FALSE(q.fields.count({"HGHT", " 500", 24}));
    const std::pair<int, int> points[] = {{0, 0}, {32, 36}, {72, 10}, {73, 10}, {288, 72}, {150, 71}};
    for (const auto& [i, j] : points)
        EXPECT_NEAR(h[size_t(j) * 289 + size_t(i)], 1.25 * j + 0.1 * 1.25 * i, 0.01) << i << "," << j;
    const auto& alon = q.fields.at({"ALON", " SFC", 0});
    EXPECT_NEAR(alon[32], -10.0, 1e-3);  // column 33 lies at 10E
}

TEST_F(Converter, RefusesOctantsThatMakeNoRectangle) {
    EXPECT_TRUE(g2q::convertWafsOctants({}, "XXX", "MNI", out, log).empty());
    EXPECT_NE(logged.find("DO NOT MAKE A RECTANGLE"), std::string::npos);
}

// ------------------------------------------------------- BIN\ stand-ins

#ifdef KEST_BIN_DIR
class Stand_ins : public ::testing::Test {
  protected:
    void SetUp() override {
        writeText("USER/KESTCFG.DAT", "GRIB\\WAFS\\\nGRIB\\NWS\\\nGRIB\\MOS\\\nOBS\\RAW\\\n.\\\n");
        writeText("ARCHIVE/SAMPLE.GRB2", "grib bytes");
        writeText("ARCHIVE/CODSUS.TXT", "bulletin");
    }
    static platform::ProcessResult run(const std::string& program, const std::vector<std::string>& args) {
        return platform::runProgram((fs::path(KEST_BIN_DIR) / program).string(), args, scratchDir());
    }
};

TEST_F(Stand_ins, TarveldCopiesWhatTheRequestNamesFromTheArchive) {
    writeText("GRIB/USER/REQ1.DAT", "SAMPLE.GRB2 2\nCODSUS.TXT 4 Surface\\Front\\\n");
    const auto r = run("TARVELD", {"REQ1.DAT"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readText(scratchDir() / "GRIB/NWS/SAMPLE.GRB2"), "grib bytes");
    EXPECT_EQ(readText(scratchDir() / "OBS/RAW/Surface/Front/CODSUS.TXT"), "bulletin");
    EXPECT_NE(readText(scratchDir() / "TARVELD.LOG").find("COPIED SAMPLE.GRB2"), std::string::npos);
}

TEST_F(Stand_ins, TarveldRefusesUrlsAndPathsOutOfTheArchive) {
    writeText("USER/KESTCFG.DAT", readText(sourceDir() / "data/USER/KESTCFG.DAT"));
    writeText("GRIB/USER/REQ2.DAT", "");
    const auto entries = [] {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(scratchDir()))
            names.insert(fs::relative(e.path(), scratchDir()).string());
        names.erase("TARVELD.LOG");
        return names;
    };
    const std::set<std::string> before = entries();
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.org/x.grb 2\n", "NO NETWORK"},
        {"ftp://example.org/x.grb 2\n", "NO NETWORK"},
        {"../USER/KESTCFG.DAT 2\n", "UNREADABLE REQUEST LINE"},
        {"SAMPLE.GRB2 2 ..\\..\\x\n", "UNREADABLE REQUEST LINE"},
        {"MISSING.GRB 2\n", "NOT IN ARCHIVE"},
        // Lines 8 on hold words and numbers: the height scale, the map name
        // ("WORLD"), the picture type, colours.
        {"SAMPLE.GRB2 8\n", "SAMPLE.GRB2: SETTINGS LINE 8 IS NOT A FOLDER"},
        {"SAMPLE.GRB2 9\n", "SAMPLE.GRB2: SETTINGS LINE 9 IS NOT A FOLDER"},
        {"SAMPLE.GRB2 23 Sub\n", "SAMPLE.GRB2: SETTINGS LINE 23 IS NOT A FOLDER"},
    };
    for (const auto& [line, message] : cases) {
        writeText("GRIB/USER/REQ2.DAT", line);
        fs::remove(scratchDir() / "TARVELD.LOG");
        const auto r = run("TARVELD", {"REQ2.DAT"});
        EXPECT_EQ(r.exitCode, 1) << line;
        EXPECT_NE(readText(scratchDir() / "TARVELD.LOG").find(message), std::string::npos) << line;
    }
    // Nothing was made: no folder "WORLD" or the like, no copy.
    EXPECT_EQ(entries(), before);
    const auto r = run("TARVELD", {"NOSUCH.DAT"});
    EXPECT_EQ(r.exitCode, 1);
}

// The File menu's converters and downloader, installed in BIN\ and run as
// the menu runs them: what they did is read on the message rows.
class MenuPrograms : public Stand_ins {
  protected:
    void SetUp() override {
        Stand_ins::SetUp();
        installShipped("USER/KESTCFG.DAT");  // GRIB\NWS\, GRIB\MOS\, grid files in .\ (lines 2, 3, 5)
        for (const char* p : {"NELMARIK32", "NUSKETTAVI32", "TARVELD"}) {
            fs::create_directories(scratchDir() / "BIN");
            fs::copy_file(fs::path(KEST_BIN_DIR) / p, scratchDir() / "BIN" / p);
        }
    }
    static std::string rows() {
        std::string text;
        for (const auto& r : messagesState().messageArea.rows) text += r + "\n";
        return text;
    }
    static bool said(const std::string& text) { return rows().find(text) != std::string::npos; }
};

// The regular and the MOS conversion of one run each write a file of their
// own; a second MOS conversion leaves the first file and the rows say why,
// and after the user renames it the conversion runs again.
TEST_F(MenuPrograms, TheMosConversionHasItsOwnNameAndNeverReplacesAFile) {
    for (const char* folder : {"GRIB/NWS", "GRIB/MOS"}) {
        fs::create_directories(scratchDir() / folder);
        GribFile f(scratchDir() / folder / "A.GRB");
        f.add(latLonGrib1(7, 100, 500, 24, 1.0));  // GFS (process 96), 15 December 2005 12 UTC
    }
    INGESTGRIB(2);
    EXPECT_TRUE(said(" NELMARIK32 DONE")) << rows();
    INGESTGRIB(3);
    EXPECT_TRUE(said(" NUSKETTAVI32 DONE")) << rows();
    const fs::path regular = scratchDir() / "DEC1505M12GFS.QAV", mos = scratchDir() / "DEC1505M12GFSMOS.QAV";
    ASSERT_TRUE(fs::exists(regular));
    ASSERT_TRUE(fs::exists(mos));
    Qav q = readQav(mos);
    EXPECT_EQ(q.model, "GFS");
    const auto height = q.fields[std::make_tuple(std::string("HGHT"), std::string(" 500"), 24)];
    ASSERT_FALSE(height.empty());
    EXPECT_NEAR(height[0], analytic(20.0, 100.0), 0.01);  // the south-west corner

    std::ofstream(mos, std::ios::binary | std::ios::trunc) << "the user's own";
    INGESTGRIB(3);
    EXPECT_TRUE(said(" NUSKETTAVI32 FAILED (EXIT STATUS 1)")) << rows();
    EXPECT_TRUE(said("DEC1505M12GFSMOS.QAV EXISTS ALREADY - DELETE OR RENAME")) << rows();
    EXPECT_TRUE(said("NUSKETTAVI32.LOG")) << rows();
    EXPECT_EQ(readText(mos), "the user's own");

    fs::rename(mos, scratchDir() / "MINE.QAV");
    INGESTGRIB(3);
    EXPECT_TRUE(said(" NUSKETTAVI32 DONE")) << rows();
    EXPECT_EQ(readQav(mos).model, "GFS");
}

// A download request that names a settings line holding no folder (line 9
// is the map's name, "WORLD") copies nothing, makes no folder, and the rows
// say why.
TEST_F(MenuPrograms, ADownloadToASettingsLineThatIsNoFolderIsRefused) {
    writeText("GRIB/USER/REGGDL.LST", "GFS global\n");
    writeText("GRIB/USER/REGGDL.001", "BADLN   to line 9\n");
    writeText("GRIB/USER/BADLN.DAT", "SAMPLE.GRB2 9\n");
    FakeDialogPlatform dialogs;
    const auto pick = [](int list, int button) {
        return [=](FakeDialog& d) {
            d.selections[list] = 0;
            return platform::DialogMessage{platform::DialogMessage::Type::Button, button};
        };
    };
    dialogs.script = {pick(1084, 1086), pick(1085, 1088)};
    CREATEDLMENU1(40022);
    EXPECT_TRUE(said(" TARVELD FAILED (EXIT STATUS 1)")) << rows();
    EXPECT_TRUE(said("SAMPLE.GRB2: SETTINGS LINE 9 IS NOT A FOLDER")) << rows();
    EXPECT_FALSE(fs::exists(scratchDir() / "WORLD"));
}

// ------------------------------------------------------- real GRIB files

// Cuts of real model output (tests/fixtures/grib, whose README names their
// sources), converted by the converters of BIN\ run as processes in a fresh
// installation; the grid files they write are read by the program's words
// in an unattended run. Values are checked against ecCodes' own decoding of
// the same messages.

// One field as ecCodes decodes it, every field of a message apart.
struct EccodesField {
    std::string shortName;
    long level = 0, missing = 0, values = 0, points = 0;
    bool jPositive = true;
    std::vector<double> lat, lon;
};
std::vector<EccodesField> eccodesFields(const fs::path& file) {
    std::vector<EccodesField> out;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return out;
    codes_grib_multi_support_on(nullptr);
    int err = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err)) {
        EccodesField f;
        char name[64];
        size_t len = sizeof name;
        if (codes_get_string(h, "shortName", name, &len) == 0) f.shortName = name;
        codes_get_long(h, "level", &f.level);
        codes_get_long(h, "numberOfMissing", &f.missing);
        codes_get_long(h, "numberOfValues", &f.values);
        codes_get_long(h, "numberOfDataPoints", &f.points);
        long jPositive = 0;
        codes_get_long(h, "jScansPositively", &jPositive);
        f.jPositive = jPositive != 0;
        size_t n = 0;
        if (codes_get_size(h, "latitudes", &n) == 0 && n > 0) {
            f.lat.resize(n);
            f.lon.resize(n);
            codes_get_double_array(h, "latitudes", f.lat.data(), &n);
            codes_get_double_array(h, "longitudes", f.lon.data(), &n);
        }
        out.push_back(std::move(f));
        codes_handle_delete(h);
    }
    codes_grib_multi_support_reset_file(nullptr, in);
    codes_grib_multi_support_off(nullptr);
    std::fclose(in);
    return out;
}

// The values of a field as ecCodes decodes them (the first field of that
// short name and level; several fields of one message taken apart).
std::vector<double> eccodesValues(const fs::path& file, const std::string& shortName, long level) {
    std::vector<double> values;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return values;
    codes_grib_multi_support_on(nullptr);
    int err = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err)) {
        char name[64];
        size_t len = sizeof name;
        long l = 0;
        codes_get_long(h, "level", &l);
        size_t n = 0;
        if (values.empty() && codes_get_string(h, "shortName", name, &len) == 0 && name == shortName &&
            l == level && codes_get_size(h, "values", &n) == 0) {
            values.resize(n);
            codes_get_double_array(h, "values", values.data(), &n);
        }
        codes_handle_delete(h);
    }
    codes_grib_multi_support_reset_file(nullptr, in);
    codes_grib_multi_support_off(nullptr);
    std::fclose(in);
    return values;
}

// A copy of every message of a fixture with header keys changed, as a user
// edits a file of another centre so that the converters take it.
void editedCopy(const fs::path& from, const fs::path& to, const std::vector<std::pair<const char*, long>>& keys) {
    FILE* in = std::fopen(from.c_str(), "rb");
    ASSERT_TRUE(in) << from;
    GribFile out(to);
    int err = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err)) {
        for (const auto& [key, value] : keys) EXPECT_EQ(codes_set_long(h, key, value), 0) << key;
        out.add(h);
    }
    std::fclose(in);
}

fs::path fixture(const char* name) { return sourceDir() / "tests/fixtures/grib" / name; }

// Puts a file into a GRIB folder of the installation; the folder's path.
fs::path intoFolder(const fs::path& file, const char* folder) {
    fs::create_directories(scratchDir() / folder);
    return scratchDir() / folder / file.filename();
}

// The grid dumps of GRIDS.OUT: the values of each "DUMP" in turn.
std::vector<std::vector<double>> gridDumps() {
    std::vector<std::vector<double>> dumps;
    std::istringstream text(readText(scratchDir() / "GRIDS.OUT"));
    bool inDump = false;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind(" NX,NY,PARAM", 0) == 0) {
            dumps.emplace_back();
            inDump = true;
        } else if (line.rfind(" ----END GRID----", 0) == 0) {
            inDump = false;
        } else if (inDump) {
            for (size_t p = 0; p + 11 <= line.size(); p += 11) dumps.back().push_back(std::stod(line.substr(p, 11)));
        }
    }
    return dumps;
}

// The difference of two longitudes, degrees, in (-180, 180].
double longitudeGap(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

class RealGrib : public ::testing::Test {
  protected:
    void SetUp() override {
        installFreshFolder();
        fs::create_directories(scratchDir() / "BIN");
        for (const char* p : {"NELMARIK32", "NUSKETTAVI32", "VOSTRANE32"})
            fs::copy_file(fs::path(KEST_BIN_DIR) / p, scratchDir() / "BIN" / p,
                          fs::copy_options::overwrite_existing);
        before = gridFiles();
    }
    static platform::ProcessResult convert(const std::string& program, const std::vector<std::string>& args = {}) {
        return platform::runProgram((scratchDir() / "BIN" / program).string(), args, scratchDir());
    }
    static std::set<std::string> gridFiles() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(scratchDir()))
            if (e.path().extension() == ".QAV") names.insert(e.path().filename().string());
        return names;
    }
    // The grid files the conversion wrote.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& n : gridFiles())
            if (!before.count(n)) names.push_back(n);
        return names;
    }
    // The macro of the given lines run unattended on a grid file; its exit status.
    static int runMacro(const std::string& gridFile, const std::string& lines) {
        writeText("MACROS/REAL.CMD", "LOOP\n" + lines + "ENDL\n");
        fs::remove(scratchDir() / "GRIDS.OUT");
        const auto r = runProgramUnattended({gridFile, "REAL."});
        return r.started ? r.exitCode : -1;
    }
    // A fresh installation again within a test: the grid files written so
    // far, the GRIB files and the converters' logs are removed.
    void startAgain() {
        for (const auto& name : written()) fs::remove(scratchDir() / name);
        SetUp();
        std::error_code ec;
        for (const char* folder : {"GRIB/NWS", "GRIB/MOS", "GRIB/WAFS"})
            for (const auto& e : fs::directory_iterator(scratchDir() / folder, ec)) fs::remove(e.path());
        for (const char* p : {"NELMARIK32", "NUSKETTAVI32", "VOSTRANE32"})
            fs::remove(scratchDir() / (std::string(p) + ".LOG"));
        fs::create_directories(scratchDir() / "GRIB/NWS");
    }
    std::set<std::string> before;
};

// NCEP puts the u and v of a wind in one message: both are converted, each
// at every point as ecCodes decodes it, and the wind is drawn from them.
TEST_F(RealGrib, EveryFieldOfAMessageWithSeveralIsConverted) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    const fs::path gfs = intoFolder(fixture("gfs_500hpa.grib2"), "GRIB/NWS");
    fs::copy_file(fixture("gfs_500hpa.grib2"), gfs);
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written(), std::vector<std::string>{"JAN1011M12GFS.QAV"}) << r.output;
    Qav q = readQav(scratchDir() / "JAN1011M12GFS.QAV");
    ASSERT_EQ(q.nx, 144);
    ASSERT_EQ(q.ny, 73);
    const auto points = eccodesFields(gfs);
    ASSERT_FALSE(points.empty());
    // ecCodes' names and the grid file's.
    const std::pair<const char*, const char*> fields[] = {
        {"gh", "HGHT"}, {"t", "TEMP"}, {"u", "UGRD"}, {"v", "VGRD"}};
    for (const auto& [name, word] : fields) {
        SCOPED_TRACE(word);
        const auto reference = eccodesValues(gfs, name, 500);
        const auto& stored = q.fields[{word, " 500", 120}];
        ASSERT_EQ(reference.size(), size_t(144 * 73));
        ASSERT_EQ(stored.size(), reference.size());
        // Within half a step of the packing of differences (and the
        // rounding of its running sums in single precision).
        const double tolerance = 0.5 * q.steps[{word, " 500", 120}] + 1.0e-3;
        double worst = 0.0;
        for (size_t k = 0; k < reference.size(); ++k) {
            // The grid file's rows run from 90S, its points from 0E, 2.5 degrees apart.
            const int j = int(std::lround((points[0].lat[k] + 90.0) / 2.5));
            const int i = int(std::lround(points[0].lon[k] / 2.5));
            worst = std::max(worst, std::fabs(stored[size_t(j * 144 + i)] - reference[k]));
        }
        EXPECT_LE(worst, tolerance);
    }
    EXPECT_EQ(runMacro("JAN1011M12GFS.QAV", "BARB WIND  500 F120\n"), 0);
    const std::string log = readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_EQ(log.find("NOT FOUND"), std::string::npos) << log;
}

// A field with missing points is passed over with its reason: the grid file
// has no code for them, and ecCodes' stand-in 9999 must not become data.
TEST_F(RealGrib, AFieldWithMissingPointsIsPassedOverWithItsReason) {
    // The forecast's header says an NCEP model (the converters take no other).
    const fs::path file = intoFolder(fixture("dspr_temp.grib2"), "GRIB/NWS");
    editedCopy(fixture("dspr_temp.grib2"), file, {{"centre", 7}, {"generatingProcessIdentifier", 96}});
    const auto fields = eccodesFields(file);
    ASSERT_EQ(fields.size(), 1u);
    ASSERT_GT(fields[0].missing, 0);
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(written().empty()) << r.output;
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    // Both counts right: the points missing of all the grid's points, and
    // the values present.
    // The values present, counted from ecCodes' values and its stand-in.
    long present = 0;
    {
        FILE* in = std::fopen(file.c_str(), "rb");
        ASSERT_TRUE(in);
        int err = 0;
        codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err);
        ASSERT_TRUE(h);
        double stand = 0;
        codes_get_double(h, "missingValue", &stand);
        size_t n = 0;
        codes_get_size(h, "values", &n);
        std::vector<double> v(n);
        codes_get_double_array(h, "values", v.data(), &n);
        for (double x : v) present += x != stand;
        codes_handle_delete(h);
        std::fclose(in);
    }
    ASSERT_EQ(present + fields[0].missing, fields[0].points);
    EXPECT_NE(log.find("dspr_temp.grib2 MESSAGE 1 (tmax surface 0): SKIPPED, " + std::to_string(fields[0].missing) +
                       " of " + std::to_string(fields[0].points) + " points missing (" +
                       std::to_string(present) + " values present)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("NOTHING CONVERTED"), std::string::npos) << log;
}

// Polar-stereographic grids across the date line, and one with the North
// Pole inside: the longitudes the program reads from the grid file are
// ecCodes' at every point, not smeared where they pass from +180 to -180
// nor where they turn round the pole.
TEST_F(RealGrib, LongitudesAcrossTheDateLineKeepTheirPrecision) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    struct Case {
        const char* fixture;
        std::vector<std::pair<const char*, long>> edits;  // to the NCEP codes the converters take
        bool pole;                                        // the North Pole lies inside the grid
    };
    const std::vector<std::pair<const char*, long>> cmc = {{"centre", 7},
                                                           {"generatingProcessIdentifier", 96},
                                                           {"table2Version", 2},
                                                           {"indicatorOfParameter", 7}};
    auto cmcAroundThePole = cmc;
    // The CMC grid with its first point moved (thousandths of degrees) so
    // that the pole lies between its points, some 67 and 48 meshes from it.
    cmcAroundThePole.push_back({"latitudeOfFirstGridPoint", 44780});
    cmcAroundThePole.push_back({"longitudeOfFirstGridPoint", -165730});
    const Case cases[] = {
        {"ngm.grb", {{"generatingProcessIdentifier", 96}}, false},  // NGM grid 6
        {"cmc_ps60km.grib", cmc, false},
        {"cmc_ps60km.grib", cmcAroundThePole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        startAgain();
        const fs::path file = intoFolder(fixture(c.fixture), "GRIB/NWS");
        editedCopy(fixture(c.fixture), file, c.edits);
        const auto r = convert("NELMARIK32");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto names = written();
        ASSERT_EQ(names.size(), 1u) << r.output;
        EXPECT_EQ(runMacro(names[0], "ALAT  SFC F000 DUMP\nALON  SFC F000 DUMP\n"), 0);
        const auto dumps = gridDumps();
        ASSERT_EQ(dumps.size(), 2u);
        const EccodesField g = eccodesFields(file).at(0);
        const Qav q = readQav(scratchDir() / names[0]);
        const size_t nx = size_t(q.nx), ny = size_t(q.ny);
        ASSERT_EQ(nx * ny, g.lat.size());
        // The program thins a large grid for display: every s-th point.
        size_t s = 1;
        while (((nx - 1) / s + 1) * ((ny - 1) / s + 1) > dumps[0].size()) ++s;
        const size_t cols = (nx - 1) / s + 1, rows = (ny - 1) / s + 1;
        ASSERT_EQ(dumps[0].size(), cols * rows);
        ASSERT_EQ(dumps[1].size(), cols * rows);
        double worstLat = 0.0, worstLon = 0.0, north = -90.0;
        bool crosses = false, outside = false;
        for (size_t row = 0; row < rows; ++row)
            for (size_t col = 0; col < cols; ++col) {
                // The program's rows run from the south.
                const size_t j = row * s, i = col * s;
                const size_t k = (g.jPositive ? j : ny - 1 - j) * nx + i;
                worstLat = std::max(worstLat, std::fabs(dumps[0][row * cols + col] - g.lat[k]));
                worstLon = std::max(worstLon, std::fabs(longitudeGap(dumps[1][row * cols + col], g.lon[k])));
                // The program shows every longitude between 180 W and 180 E,
                // whatever the file stores to keep its packing precise.
                outside = outside || std::fabs(dumps[1][row * cols + col]) > 180.0;
                crosses = crosses || std::fabs(g.lon[k] - 180.0) < 2.0;
            }
        for (double lat : g.lat) north = std::max(north, lat);
        EXPECT_EQ(north > 89.5, c.pole) << north;
        EXPECT_TRUE(crosses);
        EXPECT_FALSE(outside);
        // Within half a step of the packing (a step of 0.09 degrees on NGM
        // grid 6, whose points are 190 km apart, 0.03 on the 60 km grid)
        // and the rounding of the dump's five digits: a jump from +180 to
        // -180 packed as a difference would make the step some 4 degrees.
        // Round the pole neighbouring longitudes differ by up to 180
        // degrees: still every one is within 0.05 degrees of ecCodes'.
        EXPECT_LE(worstLat, 0.06);
        EXPECT_LE(worstLon, c.pole ? 0.05 : 0.06);
    }
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
uint64_t bigEndianAt(const std::string& b, size_t at, int n) {
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 8 | uint8_t(b[at + size_t(k)]);
    return v;
}

// The messages of a GRIB file, byte for byte, as ecCodes delimits them.
std::vector<std::string> messagesOf(const fs::path& file) {
    std::vector<std::string> out;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return out;
    int err = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err)) {
        const void* buf = nullptr;
        size_t len = 0;
        codes_get_message(h, &buf, &len);
        out.emplace_back(static_cast<const char*>(buf), len);
        codes_handle_delete(h);
    }
    std::fclose(in);
    return out;
}

// A copy of the messages of a file with keys of some of them set: `edit`
// is given each message's number (from 1) and handle.
void editedMessages(const fs::path& from, const fs::path& to,
                    const std::function<void(int, codes_handle*)>& edit) {
    GribFile out(to);
    int number = 0;
    for (const std::string& m : messagesOf(from)) {
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, m.data(), m.size());
        ASSERT_TRUE(h);
        edit(++number, h);
        out.add(h);
    }
}

// The last line of a converter's log.
std::string lastLogLine(const std::string& program) {
    std::istringstream text(readText(scratchDir() / (program + ".LOG")));
    std::string last;
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) last = line;
    return last;
}

// The largest difference between a field of a grid file and ecCodes' values
// of it, the grid file's point of ecCodes' value k given by `at`.
double worstAgainst(const std::vector<float>& stored, const std::vector<double>& reference,
                    const std::function<size_t(size_t)>& at) {
    double worst = 0.0;
    for (size_t k = 0; k < reference.size(); ++k)
        worst = std::max(worst, std::fabs(double(stored.at(at(k))) - reference[k]));
    return worst;
}

// ECMWF writes its 0.1-degree field with every second row running west: the
// grid file holds each value at its own point. ecCodes hands the values in
// the message's order, so the reference turns every second row itself.
TEST_F(RealGrib, AlternateRowsAreTurnedToRunEastward) {
    const fs::path file = intoFolder(fixture("alternate-scanning.grib"), "GRIB/NWS");
    editedCopy(fixture("alternate-scanning.grib"), file,
               {{"centre", 7}, {"generatingProcessIdentifier", 96}});
    FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_TRUE(in);
    int err = 0;
    codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err);
    ASSERT_TRUE(h);
    long ni = 0, nj = 0, alternate = 0, jPositive = 1, iNegative = 1;
    codes_get_long(h, "Ni", &ni);
    codes_get_long(h, "Nj", &nj);
    codes_get_long(h, "alternativeRowScanning", &alternate);
    codes_get_long(h, "jScansPositively", &jPositive);
    codes_get_long(h, "iScansNegatively", &iNegative);
    codes_handle_delete(h);
    std::fclose(in);
    ASSERT_EQ(std::make_tuple(ni, nj, alternate, jPositive, iNegative),
              std::make_tuple(291L, 171L, 1L, 0L, 0L));
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written(), std::vector<std::string>{"AUG0121M12GFS.QAV"}) << r.output;
    Qav q = readQav(scratchDir() / "AUG0121M12GFS.QAV");
    ASSERT_EQ(std::make_pair(q.nx, q.ny), std::make_pair(291, 171));
    const auto reference = eccodesValues(file, "2t", 2);
    ASSERT_EQ(reference.size(), size_t(291 * 171));
    const auto& stored = q.fields[{"TEMP", "  2M", 3}];
    ASSERT_EQ(stored.size(), reference.size());
    // Message rows run from the north, the second, fourth, ... from the east;
    // the grid file's rows run from the south, every one from the west.
    const double worst = worstAgainst(stored, reference, [](size_t k) {
        const size_t row = k / 291, column = k % 291;
        return (170 - row) * 291 + (row % 2 == 1 ? 290 - column : column);
    });
    EXPECT_LE(worst, 0.5 * q.steps[std::make_tuple("TEMP", "  2M", 3)] + 1.0e-3);
}

// A field of the 500 hPa GFS fixture as stored in a grid file, against
// ecCodes' values of it: within half a packing step at every point (rows
// from 90S, points from 0E, 2.5 degrees apart).
template <class Points>
void expectAsEccodesAt500(Qav& q, const std::string& word, const std::string& shortName, const Points& points) {
    SCOPED_TRACE(word);
    const auto reference = eccodesValues(fixture("gfs_500hpa.grib2"), shortName, 500);
    const auto& stored = q.fields[{word, " 500", 120}];
    ASSERT_EQ(stored.size(), reference.size());
    const double worst = worstAgainst(stored, reference, [&](size_t k) {
        return size_t(std::lround((points[0].lat[k] + 90.0) / 2.5) * 144 + std::lround(points[0].lon[k] / 2.5));
    });
    EXPECT_LE(worst, 0.5 * q.steps[std::make_tuple(word, " 500", 120)] + 1.0e-3);
}

// A message that ecCodes cannot read is named with its number and byte
// offset; the messages after it are converted, and the last line and the
// exit status say that the file was damaged.
TEST_F(RealGrib, ADamagedMessageIsNamedAndTheMessagesAfterItConverted) {
    const std::vector<std::string> gfs = messagesOf(fixture("gfs_500hpa.grib2"));
    ASSERT_EQ(gfs.size(), 3u);  // height; temperature; u and v in one message
    std::ifstream era5(fixture("era5-levels-corrupted.grib"), std::ios::binary);
    const std::string corrupted((std::istreambuf_iterator<char>(era5)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
        std::string damaged;                  // the damaged message as the log names it
        std::vector<std::string> converted;   // the GRIB file's fields in the grid file
        std::vector<std::string> passedOver;  // the GRIB file's fields not there
        std::string alsoLogged;
    };
    const Case cases[] = {
        // ERA5's unreadable first message, its second (of ECMWF), then GFS.
        {"first.grib",
         corrupted + gfs[0] + gfs[1] + gfs[2],
         "first.grib MESSAGE 1 AT BYTE 0",
         {"HGHT", "TEMP", "UGRD", "VGRD"},
         {},
         "first.grib MESSAGE 2 (t isobaricInhPa 850): SKIPPED, parameter not known"},
        // The temperature message cut in half between two whole ones.
        {"cut.grib2",
         gfs[0] + gfs[1].substr(0, gfs[1].size() / 2) + gfs[2],
         "cut.grib2 MESSAGE 2 AT BYTE " + std::to_string(gfs[0].size()),
         {"HGHT", "UGRD", "VGRD"},
         {"TEMP"},
         ""},
    };
    const std::map<std::string, std::string> names = {
        {"HGHT", "gh"}, {"TEMP", "t"}, {"UGRD", "u"}, {"VGRD", "v"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        {
            std::ofstream out(intoFolder(c.name, "GRIB/NWS"), std::ios::binary);
            out << c.bytes;
        }
        const auto r = convert("NELMARIK32");
        EXPECT_EQ(r.exitCode, 3) << r.output;
        const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
        EXPECT_NE(log.find(c.damaged + ": DAMAGED, NOT READ"), std::string::npos) << log;
        EXPECT_EQ(log.find("NO GRIB MESSAGES"), std::string::npos) << log;
        if (!c.alsoLogged.empty()) {
            EXPECT_NE(log.find(c.alsoLogged), std::string::npos) << log;
        }
        EXPECT_EQ(lastLogLine("NELMARIK32"), "GRIB FILE DAMAGED: " + c.damaged + " NOT READ") << log;
        ASSERT_EQ(written(), std::vector<std::string>{"JAN1011M12GFS.QAV"}) << log;
        Qav q = readQav(scratchDir() / "JAN1011M12GFS.QAV");
        const auto points = eccodesFields(fixture("gfs_500hpa.grib2"));
        for (const auto& word : c.converted) {
            expectAsEccodesAt500(q, word, names.at(word), points);
        }
        for (const auto& word : c.passedOver) EXPECT_FALSE(q.fields.count({word, " 500", 120})) << word;
    }
}

// A latitude/longitude grid whose corner points are not (N - 1) increments
// apart, and a polar-stereographic grid with no mesh length, are refused
// with the reason: neither would put the values where they belong.
TEST_F(RealGrib, AGridThatContradictsItselfIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::function<codes_handle*()> message;
        std::vector<std::pair<const char*, double>> keys;  // as ecCodes reads them
        std::string reason;
    };
    const auto firstOf = [](const char* name) {
        return [name] {
            const std::string m = messagesOf(fixture(name)).at(0);
            return codes_handle_new_from_message_copy(nullptr, m.data(), m.size());
        };
    };
    const Case cases[] = {
        {"wrong_increment.grib",
         firstOf("regular_ll_wrong_increment.grib"),
         {{"Ni", 72},
          {"Nj", 37},
          {"latitudeOfFirstGridPointInDegrees", 90},
          {"longitudeOfFirstGridPointInDegrees", 0},
          {"latitudeOfLastGridPointInDegrees", -90},
          {"longitudeOfLastGridPointInDegrees", 355},
          {"iDirectionIncrementInDegrees", 2},
          {"jDirectionIncrementInDegrees", 2}},
         "wrong_increment.grib MESSAGE 1 (2t heightAboveGround 2): SKIPPED, the grid contradicts itself: "
         "its corner points 90N 0E and 90S 355E lie 355 degrees of longitude and 180 of latitude apart, "
         "but 72 x 37 points at increments of 2 x 2 degrees span 142 and 72"},
        // ecCodes' own polar-stereographic template.
        {"polar_stereographic.grib",
         [] {
             codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "polar_stereographic_pl_grib1");
             codes_set_long(h, "table2Version", 2);
             codes_set_long(h, "indicatorOfParameter", 11);
             return h;
         },
         {{"DxInMetres", 0}, {"DyInMetres", 0}},
         "polar_stereographic.grib MESSAGE 1 (t isobaricInhPa 850): SKIPPED, polar stereographic grid "
         "with a mesh length of 0 m x 0 m: its points cannot be placed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        codes_handle* h = c.message();
        ASSERT_TRUE(h);
        // The header keys of NCEP's GFS, which the converters take.
        codes_set_long(h, "centre", 7);
        codes_set_long(h, "generatingProcessIdentifier", 96);
        for (const auto& [key, value] : c.keys) {
            double v = 0.0;
            EXPECT_EQ(codes_get_double(h, key, &v), 0) << key;
            EXPECT_DOUBLE_EQ(v, value) << key;
        }
        {
            GribFile f(scratchDir() / "GRIB/NWS" / c.name);
            f.add(h);
        }
        const auto r = convert("NELMARIK32");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_TRUE(written().empty()) << r.output;
        const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

// Only what the grid file's parameters mean is stored under them: an
// ensemble member, or an average of a parameter that the grid file holds as
// an instant value, is passed over with what it is; an accumulation of
// total precipitation is taken. A field found twice names the message it
// left and the one it kept.
TEST_F(RealGrib, FieldsThatAreNotTheModelsOwnArePassedOverNamed) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    const fs::path folder = scratchDir() / "GRIB/NWS";
    fs::create_directories(folder);
    // Two members of one ensemble, with the header of NCEP's GFS.
    for (long member : {5L, 6L})
        editedMessages(fixture("regular_ll_msl.grib"), folder / ("msl_" + std::to_string(member) + ".grib"),
                       [&](int, codes_handle* h) {
                           codes_set_long(h, "generatingProcessIdentifier", 96);
                           codes_set_long(h, "perturbationNumber", member);
                       });
    // GFS at 500 hPa, and a copy whose temperature is an average over the
    // six hours before.
    fs::copy_file(fixture("gfs_500hpa.grib2"), folder / "gfs_500hpa.grib2");
    editedMessages(fixture("gfs_500hpa.grib2"), folder / "gfs_average.grib2",
                   [](int number, codes_handle* h) {
                       if (number != 2) return;
                       EXPECT_EQ(codes_set_long(h, "productDefinitionTemplateNumber", 8), 0);
                       EXPECT_EQ(codes_set_long(h, "typeOfStatisticalProcessing", 0), 0);
                       EXPECT_EQ(codes_set_long(h, "forecastTime", 114), 0);
                       EXPECT_EQ(codes_set_long(h, "lengthOfTimeRange", 6), 0);
                   });
    // NGM: total precipitation accumulated from hour 36 to 48, a twelve-hour
    // amount the grid file has no word for; and over the six hours from 42
    // to 48, its TPC6.
    editedMessages(fixture("ngm.grb"), folder / "ngm.grb", [](int number, codes_handle* h) {
        EXPECT_EQ(codes_set_long(h, "generatingProcessIdentifier", 96), 0);
        if (number == 3) {
            EXPECT_EQ(codes_set_long(h, "startStep", 42), 0);  // hours, the end kept at 48
        }
    });
    writeBytes(folder / "ngm_12h.grb", [] {
        const std::string m = messagesOf(fixture("ngm.grb")).at(2);
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, m.data(), m.size());
        EXPECT_EQ(codes_set_long(h, "generatingProcessIdentifier", 96), 0);
        const void* buf = nullptr;
        size_t len = 0;
        codes_get_message(h, &buf, &len);
        std::string out(static_cast<const char*>(buf), len);
        codes_handle_delete(h);
        return out;
    }());
    // GRIB 1 says the same by its time range indicator: the CMC message as
    // an accumulation of total precipitation over the first 12 hours, and
    // as an average of temperature from hour 6 to 12.
    {
        using Keys = std::vector<std::pair<const char*, long>>;
        const Keys ncep = {{"centre", 7}, {"generatingProcessIdentifier", 96}, {"table2Version", 2}};
        const Keys products[] = {
            {{"indicatorOfParameter", 61},
             {"indicatorOfTypeOfLevel", 1},
             {"level", 0},
             {"timeRangeIndicator", 4},
             {"P1", 0},
             {"P2", 12}},
            {{"indicatorOfParameter", 11}, {"timeRangeIndicator", 3}, {"P1", 6}, {"P2", 12}}};
        const std::string m = messagesOf(fixture("cmc_ps60km.grib")).at(0);
        GribFile f(folder / "cmc.grib");
        for (const Keys& keys : products) {
            codes_handle* h = codes_handle_new_from_message_copy(nullptr, m.data(), m.size());
            ASSERT_TRUE(h);
            for (const Keys& set : {ncep, keys})
                for (const auto& [key, value] : set) EXPECT_EQ(codes_set_long(h, key, value), 0) << key;
            f.add(h);
        }
    }
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    for (const auto& [file, number] : {std::make_pair("msl_5.grib", 5), std::make_pair("msl_6.grib", 6)})
        EXPECT_NE(log.find(std::string(file) + " MESSAGE 1 (prmsl meanSea 0): SKIPPED, ensemble member " +
                           std::to_string(number) + " of 10 (product template 4.1)"),
                  std::string::npos)
            << log;
    EXPECT_NE(
        log.find("gfs_average.grib2 MESSAGE 2 (t isobaricInhPa 500): SKIPPED, average over forecast hours "
                 "114-120 (product template 4.8) of TEMP, which the grid file holds as an instant value"),
        std::string::npos)
        << log;
    EXPECT_NE(
        log.find("HGHT  500 HOUR 120 TWICE: gfs_average.grib2 MESSAGE 1 SKIPPED, gfs_500hpa.grib2 MESSAGE 1 "
                 "KEPT"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("cmc.grib MESSAGE 2 (t isobaricInhPa 300): SKIPPED, average over forecast hours 6-12 "
                       "(time range indicator 3) of TEMP, which the grid file holds as an instant value"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("PMSL"), std::string::npos) << log;
    const auto names = written();
    ASSERT_EQ(names.size(), 3u) << log;
    std::map<std::tuple<std::string, std::string, int>, std::vector<float>> fields;
    std::map<std::tuple<std::string, std::string, int>, float> steps;
    for (const auto& name : names) {
        const Qav q = readQav(scratchDir() / name);
        fields.insert(q.fields.begin(), q.fields.end());
        steps.insert(q.steps.begin(), q.steps.end());
    }
    for (const auto& [key, values] : fields) EXPECT_NE(std::get<0>(key), "PMSL");
    // The temperature stored is GFS's instant one.
    const auto points = eccodesFields(fixture("gfs_500hpa.grib2"));
    const auto temperature = eccodesValues(fixture("gfs_500hpa.grib2"), "t", 500);
    const std::tuple<std::string, std::string, int> temp{"TEMP", " 500", 120};
    ASSERT_EQ(fields[temp].size(), temperature.size());
    EXPECT_LE(worstAgainst(fields[temp], temperature,
                           [&](size_t k) {
                               return size_t(std::lround((points[0].lat[k] + 90.0) / 2.5) * 144 +
                                             std::lround(points[0].lon[k] / 2.5));
                           }),
              0.5 * steps[temp] + 1.0e-3);
    // The six-hour accumulation under the program's word for it, as ecCodes
    // decodes it (NGM's rows run from the south); the twelve-hour one named.
    EXPECT_NE(
        log.find("ngm_12h.grb MESSAGE 1 (tp surface 0): SKIPPED, accumulation over forecast hours 36-48, "
                 "a period the grid file has no word for"),
        std::string::npos)
        << log;
    EXPECT_EQ(fields.count({"TPCP", " SFC", 48}), 0u);
    const auto precipitation = eccodesValues(folder / "ngm.grb", "tp", 0);
    const std::tuple<std::string, std::string, int> tpcp{"TPC6", " SFC", 48};
    ASSERT_EQ(fields[tpcp].size(), precipitation.size());
    EXPECT_LE(worstAgainst(fields[tpcp], precipitation, [](size_t k) { return k; }),
              0.5 * steps[tpcp] + 1.0e-3);
    // The CMC accumulation (its rows run from the south too).
    const auto accumulation = eccodesValues(folder / "cmc.grib", "tp", 0);
    const std::tuple<std::string, std::string, int> tpcp12{"TPCP", " SFC", 12};
    ASSERT_EQ(fields[tpcp12].size(), accumulation.size());
    EXPECT_LE(worstAgainst(fields[tpcp12], accumulation, [](size_t k) { return k; }),
              0.5 * steps[tpcp12] + 1.0e-3);
}

// Each converter in a fresh installation finds its GRIB folder, and a
// refusal says what it found and why it is not converted.
TEST_F(RealGrib, RefusalsSayWhatWasFoundAndWhy) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* folder;   // where the fixture goes (none: the folder as installed)
        const char* fixture;
        int exitStatus;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"NELMARIK32", {}, nullptr, nullptr, 1, {"NOTHING TO CONVERT: NO FILES IN"}},
        {"NUSKETTAVI32", {}, nullptr, nullptr, 1, {"NOTHING TO CONVERT: NO FILES IN"}},
        {"VOSTRANE32", {"OCTETS.WND"}, nullptr, nullptr, 1, {"NOTHING TO CONVERT: NO FILES IN"}},
        {"NELMARIK32", {}, "GRIB/NWS", "spectral.grib1", 1,
         {"spectral.grib1 MESSAGE 1 (t isobaricInhPa 1000): SKIPPED, grid type sh is not converted",
          "NOTHING CONVERTED FROM THE FILE (THE REASONS ARE IN NELMARIK32.LOG)"}},
        {"NELMARIK32", {}, "GRIB/NWS", "no_grid_section.grb", 1,
         {"no_grid_section.grb MESSAGE 1 (gh isobaricInhPa 300): SKIPPED, no grid description section (grid number 6)"}},
        {"VOSTRANE32", {"OCTETS.WND"}, "GRIB/WAFS", "gfs_500hpa.grib2", 1,
         {"gfs_500hpa.grib2 MESSAGE 3 FIELD 2 (v isobaricInhPa 500): SKIPPED, not a WAFS octant (GRIB 1 grids 37 to "
          "44), GRIB 2",
          "NOTHING CONVERTED"}},
        {"VOSTRANE32", {"OCTETS.XYZ"}, nullptr, nullptr, 2,
         {"NO WAFS AREA \"OCTETS.XYZ\"", "AREA CODES: WFG WFD WFW WFE WNG", " WK2 ", " PL8"}},
    };
    std::error_code ec;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.fixture ? c.fixture : "(nothing)"));
        SetUp();
        for (const char* folder : {"GRIB/NWS", "GRIB/MOS", "GRIB/WAFS"})
            for (const auto& e : fs::directory_iterator(scratchDir() / folder, ec)) fs::remove(e.path());
        if (c.fixture) fs::copy_file(fixture(c.fixture), intoFolder(fixture(c.fixture), c.folder));
        fs::remove(scratchDir() / (std::string(c.program) + ".LOG"));
        const auto r = convert(c.program, c.args);
        EXPECT_EQ(r.exitCode, c.exitStatus) << r.output;
        const std::string log = readText(scratchDir() / (std::string(c.program) + ".LOG"));
        for (const auto& text : c.logged) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        EXPECT_TRUE(written().empty());
    }
}

// The GFS 2.5-degree file and a 0.25-degree regional cut dated to the same
// run: each grid goes to a grid file of its own, the one holding the most
// fields under the run's name, the other under the run's name and its size;
// one message whose first latitude moved by 0.002 degree is a grid of its
// own as well, and no field is lost.
TEST_F(RealGrib, EveryGridOfARunIsWrittenToAFileOfItsOwn) {
    const fs::path folder = scratchDir() / "GRIB/NWS";
    fs::copy_file(fixture("gfs_2p50_f000_first40.grib2"), folder / "gfs_2p50.grib2");
    editedCopy(fixture("gfs_0p25_f001_cut.grib2"), folder / "gfs_0p25.grib2", {{"dataDate", 20170322}});
    auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written(), (std::vector<std::string>{"MAR2217M00GFS.QAV", "MAR2217M00GFS_117X98.QAV"}))
        << r.output;
    const Qav global = readQav(scratchDir() / "MAR2217M00GFS.QAV"),
              cut = readQav(scratchDir() / "MAR2217M00GFS_117X98.QAV");
    EXPECT_EQ(std::make_pair(global.nx, global.ny), std::make_pair(144, 73));
    EXPECT_EQ(std::make_pair(cut.nx, cut.ny), std::make_pair(117, 98));
    EXPECT_TRUE(cut.fields.count({"UGRD", " 10M", 1}) && cut.fields.count({"VGRD", " 10M", 1}));
    EXPECT_TRUE(global.fields.count({"HGHT", "   1", 0}) && global.fields.count({"TEMP", "  10", 0}));
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    EXPECT_NE(
        log.find("GRID 2 OF 2 OF MAR2217M00GFS.QAV (117 X 98, 2 FIELDS) GOES TO MAR2217M00GFS_117X98.QAV"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("SKIPPED (one grid"), std::string::npos) << log;
    const size_t globalFields = global.fields.size();

    // One bit of a first latitude: 90.000 to 89.998 in the height at 1 hPa.
    startAgain();
    editedMessages(fixture("gfs_2p50_f000_first40.grib2"), folder / "gfs_2p50.grib2",
                   [](int n, codes_handle* h) {
                       if (n == 5) {
                           EXPECT_EQ(codes_set_long(h, "latitudeOfFirstGridPoint", 89998000), 0);
                       }
                   });
    r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written(), (std::vector<std::string>{"MAR2217M00GFS.QAV", "MAR2217M00GFS_144X73.QAV"}))
        << r.output;
    // The moved field alone has left the run's file.
    EXPECT_EQ(readQav(scratchDir() / "MAR2217M00GFS.QAV").fields.size() + 1, globalFields);
    EXPECT_TRUE(readQav(scratchDir() / "MAR2217M00GFS_144X73.QAV").fields.count({"HGHT", "   1", 0}));
}

// NCEP's grid 220, south polar stereographic (projection centre flag 128),
// its land mask stored as a temperature so that the converters take it.
// Its points are placed by the grid's definition worked by hand here
// (La1 36.899S, Lo1 139.806E, LoV 80W, 25.4 km true at 60S, the south pole;
// GRIB 1's sphere of 6367.47 km), the land mask shows Antarctica and the tip of
// South America where they are, and the program draws the grid around the
// south pole.
TEST_F(RealGrib, ASouthernPolarStereographicGridLiesAroundTheSouthPole) {
    const fs::path file = scratchDir() / "GRIB/NWS/grid220.grib1";
    editedCopy(fixture("ref_grid_220.landmask.grib1"), file, {{"indicatorOfParameter", 11}});
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written().size(), 1u) << r.output;
    const Qav q = readQav(scratchDir() / written()[0]);
    ASSERT_EQ(std::make_pair(q.nx, q.ny), std::make_pair(345, 355));
    // Snyder (1987), south polar aspect: rho = R (1 + sin 60) tan(45 + lat/2),
    // x = rho sin(lon - LoV), y = rho cos(lon - LoV).
    const double kDeg = 3.14159265358979323846 / 180.0, k = 6367.47 * (1.0 + std::sin(60.0 * kDeg)) / 25.4;
    const auto grid = [&](double lat, double lon, double& x, double& y) {
        const double rho = k * std::tan((45.0 + lat / 2.0) * kDeg);
        x = rho * std::sin((lon - 280.0) * kDeg);
        y = rho * std::cos((lon - 280.0) * kDeg);
    };
    double x1 = 0, y1 = 0;
    grid(-36.899, 139.806, x1, y1);
    const auto& land = q.fields.at({"TEMP", " SFC", 24});
    const auto& alat = q.fields.at({"ALAT", " SFC", 0});
    const auto& alon = q.fields.at({"ALON", " SFC", 0});
    const auto alorAt = q.fields.find({"ALOR", " SFC", 0});
    const std::vector<float>* alor = alorAt == q.fields.end() ? nullptr : &alorAt->second;
    struct Place {
        const char* name;
        double lat, lon;
        float land;
    };
    const Place places[] = {{"the south pole", -90.0, 0.0, 1.0f},
                            {"80S 0E, Queen Maud Land", -80.0, 0.0, 1.0f},
                            {"75S 100E, East Antarctica", -75.0, 100.0, 1.0f},
                            {"65S 62W, Antarctic Peninsula", -65.0, -62.0, 1.0f},
                            {"55S 68W, Tierra del Fuego", -55.0, -68.0, 1.0f},
                            {"60S 0E, Southern Ocean", -60.0, 0.0, 0.0f},
                            {"50S 100E, Indian Ocean", -50.0, 100.0, 0.0f},
                            {"70S 100W, Amundsen Sea", -70.0, -100.0, 0.0f}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        double x = 0, y = 0;
        grid(p.lat, p.lon, x, y);
        const long i = std::lround(x - x1), j = std::lround(y - y1);
        ASSERT_TRUE(i >= 0 && i < 345 && j >= 0 && j < 355);
        const size_t at = size_t(j * 345 + i);
        EXPECT_NEAR(land[at], p.land, 0.01);
        // The stored position of that point (ALON with what its packing
        // misses, ALOR, added back as the program does): the definition's,
        // within the packing of the positions (a tenth of a mesh, 2.5 km).
        double px = 0, py = 0;
        grid(alat[at], -(alon[at] + (alor ? (*alor)[at] : 0.0f)), px, py);
        EXPECT_NEAR(px - x1, double(i), 0.1);
        EXPECT_NEAR(py - y1, double(j), 0.1);
    }
    // The program: the stored description makes a southern projection whose
    // pole lies where the definition puts it, and whose grid coordinates
    // go back to the definition's positions.
    ProjectionStaging st;
    auto gds = q.gds;
    ASSERT_TRUE(
        griddata::deriveGeometryV2(qav::modelWord(q.model, 255), st, gds, GeometryCaller::Reader).accepted);
    EXPECT_LT(st.XMESHL, 0.0f);
    double poleX = 0, poleY = 0;
    grid(-90.0, 0.0, poleX, poleY);
    EXPECT_NEAR(st.XI, poleX - x1 + 1.0, 0.02);
    EXPECT_NEAR(st.YJ, poleY - y1 + 1.0, 0.02);
    for (const auto& [i, j] : {std::pair{1, 1}, std::pair{345, 355}, std::pair{200, 50}}) {
        float lat = 0, lon = 0;
        W3FB05(float(i) - st.XI, float(j) - st.YJ, st.XMESHL, st.ORIENT, 0.0f, 0.0f, st.TRULAT,
               st.ProjectionCode, lat, lon);
        double x = 0, y = 0;
        grid(lat, -lon, x, y);
        EXPECT_NEAR(x - x1 + 1.0, double(i), 0.02) << i << " " << j;
        EXPECT_NEAR(y - y1 + 1.0, double(j), 0.02) << i << " " << j;
    }
}

// A picture saved by an unattended run and the plot window it shows (grid
// coordinates of the whole grid, the last the log gives), with the map lines
// drawn magenta so that the field's black lines stand apart from the coasts.
struct Drawn {
    QImage picture;
    double west = 0, south = 0, east = 0, north = 0;
    std::string log;
    // The pixel of a grid point (columns from the left, rows from the top).
    std::pair<double, double> pixel(double i, double j) const {
        return {(i - west) / (east - west) * picture.width() - 0.5,
                picture.height() - (j - south) / (north - south) * picture.height() - 0.5};
    }
    // Whether a black pixel (a contour, its label or a barb) lies within
    // `radius` pixels of the grid point.
    bool blackNear(double i, double j, double radius) const {
        const auto [x, y] = pixel(i, j);
        const int r = int(std::ceil(radius));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
                if (dx * dx + dy * dy > radius * radius || px < 0 || py < 0 || px >= picture.width() ||
                    py >= picture.height())
                    continue;
                const QRgb c = picture.pixel(px, py);
                if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 60) return true;
            }
        return false;
    }
    bool inside(double i, double j, double margin) const {
        const auto [x, y] = pixel(i, j);
        return x > margin && y > margin && x < picture.width() - margin && y < picture.height() - margin;
    }
};

Drawn drawnPicture(const std::string& gridFile, const std::string& lines, const std::string& name) {
    Drawn d;
    std::string settings = readText(scratchDir() / "USER/KESTCFG.DAT");
    size_t at = 0;
    for (int line = 1; line < 40; ++line) at = settings.find('\n', at) + 1;  // line 40: map lines
    const size_t end = settings.find('\n', at);
    std::string magenta = " 255   0 255";
    magenta.resize(end - at, ' ');
    writeText("USER/KESTCFG.DAT", settings.substr(0, at) + magenta + settings.substr(end));
    writeText("MACROS/DRAW.CMD", "LOOP\n" + lines + "SAVS " + name + "\nENDL\n");
    fs::remove(scratchDir() / "KESTOVARN.LOG");
    const auto r = runProgramUnattended({gridFile, "DRAW."});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    d.log = readText(scratchDir() / "KESTOVARN.LOG");
    d.picture = QImage(QString::fromStdString((scratchDir() / "PRTFIL" / (name + ".PNG")).string()));
    const size_t window = d.log.rfind("XLLFT,YLLFT,XURHT,YURHT");
    if (window != std::string::npos)
        std::istringstream(d.log.substr(window + 23)) >> d.west >> d.south >> d.east >> d.north;
    return d;
}

// Southern grids draw their field as northern ones do: NCEP's grid 220 (its
// land mask recoded as a temperature, converted by NELMARIK32) has contours
// along the coast of Antarctica and of the Peninsula, and none inland nor
// over the open sea; grid 28 (65 x 65 points of 381 km, the south pole at
// point 33, 33), written as a version-2 file and as a version-1 file of grid
// number 28, draws its heights as circles of latitude, whole (AREA 0 0 0)
// and around a point, and its winds as barbs all round the pole.
TEST_F(RealGrib, SouthernGridsDrawTheirField) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    const double kDeg = 3.14159265358979323846 / 180.0;
    editedCopy(fixture("ref_grid_220.landmask.grib1"), scratchDir() / "GRIB/NWS/grid220.grib1",
               {{"indicatorOfParameter", 11}});
    const auto r = convert("NELMARIK32");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written().size(), 1u) << r.output;
    // Grid 220 by its definition (Snyder 1987, south polar aspect; La1
    // 36.899S, Lo1 139.806E, LoV 80W, 25.4 km true at 60S, GRIB 1's sphere
    // of 6367.47 km): the grid point of a place.
    const double k = 6367.47 * (1.0 + std::sin(60.0 * kDeg)) / 25.4;
    const auto snyder = [&](double lat, double lonEast) {
        const double rho = k * std::tan((45.0 + lat / 2.0) * kDeg);
        return std::pair{rho * std::sin((lonEast - 280.0) * kDeg), rho * std::cos((lonEast - 280.0) * kDeg)};
    };
    // (Named apart from a structured binding, which a lambda cannot take in clang.)
    const auto first = snyder(-36.899, 139.806);
    const double x1 = first.first, y1 = first.second;
    const auto point220 = [&](double lat, double lonEast) {
        const auto [x, y] = snyder(lat, lonEast);
        return std::pair{x - x1 + 1.0, y - y1 + 1.0};
    };
    struct Place {
        const char* name;
        double lat, lonEast;
        bool coast;
    };
    // Stations on the coast (positions of the stations' own records) and
    // places far from any coast.
    const Place whole[] = {{"Mawson", -67.60, 62.87, true},
                           {"Davis", -68.58, 77.97, true},
                           {"Mirny", -66.55, 93.01, true},
                           {"Casey", -66.28, 110.53, true},
                           {"Dumont d'Urville", -66.66, 140.00, true},
                           {"Esperanza", -63.40, -56.99, true},
                           {"the south pole", -90.0, 0.0, false},
                           {"Vostok", -78.46, 106.84, false},
                           {"Dome C", -75.10, 123.35, false},
                           {"60S 0E", -60.0, 0.0, false},
                           {"55S 160W", -55.0, -160.0, false}};
    const Place peninsula[] = {{"Esperanza", -63.40, -56.99, true},
                               {"Palmer", -64.77, -64.05, true},
                               {"Rothera", -67.57, -68.13, true},
                               {"Bellingshausen Sea, 68S 80W", -68.0, -80.0, false},
                               {"Weddell Sea, 65S 45W", -65.0, -45.0, false}};
    // The whole grid, then the Peninsula: within two retrieved meshes of each
    // station a contour of 0.5 (coast between land 1 and sea 0); none
    // within four meshes of the others.
    const std::pair<std::string, std::vector<Place>> charts[] = {
        {"", std::vector<Place>(std::begin(whole), std::end(whole))},
        {"AREA -66.00 62.00 16.00\n", std::vector<Place>(std::begin(peninsula), std::end(peninsula))}};
    for (const auto& [area, places] : charts) {
        SCOPED_TRACE(area);
        const Drawn d = drawnPicture(written()[0], area + "TEMP  SFC F024 CI.5\n", "SOUTH");
        ASSERT_FALSE(d.picture.isNull()) << d.log;
        EXPECT_EQ(d.log.find("RETRIEVAL WINDOW KEPT"), std::string::npos);
        EXPECT_EQ(d.log.find("DOES NOT FIT THE GRID"), std::string::npos);
        ASSERT_LT(d.west, d.east);
        ASSERT_LT(d.south, d.north);
        // The thinning step of the retrieved grid, from the log.
        int step = 1;
        const size_t thin = d.log.rfind("ISBSKP,RSCRN=");
        if (thin != std::string::npos) step = std::stoi(d.log.substr(thin + 13 + 20, 5));
        const double mesh = double(step) * d.picture.width() / (d.east - d.west);
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            const auto [i, j] = point220(p.lat, p.lonEast);
            ASSERT_TRUE(d.inside(i, j, 4.0 * mesh));
            EXPECT_EQ(d.blackNear(i, j, std::max(2.0 * mesh, 4.0)), p.coast) << "mesh " << mesh << " px";
        }
    }

    // Grid 28: its points by the published form of the polar stereographic
    // grid description (the sphere of 6371.2 km; the south pole lies at
    // point 33, 33); heights of 5000 m + 8 m per degree from the pole.
    const double de = 6371200.0 * (1.0 + std::sin(60.0 * kDeg)), mesh28 = 381000.0;
    const auto point28 = [&](double lat, double lonEast) {
        const double dr = de * std::tan((45.0 + lat / 2.0) * kDeg), a = (lonEast - 100.0) * kDeg;
        return std::pair{33.0 - std::sin(a) * dr / mesh28, 33.0 - std::cos(a) * dr / mesh28};
    };
    std::vector<float> alat, alon, hght, u(65 * 65, 20.0f), v(65 * 65, 5.0f);
    for (int j = 1; j <= 65; ++j)
        for (int i = 1; i <= 65; ++i) {
            const double x = -(i - 33.0) * mesh28, y = -(j - 33.0) * mesh28;
            const double lat = 2.0 * std::atan(std::hypot(x, y) / de) / kDeg - 90.0;
            const double lonEast = 100.0 + std::atan2(x, y) / kDeg;
            alat.push_back(float(lat));
            alon.push_back(float(-std::remainder(lonEast, 360.0)));
            hght.push_back(float(5000.0 + 8.0 * (lat + 90.0)));
        }
    {
        std::ofstream raw(scratchDir() / "grid28.raw", std::ios::binary);
        for (const auto* f : {&alat, &alon, &hght, &u, &v})
            raw.write(reinterpret_cast<const char*>(f->data()), std::streamsize(f->size() * 4));
    }
    const size_t bytes = 65 * 65 * 4;
    writeText("grid28.txt", "ALAT SFC 0 grid28.raw 0\nALON SFC 0 grid28.raw " + std::to_string(bytes) +
                                "\nHGHT 500 0 grid28.raw " + std::to_string(2 * bytes) +
                                "\nUGRD 300 0 grid28.raw " + std::to_string(3 * bytes) +
                                "\nVGRD 300 0 grid28.raw " + std::to_string(4 * bytes) + "\n");
    const std::string qavwrite = std::string(KEST_QAVWRITE_CLI) +
                                 " --nx 65 --ny 65 --run 2022122000 --manifest " +
                                 (scratchDir() / "grid28.txt").string() + " > /dev/null";
    ASSERT_EQ(std::system((qavwrite + " --out " + (scratchDir() / "SOUTH2.QAV").string() +
                           " --gds 5,65,65,20826,145000,8,100000,381000,381000,128,64")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((qavwrite + " --out " + (scratchDir() / "SOUTH1.QAV").string() +
                           " --version 1 --grid-number 28")
                              .c_str()),
              0);
    for (const char* file : {"SOUTH2.QAV", "SOUTH1.QAV"})
        for (const char* area : {"", "AREA 0 0 0\n", "AREA -50.00 -30.00 60.00\n"}) {
            SCOPED_TRACE(std::string(file) + " " + area);
            // Without AREA the grid is shown as it opens, with no area kept
            // from a run before.
            fs::remove(scratchDir() / "INITMAP.CRD");
            // Contours every 100 m: circles at 77.5S, 65S, 52.5S, 40S, ...;
            // none at 46.25S, halfway between two.
            const Drawn d = drawnPicture(file, std::string(area) + "HGHT  500 C100\n", "SOUTH");
            ASSERT_FALSE(d.picture.isNull()) << d.log;
            EXPECT_EQ(d.log.find("RETRIEVAL WINDOW KEPT"), std::string::npos);
            EXPECT_EQ(d.log.find("DOES NOT FIT THE GRID"), std::string::npos);
            ASSERT_LT(d.west, d.east);
            ASSERT_LT(d.south, d.north);
            int seen = 0;
            for (double lonEast = 0.0; lonEast < 360.0; lonEast += 30.0) {
                const auto [i, j] = point28(-40.0, lonEast);
                const auto [hi, hj] = point28(-46.25, lonEast);
                if (!d.inside(i, j, 6.0) || !d.inside(hi, hj, 6.0)) continue;
                ++seen;
                EXPECT_TRUE(d.blackNear(i, j, 4.0)) << "40S " << lonEast << "E";
                EXPECT_FALSE(d.blackNear(hi, hj, 4.0)) << "46.25S " << lonEast << "E";
            }
            EXPECT_GE(seen, 3);
            // Winds of 20.6 m/s everywhere: a barb in every quarter of the picture.
            fs::remove(scratchDir() / "INITMAP.CRD");
            const Drawn b = drawnPicture(file, std::string(area) + "BARB WIND  300\n", "SOUTHB");
            ASSERT_FALSE(b.picture.isNull()) << b.log;
            const int w = b.picture.width(), h = b.picture.height();
            for (int q = 0; q < 4; ++q) {
                int black = 0;
                for (int y = h / 10 + (q / 2) * h * 2 / 5; y < h / 10 + (q / 2 + 1) * h * 2 / 5; ++y)
                    for (int x = (q % 2) * w / 2; x < (q % 2 + 1) * w / 2; ++x) {
                        const QRgb c = b.picture.pixel(x, y);
                        black += std::max({qRed(c), qGreen(c), qBlue(c)}) < 60;
                    }
                EXPECT_GT(black, 200) << "quarter " << q;
            }
        }
}

// A forecast step is stored as the hour it is: 60 minutes at hour 1, two
// hours given in minutes at hour 2; a step that is no whole hour is passed
// over naming it, in GRIB 1 and 2; HRRR's 15-minute steps likewise.
TEST_F(RealGrib, StepsThatAreNotWholeHoursArePassedOverNamingTheirStep) {
    const fs::path folder = scratchDir() / "GRIB/NWS";
    for (const auto& [name, minutes] : {std::pair{"m90", 90L}, std::pair{"m120", 120L}}) {
        editedCopy(fixture("ref_grid_220.landmask.grib1"), folder / (std::string(name) + ".grib1"),
                   {{"indicatorOfParameter", 11}, {"timeRangeIndicator", 0}, {"unitOfTimeRange", 0}, {"P1", minutes}, {"P2", 0}});
        editedCopy(fixture("gfs_0p25_f001_cut.grib2"), folder / (std::string(name) + ".grib2"),
                   {{"indicatorOfUnitOfTimeRange", 0}, {"forecastTime", minutes}});
    }
    editedCopy(fixture("hrrr_srad.grib2"), folder / "hrrr.grib2",
               {{"generatingProcessIdentifier", 96},
                {"parameterCategory", 1},
                {"parameterNumber", 8},
                {"typeOfStatisticalProcessing", 1}});
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    for (const char* line :
         {"m90.grib1 MESSAGE 1 (t surface 0): SKIPPED, forecast step 90 min is not a whole hour",
          "m90.grib2 MESSAGE 1 (10u heightAboveGround 10): SKIPPED, forecast step 90 min is not a whole hour",
          "hrrr.grib2 MESSAGE 1 (tp surface 0): SKIPPED, forecast step 0-15 min is not a whole hour",
          "hrrr.grib2 MESSAGE 2 (tp surface 0): SKIPPED, forecast step 15-30 min is not a whole hour",
          "hrrr.grib2 MESSAGE 3 (tp surface 0): SKIPPED, forecast step 30-45 min is not a whole hour",
          "hrrr.grib2 MESSAGE 4 (tp surface 0): SKIPPED, accumulation over forecast steps 45-60 min, a "
          "period "
          "the grid file has no word for"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    std::map<std::string, std::set<std::tuple<std::string, std::string, int>>> held;
    for (const auto& name : written()) {
        const Qav q = readQav(scratchDir() / name);
        for (const auto& [key, values] : q.fields)
            if (std::get<0>(key) == "TEMP" || std::get<0>(key) == "UGRD" || std::get<0>(key) == "TPCP")
                held[q.gds[0] == 5 ? "polar" : q.gds[0] == 3 ? "lambert" : "latlon"].insert(key);
    }
    using Key = std::tuple<std::string, std::string, int>;
    EXPECT_EQ(held["polar"], (std::set<Key>{{"TEMP", " SFC", 2}}));
    EXPECT_EQ(held["latlon"], (std::set<Key>{{"UGRD", " 10M", 2}}));
    // HRRR's last quarter of an hour is no total since the run.
    EXPECT_EQ(held["lambert"], (std::set<Key>{}));
}

// What the log says of a message is what the message holds: a template
// ecCodes cannot read is named with the codes of its own section (a
// product template, a HEALPix grid's template 3.150), and a grid scanned
// northward from 90N is the contradiction it is.
TEST_F(RealGrib, PassOverLinesSayWhatTheMessageHolds) {
    const fs::path folder = scratchDir() / "GRIB/NWS";
    std::string m = messagesOf(fixture("gfs_2p50_f000_first40.grib2"))[5];  // temperature at 1 hPa
    // Product definition template 4.107 (octets 8-9 of section 4).
    size_t at = 16;
    while (at + 5 <= m.size() && m[at + 4] != 4) at += bigEndianAt(m, at, 4);
    ASSERT_LT(at, m.size());
    m[at + 7] = 0;
    m[at + 8] = char(107);
    writeBytes(folder / "template.grib2", m);
    // The same message on a HEALPix grid, grid definition template 3.150
    // (octets 13-14 of section 3), which ecCodes does not name.
    std::string healpix = messagesOf(fixture("gfs_2p50_f000_first40.grib2"))[5];
    size_t s3 = 16;
    while (s3 + 5 <= healpix.size() && healpix[s3 + 4] != 3) s3 += bigEndianAt(healpix, s3, 4);
    ASSERT_LT(s3, healpix.size());
    healpix[s3 + 12] = 0;
    healpix[s3 + 13] = char(150);
    writeBytes(folder / "healpix.grib2", healpix);
    editedMessages(fixture("gfs_2p50_f000_first40.grib2"), folder / "flipped.grib2",
                   [](int n, codes_handle* h) {
                       if (n == 6) {
                           EXPECT_EQ(codes_set_long(h, "jScansPositively", 1), 0);
                       }
                   });
    const auto r = convert("NELMARIK32");
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    EXPECT_NE(log.find("template.grib2 MESSAGE 1 (discipline 0 category 0 number 0, product template 4.107): "
                       "SKIPPED, product template 4.107 is not converted"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("its parameter (discipline 0 category 0 number 0) is TEMP"), std::string::npos) << log;
    EXPECT_NE(log.find("healpix.grib2 MESSAGE 1 ("), std::string::npos) << log;
    EXPECT_NE(log.find("): SKIPPED, grid definition template 3.150 is not converted"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("( -1)"), std::string::npos) << log;
    EXPECT_NE(
        log.find(
            "flipped.grib2 MESSAGE 6 (t isobaricInhPa 1): SKIPPED, the grid contradicts itself: it scans "
            "northward from 90N, but its last row lies at 90S, 180 degrees to the south"),
        std::string::npos)
        << log;
}

// The converters read USER\KESTCFG.DAT by the program's rule: a GRIB folder
// written in lower case is the installation's GRIB\NWS\, and a grid data
// folder outside the installation is not used, in the program's words, so
// that the grid file lands where the program looks.
TEST_F(RealGrib, TheConvertersReadTheSettingsFileAsTheProgramDoes) {
    const std::string settings = readText(scratchDir() / "USER/KESTCFG.DAT");
    std::vector<std::string> lines;
    std::istringstream in(settings);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 5u);
    const fs::path outside = scratchDir().parent_path() / "OUTSIDE_GRIDS";
    fs::create_directories(outside);
    lines[1] = "grib\\nws\\";
    lines[4] = outside.string() + "/";
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    writeText("USER/KESTCFG.DAT", text);
    fs::copy_file(fixture("gfs_0p25_f001_cut.grib2"), scratchDir() / "GRIB/NWS/gfs.grib2");
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    EXPECT_NE(log.find("KESTCFG.DAT LINE 5 (GRID DATA FOLDER) \"" + outside.string() +
                       "/\" LIES OUTSIDE THE INSTALLATION FOLDER: .\\ TAKEN INSTEAD"),
              std::string::npos)
        << log;
    EXPECT_EQ(written(), std::vector<std::string>{"JUL2017M00GFS.QAV"}) << log;
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(runMacro("JUL2017M00GFS.QAV", "UGRD  10M F001 DUMP\n"), 0);
    fs::remove_all(outside);
}

// A grid file is put in place whole or not at all: on a full disk the
// converter says the system's reason naming the file, ends 4 and leaves no
// temporary; a grid file that is there is never replaced. TARVELD copies
// the same way, and a second run that copies nothing says so.
TEST_F(RealGrib, GridFilesAndCopiesAreWrittenWholeOrNotAtAll) {
    fs::copy_file(fixture("gfs_0p25_f001_cut.grib2"), scratchDir() / "GRIB/NWS/gfs.grib2");
    // The fault is the converters' alone: this process never reads it.
    core::setWriteFault(std::nullopt);
    setenv("KEST_WRITE_FAULT", "ENOSPC:.QAV", 1);
    auto r = convert("NELMARIK32");
    unsetenv("KEST_WRITE_FAULT");
    EXPECT_EQ(r.exitCode, 4) << r.output;
    EXPECT_EQ(lastLogLine("NELMARIK32").rfind("CANNOT WRITE ", 0), 0u) << r.output;
    EXPECT_NE(lastLogLine("NELMARIK32").find("JUL2017M00GFS.QAV: "), std::string::npos) << r.output;
    for (const auto& e : fs::directory_iterator(scratchDir()))
        EXPECT_EQ(e.path().filename().string().find("JUL2017M00GFS"), std::string::npos) << e.path();
    // The user's own file of that name stays as it is.
    writeText("JUL2017M00GFS.QAV", "the user's own");
    r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(readText(scratchDir() / "JUL2017M00GFS.QAV"), "the user's own");

    // TARVELD: a request copied once, then again (nothing copied), then on a
    // full disk into a folder where the file is not.
    fs::copy_file(fs::path(KEST_BIN_DIR) / "TARVELD", scratchDir() / "BIN" / "TARVELD",
                  fs::copy_options::overwrite_existing);
    fs::create_directories(scratchDir() / "ARCHIVE");
    fs::copy_file(fixture("hrrr_srad.grib2"), scratchDir() / "ARCHIVE/HRRR.GRB2",
                  fs::copy_options::overwrite_existing);
    writeText("GRIB/USER/REQ.DAT", "HRRR.GRB2 2\n");
    r = convert("TARVELD", {"REQ.DAT"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("1 FILES COPIED, 0 THERE ALREADY, 0 NOT"), std::string::npos) << r.output;
    r = convert("TARVELD", {"REQ.DAT"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("0 FILES COPIED, 1 THERE ALREADY, 0 NOT"), std::string::npos) << r.output;
    writeText("GRIB/USER/REQ.DAT", "HRRR.GRB2 1\n");
    setenv("KEST_WRITE_FAULT", "ENOSPC", 1);
    r = convert("TARVELD", {"REQ.DAT"});
    unsetenv("KEST_WRITE_FAULT");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("NOT DONE: CANNOT WRITE "), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(scratchDir() / "GRIB/WAFS/HRRR.GRB2"));
    for (const auto& e : fs::directory_iterator(scratchDir() / "GRIB/WAFS")) ADD_FAILURE() << e.path();
}

// The converters and TARVELD on a disk without hard links and without an
// atomic "rename unless there" (FAT, exFAT, many network shares: the
// writing routine's seam stands for it): the grid file and the copy are
// written, and a file there already is still kept. A name as long as a
// folder takes is copied; a folder TARVELD cannot make is named, with the
// system's reason, instead of blaming the file.
TEST_F(RealGrib, ConvertersAndCopiesWorkOnEveryDisk) {
    fs::copy_file(fixture("gfs_0p25_f001_cut.grib2"), scratchDir() / "GRIB/NWS/gfs.grib2");
    core::setWriteFault(std::nullopt);
    setenv("KEST_WRITE_FAULT", "EINVAL@RENAMEAT2,EPERM@LINK", 1);
    auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(written(), std::vector<std::string>{"JUL2017M00GFS.QAV"}) << r.output;
    const std::string grid = readText(scratchDir() / "JUL2017M00GFS.QAV");
    r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(readText(scratchDir() / "JUL2017M00GFS.QAV") == grid);

    fs::copy_file(fs::path(KEST_BIN_DIR) / "TARVELD", scratchDir() / "BIN" / "TARVELD",
                  fs::copy_options::overwrite_existing);
    const std::string longName = std::string(245, 'H') + ".GRB2";
    writeText("ARCHIVE/" + longName, "grib bytes");
    writeText("GRIB/USER/REQ.DAT", longName + " 2\n");
    r = convert("TARVELD", {"REQ.DAT"});
    unsetenv("KEST_WRITE_FAULT");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readText(scratchDir() / "GRIB/NWS" / longName), "grib bytes");
    for (const auto& e : fs::directory_iterator(scratchDir() / "GRIB/NWS"))
        EXPECT_EQ(e.path().filename().string().find(".tmp~"), std::string::npos) << e.path();

    // A plain file where the folder should be made.
    writeText("GRIB/WAFS/Sub", "in the way");
    writeText("GRIB/USER/REQ.DAT", longName + " 1 Sub\\Deeper\n");
    r = convert("TARVELD", {"REQ.DAT"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("NOT DONE: CANNOT MAKE THE FOLDER GRIB\\WAFS\\Sub\\Deeper: A PART OF THE PATH IS NOT A FOLDER"), std::string::npos)
        << r.output;
    EXPECT_EQ(readText(scratchDir() / "GRIB/WAFS/Sub"), "in the way");
}

// A message with keys set by ecCodes, as a user edits a message of a file.
std::string editedMessage(const std::string& m, const std::function<void(codes_handle*)>& edit) {
    codes_handle* h = codes_handle_new_from_message_copy(nullptr, m.data(), m.size());
    EXPECT_TRUE(h);
    if (!h) return {};
    edit(h);
    const void* buf = nullptr;
    size_t len = 0;
    codes_get_message(h, &buf, &len);
    std::string out(static_cast<const char*>(buf), len);
    codes_handle_delete(h);
    return out;
}
// Where section `number` of a GRIB 2 message starts.
size_t sectionAt(const std::string& m, int number) {
    for (size_t at = 16; at + 5 <= m.size(); at += bigEndianAt(m, at, 4))
        if (m[at + 4] == char(number)) return at;
    return std::string::npos;
}
// A key of a message as ecCodes reads it.
double eccodesKey(const std::string& m, const char* key) {
    codes_handle* h = codes_handle_new_from_message_copy(nullptr, m.data(), m.size());
    double v = std::nan("");
    if (h) codes_get_double(h, key, &v);
    codes_handle_delete(h);
    return v;
}

// No damaged byte hangs or aborts a converter, and what is lost is named: an
// earth of 1E-122 m (one byte of a Mercator message) is refused before any
// position is worked out; values ecCodes cannot decode (a data template
// 5.99, CCSDS data with 30 bits flipped, a JPEG 2000 code stream without its
// start marker) make their message
// damaged (status 3, the last line naming it and its byte); a Lambert grid
// whose standard parallel lies beyond the pole has no positions and is
// passed over by name; a file that cannot be read beside a good one is no
// success, with the system's reason, and a folder or named pipe in the GRIB
// folder is named. In each case the good file beside is converted.
TEST_F(RealGrib, DamagedBytesNeitherHangNorAbortAConverter) {
    const fs::path folder = scratchDir() / "GRIB/NWS";
    const std::string good = "gfs_500hpa.grib2";  // JAN1011M12GFS.QAV
    const std::vector<std::string> gfs = messagesOf(fixture("gfs_500hpa.grib2"));
    ASSERT_EQ(gfs.size(), 3u);
    struct Case {
        const char* what;
        std::function<void()> make;  // puts the damaged file beside the good one
        int exitCode;
        std::vector<std::string> logged;  // lines (or their start) the log holds
        std::string last;                 // how the last line starts
    };
    // The Mercator message of the corpus with every point present, its
    // earth's radius scaled by 10^-128 (octet 16 of section 3, byte 52).
    const std::string mercator =
        editedMessage(messagesOf(fixture("dspr_temp.grib2")).at(0), [](codes_handle* h) {
            codes_set_long(h, "centre", 7);
            codes_set_long(h, "generatingProcessIdentifier", 96);
            size_t n = 0;
            codes_get_size(h, "values", &n);
            std::vector<double> v(n);
            codes_get_double_array(h, "values", v.data(), &n);
            double missing = 0;
            codes_get_double(h, "missingValue", &missing);
            for (double& x : v)
                if (x == missing) x = 280.0;
            EXPECT_EQ(codes_set_long(h, "bitmapPresent", 0), 0);
            EXPECT_EQ(codes_set_double_array(h, "values", v.data(), n), 0);
        });
    std::string tinyEarth = mercator;
    ASSERT_EQ(sectionAt(tinyEarth, 3) + 15, 52u);
    tinyEarth[52] = char(0x80);
    char earth[96];
    std::snprintf(earth, sizeof earth, "an earth of radius %g m, which no planet has",
                  eccodesKey(tinyEarth, "radius"));
    // Data template 5.99 in the temperature (octets 10-11 of section 5).
    std::string template99 = gfs[0] + gfs[1] + gfs[2];
    const size_t s5 = gfs[0].size() + sectionAt(gfs[1], 5);
    template99[s5 + 9] = 0;
    template99[s5 + 10] = char(99);
    // The temperature packed by ecCodes in CCSDS, 30 bits of its data flipped.
    std::string ccsds = editedMessage(gfs[1], [](codes_handle* h) {
        size_t len = 0;
        EXPECT_EQ(codes_set_string(h, "packingType", "grid_ccsds", &len), 0);
    });
    const size_t c7 = sectionAt(ccsds, 7), data = ccsds.size() - 4 - (c7 + 5);
    for (size_t b = 0; b < 30; ++b) ccsds[c7 + 5 + (b * 37) % data] ^= char(1 << (b % 8));
    ccsds = gfs[0] + ccsds + gfs[2];
    // The CMC field (JPEG 2000) with the start marker of its code stream zeroed.
    std::string jpeg =
        editedMessage(messagesOf(fixture("cmc_glb_tmp_1hpa.grib2")).at(0), [](codes_handle* h) {
            codes_set_long(h, "centre", 7);
            codes_set_long(h, "generatingProcessIdentifier", 96);
        });
    const size_t s7 = sectionAt(jpeg, 7);
    ASSERT_NE(s7, std::string::npos);
    ASSERT_EQ(jpeg.substr(s7 + 5, 4), std::string("\xff\x4f\xff\x51"));
    jpeg[s7 + 5] = jpeg[s7 + 6] = 0;
    // HRRR's Lambert grid as an hour-1 temperature, its first standard
    // parallel at 105.6 degrees; ecCodes' positions of it counted here.
    const std::string lambert =
        editedMessage(messagesOf(fixture("hrrr_srad.grib2")).at(0), [](codes_handle* h) {
            codes_set_long(h, "generatingProcessIdentifier", 96);
            codes_set_long(h, "productDefinitionTemplateNumber", 0);
            codes_set_long(h, "parameterCategory", 0);
            codes_set_long(h, "parameterNumber", 0);
            codes_set_long(h, "indicatorOfUnitOfTimeRange", 1);
            codes_set_long(h, "forecastTime", 1);
            EXPECT_EQ(codes_set_long(h, "Latin1", 105600000), 0);
        });
    size_t unplaced = 0, points = 0;
    {
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, lambert.data(), lambert.size());
        ASSERT_TRUE(h);
        codes_get_size(h, "latitudes", &points);
        std::vector<double> lat(points);
        codes_get_double_array(h, "latitudes", lat.data(), &points);
        for (double v : lat) unplaced += !std::isfinite(v);
        codes_handle_delete(h);
    }
    ASSERT_GT(unplaced, 0u);
    const bool root = ::geteuid() == 0;  // reads every file whatever its mode
    const Case cases[] = {
        {"an earth of 1E-122 m",
         [&] { writeBytes(folder / "mercator.grib2", tinyEarth); },
         0,
         {"mercator.grib2 MESSAGE 1 (tmax surface 0): SKIPPED, " + std::string(earth) +
          ": its points cannot be placed"},
         "1 GRID FILE WRITTEN"},
        {"data template 5.99",
         [&] { writeBytes(folder / "template.grib2", template99); },
         3,
         {"template.grib2 MESSAGE 2 AT BYTE " + std::to_string(gfs[0].size()) +
          ": DAMAGED, NOT READ (ecCodes cannot decode its values"},
         "GRIB FILE DAMAGED: template.grib2 MESSAGE 2 AT BYTE " + std::to_string(gfs[0].size()) +
             " NOT READ"},
        {"30 bits of CCSDS data flipped",
         [&] { writeBytes(folder / "ccsds.grib2", ccsds); },
         3,
         {"ccsds.grib2 MESSAGE 2 AT BYTE " + std::to_string(gfs[0].size()) +
          ": DAMAGED, NOT READ (ecCodes cannot decode its values"},
         "GRIB FILE DAMAGED: ccsds.grib2 MESSAGE 2 AT BYTE " + std::to_string(gfs[0].size()) + " NOT READ"},
        {"JPEG 2000 start marker zeroed",
         [&] { writeBytes(folder / "jpeg.grib2", jpeg); },
         3,
         {"jpeg.grib2 MESSAGE 1 AT BYTE 0: DAMAGED, NOT READ (ecCodes cannot decode its values"},
         "GRIB FILE DAMAGED: jpeg.grib2 MESSAGE 1 AT BYTE 0 NOT READ"},
        {"a standard parallel beyond the pole",
         [&] { writeBytes(folder / "lambert.grib2", lambert); },
         0,
         {"lambert.grib2 MESSAGE 1 (t surface 0): SKIPPED, grid lambert whose definition gives no position "
          "for " +
          std::to_string(unplaced) + " of " + std::to_string(points) + " points"},
         "1 GRID FILE WRITTEN"},
        {"a link to nothing, a folder and a named pipe",
         [&] {
             fs::create_symlink("gone.grib2", folder / "link.grib2");
             fs::create_directories(folder / "old");
             ASSERT_EQ(::mkfifo((folder / "pipe.grib2").c_str(), 0600), 0);
         },
         3,
         {"GRIB\\NWS\\old: NOT A GRIB FILE, a folder - PASSED OVER",
          "GRIB\\NWS\\pipe.grib2: NOT A GRIB FILE, a named pipe - PASSED OVER",
          "GRIB\\NWS\\link.grib2: CANNOT BE READ, a link to gone.grib2, which is not there"},
         "GRIB FILE NOT READ: GRIB\\NWS\\link.grib2: a link to"},
        {"a file its user may not read",
         [&] {
             writeBytes(folder / "locked.grib2", gfs[0]);
             fs::permissions(folder / "locked.grib2", fs::perms::none);
         },
         root ? 0 : 3,
         {root ? std::string("WROTE JAN1011M12GFS.QAV")
               : std::string("CANNOT READ GRIB\\NWS\\locked.grib2: Permission denied")},
         root ? std::string("1 GRID FILE WRITTEN")
              : std::string("GRIB FILE NOT READ: GRIB\\NWS\\locked.grib2: Permission denied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAgain();
        fs::copy_file(fixture("gfs_500hpa.grib2"), folder / good);
        c.make();
        const auto r = convert("NELMARIK32");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
        for (const std::string& line : c.logged)
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        EXPECT_EQ(lastLogLine("NELMARIK32").rfind(c.last, 0), 0u) << lastLogLine("NELMARIK32");
        // The good file's three fields at 500 hPa (and the damaged copy's
        // height, in the one case that holds it) are written.
        ASSERT_TRUE(fs::exists(scratchDir() / "JAN1011M12GFS.QAV")) << log;
        const Qav q = readQav(scratchDir() / "JAN1011M12GFS.QAV");
        for (const char* word : {"HGHT", "TEMP", "UGRD", "VGRD"})
            EXPECT_TRUE(q.fields.count({word, " 500", 120})) << word;
        EXPECT_EQ(log.find(scratchDir().string()), std::string::npos) << "an absolute path:\n" << log;
        fs::permissions(folder, fs::perms::owner_all);
        std::error_code ec;
        fs::permissions(folder / "locked.grib2", fs::perms::owner_all, ec);
    }
}

// The decoder failing on one message (the switch KEST_DECODE_FAULT makes it
// abort, or crash with a segmentation fault, there) costs that message only:
// it is named damaged with its number and byte, the other messages of its
// file and the other file are converted, each field as ecCodes decodes it,
// and the status is 3.
// AddressSanitizer's build (it reserves address space at start, see below).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(RealGrib, ADecoderThatFailsCostsOnlyItsMessage) {
    const std::vector<std::string> gfs = messagesOf(fixture("gfs_500hpa.grib2"));
    ASSERT_EQ(gfs.size(), 3u);  // height; temperature; u and v in one message
    const std::string third = std::to_string(gfs[0].size() + gfs[1].size());
    struct Case {
        const char* fault;
        std::string damaged;  // as the log names it
        std::string how;
        std::vector<const char*> converted, lost;
    };
    const Case cases[] = {
        {"abort:a.grib2:2",
         "a.grib2 MESSAGE 2 AT BYTE " + std::to_string(gfs[0].size()),
         "ecCodes crashed on it (signal 6, an abort)",
         {"HGHT", "UGRD", "VGRD"},
         {"TEMP"}},
        {"crash:a.grib2:3",
         "a.grib2 MESSAGE 3 AT BYTE " + third,
         // The decoding process ends by its signal in every build: a
         // sanitizer's handler does not report the decoder's crash as its own.
         "field 1: ecCodes crashed on it (signal 11, a segmentation fault)",
         {"HGHT", "TEMP"},
         {"UGRD", "VGRD"}},
    };
    const std::map<std::string, std::string> names = {
        {"HGHT", "gh"}, {"TEMP", "t"}, {"UGRD", "u"}, {"VGRD", "v"}};
    const auto points = eccodesFields(fixture("gfs_500hpa.grib2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        startAgain();
        fs::copy_file(fixture("gfs_500hpa.grib2"), scratchDir() / "GRIB/NWS/a.grib2");
        fs::copy_file(fixture("gfs_0p25_f001_cut.grib2"), scratchDir() / "GRIB/NWS/b.grib2");
        setenv("KEST_DECODE_FAULT", c.fault, 1);
        const auto r = convert("NELMARIK32");
        unsetenv("KEST_DECODE_FAULT");
        EXPECT_EQ(r.exitCode, 3) << r.output;
        const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
        EXPECT_NE(log.find(c.damaged + ": DAMAGED, NOT READ (" + c.how + "); READING GOES ON AFTER IT"),
                  std::string::npos)
            << log;
        EXPECT_EQ(lastLogLine("NELMARIK32"), "GRIB FILE DAMAGED: " + c.damaged + " NOT READ") << log;
        ASSERT_EQ(written(), (std::vector<std::string>{"JAN1011M12GFS.QAV", "JUL2017M00GFS.QAV"})) << log;
        Qav q = readQav(scratchDir() / "JAN1011M12GFS.QAV");
        for (const char* word : c.converted) {
            expectAsEccodesAt500(q, word, names.at(word), points);
        }
        for (const char* word : c.lost) EXPECT_FALSE(q.fields.count({word, " 500", 120})) << word;
        const Qav other = readQav(scratchDir() / "JUL2017M00GFS.QAV");
        EXPECT_TRUE(other.fields.count({"UGRD", " 10M", 1}) && other.fields.count({"VGRD", " 10M", 1}));
        // A crash leaves no core file in the installation folder.
        for (const auto& e : fs::directory_iterator(scratchDir()))
            EXPECT_EQ(e.path().filename().string().rfind("core", 0), std::string::npos) << e.path();
    }
}

// A converter killed from outside (here by the decoder, at the 30th message
// of a file) has written every line it said, whole, to its log and to its
// standard output: the lines of a whole run up to those of that message.
TEST_F(RealGrib, AConverterStoppedFromOutsideLeavesEveryLineItSaid) {
    fs::copy_file(fixture("gfs_2p50_f000_first40.grib2"), scratchDir() / "GRIB/NWS/gfs.grib2");
    const auto whole = convert("NELMARIK32");
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    // The number of the first message a line names.
    const auto messageNamed = [](const std::string& line) {
        const std::string head = "gfs.grib2 MESSAGE ";
        const size_t at = line.find(head);
        return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + head.size());
    };
    std::vector<std::string> said;  // the whole run's lines before message 30's
    size_t lines = 0;
    {
        std::istringstream text(readText(scratchDir() / "NELMARIK32.LOG"));
        for (std::string line; std::getline(text, line); ++lines)
            if (said.size() == lines && messageNamed(line) < 30) said.push_back(line);
    }
    ASSERT_GE(said.size(), 5u);
    ASSERT_LT(said.size(), lines - 2);  // messages from the 30th on are named
    startAgain();
    fs::copy_file(fixture("gfs_2p50_f000_first40.grib2"), scratchDir() / "GRIB/NWS/gfs.grib2");
    const auto r = platform::runShellCommand(
        "KEST_DECODE_FAULT=kill:gfs.grib2:30 BIN/NELMARIK32 > out.txt 2> err.txt; echo $? > status.txt",
        scratchDir());
    EXPECT_EQ(readText(scratchDir() / "status.txt"), "137\n");  // killed
    std::string log, out;
    for (const auto& line : said) {
        log += line + "\n";
        out += "NELMARIK32: " + line + "\n";
    }
    EXPECT_EQ(readText(scratchDir() / "NELMARIK32.LOG"), log);
    EXPECT_EQ(readText(scratchDir() / "out.txt"), out);
    EXPECT_TRUE(written().empty());
}

// Every byte of the data sections (5 to 7) of real messages changed to its
// complement, one at a time: GFS's land-sea mask and sea ice as NCEP packs
// them (complex packing with spatial differences, 5.3; their parameters set
// to meteorological temperature and relative humidity so that the
// converter decodes them), and that mask packed by ecCodes in JPEG 2000 (5.40) and in CCSDS
// (5.42). The copies of one message, each with one byte changed, go into
// one file after the message as it is and before the height at 1 hPa of
// the same run: the converter ends with 0 or 3, names every copy (damaged,
// passed over, or found twice and left), and writes the two whole
// messages' fields as ecCodes decodes them.
TEST_F(RealGrib, NoChangedByteOfTheDataSectionsCostsMoreThanItsMessage) {
    const std::vector<std::string> gfs = messagesOf(fixture("gfs_2p50_f000_lsm_ci.grib2"));
    ASSERT_EQ(gfs.size(), 2u);
    const std::string height = messagesOf(fixture("gfs_2p50_f000_first40.grib2")).at(4);  // gh at 1 hPa
    const auto asParameter = [](const std::string& m, long category, long number) {
        const std::string edited = editedMessage(m, [&](codes_handle* h) {
            EXPECT_EQ(codes_set_long(h, "discipline", 0), 0);
            EXPECT_EQ(codes_set_long(h, "parameterCategory", category), 0);
            EXPECT_EQ(codes_set_long(h, "parameterNumber", number), 0);
        });
        // The data sections as NCEP wrote them.
        EXPECT_EQ(edited.substr(sectionAt(edited, 5)), m.substr(sectionAt(m, 5)));
        return edited;
    };
    const std::string mask = asParameter(gfs[0], 0, 0), ice = asParameter(gfs[1], 1, 1);
    const auto repacked = [](const std::string& m, const char* packing) {
        return editedMessage(m, [&](codes_handle* h) {
            size_t n = 0;
            codes_get_size(h, "values", &n);
            std::vector<double> v(n);
            codes_get_double_array(h, "values", v.data(), &n);
            size_t len = 0;
            EXPECT_EQ(codes_set_string(h, "packingType", packing, &len), 0) << packing;
            EXPECT_EQ(codes_set_double_array(h, "values", v.data(), n), 0) << packing;
        });
    };
    struct Case {
        const char* what;
        std::string message;
        const char* word;
        double templateNumber;
    };
    const Case cases[] = {
        {"land-sea mask, 5.3", mask, "TEMP", 3.0},
        {"sea ice, 5.3", ice, "RELH", 3.0},
        {"land-sea mask, JPEG 2000", repacked(mask, "grid_jpeg"), "TEMP", 40.0},
        {"land-sea mask, CCSDS", repacked(mask, "grid_ccsds"), "TEMP", 42.0},
    };
    const fs::path folder = scratchDir() / "GRIB/NWS";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(eccodesKey(c.message, "dataRepresentationTemplateNumber"), c.templateNumber);
        startAgain();
        const size_t from = sectionAt(c.message, 5), to = c.message.size() - 4;
        ASSERT_NE(from, std::string::npos);
        std::string bytes = c.message;
        for (size_t at = from; at < to; ++at) {
            std::string changed = c.message;
            changed[at] = char(~uint8_t(changed[at]));
            bytes += changed;
        }
        bytes += height;
        writeBytes(folder / "bytes.grib2", bytes);
        const size_t copies = to - from, last = copies + 2;  // the message numbers of the copies: 2 to copies + 1
        const auto r = convert("NELMARIK32");
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3) << r.exitCode << "\n" << r.output;
        const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
        // The messages the log names, and how many the decoder failed on.
        std::set<int> named;
        size_t crashed = 0, damaged = 0;
        {
            std::istringstream text(log);
            const std::string head = "bytes.grib2 MESSAGE ";
            for (std::string line; std::getline(text, line);) {
                for (size_t at = line.find(head); at != std::string::npos; at = line.find(head, at + 1))
                    named.insert(std::atoi(line.c_str() + at + head.size()));
                crashed += line.find("ecCodes crashed on it") != std::string::npos;
                damaged += line.find(": DAMAGED, NOT READ") != std::string::npos;
            }
        }
        for (int m = 2; m < int(last); ++m)
            if (!named.count(m)) ADD_FAILURE() << "message " << m << " is not named";
        EXPECT_FALSE(named.count(int(last))) << "the height at 1 hPa is named";
        EXPECT_TRUE(lastLogLine("NELMARIK32").rfind("1 GRID FILE WRITTEN", 0) == 0 ||
                    lastLogLine("NELMARIK32").rfind("GRIB FILE DAMAGED: bytes.grib2 MESSAGE ", 0) == 0)
            << lastLogLine("NELMARIK32");
        std::printf("%s: %zu copies, %zu damaged, %zu of them crashing the decoder\n", c.what, copies, damaged,
                    crashed);
        ASSERT_EQ(written(), std::vector<std::string>{"MAR2217M00GFS.QAV"}) << r.output;
        const Qav q = readQav(scratchDir() / "MAR2217M00GFS.QAV");
        // The two whole messages, at every point as ecCodes decodes them
        // (rows from 90N in the message, from 90S in the grid file).
        const std::pair<std::string, std::tuple<std::string, std::string, int>> whole[] = {
            {c.message, {c.word, " SFC", 0}}, {height, {"HGHT", "   1", 0}}};
        for (const auto& [message, key] : whole) {
            SCOPED_TRACE(std::get<0>(key));
            size_t n = 0;
            std::vector<double> reference;
            codes_handle* h = codes_handle_new_from_message_copy(nullptr, message.data(), message.size());
            ASSERT_TRUE(h);
            codes_get_size(h, "values", &n);
            reference.resize(n);
            codes_get_double_array(h, "values", reference.data(), &n);
            codes_handle_delete(h);
            ASSERT_EQ(reference.size(), size_t(144 * 73));
            const auto found = q.fields.find(key);
            ASSERT_NE(found, q.fields.end());
            EXPECT_LE(worstAgainst(found->second, reference,
                                   [](size_t k) { return (72 - k / 144) * 144 + k % 144; }),
                      0.5 * q.steps.at(key) + 1.0e-3);
        }
    }
}


// What is passed over says its true reason, and a count of one is said in
// the singular: a 1 x 1 grid (a grid file needs 2 columns and 2 rows); an
// isobaric level below 1 hPa or between whole hPa (7 Pa, 50 Pa, 150 Pa:
// the grid file keeps whole hPa); precipitable water of the entire
// atmosphere, as GFS gives it (no level of the grid file); the one field
// written and the one grid file.
TEST_F(RealGrib, PassOverReasonsAndCountsSayWhatHolds) {
    const std::vector<std::string> gfs = messagesOf(fixture("gfs_500hpa.grib2"));
    ASSERT_EQ(gfs.size(), 3u);
    std::string bytes = gfs[0];  // the height at 500 hPa, written
    const auto pascals = [&](long value, long scale) {
        return editedMessage(gfs[1], [&](codes_handle* h) {
            EXPECT_EQ(codes_set_long(h, "scaleFactorOfFirstFixedSurface", scale), 0);
            EXPECT_EQ(codes_set_long(h, "scaledValueOfFirstFixedSurface", value), 0);
        });
    };
    bytes += pascals(7, 0) + pascals(50, 0) + pascals(15, -1);  // messages 2, 3, 4
    // Message 5: precipitable water of the entire atmosphere as GFS codes it
    // (level type 200, no value).
    const std::string water = editedMessage(gfs[1], [](codes_handle* h) {
        codes_set_long(h, "parameterCategory", 1);
        codes_set_long(h, "parameterNumber", 3);
        EXPECT_EQ(codes_set_long(h, "typeOfFirstFixedSurface", 200), 0);
        codes_set_missing(h, "scaleFactorOfFirstFixedSurface");
        codes_set_missing(h, "scaledValueOfFirstFixedSurface");
    });
    bytes += water;
    std::string waterLevel;  // ecCodes' name of the level
    {
        codes_handle* h = codes_handle_new_from_message_copy(nullptr, water.data(), water.size());
        ASSERT_TRUE(h);
        char name[64];
        size_t len = sizeof name;
        codes_get_string(h, "typeOfLevel", name, &len);
        waterLevel = name;
        codes_handle_delete(h);
    }
    // Message 6: the temperature on a grid of one point.
    bytes += editedMessage(gfs[1], [](codes_handle* h) {
        EXPECT_EQ(codes_set_long(h, "Ni", 1), 0);
        EXPECT_EQ(codes_set_long(h, "Nj", 1), 0);
        codes_set_double(h, "latitudeOfLastGridPointInDegrees", 90.0);
        codes_set_double(h, "longitudeOfLastGridPointInDegrees", 0.0);
        const double one = 250.0;
        EXPECT_EQ(codes_set_double_array(h, "values", &one, 1), 0);
    });
    writeBytes(scratchDir() / "GRIB/NWS/few.grib2", bytes);
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    const char* const kLevels =
        ", not a whole hPa (the grid file keeps isobaric levels in whole hPa, 1 to 9999)";
    for (const std::string& line : {
             std::string("few.grib2 MESSAGE 2 (t isobaricInPa 7): SKIPPED, isobaric level of 7 Pa") + kLevels,
             std::string("few.grib2 MESSAGE 3 (t isobaricInPa 50): SKIPPED, isobaric level of 50 Pa") + kLevels,
             std::string("few.grib2 MESSAGE 4 (t isobaricInhPa 1): SKIPPED, isobaric level of 150 Pa") + kLevels,
             "few.grib2 MESSAGE 5 (pwat " + waterLevel + " 0): SKIPPED, level not known (" + waterLevel +
                 " 0): the grid file keeps isobaric levels, the surface, mean sea level and 1 to 99 m above "
                 "ground",
             std::string("few.grib2 MESSAGE 6 (t isobaricInhPa 500): SKIPPED, grid regular_ll of 1 x 1 points: a "
                         "grid file needs at least 2 columns and 2 rows"),
             std::string("WROTE JAN1011M12GFS.QAV: 1 FIELD, 144 X 73"),
         })
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(lastLogLine("NELMARIK32"), "1 GRID FILE WRITTEN");
}

// A message of 1.6 MB whose data section holds a "GRIB" with a length that
// ends short of "7777" every 16 bytes (100,000 of them) is framed whole,
// reading the file about once: no look at where such a length ends moves
// the reading away from where the search goes on.
TEST(GribFraming, ManyInnerHeadersAreReadOnce) {
    const std::vector<std::string> gfs = messagesOf(fixture("gfs_500hpa.grib2"));
    ASSERT_EQ(gfs.size(), 3u);
    const std::string& m = gfs[0];
    const size_t s7 = sectionAt(m, 7);
    ASSERT_NE(s7, std::string::npos);
    // Sections 0 to 6 as they are, then a data section of 100,000 headers.
    std::string inner = std::string("GRIB\0\0\0\2", 8) + std::string("\0\0\0\0\0\0\x03\xe8", 8);  // 1000 bytes
    std::string data;
    for (int k = 0; k < 100000; ++k) data += inner;
    std::string crafted = m.substr(0, s7);
    const uint32_t s7length = uint32_t(5 + data.size());
    for (int k = 3; k >= 0; --k) crafted += char(s7length >> (8 * k));
    crafted += char(7);
    crafted += data;
    crafted += "7777";
    for (int k = 0; k < 8; ++k) crafted[size_t(8 + k)] = char(uint64_t(crafted.size()) >> (8 * (7 - k)));
    // A source that counts the bytes read.
    struct Counted : g2q::ByteSource {
        explicit Counted(const std::string& b) : bytes(b) {}
        uint64_t size() const override { return bytes.size(); }
        bool read(uint64_t at, size_t n, uint8_t* out) override {
            std::memcpy(out, bytes.data() + at, n);
            total += n;
            return true;
        }
        const std::string& bytes;
        uint64_t total = 0;
    } source(crafted);
    std::vector<g2q::FramedMessage> found;
    g2q::frameMessages(source, [&](g2q::FramedMessage&& f) { found.push_back(std::move(f)); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].damage.empty()) << found[0].damage;
    EXPECT_EQ(found[0].length, crafted.size());
    EXPECT_LE(source.total, 4 * crafted.size()) << "bytes read for a file of " << crafted.size();
}

// Many "GRIB"s whose lengths each end on a "7777" of their own and each
// cover one whole message further on: the whole message is found, and the
// "GRIB"s are not searched again for every length (reads of the file grow
// with their number, not with its square).
TEST(GribFraming, ManyLengthsCoveringOneMessageAreSearchedOnce) {
    const std::string m = messagesOf(fixture("gfs_500hpa.grib2")).at(0);
    constexpr size_t kHeaders = 3000, kGap = 300000;  // the gap: more than is read at once
    // Header k at byte 16 k claims up to the (k + 1)th "7777" after the message.
    const size_t ends = 16 * kHeaders + kGap + m.size();
    std::string file;
    for (size_t k = 0; k < kHeaders; ++k) {
        const uint64_t length = ends + 4 * (k + 1) - 16 * k;
        file += std::string("GRIB\0\0\0\2", 8);
        for (int b = 7; b >= 0; --b) file += char(length >> (8 * b));
    }
    file += std::string(kGap, '\0') + m;
    for (size_t k = 0; k < kHeaders; ++k) file += "7777";
    struct Counted : g2q::ByteSource {
        explicit Counted(const std::string& b) : bytes(b) {}
        uint64_t size() const override { return bytes.size(); }
        bool read(uint64_t at, size_t n, uint8_t* out) override {
            std::memcpy(out, bytes.data() + at, n);
            ++reads;
            return true;
        }
        const std::string& bytes;
        uint64_t reads = 0;
    } source(file);
    std::vector<g2q::FramedMessage> found;
    g2q::frameMessages(source, [&](g2q::FramedMessage&& f) { found.push_back(std::move(f)); });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].offset, 0u);
    EXPECT_FALSE(found[0].damage.empty());
    EXPECT_EQ(found[1].offset, 16 * kHeaders + kGap);
    EXPECT_TRUE(found[1].damage.empty()) << found[1].damage;
    EXPECT_LE(source.reads, 20 * kHeaders);
}

// A file's size costs no memory: a 2 GB sparse file holding a message at its
// start and one at its end converts both with 1.5 GB of address space.
TEST_F(RealGrib, AFileIsReadAMessageAtATime) {
    const std::vector<std::string> cut = messagesOf(fixture("gfs_0p25_f001_cut.grib2"));
    ASSERT_EQ(cut.size(), 2u);
    const fs::path file = scratchDir() / "GRIB/NWS/sparse.grib2";
    {
        std::ofstream out(file, std::ios::binary);
        out << cut[0];
    }
    const uint64_t size = uint64_t(2) << 30;
    ASSERT_EQ(::truncate(file.c_str(), off_t(size - cut[1].size())), 0);
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << cut[1];
    }
    ASSERT_EQ(fs::file_size(file), size);
    // AddressSanitizer reserves terabytes of address space for its shadow
    // memory at start, so that a program built with it cannot run under a
    // limit of its address space: there the file is converted unlimited.
    const auto r = platform::runShellCommand(
        kAddressSanitizer ? "BIN/NELMARIK32" : "ulimit -v 1500000 && BIN/NELMARIK32", scratchDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(written(), std::vector<std::string>{"JUL2017M00GFS.QAV"}) << r.output;
    const Qav q = readQav(scratchDir() / "JUL2017M00GFS.QAV");
    EXPECT_TRUE(q.fields.count({"UGRD", " 10M", 1}) && q.fields.count({"VGRD", " 10M", 1}));
    fs::remove(file);
}

// What the grid file cannot hold as the message means it is passed over by
// name: a forecast hour beyond 32,767 (GRIB 2 forecastTime 40000, GRIB 1 a
// step of 40,000 h by time range indicator 10), a run at 06:30 (GRIB 2 and
// 1); an accumulation is stored under the program's word for its period:
// GFS's total precipitation from the run's start as TPCP, its 114-120 h
// bucket as TPC6, each at every point as ecCodes decodes it; its 108-120 h
// bucket, which the program has no word for, passed over naming the period.
TEST_F(RealGrib, HoursRunTimesAndAccumulationsAreStoredAsTheyAre) {
    const fs::path folder = scratchDir() / "GRIB/NWS";
    const std::string u10 = messagesOf(fixture("gfs_0p25_f001_cut.grib2")).at(0);  // JUL2017M00GFS
    const std::string land = messagesOf(fixture("ref_grid_220.landmask.grib1")).at(0);
    const auto grib2 = [&](std::vector<std::pair<const char*, long>> keys) {
        return editedMessage(u10, [&](codes_handle* h) {
            for (const auto& [key, value] : keys) EXPECT_EQ(codes_set_long(h, key, value), 0) << key;
        });
    };
    const auto grib1 = [&](std::vector<std::pair<const char*, long>> keys) {
        keys.insert(keys.begin(), {"indicatorOfParameter", 11});
        return editedMessage(land, [&](codes_handle* h) {
            for (const auto& [key, value] : keys) EXPECT_EQ(codes_set_long(h, key, value), 0) << key;
        });
    };
    const auto precipitation = [&](long from, long hours) {
        return grib2({{"productDefinitionTemplateNumber", 8},
                      {"parameterCategory", 1},
                      {"parameterNumber", 8},
                      {"typeOfFirstFixedSurface", 1},
                      {"scaledValueOfFirstFixedSurface", 0},
                      {"typeOfStatisticalProcessing", 1},
                      {"indicatorOfUnitOfTimeRange", 1},
                      {"forecastTime", from},
                      {"indicatorOfUnitForTimeRange", 1},
                      {"lengthOfTimeRange", hours}});
    };
    writeBytes(folder / "hour40000.grib2", grib2({{"forecastTime", 40000}}));
    writeBytes(folder / "hour40000.grib1",
               grib1({{"timeRangeIndicator", 10}, {"unitOfTimeRange", 1}, {"startStep", 40000}}));
    writeBytes(folder / "run0630.grib2", grib2({{"dataTime", 630}}));
    writeBytes(folder / "run0630.grib1", grib1({{"dataTime", 630}}));
    const std::string total = precipitation(0, 120), six = precipitation(114, 6),
                      twelve = precipitation(108, 12);
    writeBytes(folder / "tp.grib2", total + six + twelve);
    // What ecCodes reads of the steps and run times.
    for (const auto& [m, end] :
         {std::pair{grib2({{"forecastTime", 40000}}), 40000.0},
          std::pair{grib1({{"timeRangeIndicator", 10}, {"unitOfTimeRange", 1}, {"startStep", 40000}}),
                    40000.0}})
        EXPECT_EQ(eccodesKey(m, "endStep"), end);
    EXPECT_EQ(eccodesKey(grib1({{"dataTime", 630}}), "dataTime"), 630.0);
    EXPECT_EQ(eccodesKey(six, "startStep"), 114.0);
    EXPECT_EQ(eccodesKey(six, "endStep"), 120.0);
    const auto r = convert("NELMARIK32");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readText(scratchDir() / "NELMARIK32.LOG");
    for (const char* line :
         {"hour40000.grib2 MESSAGE 1 (10u heightAboveGround 10): SKIPPED, forecast hour 40000 is beyond the "
          "last "
          "hour a grid file holds (32767)",
          "hour40000.grib1 MESSAGE 1 (t surface 0): SKIPPED, forecast hour 40000 is beyond the last hour a "
          "grid "
          "file holds (32767)",
          "run0630.grib2 MESSAGE 1 (10u heightAboveGround 10): SKIPPED, run time 06:30 is not a whole hour",
          "run0630.grib1 MESSAGE 1 (t surface 0): SKIPPED, run time 06:30 is not a whole hour",
          "tp.grib2 MESSAGE 3 (tp surface 0): SKIPPED, accumulation over forecast hours 108-120, a period "
          "the grid "
          "file has no word for"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    ASSERT_EQ(written(), std::vector<std::string>{"JUL2017M00GFS.QAV"}) << log;
    const Qav q = readQav(scratchDir() / "JUL2017M00GFS.QAV");
    const std::set<std::string> mapConstants = {"ALAT", "ALON", "ALOR", "FFFF",
                                                "DMAP", "EDIR", "CLAT", "MSG0"};
    std::set<std::tuple<std::string, std::string, int>> held;
    for (const auto& [key, values] : q.fields)
        if (!mapConstants.count(std::get<0>(key))) held.insert(key);
    EXPECT_EQ(held, (std::set<std::tuple<std::string, std::string, int>>{{"TPCP", " SFC", 120},
                                                                         {"TPC6", " SFC", 120}}));
    // Both at every point as ecCodes decodes them (the grid file's rows run
    // from the south).
    const bool fromSouth = eccodesKey(total, "jScansPositively") != 0.0;
    for (const auto& [word, m] : {std::pair{"TPCP", total}, std::pair{"TPC6", six}}) {
        SCOPED_TRACE(word);
        const fs::path one = scratchDir() / "one.grib2";
        writeBytes(one, m);
        const auto reference = eccodesValues(one, "tp", 0);
        const auto& stored = q.fields.at({word, " SFC", 120});
        ASSERT_EQ(stored.size(), reference.size());
        EXPECT_LE(
            worstAgainst(stored, reference,
                         [&](size_t k) { return (fromSouth ? k / 117 : 97 - k / 117) * 117 + k % 117; }),
            0.5 * q.steps.at({word, " SFC", 120}) + 1.0e-3);
    }
}

// ------------------------------------------------------- the corpus

// Where the binary scale factor of a message lies: GRIB 1 octets 5-6 of the
// binary data section, GRIB 2 octets 16-17 of section 5 (the WMO manual).
size_t scaleFactorAt(const std::string& m) {
    if (m[7] == 1) {
        size_t at = 8;
        const uint8_t flags = uint8_t(m[at + 7]);
        at += bigEndianAt(m, at, 3);
        if (flags & 0x80) at += bigEndianAt(m, at, 3);
        if (flags & 0x40) at += bigEndianAt(m, at, 3);
        return at + 4;
    }
    for (size_t at = 16; at + 5 <= m.size();) {
        if (m[at + 4] == 5) return at + 15;
        at += bigEndianAt(m, at, 4);
    }
    return std::string::npos;
}

// One field as ecCodes reads it, with the keys that decide its fate.
struct KeyedField {
    int message = 0, field = 0;  // from 1
    long edition = 0, centre = 0, process = 0, table = 0, parameter = 0, discipline = 0, category = 0,
         number = 0;
    long productTemplate = 0, statistic = 255, rangeIndicator = 0, missing = 0, points = 0, present = 0;
    long ni = 0, nj = 0, level = 0, startMinutes = -1, endMinutes = -1;
    bool iNegative = false, jPositive = false, alternate = false;
    std::string typeOfLevel, gridType, shortName, units;
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, di = 0, dj = 0;  // latitude/longitude grids
    std::vector<double> values;
};
std::vector<KeyedField> keyedFields(const fs::path& file) {
    std::vector<KeyedField> out;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return out;
    codes_grib_multi_support_on(nullptr);
    int err = 0;
    long lastOffset = -1;
    int message = 0, field = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, in, PRODUCT_GRIB, &err)) {
        const auto get = [&](const char* key, long fallback = -1) {
            long v = fallback;
            return codes_get_long(h, key, &v) == 0 ? v : fallback;
        };
        const auto text = [&](const char* key) {
            char b[128];
            size_t len = sizeof b;
            return codes_get_string(h, key, b, &len) == 0 ? std::string(b) : std::string();
        };
        KeyedField f;
        const long offset = get("offset");
        if (offset != lastOffset) ++message, field = 0;
        lastOffset = offset;
        f.message = message;
        f.field = ++field;
        f.edition = get("edition");
        f.centre = get("centre");
        f.process = get("generatingProcessIdentifier");
        f.table = get("table2Version");
        f.parameter = get("indicatorOfParameter");
        f.discipline = get("discipline");
        f.category = get("parameterCategory");
        f.number = get("parameterNumber");
        f.productTemplate = get("productDefinitionTemplateNumber", 0);
        f.statistic = get("typeOfStatisticalProcessing", 255);
        f.rangeIndicator = get("timeRangeIndicator", 0);
        f.missing = get("numberOfMissing", 0);
        f.points = get("numberOfDataPoints", 0);
        f.ni = get("Ni");
        f.nj = get("Nj");
        f.level = get("level");
        f.iNegative = get("iScansNegatively", 0) != 0;
        f.jPositive = get("jScansPositively", 0) != 0;
        f.alternate = get("alternativeRowScanning", 0) != 0;
        f.typeOfLevel = text("typeOfLevel");
        f.gridType = text("gridType");
        f.shortName = text("shortName");
        f.units = text("units");
        const auto real = [&](const char* key) {
            double v = 0.0;
            codes_get_double(h, key, &v);
            return v;
        };
        f.lat1 = real("latitudeOfFirstGridPointInDegrees");
        f.lon1 = real("longitudeOfFirstGridPointInDegrees");
        f.lat2 = real("latitudeOfLastGridPointInDegrees");
        f.lon2 = real("longitudeOfLastGridPointInDegrees");
        f.di = real("iDirectionIncrementInDegrees");
        f.dj = real("jDirectionIncrementInDegrees");
        size_t one = 1;
        if (codes_set_string(h, "stepUnits", "m", &one) == 0) {
            f.startMinutes = get("startStep");
            f.endMinutes = get("endStep");
        }
        size_t n = 0;
        if (codes_get_size(h, "values", &n) == 0) {
            f.values.resize(n);
            codes_get_double_array(h, "values", f.values.data(), &n);
            double stand = 0;
            codes_get_double(h, "missingValue", &stand);
            f.present = long(std::count_if(f.values.begin(), f.values.end(), [&](double v) { return v != stand; }));
        }
        out.push_back(std::move(f));
        codes_handle_delete(h);
    }
    codes_grib_multi_support_reset_file(nullptr, in);
    codes_grib_multi_support_off(nullptr);
    std::fclose(in);
    for (auto& f : out)
        if (std::count_if(out.begin(), out.end(),
                          [&](const KeyedField& g) { return g.message == f.message; }) == 1)
            f.field = 0;  // the only field of its message
    return out;
}
// What the grid file holds of a field that ecCodes names: its parameter
// word and the factor from the field's units (as ecCodes gives them) to the
// program's (K, hPa, gpm, m/s, mm), written here from WMO's GRIB 2 code
// table 4.2 (discipline 0) and NCEP's GRIB 1 parameter table 2, by ecCodes'
// short names of them.
struct Meaning {
    const char* shortName;
    const char* units;
    const char* word;
    double factor;
};
// clang-format off
constexpr Meaning kMeanings[] = {
    {"gh",    "gpm",       "HGHT", 1.0},   // geopotential height (0, 3, 5; table 2: 7)
    {"orog",  "m",         "HGHT", 1.0},   // the same at the surface: the ground's height
    {"t",     "K",         "TEMP", 1.0},   // temperature (0, 0, 0; 11)
    {"2t",    "K",         "TEMP", 1.0},   // temperature 2 m above ground
    {"tmax",  "K",         "TMAX", 1.0},   // maximum temperature (0, 0, 4; 15)
    {"tmin",  "K",         "TMIN", 1.0},   // minimum temperature (0, 0, 5; 16)
    {"dpt",   "K",         "DWPT", 1.0},   // dew point (0, 0, 6; 17)
    {"2d",    "K",         "DWPT", 1.0},
    {"u",     "m s**-1",   "UGRD", 1.0},   // u component of wind (0, 2, 2; 33)
    {"10u",   "m s**-1",   "UGRD", 1.0},
    {"v",     "m s**-1",   "VGRD", 1.0},   // v component of wind (0, 2, 3; 34)
    {"10v",   "m s**-1",   "VGRD", 1.0},
    {"w",     "Pa s**-1",  "OMGA", 1.0},   // vertical velocity, pressure (0, 2, 8; 39)
    {"q",     "kg kg**-1", "SPFH", 1.0},   // specific humidity (0, 1, 0; 51)
    {"r",     "%",         "RELH", 1.0},   // relative humidity (0, 1, 1; 52)
    {"pwat",  "kg m**-2",  "PWAT", 1.0},   // precipitable water (0, 1, 3; 54)
    {"tp",    "kg m**-2",  "TPCP", 1.0},   // total precipitation (0, 1, 8; 61), 1 kg/m2 = 1 mm
    {"tcc",   "%",         "TCDC", 1.0},   // total cloud cover (0, 6, 1; 71)
    {"cape",  "J kg**-1",  "CAPE", 1.0},   // convective available potential energy (0, 7, 6; 157)
    {"sp",    "Pa",        "PRES", 0.01},  // pressure (0, 3, 0; 1), Pa to hPa
    {"pres",  "Pa",        "PRES", 0.01},
    {"msl",   "Pa",        "PRES", 0.01},  // pressure (0, 3, 0) at mean sea level
    {"prmsl", "Pa",        "PMSL", 0.01},  // pressure reduced to mean sea level (0, 3, 1; 2)
};
// clang-format on
std::optional<Meaning> meaningOf(const KeyedField& f) {
    for (const Meaning& m : kMeanings)
        if (f.shortName == m.shortName) {
            EXPECT_EQ(f.units, m.units) << f.shortName;
            return m;
        }
    return std::nullopt;
}
// The grid file's level word of ecCodes' type of level: "%4d" hPa, " SFC",
// " MSL", "%3dM" metres above ground (1 to 99).
std::optional<std::string> levelOf(const KeyedField& f) {
    char b[16];
    if (f.typeOfLevel == "isobaricInhPa" && f.level > 0 && f.level <= 9999)
        return std::snprintf(b, sizeof b, "%4ld", f.level), std::string(b);
    // In Pa: a whole hPa only.
    if (f.typeOfLevel == "isobaricInPa" && f.level % 100 == 0 && f.level >= 100 && f.level <= 999900)
        return std::snprintf(b, sizeof b, "%4ld", f.level / 100), std::string(b);
    if (f.typeOfLevel == "surface") return std::string(" SFC");
    if (f.typeOfLevel == "meanSea") return std::string(" MSL");
    if (f.typeOfLevel == "heightAboveGround" && f.level >= 1 && f.level <= 99)
        return std::snprintf(b, sizeof b, "%3ldM", f.level), std::string(b);
    return std::nullopt;
}
// The word a field is stored under: an accumulation by its period (from the
// run's start "TPCP", over six, three, two or one hours "TPC6" ... "TPC1").
std::optional<std::string> wordOf(const KeyedField& f) {
    const auto m = meaningOf(f);
    if (!m) return std::nullopt;
    if (std::string(m->word) != "TPCP" || f.startMinutes <= 0 || f.startMinutes == f.endMinutes)
        return std::string(m->word);
    const long period = f.endMinutes - f.startMinutes;
    for (long hours : {6L, 3L, 2L, 1L})
        if (period == 60 * hours && f.startMinutes % 60 == 0) return "TPC" + std::to_string(hours);
    return std::nullopt;
}
// Whether a pass-over reason is true of the field's own keys.
bool reasonHolds(const std::string& why, const KeyedField& f) {
    const auto starts = [&](const char* text) { return why.rfind(text, 0) == 0; };
    const auto has = [&](const std::string& text) { return why.find(text) != std::string::npos; };
    if (starts("parameter not known")) return !meaningOf(f);
    if (starts("level not known")) return !levelOf(f);
    if (starts("isobaric level of "))
        return (f.typeOfLevel == "isobaricInPa" || f.typeOfLevel == "isobaricInhPa") && !levelOf(f);
    if (starts("model not known")) return !g2q::modelName(f.centre, f.process);
    if (starts("grid type ")) return has("grid type " + f.gridType + " is not converted");
    if (starts("grid definition template 3.")) return f.gridType.empty() || f.gridType == "unknown";
    if (starts("product template 4."))
        return starts(("product template 4." + std::to_string(f.productTemplate) + " ").c_str());
    if (has(" points missing"))
        return starts((std::to_string(f.missing) + " of " + std::to_string(f.points) + " points missing (" +
                       std::to_string(f.present) + " values present)")
                          .c_str()) &&
               f.missing > 0;
    if (starts("forecast step ")) return f.endMinutes < 0 || f.endMinutes % 60 != 0;
    // An amount over a period other than the run's whole forecast and the
    // six, three, two and one hours the program has words for.
    if (starts("accumulation over forecast ")) {
        const long period = f.endMinutes - f.startMinutes;
        return f.startMinutes > 0 && period != 360 && period != 180 && period != 120 && period != 60;
    }
    if (has(" values not finite")) {
        const auto p = meaningOf(f);
        return p && std::any_of(f.values.begin(), f.values.end(), [&](double v) {
                   return !std::isfinite(float(v * p->factor)) || std::fabs(v * p->factor) > 1.0e30;
               });
    }
    if (has("(product template 4."))
        return has("(product template 4." + std::to_string(f.productTemplate) + ")");
    if (has("(time range indicator "))
        return has("(time range indicator " + std::to_string(f.rangeIndicator) + ")");
    // Corner points that are not (N - 1) increments apart, by more than
    // half an increment.
    if (starts("the grid contradicts itself")) {
        if (f.gridType != "regular_ll") return false;
        const double lonSpan =
            std::fmod(std::fmod(f.iNegative ? f.lon1 - f.lon2 : f.lon2 - f.lon1, 360.0) + 360.0, 360.0);
        const double lonOff = std::fabs(std::remainder(lonSpan - f.di * double(f.ni - 1), 360.0));
        const double lastLat =
            f.jPositive ? f.lat1 + f.dj * double(f.nj - 1) : f.lat1 - f.dj * double(f.nj - 1);
        return lonOff > 0.5 * f.di || std::fabs(lastLat - f.lat2) > 0.5 * f.dj;
    }
    return false;
}

// What a conversion did with each field of a file, held against ecCodes.
struct CorpusResult {
    int exitCode = -1;
    std::string log;
    int written = 0, passedOver = 0;
    std::map<std::string, int> reasons;  // by the reason's first words
    double worstSteps = 0.0;             // worst difference, in packing steps
    std::set<std::pair<int, int>> convertedFields;
};

// Runs NELMARIK32 on the file of GRIB/NWS named `name` and holds every
// field of `reference` (ecCodes' reading of the intact file) against the
// grid files and the log; the messages in `lost` are to be named damaged.
CorpusResult checkAgainst(const std::string& name, const std::vector<KeyedField>& reference,
                          const std::set<int>& lost, const std::function<platform::ProcessResult()>& run,
                          const std::function<std::vector<std::string>()>& written) {
    CorpusResult r;
    const auto p = run();
    r.exitCode = p.exitCode;
    r.log = readText(scratchDir() / "NELMARIK32.LOG");
    std::map<std::string, Qav> files;
    for (const auto& fileName : written()) files[fileName] = readQav(scratchDir() / fileName);
    for (const KeyedField& f : reference) {
        const std::string where = name + " MESSAGE " + std::to_string(f.message) +
                                  (f.field > 0 ? " FIELD " + std::to_string(f.field) : "") + " (";
        SCOPED_TRACE(where);
        if (lost.count(f.message)) {
            EXPECT_NE(r.log.find(name + " MESSAGE " + std::to_string(f.message) + " AT BYTE "),
                      std::string::npos)
                << r.log;
            continue;
        }
        const size_t at = r.log.find(where);
        if (at != std::string::npos) {
            const size_t skipped = r.log.find("): SKIPPED, ", at);
            const size_t end = r.log.find('\n', at);
            EXPECT_LT(skipped, end) << r.log.substr(at, end - at);
            const std::string why = r.log.substr(skipped + 12, end - skipped - 12);
            EXPECT_TRUE(reasonHolds(why, f)) << why;
            ++r.passedOver;
            // Counted by the reason's first words, numbers left out.
            std::string words = why.substr(0, std::min(why.find('('), size_t(48)));
            for (char& c : words)
                if (std::isdigit(static_cast<unsigned char>(c))) c = '#';
            ++r.reasons[words];
            continue;
        }
        // Converted: in a grid file of its size at every point, within half
        // a packing step of ecCodes' value.
        const auto param = meaningOf(f);
        const auto word = wordOf(f);
        const auto level = levelOf(f);
        if (!param || !word || !level || f.endMinutes % 60 != 0) {
            ADD_FAILURE() << "neither converted nor passed over";
            continue;
        }
        const auto key = std::make_tuple(*word, *level, int(f.endMinutes / 60));
        const Qav* q = nullptr;
        for (const auto& [fileName, file] : files)
            if (file.fields.count(key) && file.nx == f.ni && file.ny == f.nj) q = &file;
        if (!q || q->fields.at(key).size() != f.values.size()) {
            ADD_FAILURE() << "not in any grid file of its size";
            continue;
        }
        const std::vector<float>& stored = q->fields.at(key);
        const float step = q->steps.at(key);
        // Half a step, and the rounding of the value to a 32-bit real.
        double worst = 0.0, beyond = 0.0;
        for (size_t k = 0; k < f.values.size(); ++k) {
            const long jj = long(k) / f.ni, col = long(k) % f.ni;
            const long ii = f.alternate && jj % 2 == 1 ? f.ni - 1 - col : col;
            const long i = f.iNegative ? f.ni - 1 - ii : ii, j = f.jPositive ? jj : f.nj - 1 - jj;
            const double wanted = f.values[k] * param->factor;
            const double off = std::fabs(double(stored[size_t(j * f.ni + i)]) - wanted);
            worst = std::max(worst, off);
            beyond = std::max(beyond, off - 0.5 * double(step) - 2.0 * std::fabs(wanted) * 0x1p-24);
        }
        const double steps = step > 0.0f ? worst / double(step) : (worst == 0.0 ? 0.0 : 1e9);
        EXPECT_LE(beyond, 1e-6) << steps << " steps";
        r.worstSteps = std::max(r.worstSteps, steps);
        ++r.written;
        r.convertedFields.insert({f.message, f.field});
    }
    return r;
}

// The corpus: real files of other kinds, converted as they are and with
// header keys set to NCEP's where the converters would take nothing; every
// accepted field compared with ecCodes at every point, every pass-over line
// held against the message's keys. Damaged copies of the files with several
// messages (cut, spliced, a length covering later messages, a flipped
// edition byte, a flipped binary scale factor) end as the README says, with
// every intact field written.
TEST_F(RealGrib, TheCorpusConvertsAsEccodesReadsIt) {
    struct Source {
        const char* name;
        const char* fixtureName;
        std::vector<std::pair<const char*, long>> keys;  // set on every message
        int leastWritten;                                // fields written at least
        bool damagedCopies;                              // several messages: damaged copies run
        std::vector<long> grib1Parameters = {};          // copies of the one message, one a parameter
    };
    const std::vector<std::pair<const char*, long>> ncep = {{"centre", 7},
                                                            {"generatingProcessIdentifier", 96}};
    const Source sources[] = {
        {"gfs_2p50.grib2", "gfs_2p50_f000_first40.grib2", {}, 30, true},
        {"gfs_0p25.grib2", "gfs_0p25_f001_cut.grib2", {}, 2, false},
        {"grid220.grib1", "ref_grid_220.landmask.grib1", {}, 0, false},
        {"grid220_temp.grib1", "ref_grid_220.landmask.grib1", {{"indicatorOfParameter", 11}}, 1, false},
        {"grid220_four.grib1", "ref_grid_220.landmask.grib1", {}, 4, true, {11, 7, 33, 34}},
        {"hrrr.grib2", "hrrr_srad.grib2", {}, 0, false},
        {"hrrr_tpcp.grib2",
         "hrrr_srad.grib2",
         {{"generatingProcessIdentifier", 96},
          {"parameterCategory", 1},
          {"parameterNumber", 8},
          {"typeOfStatisticalProcessing", 1}},
         0,
         false},
        {"cmc.grib2", "cmc_glb_tmp_1hpa.grib2", {}, 0, false},
        {"cmc_ncep.grib2", "cmc_glb_tmp_1hpa.grib2", ncep, 1, false},
        {"alternate.grib", "alternate-scanning.grib", ncep, 1, false},
        {"msl.grib", "regular_ll_msl.grib", {}, 0, false},
        {"msl_ncep.grib",
         "regular_ll_msl.grib",
         {{"centre", 7}, {"generatingProcessIdentifier", 96}, {"productDefinitionTemplateNumber", 0}},
         1,
         false},
        {"wrong_increment.grib", "regular_ll_wrong_increment.grib", ncep, 0, false},
    };
    std::string summary;
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        startAgain();
        const fs::path intact = scratchDir() / "INTACT" / source.name;
        fs::create_directories(intact.parent_path());
        if (!source.grib1Parameters.empty()) {
            // Each copy's values apart (1, 2, 4, ... times the first's, which
            // a land mask's one bit a value holds exactly), so that a field
            // stored under another's word shows.
            std::string joined;
            const std::string m = messagesOf(fixture(source.fixtureName)).at(0);
            double times = 1.0;
            for (long parameter : source.grib1Parameters) {
                joined += editedMessage(m, [&](codes_handle* h) {
                    EXPECT_EQ(codes_set_long(h, "indicatorOfParameter", parameter), 0);
                    size_t n = 0;
                    codes_get_size(h, "values", &n);
                    std::vector<double> v(n);
                    codes_get_double_array(h, "values", v.data(), &n);
                    for (double& x : v) x *= times;
                    EXPECT_EQ(codes_set_double_array(h, "values", v.data(), n), 0);
                });
                times *= 2.0;
            }
            writeBytes(intact, joined);
        } else if (source.keys.empty()) {
            fs::copy_file(fixture(source.fixtureName), intact, fs::copy_options::overwrite_existing);
        } else {
            editedCopy(fixture(source.fixtureName), intact, source.keys);
        }
        const auto reference = keyedFields(intact);
        ASSERT_FALSE(reference.empty());
        fs::copy_file(intact, scratchDir() / "GRIB/NWS" / source.name);
        const CorpusResult whole = checkAgainst(
            source.name, reference, {}, [&] { return convert("NELMARIK32"); }, [&] { return written(); });
        EXPECT_EQ(whole.exitCode, whole.written > 0 ? 0 : 1) << whole.log;
        EXPECT_GE(whole.written, source.leastWritten) << whole.log;
        // Every point within half a packing step of ecCodes' value (and the
        // rounding of a 32-bit real).
        EXPECT_LE(whole.worstSteps, 0.51);
        const int messages = reference.back().message;
        char line[256];
        std::snprintf(line, sizeof line,
                      "%-22s messages %3d, fields written %3d, passed over %3d, worst %.3f steps;",
                      source.name, messages, whole.written, whole.passedOver, whole.worstSteps);
        summary += line;
        for (const auto& [why, count] : whole.reasons)
            summary += " " + std::to_string(count) + " x " + why + ";";
        summary += "\n";
        // Damaged copies of files with several messages, each damaged at a
        // message that was converted (not the first).
        int k = 0;
        for (const auto& f : reference)
            if (f.message > 1 && whole.convertedFields.count({f.message, f.field})) {
                k = f.message;
                break;
            }
        const bool damagedCopies = messages >= 3 && k != 0 && k + 1 <= messages;
        EXPECT_EQ(damagedCopies, source.damagedCopies);
        if (!damagedCopies) continue;
        std::vector<std::string> m = messagesOf(intact);
        ASSERT_EQ(int(m.size()), messages);
        std::string head, tail;
        for (int n = 1; n < k; ++n) head += m[size_t(n - 1)];
        for (int n = k + 1; n <= messages; ++n) tail += m[size_t(n - 1)];
        std::string& bad = m[size_t(k - 1)];
        struct Damage {
            const char* what;
            std::string bytes;
            std::set<int> lost;
            int exitCode;
        };
        std::string covering = bad, edition = bad, scale = bad;
        const uint64_t total =
            bad.size() + m[size_t(k)].size() + (k + 2 <= messages ? m[size_t(k + 1)].size() : 0);
        if (bad[7] == 1)
            for (int b = 0; b < 3; ++b) covering[size_t(4 + b)] = char(total >> (8 * (2 - b)));
        else
            for (int b = 0; b < 8; ++b) covering[size_t(8 + b)] = char(total >> (8 * (7 - b)));
        edition[7] = 3;
        const size_t sf = scaleFactorAt(scale);
        ASSERT_NE(sf, std::string::npos);
        scale[sf] = char(scale[sf] ^ 0x02);  // 2 to the power 512 more
        std::string lastCut = m.back().substr(0, m.back().size() / 2);
        std::string allButLast;
        for (int n = 1; n < messages; ++n) allButLast += m[size_t(n - 1)];
        const Damage damages[] = {
            {"cut", allButLast + lastCut, {messages}, 3},
            {"spliced", head + bad.substr(0, bad.size() / 2) + tail, {k}, 3},
            {"covering", head + covering + tail, {k}, 3},
            {"edition", head + edition + tail, {k}, 3},
        };
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.what);
            startAgain();
            writeBytes(scratchDir() / "GRIB/NWS" / source.name, d.bytes);
            const CorpusResult r = checkAgainst(
                source.name, reference, d.lost, [&] { return convert("NELMARIK32"); },
                [&] { return written(); });
            EXPECT_EQ(r.exitCode, d.exitCode) << r.log;
            EXPECT_NE(lastLogLine("NELMARIK32")
                          .find("GRIB FILE DAMAGED: " + std::string(source.name) + " MESSAGE " +
                                std::to_string(*d.lost.begin()) + " AT BYTE"),
                      std::string::npos)
                << r.log;
            int lostFields = 0;
            for (const auto& f : reference)
                lostFields += d.lost.count(f.message) && whole.convertedFields.count({f.message, f.field});
            EXPECT_EQ(r.written, whole.written - lostFields);
        }
        // A flipped scale factor: the values of that field are not finite,
        // it is passed over by name and every other field written.
        startAgain();
        writeBytes(scratchDir() / "GRIB/NWS" / source.name, head + scale + tail);
        const auto flipped = keyedFields(scratchDir() / "GRIB/NWS" / source.name);
        const CorpusResult r = checkAgainst(
            source.name, flipped, {}, [&] { return convert("NELMARIK32"); }, [&] { return written(); });
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_NE(r.log.find(source.name + std::string(" MESSAGE ") + std::to_string(k)), std::string::npos);
        EXPECT_EQ(r.written, whole.written - 1);
        EXPECT_NE(r.log.find(source.name + std::string(" MESSAGE ") + std::to_string(k) + " "),
                  std::string::npos);
        EXPECT_NE(r.log.find("values not finite or beyond 1.0E30"), std::string::npos) << r.log;
    }
    std::printf("%s", summary.c_str());
    RecordProperty("corpus", summary);
}
#endif

}  // namespace
}  // namespace kest::test
