// GRIB to QAV conversion on ecCodes: the work of the converters NELMARIK32,
// NUSKETTAVI32 and VOSTRANE32.
//
// Every GRIB 1 or 2 message of the input files is decoded; messages of a
// parameter and level the program knows (grib_tables.h), holding what the
// grid file means by the parameter (a forecast at one time, or the
// accumulation or extreme that the parameter is; not an ensemble member,
// probability or other statistic), on a grid with equal latitude/longitude
// increments that agree with its corner points, a Lambert conformal, polar
// stereographic or Mercator grid with a mesh length, scanned in either
// direction, alternate rows reversed or not, are grouped by model, grid
// and run, and each group becomes one grid file "<MMM><DD><YY>M<HH><model>.QAV" (month
// name, day, two-digit year, "M", run hour, model; the MOS converter's
// names carry "MOS" after the model) in the output folder, written to a
// temporary file and renamed. A grid file of that name that exists already
// is never replaced: it is logged and listed as existing. Rows run south
// to north, points west to east; the map-constant fields ALAT, ALON, FFFF,
// DMAP, EDIR, CLAT and MSG0 are added at " SFC", hour 0, with ALOR where
// the packing of ALON would miss more than 0.01 degree (a grid with a pole
// inside): what it misses, which the program adds back. Anything else is
// skipped with a log line. A message that ecCodes cannot read is named
// with its number and byte offset, and reading goes on at the next "GRIB".
//
// The WAFS conversion joins octant files (GRIB 1 grids 37 to 44, rows
// thinned towards the pole) into the area that its letters name: each row
// is expanded to 73 points linearly in longitude, octants are joined west
// to east, the south octants below the north ones.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kest::grib2qav {

using Log = std::function<void(const std::string&)>;

// The folder of settings line `line` (1 WAFS, 2 NWS, 3 MOS GRIB, 5 the
// processed grid files) of USER\KESTCFG.DAT below the installation folder
// home, the Windows way of writing mapped to this system's.
std::filesystem::path settingsFolder(const std::filesystem::path& home, int line);

// The grid file name of a run: "JAN0287M00GFS.QAV", with `tail` after the
// model ("JAN0287M00GFSMOS.QAV").
std::string gridFileName(int year, int month, int day, int hour, const std::string& model,
                         const std::string& tail = "");

// Converts every GRIB message of the files, naming the grid files with
// `nameTail` after the model; returns the grid files written, and adds the
// names of those left because they exist already to `existing`, and each
// message that could not be read ("<file> MESSAGE m AT BYTE b") to
// `damaged`: the messages after it are read on.
std::vector<std::filesystem::path> convertGribFiles(const std::vector<std::filesystem::path>& files,
                                                    const std::filesystem::path& outputFolder, const Log& log,
                                                    const std::string& nameTail = "",
                                                    std::vector<std::string>* existing = nullptr,
                                                    std::vector<std::string>* damaged = nullptr);

// Joins the octants `octants` (letters I to P, south ones first) of the
// WAFS octant files into one grid file per run, named with `area` as its
// model; returns the files written (and lists those that exist already
// and the damaged messages, as above).
std::vector<std::filesystem::path> convertWafsOctants(const std::vector<std::filesystem::path>& files,
                                                      const std::string& area, const std::string& octants,
                                                      const std::filesystem::path& outputFolder,
                                                      const Log& log,
                                                      std::vector<std::string>* existing = nullptr,
                                                      std::vector<std::string>* damaged = nullptr);

// The regular files of a folder, sorted by name.
std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder);

}  // namespace kest::grib2qav
