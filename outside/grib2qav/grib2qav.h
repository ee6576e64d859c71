// GRIB to QAV conversion on ecCodes: the work of the converters NELMARIK32,
// NUSKETTAVI32 and VOSTRANE32.
//
// Every GRIB 1 or 2 message of the input files is framed by the converters
// themselves and decoded alone (message_reading.h); messages of a parameter
// and level the program knows (grib_tables.h), holding what the grid file
// means by the parameter at a whole forecast hour (products.h), on a grid
// of a kind the converters place (grid_kinds.h), are grouped by model, grid
// and run, and each group becomes one grid file (grid_files.h names them)
// in the output folder, written through the program's one writer of kept
// files. A grid file that exists already is never replaced: it is logged
// and listed as existing. Rows run south to north, points west to east; the
// map-constant fields are added (map_constants.h). Anything else is passed
// over with a log line naming it and why; a damaged message is named with
// its number and byte offset, and reading goes on after it.
//
// The WAFS conversion joins octant files into an area (wafs_octants.cpp).
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kest::grib2qav {

using Log = std::function<void(const std::string&)>;

// The grid file name of a run: "JAN0287M00GFS.QAV", with `tail` after the
// model ("JAN0287M00GFSMOS.QAV").
std::string gridFileName(int year, int month, int day, int hour, const std::string& model,
                         const std::string& tail = "");

// Converts every GRIB message of the files, naming the grid files with
// `nameTail` after the model; returns the grid files written, and adds the
// names of those left because they exist already to `existing`, and each
// message that could not be read ("<file> MESSAGE m AT BYTE b") to
// `damaged` (the messages after it are read on), each grid file that could
// not be written, with the system's reason, to `failed`, and each GRIB file
// that could not be read ("<folder><file>: <the system's reason>", the folder
// `shown` as the settings file writes it) to `unreadable`.
std::vector<std::filesystem::path> convertGribFiles(const std::vector<std::filesystem::path>& files,
                                                    const std::filesystem::path& outputFolder, const Log& log,
                                                    const std::string& nameTail = "",
                                                    std::vector<std::string>* existing = nullptr,
                                                    std::vector<std::string>* damaged = nullptr,
                                                    std::vector<std::string>* failed = nullptr,
                                                    std::vector<std::string>* unreadable = nullptr,
                                                    const std::string& shown = "");

// Joins the octants `octants` (letters I to P, south ones first) of the
// WAFS octant files into one grid file per run, named with `area` as its
// model; returns the files written (and lists those that exist already
// and the damaged messages, as above).
std::vector<std::filesystem::path> convertWafsOctants(
    const std::vector<std::filesystem::path>& files, const std::string& area, const std::string& octants,
    const std::filesystem::path& outputFolder, const Log& log, std::vector<std::string>* existing = nullptr,
    std::vector<std::string>* damaged = nullptr, std::vector<std::string>* failed = nullptr,
    std::vector<std::string>* unreadable = nullptr, const std::string& shown = "");

// The regular files of a folder (and links to them), sorted by name. Where
// a log is given, every other entry is named in it, `shown` (the folder as
// the settings file writes it) before its name: a folder, a named pipe, a
// device or socket is passed over; a link to nothing is a file that cannot
// be read, and goes to `unreadable` as "<shown><name>: <why>".
std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder, const Log& log = nullptr,
                                           const std::string& shown = "",
                                           std::vector<std::string>* unreadable = nullptr);

}  // namespace kest::grib2qav
