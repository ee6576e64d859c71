// The frontal-position bulletins of the observation directory (line 4 of the
// settings file): the folder "<directory>Surface\Front\" and the choice of
// the bulletin valid at the time of an observation grid file.
#pragma once
#include <cstdint>
#include <string>

namespace kest {

namespace griddata {
// Line 4 of USER\KESTCFG.DAT (first 50 characters, trailing blanks removed);
// status 0, or the status of positioning the file.
std::string observationDirectory(int16_t& status);
// The bulletin folder under an observation directory; a separator is added
// only where the directory does not end with one. An empty directory gives
// the folder under "OBS\" of the installation.
std::string frontBulletinFolder(const std::string& directory);
}  // namespace griddata

}  // namespace kest
