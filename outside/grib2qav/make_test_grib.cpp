// Builds the archive the stand-in downloader copies from, out of the bundled
// sample grid file:
//   make_test_grib <SAMPLE.QAV> <archive folder>
// writes
//   SAMPLE.GRB     every field and hour of the sample as GRIB 1 (centre 7,
//                  process 96 "GFS", NCEP table 2), rows north to south
//   SAMPLE.GRB2    the same as GRIB 2
//   WAFS_I.GRB ... WAFS_L.GRB  the northern octants I to L as GRIB 1
//                  thinned grids 37 to 40 (73 rows of 1.25 degrees, 73
//                  points at the equator down to 2 at the pole), the sample
//                  interpolated bilinearly
//   LAMBERT.GRB2   2 m temperature and dew point on a Lambert conformal grid
//                  over North America (process 84 "NAM"), from the sample's
//                  surface temperature (dew point 4 K below it)
// The map-constant fields of the sample are not GRIB data and are left out.
#include <eccodes.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/qav_decode.h"
#include "qavwrite.h"

namespace {

// One field of the sample as read: four-character parameter and level texts, its forecast hour and
// its grid values.
struct SampleField {
    std::string param, level;
    int hour = 0;
    std::vector<float> values;  // 73 x 37, rows south to north, 0E to 360E
};

// The sample file's grid size, its base time and every field whose directory entry names a
// parameter; readSample fills it and every writer reads it.
struct Sample {
    int nx = 0, ny = 0, year = 0, month = 0, day = 0, hour = 0;
    std::vector<SampleField> fields;
    // Bilinear value at (lat, lon east) of a 5-degree grid from 90S, 0E.
    double at(const SampleField& f, double lat, double lon) const {
        // Wraps any longitude into [0, 360): -2.5 gives 357.5, so the octant writers may pass west
        // edges below zero.
        lon = std::fmod(lon, 360.0);
        if (lon < 0) lon += 360.0;
        const double x = lon / 5.0, y = (lat + 90.0) / 5.0;
        // Clamping to the last cell keeps i0 + 1 and j0 + 1 inside the grid. For lat 12.5, lon
        // 357.5 on 73 x 37: x = 71.5 and y = 20.5 give i0 71, j0 20, and wx = wy = 0.5. At lat 90,
        // y = 36 but j0 becomes 35 and wy 1, so the top row is returned exactly.
        const int i0 = std::min(int(x), nx - 2), j0 = std::min(int(y), ny - 2);
        const double wx = x - i0, wy = y - j0;
        auto v = [&](int i, int j) { return double(f.values[size_t(j) * size_t(nx) + size_t(i)]); };
        return (1 - wy) * ((1 - wx) * v(i0, j0) + wx * v(i0 + 1, j0)) +
               wy * ((1 - wx) * v(i0, j0 + 1) + wx * v(i0 + 1, j0 + 1));
    }
};

// Assembles four bytes at off, least significant first, into a signed 32-bit value.
int32_t i32(const std::vector<uint8_t>& b, size_t off) {
    return int32_t(uint32_t(b[off]) | uint32_t(b[off + 1]) << 8 | uint32_t(b[off + 2]) << 16 |
                   uint32_t(b[off + 3]) << 24);
}
// Two bytes, low byte first, read as a signed 16-bit value, so bytes FF FF give -1.
int16_t i16(const std::vector<uint8_t>& b, size_t off) { return int16_t(uint16_t(b[off] | b[off + 1] << 8)); }

// Reads the whole file into memory, then walks its directory records. It returns false for a file
// under 500 bytes, for an entry that runs past the end, for a grid that does not decode, and when
// no field was found.
bool readSample(const std::filesystem::path& path, Sample& s) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 500) return false;
    const int32_t sizeWord = i32(b, 4);
    // Columns and rows are each counted from a first and a last index stored in the header.
    s.nx = i16(b, 10) - i16(b, 8) + 1;
    s.ny = i16(b, 14) - i16(b, 12) + 1;
    const int32_t nent = i32(b, 16), nrec = i32(b, 20);
    s.year = i16(b, 24);
    s.month = i16(b, 26);
    s.day = i16(b, 28);
    s.hour = i16(b, 30);
    auto g = kest::qav::recordGeometry(2, s.nx, s.ny, 1);
    // When the geometry worked out with 1 gives the n that is stored in the header, 1 is used;
    // otherwise the stored word itself is taken as o. The geometry is then worked out again with
    // that o.
    const int o = g.n == sizeWord ? 1 : sizeWord;
    g = kest::qav::recordGeometry(2, s.nx, s.ny, o);
    // Each group holds one directory record followed by o records for each of nent - 1 fields.
    // With o = 1 and nent = 5 the step is 5, so directories lie at records 1, 6, 11, and so on.
    const int64_t igrp = int64_t(o) * (nent - 1) + 1;
    for (int64_t dir = 1; dir <= nrec; dir += igrp) {
        const size_t d = size_t(dir - 1) * size_t(g.length);
        for (int p = 0; p < nent - 1; ++p) {
            // Entries are 10 bytes each, starting at a fixed byte offset in the directory record:
            // 4 bytes of parameter, 4 of level, then a 16-bit hour.
            const size_t e = d + 442 + size_t(p) * 10;
            if (e + 10 > b.size()) return false;
            const std::string param(reinterpret_cast<const char*>(&b[e]), 4);
            // Blank entries and entries holding NUL bytes are skipped, not treated as failures.
            if (param == "    " || param.find('\0') != std::string::npos) continue;
            SampleField f;
            f.param = param;
            f.level.assign(reinterpret_cast<const char*>(&b[e + 4]), 4);
            f.hour = i16(b, e + 8);
            // Field p's data starts at the record just after the directory, plus o records for
            // each earlier field.
            auto grid = kest::test::decodeQavGrid(b, dir + 1 + int64_t(p) * o, g.length, o, s.nx, s.ny);
            if (!grid.ok) return false;
            f.values = std::move(grid.values);
            s.fields.push_back(std::move(f));
        }
    }
    return !s.fields.empty();
}

// GRIB 1 (NCEP table 2) and GRIB 2 (discipline 0) numbers of the sample's parameters.
struct Code {
    // The four-character parameter text that is matched against SampleField::param.
    const char* param;
    long grib1;
    long category, number;
    // PRES is the only entry scaled: a file value of 1013 is written as 101300.
    double factor;  // GRIB value = file value * factor
};
const Code kCodes[] = {
    {"HGHT", 7, 3, 5, 1.0},  {"TEMP", 11, 0, 0, 1.0},  {"UGRD", 33, 2, 2, 1.0}, {"VGRD", 34, 2, 3, 1.0},
    {"SPFH", 51, 1, 0, 1.0}, {"PRES", 1, 3, 0, 100.0}, {"TPCP", 61, 1, 8, 1.0},
};
// A linear search. A null result makes each writer skip the field, so parameters not listed here
// never reach a GRIB file.
const Code* codeOf(const std::string& param) {
    for (const auto& c : kCodes)
        if (param == c.param) return &c;
    return nullptr;
}

// Any nonzero ecCodes error prints its message with the given label and ends the program with
// status 1, so callers never test a result themselves.
void check(int err, const char* what) {
    if (err != 0) {
        std::fprintf(stderr, "make_test_grib: %s: %s\n", what, codes_get_error_message(err));
        std::exit(1);
    }
}
// The key name serves as the label if the set fails.
void setLong(codes_handle* h, const char* k, long v) { check(codes_set_long(h, k, v), k); }
void setDouble(codes_handle* h, const char* k, double v) { check(codes_set_double(h, k, v), k); }

// Level of a field: type and value for GRIB 1 (indicatorOfTypeOfLevel) or
// GRIB 2 (typeOfFirstFixedSurface, value in Pa or m).
struct Level {
    long type1, type2;
    long value1;
    double value2;
};
Level levelOf(const std::string& level) {
    // The level text " SFC", leading space included, is the surface: type 1 in both editions, with
    // no value.
    if (level == " SFC") return {1, 1, 0, 0.0};
    // Any other level is read as hPa. " 500" gives GRIB 1 level 500 and a GRIB 2 value of 50000.0
    // Pa. Text that std::stol cannot read throws std::invalid_argument.
    const long hpa = std::stol(level);
    return {100, 100, hpa, hpa * 100.0};
}

void setDate(codes_handle* h, const Sample& s) {
    // Packs the date as YYYYMMDD and the hour as HHMM; hour 12 gives 1200.
    setLong(h, "dataDate", s.year * 10000L + s.month * 100L + s.day);
    setLong(h, "dataTime", s.hour * 100L);
}

void write(FILE* out, codes_handle* h) {
    const void* buf = nullptr;
    size_t len = 0;
    // The buffer belongs to the handle, so it is written out before the caller deletes the handle.
    check(codes_get_message(h, &buf, &len), "message");
    std::fwrite(buf, 1, len, out);
}

// The sample's grid as a regular latitude/longitude grid, north row first.
void setLatLon(codes_handle* h, const Sample& s) {
    // With 73 columns 5 degrees apart from 0E, the last column lands at 0 + 72 x 5 = 360, the same
    // meridian as the first.
    setLong(h, "Ni", s.nx);
    setLong(h, "Nj", s.ny);
    setDouble(h, "latitudeOfFirstGridPointInDegrees", 90.0);
    setDouble(h, "longitudeOfFirstGridPointInDegrees", 0.0);
    setDouble(h, "latitudeOfLastGridPointInDegrees", -90.0);
    setDouble(h, "longitudeOfLastGridPointInDegrees", 360.0);
    setDouble(h, "iDirectionIncrementInDegrees", 5.0);
    setDouble(h, "jDirectionIncrementInDegrees", 5.0);
    // Rows run north to south, which is why the values must go through northFirst.
    setLong(h, "jScansPositively", 0);
}
// Reverses the row order and applies the factor. With 37 rows, sample row 0 (90S) becomes row 36,
// the last row of the message.
std::vector<double> northFirst(const Sample& s, const SampleField& f, double factor) {
    std::vector<double> v(f.values.size());
    for (int j = 0; j < s.ny; ++j)
        for (int i = 0; i < s.nx; ++i)
            v[size_t(s.ny - 1 - j) * size_t(s.nx) + size_t(i)] =
                f.values[size_t(j) * size_t(s.nx) + size_t(i)] * factor;
    return v;
}

void setValues(codes_handle* h, const std::vector<double>& v) {
    check(codes_set_double_array(h, "values", v.data(), v.size()), "values");
}

void writeGrib1(const Sample& s, const std::filesystem::path& file) {
    FILE* out = std::fopen(file.c_str(), "wb");
    // Writes one message per field that kCodes knows, appended in sample order, all into one file.
    for (const auto& f : s.fields) {
        const Code* c = codeOf(f.param);
        if (!c) continue;
        codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "regular_ll_pl_grib1");
        setLong(h, "centre", 7);
        setLong(h, "generatingProcessIdentifier", 96);
        setLong(h, "table2Version", 2);
        setLong(h, "indicatorOfParameter", c->grib1);
        const Level l = levelOf(f.level);
        setLong(h, "indicatorOfTypeOfLevel", l.type1);
        // Only isobaric fields (type 100) carry a level value.
        if (l.type1 == 100) setLong(h, "level", l.value1);
        setDate(h, s);
        setLong(h, "unitOfTimeRange", 1);
        setLong(h, "timeRangeIndicator", 0);
        setLong(h, "P1", f.hour);
        setLatLon(h, s);
        // The bit width is set before the values so that they are packed with it.
        setLong(h, "bitsPerValue", 24);
        setValues(h, northFirst(s, f, c->factor));
        write(out, h);
        codes_handle_delete(h);
    }
    std::fclose(out);
}

// The parts shared by writeGrib2 and writeLambert. Only the process number (96 or 84) and the hour
// differ.
void grib2Common(codes_handle* h, const Sample& s, long process, int hour) {
    setLong(h, "centre", 7);
    setLong(h, "generatingProcessIdentifier", process);
    setDate(h, s);
    setLong(h, "productDefinitionTemplateNumber", 0);
    setLong(h, "indicatorOfUnitOfTimeRange", 1);
    setLong(h, "forecastTime", hour);
}

void writeGrib2(const Sample& s, const std::filesystem::path& file) {
    FILE* out = std::fopen(file.c_str(), "wb");
    for (const auto& f : s.fields) {
        const Code* c = codeOf(f.param);
        if (!c) continue;
        codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "regular_ll_pl_grib2");
        grib2Common(h, s, 96, f.hour);
        setLong(h, "discipline", 0);
        setLong(h, "parameterCategory", c->category);
        setLong(h, "parameterNumber", c->number);
        const Level l = levelOf(f.level);
        setLong(h, "typeOfFirstFixedSurface", l.type2);
        if (l.type2 == 100) {
            // A scale factor of 0 makes the scaled value the level in Pa itself, for example
            // 50000.
            setLong(h, "scaleFactorOfFirstFixedSurface", 0);
            setLong(h, "scaledValueOfFirstFixedSurface", long(l.value2));
        }
        setLatLon(h, s);
        setLong(h, "bitsPerValue", 24);
        setValues(h, northFirst(s, f, c->factor));
        write(out, h);
        codes_handle_delete(h);
    }
    std::fclose(out);
}

// Octant letter k (0 I .. 3 L): grid 37 + k, 90 degrees of longitude from
// its west edge, 73 rows from the equator to the pole, thinned.
void writeOctant(const Sample& s, int k, const std::filesystem::path& file) {
    static const double kWest[] = {-30.0, 60.0, 150.0, 240.0};
    FILE* out = std::fopen(file.c_str(), "wb");
    std::vector<long> pl(73);
    // Row r lies at latitude 1.25 r. Row 0 has 2 + 71 = 73 points; row 36 (45N) has 2 +
    // lround(50.2) = 52; row 72 (90N) has 2. At least 2 points per row keeps n - 1 nonzero below.
    for (int r = 0; r < 73; ++r) pl[size_t(r)] = 2 + std::lround(71.0 * std::cos(1.25 * r * M_PI / 180.0));
    for (const auto& f : s.fields) {
        const Code* c = codeOf(f.param);
        if (!c) continue;
        codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "reduced_ll_sfc_grib1");
        setLong(h, "centre", 7);
        setLong(h, "generatingProcessIdentifier", 96);
        setLong(h, "gridDefinition", 37 + k);
        setLong(h, "table2Version", 2);
        setLong(h, "indicatorOfParameter", c->grib1);
        const Level l = levelOf(f.level);
        setLong(h, "indicatorOfTypeOfLevel", l.type1);
        if (l.type1 == 100) setLong(h, "level", l.value1);
        setDate(h, s);
        setLong(h, "unitOfTimeRange", 1);
        setLong(h, "timeRangeIndicator", 0);
        setLong(h, "P1", f.hour);
        setLong(h, "Nj", 73);
        check(codes_set_long_array(h, "pl", pl.data(), pl.size()), "pl");
        setDouble(h, "latitudeOfFirstGridPointInDegrees", 0.0);
        setDouble(h, "latitudeOfLastGridPointInDegrees", 90.0);
        setDouble(h, "longitudeOfFirstGridPointInDegrees", kWest[k] < 0 ? kWest[k] + 360.0 : kWest[k]);
        // Adding 360 before fmod keeps the result non-negative: for I, fmod(-30 + 90 + 360, 360) =
        // 60.
        setDouble(h, "longitudeOfLastGridPointInDegrees", std::fmod(kWest[k] + 90.0 + 360.0, 360.0));
        setDouble(h, "jDirectionIncrementInDegrees", 1.25);
        setLong(h, "jScansPositively", 1);
        std::vector<double> v;
        for (int r = 0; r < 73; ++r) {
            const long n = pl[size_t(r)];
            for (long i = 0; i < n; ++i)
                v.push_back(s.at(f, 1.25 * r, kWest[k] + 90.0 * double(i) / double(n - 1)) * c->factor);
        }
        setLong(h, "bitsPerValue", 24);
        setValues(h, v);
        write(out, h);
        codes_handle_delete(h);
    }
    std::fclose(out);
}

void writeLambert(const Sample& s, const std::filesystem::path& file) {
    // The loop keeps the last field that matches. If none matches, the function returns before the
    // file is opened, so LAMBERT.GRB2 is not created.
    const SampleField* skin = nullptr;
    for (const auto& f : s.fields)
        if (f.param == "TEMP" && f.level == " SFC" && f.hour == 0) skin = &f;
    if (!skin) return;
    FILE* out = std::fopen(file.c_str(), "wb");
    // The same Lambert grid is written twice: parameter 0 from the surface temperature, then
    // parameter 6 at 4 less.
    for (int which = 0; which < 2; ++which) {
        codes_handle* h = codes_grib_handle_new_from_samples(nullptr, "GRIB2");
        grib2Common(h, s, 84, 0);
        setLong(h, "gridDefinitionTemplateNumber", 30);
        setLong(h, "Nx", 60);
        setLong(h, "Ny", 40);
        setDouble(h, "latitudeOfFirstGridPointInDegrees", 16.0);
        setDouble(h, "longitudeOfFirstGridPointInDegrees", 234.0);
        setDouble(h, "LaDInDegrees", 25.0);
        setDouble(h, "LoVInDegrees", 265.0);
        setDouble(h, "Latin1InDegrees", 25.0);
        setDouble(h, "Latin2InDegrees", 25.0);
        setLong(h, "DxInMetres", 90000);
        setLong(h, "DyInMetres", 90000);
        setLong(h, "iScansNegatively", 0);
        setLong(h, "jScansPositively", 1);
        setLong(h, "discipline", 0);
        setLong(h, "parameterCategory", 0);
        setLong(h, "parameterNumber", which == 0 ? 0 : 6);
        setLong(h, "typeOfFirstFixedSurface", 103);
        setLong(h, "scaleFactorOfFirstFixedSurface", 0);
        setLong(h, "scaledValueOfFirstFixedSurface", 2);
        // A constant field of the grid's 60 x 40 size is set before the positions are read,
        // because the real values can only be computed from those positions.
        setValues(h, std::vector<double>(60 * 40, 280.0));
        size_t n = 60 * 40;
        std::vector<double> lat(n), lon(n);
        check(codes_get_double_array(h, "latitudes", lat.data(), &n), "latitudes");
        check(codes_get_double_array(h, "longitudes", lon.data(), &n), "longitudes");
        std::vector<double> v(n);
        // The positions come back in the message's own order (i west to east, j northward), so
        // v[k] lines up with point k without reordering.
        for (size_t k = 0; k < n; ++k) v[k] = s.at(*skin, lat[k], lon[k]) - (which == 0 ? 0.0 : 4.0);
        setLong(h, "bitsPerValue", 16);
        setValues(h, v);
        write(out, h);
        codes_handle_delete(h);
    }
    std::fclose(out);
}

}  // namespace

// Exits with 2 on wrong usage and 1 when the sample cannot be read. It then creates the folder and
// writes the files in a fixed order.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_test_grib <SAMPLE.QAV> <archive folder>\n");
        return 2;
    }
    Sample s;
    if (!readSample(argv[1], s)) {
        std::fprintf(stderr, "make_test_grib: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    writeGrib1(s, dir / "SAMPLE.GRB");
    writeGrib2(s, dir / "SAMPLE.GRB2");
    // char('I' + k) names the four octants I, J, K and L.
    for (int k = 0; k < 4; ++k) writeOctant(s, k, dir / (std::string("WAFS_") + char('I' + k) + ".GRB"));
    writeLambert(s, dir / "LAMBERT.GRB2");
    return 0;
}
