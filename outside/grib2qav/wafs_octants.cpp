// The WAFS conversion: octant files (GRIB 1 grids 37 to 44, rows thinned
// towards the pole) joined into the area that its letters name. Each row is
// expanded to 73 points linearly in longitude, octants are joined west to
// east, the south octants below the north ones.
#include <algorithm>
#include <map>
#include <tuple>

#include "decoding_process.h"
#include "eccodes_keys.h"
#include "grid_files.h"
#include "message_reading.h"
#include "products.h"

namespace kest::grib2qav {

// Splits the letters into a south and a north half, reads every file while collecting each
// octant's 73 by 73 values per field, then joins each field whose octants are all present into one
// 1.25 degree latitude-longitude grid and writes the groups. Gives nothing when the letters cannot
// form a rectangle.
std::vector<std::filesystem::path> convertWafsOctants(const std::vector<std::filesystem::path>& files,
                                                      const std::string& area, const std::string& octants,
                                                      const std::filesystem::path& outputFolder,
                                                      const Log& log, std::vector<std::string>* existing,
                                                      std::vector<std::string>* damaged,
                                                      std::vector<std::string>* failed,
                                                      std::vector<std::string>* unreadable,
                                                      const std::string& shown) {
    std::string south, north;
    // Letters from M on are south: "IJMN" gives north "IJ" and south "MN".
    for (char c : octants) (c >= 'M' ? south : north) += c;
    // One half alone is allowed; with both halves, each must have as many octants as the other.
    if (octants.empty() || (!south.empty() && !north.empty() && south.size() != north.size())) {
        log("AREA " + area + ": OCTANTS " + octants + " DO NOT MAKE A RECTANGLE");
        return {};
    }
    // Octant rows expanded to 73 points, by field and octant letter.
    struct FieldKey {
        std::string model;
        int year, month, day, hour;
        std::string param, level;
        int forecastHour;
        // Orders fields for the map, so that messages from every file with the same run,
        // parameter, level and hour meet under one key.
        bool operator<(const FieldKey& o) const {
            return std::tie(model, year, month, day, hour, param, level, forecastHour) <
                   std::tie(o.model, o.year, o.month, o.day, o.hour, o.param, o.level, o.forecastHour);
        }
    };
    constexpr int kSide = 73;  // points a row and rows an octant
    // A second octant with the same letter for the same field replaces the first.
    std::map<FieldKey, std::map<char, std::vector<float>>> octantFields;
    // An octant's field read in the decoding process, its rows expanded to
    // 73 points; the octant letter goes back as the outcome's mark.
    DecodingProcess decoder([&](codes_handle* h, const SectionCodes& codes, const std::string& where) {
        FieldOutcome outcome;
        const auto say = [&](const std::string& line) {
            outcome.said.push_back(line);
            return outcome;
        };
        const long grid = getLong(h, "gridDefinition", -1);
        if (getLong(h, "edition") != 1 || grid < 37 || grid > 44)
            return say(where + " (" + describe(h, codes) +
                       "): SKIPPED, not a WAFS octant (GRIB 1 grids 37 to 44), " +
                       (getLong(h, "edition") != 1 ? "GRIB " + std::to_string(getLong(h, "edition"))
                                                   : "grid " + std::to_string(grid)));
        const char letter = char('I' + (grid - 37));
        if (octants.find(letter) == std::string::npos)
            return say(where + " (" + describe(h, codes) + "): SKIPPED, octant " + letter + " is not in area " +
                       area);
        Decoded& d = outcome.field;
        std::string why;
        const Verdict verdict = identify(h, codes, d, why);
        if (verdict == Verdict::Undecodable) {
            outcome.undecodable = why;
            return outcome;
        }
        if (verdict != Verdict::Taken) return say(where + " (" + describe(h, codes) + "): SKIPPED, " + why);
        // `pl` gives the number of points in each thinned row.
        const std::vector<double> pl = getArray(h, "pl");
        if (pl.size() != size_t(kSide)) return say(where + ": SKIPPED, not 73 rows");
        // Rows in the message from its first latitude; the program's
        // order is from the south.
        const bool fromSouth =
            getDouble(h, "latitudeOfFirstGridPointInDegrees") < getDouble(h, "latitudeOfLastGridPointInDegrees");
        // Row-major from the south, 73 points a row.
        std::vector<float> out(size_t(kSide) * kSide);
        size_t at = 0;
        for (int r = 0; r < kSide; ++r) {
            // Interpolation needs two points a row; a row that would run past the decoded values
            // drops the whole octant.
            const int n = int(pl[size_t(r)]);
            if (n < 2 || at + size_t(n) > d.values.size()) return say(where + ": SKIPPED, bad row");
            // Rows are flipped when the message starts at its northern edge.
            const int row = fromSouth ? r : kSide - 1 - r;
            for (int i = 0; i < kSide; ++i) {
                // Spreads the 73 outputs evenly over indices 0 to n-1. With n 37: i 36 gives x 18,
                // so w is 0; i 72 gives x 36, i0 is clamped to 35 and w is 1, so the last point is
                // used exactly.
                const double x = double(i) * double(n - 1) / double(kSide - 1);
                const int i0 = std::min(int(x), n - 2);
                const double w = x - i0;
                out[size_t(row) * kSide + size_t(i)] =
                    float((1.0 - w) * d.values[at + size_t(i0)] + w * d.values[at + size_t(i0) + 1]);
            }
            at += size_t(n);
        }
        d.values = std::move(out);
        // The letter rides in the outcome through the decoding process back to the `take` callback
        // below.
        outcome.mark = letter;
        outcome.taken = true;
        return outcome;
    });
    for (const auto& file : files)
        forEachMessage(
            file, log, decoder,
            [&](FieldOutcome&& taken, const std::string&) {
                Decoded& d = taken.field;
                octantFields[{d.model, d.year, d.month, d.day, d.hour, d.param, d.level, d.forecastHour}]
                            [char(taken.mark)] = std::move(d.values);
            },
            damaged, unreadable, shown);
    // Neighbouring octants share their edge column, so nx is 72 per octant plus one: two octants a
    // row give 145.
    const int perRow = int(std::max(south.size(), north.size()));
    const int nx = 72 * perRow + 1;
    // The halves share the equator row: 145 rows with both, 73 with one.
    const int ny = (south.empty() || north.empty()) ? kSide : 2 * kSide - 1;
    const double west = [&] {
        const char first = north.empty() ? char(south[0] - 4) : north[0];
        static const double kWest[] = {-30.0, 60.0, 150.0, 240.0};
        return kWest[first - 'I'];
    }();
    // A north half alone starts at the equator.
    const double southLat = south.empty() ? 0.0 : -90.0;
    Groups groups;
    for (auto& field : octantFields) {
        // Named copies of the pair: the octant lambda below captures them.
        const auto& fk = field.first;
        auto& parts = field.second;
        // A field lacking any octant is logged and left out.
        if (parts.size() != octants.size()) {
            log(fk.param + " " + fk.level + " HOUR " + std::to_string(fk.forecastHour) + ": " +
                std::to_string(parts.size()) + " OF " + std::to_string(octants.size()) + " OCTANTS, SKIPPED");
            continue;
        }
        Decoded d;
        // The area name is written where a model name goes.
        d.model = area;
        d.year = fk.year;
        d.month = fk.month;
        d.day = fk.day;
        d.hour = fk.hour;
        d.param = fk.param;
        d.level = fk.level;
        d.forecastHour = fk.forecastHour;
        d.nx = nx;
        d.ny = ny;
        d.latLon = true;
        d.meshDegrees = 1.25;
        d.values.assign(size_t(nx) * size_t(ny), 0.0f);
        d.lat.resize(d.values.size());
        d.lon.resize(d.values.size());
        // Octant o fills columns 72*o to 72*o+72, and its last column is overwritten by the next
        // octant's first. With a south half placed, the north half starts at row 72 but skips its
        // own first row, so the equator comes from the south octants.
        auto place = [&](const std::string& letters, int rowOffset, bool skipFirstRow) {
            for (int o = 0; o < int(letters.size()); ++o) {
                const auto& g = parts[letters[size_t(o)]];
                for (int r = skipFirstRow ? 1 : 0; r < kSide; ++r)
                    for (int i = 0; i < kSide; ++i) {
                        const int col = 72 * o + i;
                        d.values[size_t(rowOffset + r) * size_t(nx) + size_t(col)] =
                            g[size_t(r) * kSide + size_t(i)];
                    }
            }
        };
        if (!south.empty()) place(south, 0, false);
        if (!north.empty()) place(north, south.empty() ? 0 : kSide - 1, !south.empty());
        // Every point gets its own latitude and longitude from the south-west corner in 1.25
        // degree steps.
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                d.lat[size_t(j) * size_t(nx) + size_t(i)] = southLat + 1.25 * j;
                d.lon[size_t(j) * size_t(nx) + size_t(i)] = west + 1.25 * i;
            }
        // g[3] and g[6] are the grid's north and south latitudes, g[4] and g[7] its west and east
        // longitudes through `east360`, and g[8] and g[9] the 1.25 degree step written as 1250.
        Kgds& g = d.kgds;
        g.fill(0);
        g[1] = nx;
        g[2] = ny;
        g[3] = milli(southLat + 1.25 * (ny - 1));
        g[4] = milli(east360(west));
        g[5] = 128;
        g[6] = milli(southLat);
        g[7] = milli(east360(west) + 1.25 * (nx - 1));
        g[8] = 1250;
        g[9] = 1250;
        addField(groups, std::move(d), log, "");
    }
    // The files written are returned, with existing and failed ones listed by `writeGroups`.
    return writeGroups(groups, outputFolder, log, "", existing, failed);
}

}  // namespace kest::grib2qav
