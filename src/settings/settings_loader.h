// The settings loader: fills the settings store from USER\KESTCFG.DAT and
// the default key colours of filled contours from USER\KESTCONTFILLDEF.DAT,
// then derives the values other parts of the program use (feet switch, map
// background file and source flags, grid data directory, longitude sign).
// The program loads the settings at start and again before every GUI
// message, so the store always reflects the two files as they stood just
// before the message arrived.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kest {

inline constexpr const char* kContourFillDefaultsFileName = "USER\\KESTCONTFILLDEF.DAT";

// Status values of PROPERTIESLOAD; the caller ends the program on any but 0.
inline constexpr int kSettingsLoaded = 0;
inline constexpr int kSettingsFileMissing = 1;     // "Unable to open KESTCFG.DAT file"
inline constexpr int kContourFillFileMissing = 2;  // "Unable to open KESTCONTFILLDEF.DAT file"

// Loads both files into settingsState().settingsStore and
// .contourColourSettings. A file that cannot be opened is reported in an
// "Error" message box and in the log, and its status returned; a short file
// or a bad value is no error (unread lines keep their values, a bad number
// reads as 0).
int PROPERTIESLOAD();

// Reloads only the contour-fill defaults; does nothing when the file cannot
// be opened.
void CONTFILLDEFCOLOR();

namespace settings {
// The folder of a folder line of USER\KESTCFG.DAT (1 WAFS, 2 NWS and 3 MOS
// GRIB, 4 raw observations, 5 grid data, 6 pictures, 7 BUFKIT) as the
// program takes it, for the program and the outside programs alike: the
// line read as the loader reads it; a value the loader does not use (empty,
// outside the installation folder, a grid data, picture or BUFKIT folder
// that is not there) replaced by a fresh installation's, said in `unused`
// in the loader's words; the name mapped below the installation folder as
// every file name is (core/paths.h: either separator, any case).
struct SettingsFolder {
    bool readable = false;             // false: the settings file cannot be opened
    std::string value;                 // the folder as taken, written the Windows way
    std::filesystem::path folder;      // where it lies
    std::vector<std::string> unused;   // why the line's own value was not taken
};
SettingsFolder settingsFolder(int line);
}  // namespace settings

}  // namespace kest
