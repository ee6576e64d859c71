#include "sections/section_setup.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/grid_edge.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/grid_seam.h"
#include "maps/map_background.h"
#include "maps/plan_area.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/word_utils.h"
#include "observations/station_lookup.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "sections/section_files.h"
#include "sections/section_host.h"
#include "sections/section_path.h"
#include "sections/state.h"
#include "settings/state.h"

namespace kest {
namespace sections {
namespace {

constexpr float kCancelled = 99.99f;
// Prompts answered with ends off the grid again and again end after this
// many rounds.
constexpr int kPromptRounds = 20;

SectionAndDisplayState& sd() { return mapsState().sectionAndDisplayState; }
SectionsState& ss() { return sectionsState(); }

// Why a section set-up refuses: in the log and on the first message row.
void sayRefusal(const std::string& text) {
    core::logLine(text);
    WTQAVLN(1, text);
}

// Why a section's level list cannot be drawn (none, or one level, which
// gives the section no height: its rows would be those of a plan view);
// empty when it can.
std::string levelsRefusal(const char* kind, const std::vector<Word>& codes) {
    if (codes.empty()) return std::string(" ") + kind + " HAS NO LEVELS";
    if (codes.size() == 1)
        return std::string(" ") + kind + " REFUSED: IT NEEDS TWO LEVELS OR MORE, THE LEVEL IS " +
               core::trim(codes[0].str());
    return {};
}
FieldSelection& fs() { return griddataState().fieldSelection; }

// The built-in frame sets, each ending with "&" (read right to left).
const char* const kCrossFrame[] = {
    "NLBL XLTN&",           "NCLB NLBL PRES&",           "XLBL SCL0 NLBL LAST&",
    "XLBB SCL0 NLBL ALAT&", "XLBB SCL0 NLBL DATT ALON&",
};
const char* const kTimeFrame[] = {
    "NCLB NLBL PRES&",
    "XLBL SCL0 NLBL LAST&",
    "XLBB SCL0 NLBL HOUR&",
    "NLBL HOUR&",
};

// Words 2 to 10 of the set with their delimiters, after one blank.
std::string pointText(const CommandSet& set) {
    std::string text = " ";
    for (int k = 2; k <= 10; ++k) {
        text += set.words[size_t(k - 1)].str();
        text.push_back(set.delims[size_t(k - 1)]);
    }
    return core::fmtA(text, 90);
}

// The message line asks; the line typed into the command bar, nullopt when
// nobody can answer (an unattended run).
std::optional<std::string> ask(const std::string& prompt) {
    WTQAVMSG(core::fmtA(prompt, 78), "", 0, 0);
    const auto reply = messages::commandReply();
    core::logLine("String = " + reply.value_or(""));
    // Answered, the prompt goes: what follows says what became of the answer.
    if (reply) WTQAVLN(1, "");
    return reply;
}

std::vector<std::string> blankSeparated(const std::string& line) {
    std::vector<std::string> out;
    size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && line[k] == ' ') ++k;
        size_t e = k;
        while (e < line.size() && line[e] != ' ') ++e;
        if (e > k) out.push_back(core::upper(line.substr(k, e - k)));
        k = e;
    }
    return out;
}

// Why a point typed with a section word cannot be read: what was wrong with
// it and the form the word takes.
std::string pointFault(const char* what, Word word, const std::string& text, int n) {
    const std::string typed = core::trim(word.str());
    // The text of a section line runs to its end: an "&" in it starts no set.
    for (const std::string& token : blankSeparated(text))
        if (token.find('&') != std::string::npos)
            return std::string(" ") + what + " REFUSED: " + token + ": " + typed +
                   " STANDS ON A LINE OF ITS OWN";
    return std::string(" ") + what + " REFUSED: " + messages::latLonFault(text, n) + " (" + typed +
           (n == 4 ? " LAT LON LAT LON)" : " LAT LON)");
}

// A longitude brought within 180 degrees of the plan-view centre.
float nearPlanCentre(float lon) {
    const float centre = mapsState().planArea.FLON;
    if (lon - centre > 180.0f) lon -= 360.0f;
    if (centre - lon > 180.0f) lon += 360.0f;
    return lon;
}

// Earth to grid coordinates of the whole grid, its columns the file's own
// also while a global grid is read turned.
void toWholeGrid(float lat, float lon, float& x, float& y) {
    const MapProjection& mp = mapsState().mapProjection;
    x = y = 0.0f;
    W3FB04(lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x, y);
    x = maps::fileColumnOf(x + mp.workPoleI);
    y += mp.workPoleJ;
}

// Earth to grid coordinates of the held grid (not yet relative to its window).
void toHeldGrid(float lat, float lon, float& x, float& y) {
    const MapProjection& mp = mapsState().mapProjection;
    x = y = 0.0f;
    W3FB04(lat, lon, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, x, y);
    x += mp.poleI;
    y += mp.poleJ;
}

bool insideWholeGrid(float lat, float lon) {
    const MapProjection& mp = mapsState().mapProjection;
    float x = 0.0f, y = 0.0f;
    toWholeGrid(lat, lon, x, y);
    // A position below the first column or row is taken by its magnitude.
    x = std::fabs(x);
    y = std::fabs(y);
    // A global grid that does not repeat its first column holds it once more
    // after its last: the strip between them is on the grid.
    return core::placeOnGrid(x, y, float(mp.IXS), float(mp.IXE + maps::closingColumns()), float(mp.IYS),
                             float(mp.IYE));
}

// The point on the held window, brought onto its edge when it lies on one;
// false when it lies off the window.
bool onHeldWindow(float lat, float lon, float& x, float& y) {
    const auto& g = mapsState().gridGeometry;
    toHeldGrid(lat, lon, x, y);
    return core::placeOnGrid(x, y, float(g.firstColumn), float(g.lastColumn), float(g.firstRow),
                             float(g.lastRow));
}

// The level list of a section by the level choice; false when a file the
// choice needs cannot be read (reported).
bool chooseLevels(bool newDefinition, int fileSlot, bool messageRow, std::vector<Word>& codes,
                  std::vector<float>& values) {
    values.clear();
    auto& list = griddataState().sectionLevelList.levels;
    switch (ss().SectionLevelChoice) {
        case kLevelsUser: {
            auto& name = ss().SectionListFileNames[size_t(fileSlot)];
            if (newDefinition) name = ss().UserLevelListPath;
            // After a restart the saved definition names the list.
            if (name.empty() && isListWord(ss().LevelListWord))
                name = listFileName(ss().LevelListWord, "LVL");
            std::vector<Word> read;
            if (!name.empty() && userLevels(name, read))
                codes = read;
            else
                codes = list;
            break;
        }
        case kLevelsAll:
            if (!allPressureLevels(codes, ss().DisplayKind)) {
                const std::string text = " ****ERROR OPENING CURRLEV.DSP";
                core::logLine(text);
                if (messageRow) WTQAVLN(1, text);
                return false;
            }
            break;
        case kLevelsIsentropic:
            isentropicLevels(codes, values);
            break;
        case kLevelsHeight:
            heightLevels(settingsState().settingsStore.FeetUnitsFlag, codes, values);
            break;
        default:
            if (!presetLevels(codes)) codes = list;
            break;
    }
    if (codes.size() > size_t(kSectionLevelCap)) codes.resize(size_t(kSectionLevelCap));
    if (values.size() > codes.size()) values.resize(codes.size());
    list = codes;
    return true;
}

// The share of the panel's height that a section keeps free above its top
// level (the level's labels stand centred on it): the label lines of a
// display, four rows of 12 pixels from the top, and half a row, stay clear of
// it down to a panel 368 pixels high (that of the window of 800 by 560), and
// in four panels down to panels 283 pixels high (those of the window of 1280
// by 800). A share, not pixels, so that a resize, which spreads the panel's
// drawing over its new size, shows the frame where a fresh draw at that size
// puts it.
float sectionTopRoom() { return graphicsState().FourPanelFlag ? 0.2f : 0.15f; }

// The sets of the frame are run as every command set is, twice.
int drawFrame(bool timeSection, const CommandLineWords& line, int& lastWordCount) {
    int status = 0;
    const std::vector<CommandSet> sets = frameSets(timeSection);
    for (int pass = 1; pass <= 2; ++pass) {
        for (CommandSet set : sets) {
            sd().MapPlotMode = timeSection ? 5 : 4;
            if (set.words[0] == Word("SLIN")) {
                // A contour line count for the whole frame ends it at once.
                int v = 0;
                const std::string t = core::trim(set.words[1].str());
                char* end = nullptr;
                const long n = std::strtol(t.c_str(), &end, 10);
                if (!t.empty() && *end == '\0') v = int(n);
                auto& o = planviewState().contourOverride;
                o.Level = v;
                o.Flag = 1;
                graphicsState().plotState.OverlayColourIndex = v - 1;
                return status;
            }
            lastWordCount = set.count;
            status = sectionHost().runSet(set, line);
        }
    }
    return status;
}

void disable(int id) { sectionHost().enableCommand(id, false); }

}  // namespace

CommandSet setFromRecord(const std::string& record) {
    const std::string r = core::fmtA(record, 79);
    CommandSet set;
    for (int k = 0; k < 16; ++k) {
        set.words[size_t(k)] = Word(r.substr(size_t(5 * k), 4));
        set.delims[size_t(k)] = k < 15 ? r[size_t(5 * k + 4)] : ' ';
    }
    set.count = 16;
    return set;
}

std::vector<CommandSet> frameSets(bool timeSection) {
    std::vector<CommandSet> sets;
    std::vector<std::string> lines;
    if (core::readLines(core::mapPath(timeSection ? "USER\\TIMESECTION.DAT" : "USER\\CROSSSECTION.DAT"),
                        lines)) {
        for (const auto& l : lines)
            if (!core::trim(l).empty()) sets.push_back(setFromRecord(l));
        return sets;
    }
    if (timeSection)
        for (const char* s : kTimeFrame) sets.push_back(setFromRecord(s));
    else
        for (const char* s : kCrossFrame) sets.push_back(setFromRecord(s));
    return sets;
}

}  // namespace sections

using namespace sections;

int CRSSCTNSETUP(CommandSet& set, const CommandLineWords& line, int& lastWordCount) {
    auto& S = ss();
    auto& D = sd();
    const Word w1 = set.words[0], w2 = set.words[1], w3 = set.words[2];
    lastWordCount = 0;
    D.MapPlotMode = 4;
    D.SectionTopRoom = sectionTopRoom();
    S.NewSectionFlag = w1 != Word("CROS");
    S.SectionLevelCodes.clear();
    sd().SectionStationIds[1] = sd().SectionStationIds[2] = Word();
    const Word entryLevel = fs().CurrentLevelCode;
    const int16_t entryHour = fs().ForecastHour;
    if (D.CrossSectionMode == 1 && D.TimeSectionMode == 1) {
        D.PlanLevelCopy = entryLevel;
        D.PlanHourCopy = entryHour;
    }
    graphicsState().plotState.OverlayColourIndex = 0;

    const bool latLonForm = w1.isOneOf({"XSCT", "XSCH", "XSCI"});
    const bool stationForm = w1.isOneOf({"XSTN", "XSTH", "XSTI"});
    const bool reentry = w1.isOneOf({"CROS", "CRSH", "CRSI"});
    std::array<float, 4> e{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<Word, 2> ids{};
    bool inError = false, offGrid = false, reached = false;
    int status = 2;
    // Why the ends are in error, said when nobody can be asked for others.
    std::string pointWhy = " CROSS SECTION ENDS REFUSED: NONE GIVEN";

    auto commonExit = [&](bool reachedDefinition) {
        if (reachedDefinition) disable(kLevelStepBackButton);
        PLOTMP(999.0f, 999.0f, 999);
        fs().CurrentLevelCode = entryLevel;
        fs().ForecastHour = entryHour;
        S.NewSectionFlag = false;
        S.AllLevelsRequest = false;
        D.MapPlotMode = 1;
        return status;
    };
    auto doCancel = [&](bool disableButton) {
        D.CrossSectionEndPoints[0] = kCancelled;
        D.CrossSectionEndPoints[1] = kCancelled;
        S.SectionLength = -9999.0f;
        sd().SectionStationIds[1] = sd().SectionStationIds[2] = Word();
        D.CrossSectionDefined = false;
        D.CrossSectionMode = 0;
        S.PlanBackgroundRequest = true;
        if (disableButton) disable(kCrossSectionButton);
        status = 2;
        return commonExit(false);
    };

    // The end points.
    auto readLatLon = [&](std::string text) {
        std::array<float, 4> v = e;
        if (IN2RL(text, 4, v.data()) != '0') {
            inError = true;
            pointWhy = pointFault("CROSS SECTION ENDS", w1, text, 4);
            return;
        }
        e = v;
        core::logLine("XSCT LT/LN= " + core::fmtF(e[0], 9, 2) + core::fmtF(e[1], 9, 2) +
                      core::fmtF(e[2], 9, 2) + core::fmtF(e[3], 9, 2));
    };
    auto lookUp = [&](Word id, float& lat, float& lon) {
        int32_t st = 1;
        STLTLN(id, lat, lon, st);
        if (st != 0) pointWhy = " CROSS SECTION ENDS REFUSED: " + observations::stationNotFound(id);
        return st == 0;
    };
    // Nobody can be asked for other ends (an unattended run): the section
    // asked for is not drawn, and the set fails saying why.
    auto unanswered = [&]() {
        sayRefusal(pointWhy);
        if (offGrid)
            doCancel(false);
        else
            commonExit(false);
        return kSetUpRefused;
    };
    // An answer to the prompt that gives no ends: the section asked for is
    // not drawn, and the set fails saying why.
    auto refusedAnswer = [&]() {
        sayRefusal(pointWhy);
        if (offGrid)
            doCancel(false);
        else
            commonExit(false);
        return kSetUpRefused;
    };
    if (w2 == Word("9999")) return doCancel(true);
    if (latLonForm) {
        readLatLon(pointText(set));
    } else if (stationForm) {
        if (w2.isBlank() || w3.isBlank()) {
            inError = true;
            pointWhy =
                " CROSS SECTION ENDS REFUSED: TWO STATIONS NEEDED (" + core::trim(w1.str()) + " LEFT RIGHT)";
        } else if (lookUp(w2, e[0], e[1]) && lookUp(w3, e[2], e[3])) {
            ids = {w2, w3};
        } else {
            inError = true;
        }
    } else if (w1 == Word("CROS")) {
        CrossDefinition d;
        d.ends = D.CrossSectionEndPoints;
        d.levelChoice = S.SectionLevelChoice;
        d.levelListWord = S.LevelListWord;
        const int lines = readCrossDefinition(d);
        if (!D.CrossSectionDefined && lines == 0) {
            platform::messageBox(platform::MessageKind::Error, "Error",
                                 "CAN NOT SWITCH TO CROSS MODE - \nCROSS SECTION NOT DEFINED");
            disable(kCrossSectionButton);
            D.CrossSectionDefined = false;
            return commonExit(false);
        }
        e = d.ends;
        S.SectionLevelChoice = d.levelChoice;
        S.LevelListWord = d.levelListWord;
        ids = d.stations;
    } else {
        e = D.CrossSectionEndPoints;
        ids = {sd().SectionStationIds[1], sd().SectionStationIds[2]};
    }

    for (int round = 0;; ++round) {
        if (inError) {
            inError = false;
            if (reentry || round > kPromptRounds) {
                // Nothing to ask: the saved ends do not fit this grid.
                return offGrid ? doCancel(false) : commonExit(false);
            }
            if (latLonForm) {
                const auto reply =
                    ask("Input XSCT left, right lat/lon                pairs or [CR] to quit->");
                if (!reply) return unanswered();
                // [CR]: the person quits, as the prompt offers.
                if (core::trim(*reply).empty()) return offGrid ? doCancel(false) : commonExit(false);
                readLatLon(*reply);
            } else {
                const auto reply =
                    ask("Input LEFT/RIGHT 4 letter station id's                 or [CR] to quit ->");
                if (!reply) return unanswered();
                offGrid = false;
                ids = {};
                const auto t = blankSeparated(*reply);
                if (t.empty()) return doCancel(true);
                if (t.size() < 2) {
                    inError = true;
                    pointWhy = " CROSS SECTION ENDS REFUSED: TWO STATIONS NEEDED (LEFT RIGHT)";
                } else if (!lookUp(Word(t[0]), e[0], e[1]) || !lookUp(Word(t[1]), e[2], e[3])) {
                    inError = true;
                } else {
                    ids = {Word(t[0]), Word(t[1])};
                }
            }
            // An answer that gives no ends is refused, saying why.
            if (inError) return refusedAnswer();
        }
        // The checks.
        e[1] = nearPlanCentre(e[1]);
        e[3] = nearPlanCentre(e[3]);
        if (!inError && e[0] < kCancelled - 0.001f) {
            std::string why;
            if (std::fabs(e[0]) > 90.0f || std::fabs(e[2]) > 90.0f)
                why = "A LATITUDE LIES BEYOND 90";
            else if (std::fabs(e[1]) > 720.0f || std::fabs(e[3]) > 720.0f)
                why = "A LONGITUDE LIES BEYOND 720";
            else if (e[0] == e[2] && e[1] == e[3])
                why = "BOTH ENDS ARE ONE POINT";
            if (!why.empty()) {
                inError = true;
                sayRefusal(" CROSS SECTION ENDS REFUSED: " + why);
                status = kSetUpRefused;
            }
        }
        if (inError) return offGrid ? doCancel(false) : commonExit(false);
        if (e[0] >= 99.9f) return doCancel(false);
        if (insideWholeGrid(e[0], e[1])) break;
        float x = 0.0f, y = 0.0f;
        toWholeGrid(e[2], e[3], x, y);
        core::logLine("2 XTSPNT,YTSPNT= " + core::fmtF(x, 10, 3) + core::fmtF(y, 10, 3));
        if (insideWholeGrid(e[2], e[3])) break;
        offGrid = true;
        inError = true;
        pointWhy = " CROSS SECTION ENDS REFUSED: BOTH LIE OFF THE GRID";
        if (reentry) return doCancel(false);
    }

    // The definition.
    const std::array<float, 4> entered = e;
    const std::array<float, 4> entryEnds = D.CrossSectionEndPoints;
    const bool wasDefined = D.CrossSectionDefined;
    auto& ends = D.CrossSectionEndPoints;
    ends = {e[0] + 0.01f, e[1] + 0.01f, e[2] - 0.01f, e[3] - 0.01f};
    if (ends[0] < ends[2]) {
        ends[0] -= 0.02f;
        if (ends[0] < ends[2]) ends[2] += 0.02f;
    }
    if (ends[1] < ends[3]) {
        ends[1] -= 0.02f;
        if (ends[1] < ends[3]) ends[3] += 0.02f;
    }
    if (w1.isOneOf({"CRSI", "XSTI", "XSCI"})) {
        S.SectionLevelChoice = kLevelsIsentropic;
        S.AllLevelsRequest = false;
    } else if (w1.isOneOf({"CRSH", "XSTH", "XSCH"})) {
        S.SectionLevelChoice = kLevelsHeight;
        S.AllLevelsRequest = false;
    } else if (S.AllLevelsRequest) {
        S.SectionLevelChoice = kLevelsAll;
    }
    D.CrossSectionDefined = true;
    if (reentry) S.DisplayKind = 2;

    std::vector<Word> codes;
    if (!chooseLevels(S.NewSectionFlag, 0, true, codes, S.SectionLevelValues)) return commonExit(false);
    if (const std::string why = levelsRefusal("CROSS SECTION", codes); !why.empty()) {
        sayRefusal(why);
        // The section in use, if any, stays as it was.
        ends = entryEnds;
        D.CrossSectionDefined = wasDefined;
        status = kSetUpRefused;
        return commonExit(false);
    }
    S.SectionLevelCodes = codes;
    auto& choice = griddataState().sectionLevelChoice;
    choice.crossListInUse = true;
    choice.crossLevels = codes;
    choice.timeListInUse = false;
    D.CrossSectionMode = int16_t(codes.size());
    D.TimeSectionMode = 1;
    griddataState().forecastHourList.hours.assign(1, fs().ForecastHour);
    D.SectionChangeSwitch = 1;
    // Defined now or entered again, the section's fields are drawn alike.
    D.InteractiveSectionFlag = true;
    {
        const int32_t kind = S.DisplayKind;
        S.DisplayKind = 1;
        int st = 0;
        SETQCN(990.0f, 990.0f, 990.0f, st);
        S.DisplayKind = kind;
    }
    CrossDefinition saved;
    saved.ends = entered;
    saved.levelChoice = S.SectionLevelChoice;
    saved.levelCount = int(codes.size());
    saved.levelListWord = S.LevelListWord;
    saved.stations = ids;
    if (!writeCrossDefinition(saved)) core::logLine(" ****ERROR WRITING XSCT.INF");
    sd().SectionStationIds[1] = ids[0];
    sd().SectionStationIds[2] = ids[1];

    // The path across the held window.
    const auto& g = mapsState().gridGeometry;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    toHeldGrid(ends[0], ends[1], x1, y1);
    toHeldGrid(ends[2], ends[3], x2, y2);
    x1 = x1 - float(g.firstColumn) + 1.0f;
    y1 = y1 - float(g.firstRow) + 1.0f;
    x2 = x2 - float(g.firstColumn) + 1.0f;
    y2 = y2 - float(g.firstRow) + 1.0f;
    const CrossPath p = crossPath(x1, y1, x2, y2, D.SectionWideFlag == 1, int(codes.size()),
                                  std::fabs(mapsState().mapProjection.XMESHL));
    S.PathX = p.x;
    S.PathY = p.y;
    S.PathPointCount = p.P;
    S.PathEndsGrid = p.ends;
    S.SectionLength = p.length;
    D.SectionColumns = p.C;
    D.SectionRows = p.R;
    core::logLine("XSCT: " + std::to_string(p.P) + " POINTS, " + std::to_string(p.C) + " COLUMNS, " +
                  std::to_string(p.R) + " ROWS");
    CLRSCRN();
    S.DisplayKind = 2;
    reached = true;

    // The frame is drawn for a section entered again as for a new one: the
    // panel shows it at once, and it is the background the next field of
    // the section is drawn on (the plan view shown meanwhile has replaced
    // the one kept before).
    const int drawn = drawFrame(false, line, lastWordCount);
    status = drawn == 11 ? 11 : reentry ? 1 : 0;
    PLOT(0.0f, 0.0f, 3);
    SETCOLR(0);
    PLOT(float(graphicsState().windowGeometry.width), 0.0f, 2);
    D.DisplayModeChar = 'X';
    S.DisplayKind = 2;
    maps::backgroundPictures().XFERMAP(1);
    if (reentry) {
        sectionHost().enableCommand(kHourStepButton, true);
        sectionHost().enableCommand(kHourStepBackButton, true);
    }
    disable(kLevelStepButton);
    return commonExit(reached);
}

int TIMSCTNSETUP(CommandSet& set, const CommandLineWords& line, int& lastWordCount) {
    auto& S = ss();
    auto& D = sd();
    const Word w1 = set.words[0], w2 = set.words[1];
    lastWordCount = 0;
    D.MapPlotMode = 5;
    D.SectionTopRoom = sectionTopRoom();
    S.NewSectionFlag = w1 != Word("TIME");
    sd().SectionStationIds[0] = Word();
    const Word entryLevel = fs().CurrentLevelCode;
    const int16_t entryHour = fs().ForecastHour;
    if (D.CrossSectionMode == 1 && D.TimeSectionMode == 1) {
        D.PlanLevelCopy = entryLevel;
        D.PlanHourCopy = entryHour;
    }
    graphicsState().plotState.OverlayColourIndex = 0;
    const bool wasDefined = D.TimeSectionDefined;
    const auto entryLevelChoice = griddataState().sectionLevelChoice;

    const bool latLonForm = w1.isOneOf({"TSCT", "TSCH", "TSCI"});
    const bool stationForm = w1.isOneOf({"TSTN", "TSTH", "TSTI"});
    const bool reentry = w1.isOneOf({"TIME", "TIMH", "TIMI"});
    std::array<float, 2> pt{0.0f, 0.0f};
    Word id;
    bool inError = false, offGrid = false;
    int status = 2;
    // Why the point is in error, said when nobody can be asked for another.
    std::string pointWhy = " TIME SECTION POINT REFUSED: NONE GIVEN";

    auto endSetUp = [&]() {
        S.NewSectionFlag = false;
        S.AllHoursRequest = false;
        S.AllLevelsRequest = false;
        fs().CurrentLevelCode = entryLevel;
        fs().ForecastHour = entryHour;
        PLOTMP(999.0f, 999.0f, 999);
        D.MapPlotMode = 1;
        return status;
    };
    auto doCancel = [&](bool disableButton) {
        D.TimeSectionPoint = {kCancelled, kCancelled};
        D.TimeSectionDefined = false;
        sd().SectionStationIds[0] = Word();
        D.TimeSectionMode = 0;
        S.PlanBackgroundRequest = true;
        if (disableButton) disable(kTimeSectionButton);
        status = 2;
        return endSetUp();
    };
    auto readLatLon = [&](std::string text) {
        std::array<float, 2> v = pt;
        if (IN2RL(text, 2, v.data()) != '0') {
            inError = true;
            pointWhy = pointFault("TIME SECTION POINT", w1, text, 2);
            return;
        }
        pt = v;
        core::logLine("TSCT LT/LN= " + core::fmtF(pt[0], 9, 2) + core::fmtF(pt[1], 9, 2));
    };
    auto lookUp = [&](Word station) {
        int32_t st = 1;
        float lat = 0.0f, lon = 0.0f;
        STLTLN(station, lat, lon, st);
        if (st != 0) {
            pointWhy = " TIME SECTION POINT REFUSED: " + observations::stationNotFound(station);
            return false;
        }
        pt = {lat, lon};
        id = station;
        return true;
    };
    // Nobody can be asked for another point (an unattended run): the section
    // asked for is not drawn, and the set fails saying why.
    auto unanswered = [&]() {
        sayRefusal(pointWhy);
        if (offGrid)
            doCancel(false);
        else
            endSetUp();
        return kSetUpRefused;
    };

    // An answer to the prompt that gives no point: the section asked for is
    // not drawn, and the set fails saying why.
    auto refusedAnswer = [&]() {
        sayRefusal(pointWhy);
        if (offGrid)
            doCancel(false);
        else
            endSetUp();
        return kSetUpRefused;
    };
    if (w2 == Word("9999")) return doCancel(true);
    if (latLonForm) {
        readLatLon(pointText(set));
    } else if (stationForm) {
        if (w2.isBlank()) {
            inError = true;
            pointWhy = " TIME SECTION POINT REFUSED: NO STATION GIVEN (" + core::trim(w1.str()) + " ID)";
        } else if (!lookUp(w2)) {
            inError = true;
        }
    } else if (w1 == Word("TIME")) {
        TimeDefinition d;
        d.point = D.TimeSectionPoint;
        d.levelChoice = S.SectionLevelChoice;
        d.hourChoice = S.SectionHourChoice;
        d.levelListWord = S.LevelListWord;
        d.hourListWord = S.HourListWord;
        const int lines = readTimeDefinition(d);
        if (!D.TimeSectionDefined && lines == 0) {
            platform::messageBox(platform::MessageKind::Error, "Error",
                                 "CAN NOT SWITCH TO TIME MODE - \nTIME SECTION NOT DEFINED");
            disable(kTimeSectionButton);
            D.TimeSectionDefined = false;
            return endSetUp();
        }
        pt = d.point;
        S.SectionLevelChoice = d.levelChoice;
        S.SectionHourChoice = d.hourChoice;
        S.LevelListWord = d.levelListWord;
        S.HourListWord = d.hourListWord;
        id = d.station;
    } else {
        pt = D.TimeSectionPoint;
        id = sd().SectionStationIds[0];
    }

    std::vector<Word> codes;
    HourAxis axis;
    int sectionPoints = 0;
    for (int round = 0;; ++round) {
        if (inError) {
            inError = false;
            pt = {0.0f, 0.0f};
            if (reentry || round > kPromptRounds) return offGrid ? doCancel(false) : endSetUp();
            if (latLonForm) {
                const auto reply = ask("Input TIME SECTION lat/lon                 point or [CR] to quit->");
                if (!reply) return unanswered();
                // [CR]: the person quits, as the prompt offers.
                if (core::trim(*reply).empty()) return offGrid ? doCancel(false) : endSetUp();
                readLatLon(*reply);
            } else {
                const auto reply =
                    ask("Input TIME SECTION 4 letter location station                 id or [CR] to quit->");
                if (!reply) return unanswered();
                offGrid = false;
                const auto t = blankSeparated(*reply);
                if (t.empty()) return doCancel(true);
                if (!lookUp(Word(t[0]))) inError = true;
            }
            // An answer that gives no point is refused, saying why.
            if (inError) return refusedAnswer();
        }
        pt[1] = nearPlanCentre(pt[1]);
        if (!inError && pt[0] < kCancelled - 0.001f &&
            (std::fabs(pt[0]) > 90.0f || std::fabs(pt[1]) > 720.0f)) {
            inError = true;
            sayRefusal(std::string(" TIME SECTION POINT REFUSED: ") +
                       (std::fabs(pt[0]) > 90.0f ? "ITS LATITUDE LIES BEYOND 90" : "ITS LONGITUDE LIES BEYOND 720"));
            status = kSetUpRefused;
        }
        if (inError) return offGrid ? doCancel(false) : endSetUp();
        if (pt[0] >= 99.9f) return doCancel(false);
        {
            const MapProjection& mp = mapsState().mapProjection;
            float x = 0.0f, y = 0.0f;
            toWholeGrid(pt[0], pt[1], x, y);
            core::logLine(" IXSQ,IXEQ,JYSQ,JYEQ= " + std::to_string(mp.IXS) + " " + std::to_string(mp.IXE) +
                          " " + std::to_string(mp.IYS) + " " + std::to_string(mp.IYE));
            core::logLine(" XTSPNT,YTSPNT=" + core::fmtF(x, 10, 3) + core::fmtF(y, 10, 3));
            if (!insideWholeGrid(pt[0], pt[1])) {
                offGrid = true;
                inError = true;
                pointWhy = " TIME SECTION POINT REFUSED: IT LIES OFF THE GRID";
                if (reentry) return doCancel(false);
                continue;
            }
        }

        // The levels.
        if (w1 == Word("TIMI") || w1 == Word("TSCI") || w1 == Word("TSTI"))
            S.SectionLevelChoice = kLevelsIsentropic;
        else if (w1 == Word("TIMH") || w1 == Word("TSCH") || w1 == Word("TSTH"))
            S.SectionLevelChoice = kLevelsHeight;
        else if (S.AllLevelsRequest)
            S.SectionLevelChoice = kLevelsAll;
        if (!chooseLevels(S.NewSectionFlag, 1, false, codes, S.SectionLevelValues)) return endSetUp();
        if (const std::string why = levelsRefusal("TIME SECTION", codes); !why.empty()) {
            sayRefusal(why);
            status = kSetUpRefused;
            return endSetUp();
        }
        D.TimeSectionDefined = true;
        if (reentry) S.DisplayKind = 3;
        auto& choice = griddataState().sectionLevelChoice;
        choice.timeListInUse = true;
        choice.timeLevels = codes;
        choice.crossListInUse = false;

        // The hours.
        if (S.AllHoursRequest) S.SectionHourChoice = kHoursAll;
        std::vector<int16_t> preset;
        int increment = 1;
        if (!presetHours(preset, increment)) preset.clear();
        const bool presetAscends = preset.size() >= 2 && preset[0] < preset[1];
        std::vector<int16_t> L;
        bool listRead = true;
        switch (S.SectionHourChoice) {
            case kHoursUser: {
                if (S.NewSectionFlag) S.SectionListFileNames[2] = S.UserHourListPath;
                if (S.SectionListFileNames[2].empty() && isListWord(S.HourListWord))
                    S.SectionListFileNames[2] = listFileName(S.HourListWord, "HRS");
                int inc = 1;
                std::vector<int16_t> hours;
                if (!S.SectionListFileNames[2].empty() && userHours(S.SectionListFileNames[2], hours, inc))
                    L = hours;
                else
                    L = griddataState().forecastHourList.hours;
                std::reverse(L.begin(), L.end());
                break;
            }
            case kHoursAll:
                listRead = allHours(L);
                if (presetAscends) std::reverse(L.begin(), L.end());
                break;
            default: {
                L = presetHourSelection(preset, increment);
                // Only the hours the file holds: a preset hour past them
                // would stand on the axis with no fields behind it.
                std::vector<int16_t> inFile;
                if (allHours(inFile) && !inFile.empty()) {
                    std::erase_if(L, [&](int16_t h) {
                        return std::find(inFile.begin(), inFile.end(), h) == inFile.end();
                    });
                    if (L.empty()) L = inFile;
                }
                std::string text =
                    "NTIM,TINC,TIM=" + std::to_string(L.size()) + " " + std::to_string(increment);
                for (size_t k = 0; k < L.size(); ++k)
                    text += (k % 10 == 0 ? "\n " : " ") + std::to_string(L[k]);
                core::logLine(text);
                std::reverse(L.begin(), L.end());
                break;
            }
        }
        if (!listRead) return endSetUp();
        axis = timeAxis(L, S.SectionHourChoice, int(codes.size()));
        if (axis.status != 0) {
            WTQAVMSG(core::fmtA(axis.message, 78), "", 0, 0);
            D.TimeSectionDefined = wasDefined;
            choice = entryLevelChoice;
            status = kSetUpRefused;
            return endSetUp();
        }
        // A section of one hour has no time axis: one hour is the count that
        // marks the plan view, so it would be drawn as nothing at all.
        if (axis.hours.size() < 2) {
            std::string hours;
            for (int16_t h : L) hours += (hours.empty() ? "" : " ") + std::to_string(h);
            sayRefusal(" TIME SECTION REFUSED: IT NEEDS TWO HOURS OR MORE, THE HOURS ARE " + hours);
            D.TimeSectionDefined = wasDefined;
            choice = entryLevelChoice;
            status = kSetUpRefused;
            return endSetUp();
        }
        auto& fhl = griddataState().forecastHourList;
        fhl.hours = axis.hours;
        fhl.increment = axis.step;
        sectionPoints = std::max<int>(1, int(axis.hours.size()));

        D.TimeSectionPoint = pt;
        D.CrossSectionMode = int16_t(codes.size());
        D.TimeSectionMode = int16_t(axis.hours.size());
        sd().SectionStationIds[0] = id;
        D.SectionChangeSwitch = 1;
        D.InteractiveSectionFlag = true;
        {
            const int32_t kind = S.DisplayKind;
            S.DisplayKind = 1;
            int st = 0;
            SETQCN(990.0f, 990.0f, 990.0f, st);
            S.DisplayKind = kind;
        }
        TimeDefinition saved;
        saved.point = pt;
        saved.levelChoice = S.SectionLevelChoice;
        saved.hourChoice = S.SectionHourChoice;
        saved.levelCount = int(codes.size());
        saved.levelListWord = S.LevelListWord;
        saved.hourListWord = S.HourListWord;
        saved.station = id;
        if (!writeTimeDefinition(saved)) core::logLine(" ****ERROR WRITING TSCT.INF");

        // The point on the held window.
        const auto& g = mapsState().gridGeometry;
        float x = 0.0f, y = 0.0f;
        toHeldGrid(pt[0], pt[1], x, y);
        core::logLine("XGRDPT,YGRDPT,IXS,IXE,IYS,IYE = " + core::fmtF(std::fabs(x), 10, 3) +
                      core::fmtF(std::fabs(y), 10, 3) + " " + std::to_string(g.firstColumn) + " " +
                      std::to_string(g.lastColumn) + " " + std::to_string(g.firstRow) + " " +
                      std::to_string(g.lastRow));
        if (onHeldWindow(pt[0], pt[1], x, y)) break;
        core::logLine("TSS: .. POINT IS OFF THE GRID");
        offGrid = true;
        inError = true;
        if (reentry) return doCancel(false);
    }

    const auto& g = mapsState().gridGeometry;
    float x = 0.0f, y = 0.0f;
    onHeldWindow(pt[0], pt[1], x, y);
    float wx = 0.0f, wy = 0.0f, ex = 0.0f, ey = 0.0f;
    toHeldGrid(pt[0], pt[1] + 2.0f, wx, wy);
    toHeldGrid(pt[0], pt[1] - 2.0f, ex, ey);
    S.EastWestProbePoints = {wx, wy, ex, ey};
    const int P = std::min(sectionPoints, kSectionPathPoints);
    for (int k = 0; k < P; ++k) {
        S.PathX[size_t(k)] = x - float(g.firstColumn) + 1.0f;
        S.PathY[size_t(k)] = y - float(g.firstRow) + 1.0f;
    }
    S.PathPointCount = P;
    D.SectionColumns = sectionColumns(P, int(codes.size()));
    D.SectionRows = int32_t(codes.size()) + 1;
    CLRSCRN();

    // Entered again, the section's frame is drawn as for a new one (see the
    // cross section).
    const int drawn = drawFrame(true, line, lastWordCount);
    status = drawn == 11 ? 11 : reentry ? 1 : 0;
    PLOT(0.0f, 0.0f, 3);
    SETCOLR(0);
    PLOT(float(graphicsState().windowGeometry.width), 0.0f, 2);
    PLOTMP(999.0f, 999.0f, 999);
    D.DisplayModeChar = 'T';
    S.DisplayKind = 3;
    maps::backgroundPictures().XFERMAP(1);
    for (int id2 : {kLevelStepButton, kLevelStepBackButton, kHourStepButton, kHourStepBackButton})
        disable(id2);
    return endSetUp();
}

}  // namespace kest
