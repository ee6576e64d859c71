// Storage areas filled by the observations folder. Each area is one plain
// struct and they make up the folder's aggregate below, reached as
// kest::observationsState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kest {

// The front plot's colours and bulletin path are kept with the drawing kernel
// that reads them (graphics/state.h); the bulletin chosen for the open grid
// file is kept by the grid-file opener (griddata/state.h).

inline constexpr int kFrontsPerType = 20;    // fronts of one type in a bulletin
inline constexpr int kPointsPerFront = 100;  // points of one front
inline constexpr int kPressureCentres = 50;  // highs, and lows
inline constexpr int kBulletinWords = 64;    // words of one bulletin line
inline constexpr int kBulletinWordLength = 12;

// Front types in the order of the front lists.
enum FrontType { kWarmFront = 0, kColdFront, kOccludedFront, kStationaryFront, kTrough, kFrontTypes };

// The decoded surface analysis of one valid time of a frontal-position
// bulletin.
struct FrontPositionTable {
    std::string CurrentWord = std::string(kBulletinWordLength, ' ');
    int32_t ReaderStatus = 0;  // 1 after a word was handed out; -1 at the end of the bulletin
    // One list per front type: the number of fronts, then 20 x 100 latitudes
    // followed by 20 x 100 longitudes (west positive); point p of front f at
    // (f - 1) + 20 (p - 1) of each half.
    struct FrontList {
        int32_t count = 0;
        std::array<float, 2 * kFrontsPerType * kPointsPerFront> points{};
        float* latitudes() { return points.data(); }
        float* longitudes() { return points.data() + kFrontsPerType * kPointsPerFront; }
    };
    std::array<FrontList, kFrontTypes> fronts{};
    struct Centres {
        int32_t count = 0;
        std::array<float, kPressureCentres> pressure{}, latitude{}, longitude{};
    };
    Centres highs, lows;
    // Points of each front, by FrontType.
    std::array<std::array<int16_t, kFrontsPerType>, kFrontTypes> pointCounts{};
};

// The bulletin word reader: the words of the line last split, how many are
// left and the index of the next one (from 1). Started afresh for every
// bulletin opened.
struct BulletinWordReader {
    std::array<std::string, kBulletinWords> words{};
    int32_t left = 0;
    int32_t next = 1;
    bool overflowLogged = false;  // a line held more words than are kept
};

// What the front plot keeps between plots: the bulletin's resolution
// (true: high-resolution positions of 7 digits) and whether the capacity
// notes were logged for the current bulletin.
struct FrontPlotMemory {
    bool HighResolutionFlag = false;
    bool capacityLogged = false;
};

inline constexpr int kPlacedModels = 29700;
inline constexpr int kPriorityStations = 500;

// Station models placed by one "STWX": pixel column and row of each (room
// for 29,700), and the same models by cell of the window (cells the size of
// a model's box, key row * 65536 + column) for the overlap test.
struct PlacedModelList {
    std::vector<float> column, row;
    int32_t count = 0;
    bool fullLogged = false;
    float cellWidth = 0.0f, cellHeight = 0.0f;
    std::unordered_map<int64_t, std::vector<int32_t>> cells;
};

// One entry of the priority list DATA\STNID-PRIME.DAT.
struct PriorityStation {
    std::string identifier;  // 4 characters
    float latitude = 0.0f, longitude = 0.0f;
};

// The lists of one "STWX": priority stations, identifiers handed to the
// station-model drawing, and the models placed.
struct StationPlotLists {
    std::vector<PriorityStation> PriorityStationList;
    std::vector<std::string> PlottedStationList;
    PlacedModelList placed;
};

struct ObservationsState {
    FrontPositionTable frontPositionTable;
    BulletinWordReader wordReader;
    FrontPlotMemory frontPlot;
    StationPlotLists stationPlotLists;
};

// The one ObservationsState of the program, and its return to the initial state.
ObservationsState& observationsState();
void resetObservationsState();

}  // namespace kest
