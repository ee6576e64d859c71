// The directory readers of grid files. GRDDIR hands the file being opened to
// the reader of its version; the reader reuses the inventory cached earlier in
// the run for the same file while the file has not grown, and otherwise walks
// the chain of directory records, builds the field inventory (parameter,
// level and hour lists and one slot matrix per hour) and writes it to the
// inventory cache. On the way it derives the grid geometry and fills
// CurrentGridFile and MapProjection.
#pragma once
#include <filesystem>
#include <cstdint>
#include <string>

namespace kest {

inline constexpr int kListLimit = 10000;       // entries of each of the three lists
inline constexpr int kFieldListLimit = 10000;  // field-list entries kept in memory; the rest go to EXTRA.GRD
inline constexpr int kMatrixCellLimit = 100000;  // cells of one slot matrix
inline constexpr int64_t kSlotLimit = 65535;     // slot numbers are kept in 16 bits

// Status 0: inventory ready, projection as before; -1: ready, the projection
// changed; 999: the open fails (a message was shown or logged).
int GRDDIR(const std::string& name, int32_t NX, int32_t NY, int version);
int GRDDRX1(const std::string& name, int32_t NX, int32_t NY);
int GRDDRX2(const std::string& name, int32_t NX, int32_t NY);
namespace griddata {
// For a grid file converted from observations: takes the observation time
// from the file name and looks for the frontal-position bulletin valid then
// (FrontBulletinFlag).
void findFrontBulletin(const std::string& fileName);

// The path of a grid file name: the name itself when it holds ":" or "\";
// a name with "/" (a path with its folder, as typed) made whole from the
// working directory; else the grid data directory followed by the name.
std::string gridFilePath(const std::string& name);
// The file a path of gridFilePath names on the disk: a path the user wrote
// with its folder is taken with its case as written; a bare name's path
// finds the file in the grid data folder whatever its case.
std::filesystem::path gridFileLocation(const std::string& path);
}  // namespace griddata

}  // namespace kest
