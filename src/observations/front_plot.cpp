/*
 * Draws the fronts, troughs and pressure centres of the front bulletin chosen for the open grid
 * file. PLOTFRONT saves the chosen colour entry and the line style, clears the front table, sets
 * six pattern colours and initialises the drawing kernel. It then opens the bulletin, detects its
 * position format, decodes the chosen time and draws each front type with its own colour and front
 * code. A missing bulletin or time is reported through sayError and draws nothing. The saved
 * colour entry, line style and text settings are restored on every path.
 */
#include "observations/front_plot.h"

#include "core/log.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "griddata/front_bulletin_choice.h"
#include "griddata/line_file.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "observations/front_bulletin.h"
#include "observations/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest {
namespace {

// Front codes of the kernel's patterned lines.
constexpr int32_t kColdCode = 400, kWarmCode = 200, kStationaryCode = 6, kOccludedCode = 600;

void drawFronts(FrontPositionTable::FrontList& list, const std::array<int16_t, kFrontsPerType>& counts) {
    // Each call passes the start of the shared latitude array, the 1-based front number and that
    // front's stored point count.
    for (int f = 1; f <= list.count; ++f) GFRNT(list.latitudes(), f, counts[size_t(f - 1)]);
}

void drawCentres(FrontPositionTable::Centres& c, int32_t colour, float symbol) {
    // The colour is set both for drawing and as symbol colour 1 before the centres are drawn, with
    // centre numbers starting at 1.
    GSCOLR(colour);
    settingsState().colourTable.SymbolColours[1] = colour;
    for (int i = 0; i < c.count; ++i)
        GSPCL(&c.latitude[size_t(i)], &c.longitude[size_t(i)], i + 1, c.pressure[size_t(i)], 1, symbol);
}

}  // namespace

void PLOTFRONT(std::span<float>, int32_t, int32_t, std::string&, int32_t& status) {
    core::traceStart("PLOTFRONT");
    auto& ct = settingsState().colourTable;
    const int32_t savedEntry = ct.ChosenEntry;
    DrawSurface* surface = platform::currentSurface();
    // Solid is the style restored when there is no surface.
    const LineStyle savedStyle = surface ? surface->lineStyle() : LineStyle::Solid;

    observations::clearFrontPositions();
    auto& table = observationsState().frontPositionTable;
    if (surface) surface->setLineStyle(LineStyle::Solid);
    auto& fp = graphicsState().frontPatternState;
    // The order is highs, lows, cold, warm, occluded, troughs. Stationary fronts use the cold and
    // warm colours together.
    fp.colours = {settings::packRgb(0, 0, 255),    settings::packRgb(255, 0, 0),
                  settings::packRgb(0, 0, 255),    settings::packRgb(255, 0, 0),
                  settings::packRgb(145, 44, 238), settings::packRgb(139, 71, 38)};
    DINIT();
    GINIT();
    HINIT();

    int16_t positioned = 0;
    const std::string directory = griddata::observationDirectory(positioned);
    // status holds the positioning result only until it is set to 0 below.
    status = positioned;
    const std::string folder = griddata::frontBulletinFolder(directory);
    status = 0;

    const auto& choice = griddataState().frontBulletinChoice;
    LineFile bulletin;
    // A bulletin counts as chosen only when the flag is set and a name is present. Otherwise the
    // path stays empty.
    const bool chosen = griddataState().flags.FrontBulletinFlag != 0 && !choice.name.empty();
    fp.bulletinPath = chosen ? folder + choice.name : std::string();
    if (!chosen || bulletin.open(fp.bulletinPath) != kIoOk) {
        core::logLine("PLOTFRONT: NO BULLETIN FOR THIS FILE");
        // Nothing is drawn of what was asked for: the set fails, saying why.
        messages::sayError(2, chosen ? " FRONT BULLETIN " + fp.bulletinPath + " CANNOT BE READ"
                                     : " NO FRONT BULLETIN FOR THIS FILE IN " + folder);
    } else {
        bool& highResolution = observationsState().frontPlot.HighResolutionFlag;
        // The format must be detected first, because CHECKFRNTFILE also rewinds the bulletin for
        // the read below.
        CHECKFRNTFILE(bulletin, highResolution);
        bool found = false;
        auto& k = graphicsState().kernel;
        // High-resolution files set smoothing type 0 and regular files type 2.
        if (highResolution) {
            core::logLine("PLOTFRONT: HIGH-RES ASUS FILE");
            found = READFNTHR(bulletin, choice.hour, choice.month, choice.day);
            k.SmoothType = 0;
        } else {
            core::logLine("PLOTFRONT: REGULAR ASUS FILE");
            found = READFNT(bulletin, choice.hour, choice.month, choice.day);
            k.SmoothType = 2;
        }
        if (!found) {
            core::logLine("PLOTFRONT: ***** ASUS FRONT DATA NOT FOUND!!! ");
            messages::sayError(2, " NO FRONTS OF THIS TIME IN FRONT BULLETIN " + choice.name);
        } else {
            const auto& f = table.fronts;
            core::logLine("TOTAL FRONTAL FINDINGS");
            core::logLine("WARM = " + std::to_string(f[kWarmFront].count));
            core::logLine("COLD = " + std::to_string(f[kColdFront].count));
            core::logLine("OCLD = " + std::to_string(f[kOccludedFront].count));
            core::logLine("STNR = " + std::to_string(f[kStationaryFront].count));
            core::logLine("TROF = " + std::to_string(f[kTrough].count));
            core::logLine("HIGH = " + std::to_string(table.highs.count));
            core::logLine("LOWS = " + std::to_string(table.lows.count));

            // FrontCode is set before each front type is drawn, in the order cold, warm,
            // stationary, occluded.
            GSCOLR(fp.colours[2]);
            k.FrontCode = kColdCode;
            drawFronts(table.fronts[kColdFront], table.pointCounts[kColdFront]);
            GSCOLR(fp.colours[3]);
            k.FrontCode = kWarmCode;
            drawFronts(table.fronts[kWarmFront], table.pointCounts[kWarmFront]);
            GSCLR2(fp.colours[2], fp.colours[3]);
            k.FrontCode = kStationaryCode;
            drawFronts(table.fronts[kStationaryFront], table.pointCounts[kStationaryFront]);
            GSCOLR(fp.colours[4]);
            k.FrontCode = kOccludedCode;
            drawFronts(table.fronts[kOccludedFront], table.pointCounts[kOccludedFront]);

            IGrColourN(fp.colours[5]);
            auto& troughs = table.fronts[kTrough];
            // The trough line style is set before each trough, and a different style is set once
            // the loop ends.
            for (int t = 1; t <= troughs.count; ++t) {
                GSLINE(25, 0, 4, 0);
                GLINE(troughs.latitudes(), t, table.pointCounts[kTrough][size_t(t - 1)]);
            }
            GSLINE(1, 0, 1, 0);

            // Highs and lows differ only in colour and symbol number.
            GSSPCL(3.0f, 2);
            drawCentres(table.highs, fp.colours[0], 12.0f);
            drawCentres(table.lows, fp.colours[1], 13.0f);
        }
    }
    // These resets and restores run on the error paths too.
    graphicsState().kernel.TextJustification = 0;
    graphicsState().kernel.TextBorder = 0;
    ct.ChosenEntry = savedEntry;
    if (surface) surface->setLineStyle(savedStyle);
    core::traceEnd("PLOTFRONT");
}

}  // namespace kest
