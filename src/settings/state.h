// Storage areas filled by the settings folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::settingsState().<area>.  Texts hold their fixed width once loaded
// (blank-padded on the right); before the first load they are empty. Arrays
// are 0-based: entry k of a table is at [k - 1]. A colour is three integers;
// packRgb (colour_table.h) packs it as red + 256 x green + 65536 x blue.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kest {

struct RgbColour {
    int32_t red = 0, green = 0, blue = 0;
};

// The sounding and hodograph settings of USER\KESTCFG.DAT (lines 54-87, 96, 97).
struct SoundingDisplaySettings {
    RgbColour SoundingBackground;        // 54
    RgbColour SoundingBorder;            // 55
    RgbColour SoundingInfoText;          // 56
    RgbColour SoundingConvectiveLabels;  // 57
    // 58-67: pressure lines, temperature lines, dry adiabats, saturated
    // adiabats, mixing-ratio lines, temperature trace, dew point trace,
    // virtual temperature trace, wet-bulb trace, most unstable parcel.
    std::array<RgbColour, 10> ElementColours{};
    RgbColour HodoBackground;         // 68
    RgbColour HodoBorder;             // 69
    RgbColour HodoInfoText;           // 70
    RgbColour HodoRings;              // 71: cross and speed rings
    RgbColour HodoStormMotionLabels;  // 72
    // 73-77: surface-3 km, 3-6, 6-9, 9-12, above 12 km.
    std::array<RgbColour, 5> WindLayerColours{};
    // 78-87: element j (as ElementColours) is drawn when its switch is 1.
    std::array<int32_t, 10> ElementSwitches{};
    int32_t HodoAutoRangeFlag = 0;  // 96: 1 automatic ring scaling
    int32_t HodoManualRange = 0;    // 97: maximum ring for manual scaling
};

// One value for every line of USER\KESTCFG.DAT, in the types of the file
// (the line of each field in the comment).
struct SettingsFileValues {
    std::string WafsGribDirectory;              // 1, 55
    std::string NwsGribDirectory;               // 2, 55
    std::string MosGribDirectory;               // 3, 55
    std::string ObservationDirectory;           // 4, 55
    std::string ProcessedDataDirectory;         // 5, 55 (after the loader's fix-up it ends in "\")
    std::string PictureDirectory;               // 6, 60
    std::string BufkitDirectory;                // 7, 90 (the loader keeps 55 and 35 blanks)
    std::string HeightScale;                    // 8, 8: "METER" or "FEET"
    std::string MapBaseName;                    // 9, 8: "WORLD", "USA", "ALASKA", "OTHER"
    std::string PictureFileType;                // 10, 4: ".PNG" or ".BMP"
    std::string StationIdType;                  // 11, 4: "WMO" or "ICAO"
    std::string StationTemperatureUnit;         // 12, 1: "F", "C" or "K"
    std::string StationWindSpeedUnit;           // 13, 3: "KTS", "MPH", "KLM" or "MPS"
    std::string WindSymbolType;                 // 14, 4: "BARB" or "AROW"
    std::string StartupPanelMode;               // 15, 4: "1PNL" or "4PNL"
    std::string FourPanelBannerMode;            // 16, 9: "BANNER" or "NOBANNER"
    int32_t ContourFillStyle = 0;               // 17: fill style of pattern-filled contour bands
    int32_t ObsGridId = 0;                      // 18: grid number of converted observations
    RgbColour LineGradientMinColour;            // 19
    RgbColour LineGradientMaxColour;            // 20
    RgbColour FillGradientMinColour;            // 21
    RgbColour FillGradientMaxColour;            // 22
    std::array<RgbColour, 16> PlotColourRgb{};  // 23-38: plot colour k on line 22 + k
    RgbColour LatLonLineColour;                 // 39 (also section lines)
    RgbColour BoundaryColour;                   // 40
    RgbColour MapBackgroundColour;              // 41
    RgbColour SectionPointColour;               // 42
    int32_t LatLonLinePattern = 0;              // 43: 0 solid, 1 dash, 2 dots, 3 double dash, 4 dash-dot
    int32_t BoundaryLinePattern = 0;            // 44
    int32_t SectionLinePattern = 0;             // 45
    // 46-53: sky cover, temperature, present weather, pressure, pressure
    // tendency, dew point, past weather, wind.
    std::array<RgbColour, 8> StationPartColours{};
    SoundingDisplaySettings soundingDisplaySettings;  // 54-87, 96, 97
    // 88-93: thinning of lines, thinning of arrows, stop near another line,
    // stop at small speed, pre-scaling of vectors, arrow head size. The
    // streamline display itself reads USER\STREAMLN.DAT.
    std::array<float, 6> StreamlineSettings{};
    RgbColour StatusTextColour;     // 94
    int32_t LongitudePolarity = 0;  // 95: 1 west negative, 0 west positive
};

// Every value of the settings file, loaded at start and before every GUI
// message, and the values derived from it.
struct SettingsStore : SettingsFileValues {
    // The map background file and its name (the name as written on line 9).
    struct MapFileSelection {
        std::string MapFileName = "DATA\\WORLD.MAP";  // 80
        std::string MapName = "WORLD";                // 8
    };
    struct MapSourceFlags {
        bool WorldMapFlag = false;
        bool HighResolutionMapFlag = false;
        bool ListOverrideFlag = false;          // one-shot override of the map list, set elsewhere
        std::string ListOverrideName = "    ";  // its list: "USER\" + name + ".DAT" ("MAP" words)
    };

    bool FeetUnitsFlag = false;  // heights in feet
    MapFileSelection mapFileSelection;
    MapSourceFlags mapSourceFlags;
    std::string GridDataDirectory;   // folder of the grid files, ending in "\"
    bool LongitudeSignFlag = false;  // set: west longitudes negative
};

// The default key colours of filled contours (USER\KESTCONTFILLDEF.DAT).
// The gradient colours and the fill style stay in SettingsStore (lines 17,
// 19-22); a contour colour scheme file may replace any of these until the
// next load.
struct ContourColourSettings {
    static constexpr int kKeyColours = 50;
    std::array<RgbColour, kKeyColours> KeyColourTable{};
    int32_t KeyColourCount = 0;
    // Chosen by the contour-style words for the current command line:
    // 0 own contour tracer, 1 lines ("CTLN"), 2 gradient lines ("CTLG"),
    // 3 pattern fill ("CTFP"), 4 colour fill ("CTFC"), 5 gradient fill
    // ("CTFG"); the scheme is the user colour scheme USER\<name>.DAT, "NULL"
    // for none.
    int32_t ContourDisplayMode = 0;
    std::string ContourSchemeName = "NULL";
};

// The packed colours and line patterns that the drawing code uses, refilled
// from the settings by LOADCOLOR before every GUI message.
struct ColourTable {
    int32_t ColourOverride = 0;     // pending plot colour code, taken by the next reload
    int32_t CurrentColourCode = 0;  // plot colour code in force after the last reload
    // Set by the line-style words for one command set: 0 none, 1 dots
    // ("DOTS"), 2 dashes ("DASH"), 3 long dashes ("LDSH"), 4 double dashes
    // ("DDSH").
    int32_t LineTypeOverride = 0;
    // Signs of plotted values ("PMNS" 0: minus only; "PPLS" 1: plus on
    // positive values too); for one command set.
    int32_t PlusSignOption = 0;
    int32_t ChosenEntry = 0;  // plot colour table entry last selected by SETCOLR
    int32_t BoundaryColour = 0;
    int32_t LatLonLineColour = 0;
    int32_t SectionPointColour = 0;
    int32_t MapBackgroundColour = 0;
    int32_t StatusTextColour = 0;
    int32_t LatLonLinePattern = 0;  // lower 16 bits of the setting, signed
    int32_t BoundaryLinePattern = 0;
    int32_t SectionLinePattern = 0;
    std::array<int32_t, 16> PlotColourTable{};  // plot colour codes 1-16
    std::array<int32_t, 8> SymbolColours{};     // station-model parts 1-8
};

// The size of the drawing window (one panel) in pixels, filled by the window
// code before SETGRAPHICSPARMS runs.
struct WindowMetrics {
    int32_t width = 0;
    int32_t height = 0;
    int32_t displayInfo = 0;       // the platform's display information (colour depth)
    bool fourPanelLayout = false;  // the four-panel layout is active
};

// What SETGRAPHICSPARMS derives from WindowMetrics: the text cell geometry of
// the message area, the device set-up and symbol sizes of the graphics
// kernel, the frame of the sounding diagrams and the text font.
struct GraphicsParameters {
    // Window geometry.
    int32_t width = 0, height = 0;
    int32_t displayInfo = 0;
    float pixelWidth = 0, pixelHeight = 0;  // 1 / w, 1 / h
    float textHeight = 0;                   // (c - 2) / h
    float textWidth = 0;                    // K / w
    float cellHeight = 0;                   // c / h
    float cellWidth = 0;                    // K / w
    float textRows = 0;                     // whole part of h / c
    float textColumns = 0;                  // w / K
    float rowsHeight = 0;                   // text rows x c / h
    float columnsWidth = 0;                 // text columns x K / w
    float aspect = 0;                       // w / h
    int32_t cellWidthPixels = 0;            // K
    int32_t messageLineCounter = 0;         // c here; the message writer moves it on
    int32_t columns = 0;                    // w / K
    int32_t rows = 0;                       // h / c
    int32_t textCellSize = 0;               // c
    float halfCellHeight = 0;               // c / (2h), for the message-area writer

    // Device set-up of the graphics kernel.
    std::array<int32_t, 4> deviceWindow{};  // x0, y0, x1, y1
    std::array<int32_t, 4> clipWindow{};
    int32_t axisSignX = 1, axisSignY = 1;
    float deviceAspect = 0;
    float transformOriginX = 0, transformOriginY = 0;
    float transformScaleX = 0, transformScaleY = 0;
    float textSizePixels = 0;                 // c - 2
    float textCellWidthPixels = 0;            // K
    std::array<int32_t, 2> textStyleWords{};  // 31, 1
    float textSymbolScale = 0;                // 1.0
    std::array<int32_t, 6> lineStateWords{};  // all 1
    std::array<int32_t, 2> resetWords{};      // 0, 0

    // Symbol sizes (base sizes divided by 4 in the four-panel layout).
    float generalSymbolSize = 0;          // base 1
    float secondSymbolSize = 0;           // base 1
    float arrowSize = 0;                  // base 5
    float barbSize = 0;                   // base 20
    float weatherSymbolSize = 0;          // base 2
    float initialSize = 0;                // base 1.4 (kernel initialisation only)
    float specialLineSize = 0;            // base 25
    float smoothingSize = 0;              // base 30
    std::array<float, 5> patternSizes{};  // base 2, 2, 13.5, 20, 5
    float initialSize2 = 0;               // base 1 (kernel initialisation only)

    // Frame of the sounding diagrams in pixels.
    int32_t frameLeft = 0, frameBottom = 0, frameRight = 0, frameTop = 0;

    // Text font.
    int32_t fontId = 0;    // 103
    float fontWidth = 0;   // K / w
    float fontHeight = 0;  // (c - 2) / h
};

// The Properties dialog's copy of every line of the settings file; it
// outlives the dialog and is refilled at every opening.
struct PropertiesWorkingCopy {
    static constexpr int kColourRows = 57;
    SettingsFileValues values;
    // The colour shown in each colour row's swatch, packed as colours are,
    // in the order of the dialog's table of colour rows.
    std::array<int32_t, kColourRows> swatchColours{};
};

struct SettingsState {
    SettingsStore settingsStore;
    ContourColourSettings contourColourSettings;
    ColourTable colourTable;
    WindowMetrics windowMetrics;
    GraphicsParameters graphicsParameters;
    PropertiesWorkingCopy propertiesWorkingCopy;
    // The lines of USER\KESTCFG.DAT the last load could not use, each with
    // what was taken instead (said when they change).
    std::vector<std::string> unusedSettingsLines;
    // Colours of the message rows (red, green, blue 0..255): the rows are
    // cleared to the background and written in the text colour.
    std::array<int, 3> MessageBackgroundColour{255, 255, 255};
    std::array<int, 3> MessageTextColour{0, 0, 0};
};

// The one SettingsState of the program, and its return to the initial state.
SettingsState& settingsState();
void resetSettingsState();

}  // namespace kest
