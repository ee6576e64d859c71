// The sounding words through the command processor on the bundled sample:
// the command's argument text is the buffer the commands compose their
// panel lines and messages in, so after a drawn diagram it holds the last
// panel line and after a refusal the message; and the fixed diagnostic lines
// each command writes while it builds the profile.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/sample_fixture.h"
#include "command/history.h"
#include "command/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class SoundingCommandText : public SampleOnPanel {
  protected:
    void SetUp() override {
        // The station table and the special patterns, besides the sample.
        for (const char* f : {"DATA/STNID.DAT", "DATA/spclpatntbl.dat"}) installShipped(f);
        SampleOnPanel::SetUp();
        if (HasFatalFailure()) return;
        surface->setRecording(false);
        graphicsState().windowGeometry = {surface->width(), surface->height()};
    }
    static const std::string& argumentText() { return commandState().processor.CommandArgumentText; }
    // The log written since `from`, line by line.
    static std::vector<std::string> logLines(size_t from) {
        std::vector<std::string> out;
        const std::string log = core::logContents().substr(from);
        size_t b = 0;
        for (size_t e = log.find('\n'); e != std::string::npos; b = e + 1, e = log.find('\n', b))
            out.push_back(log.substr(b, e - b));
        return out;
    }
    // The first logged line that starts with `start`, from the position
    // `at` on (at moves past it); empty when there is none.
    static std::string next(const std::vector<std::string>& lines, size_t& at, const std::string& start) {
        for (; at < lines.size(); ++at)
            if (lines[at].rfind(start, 0) == 0) return lines[at++];
        return std::string();
    }

};

// A number in the form (F10.2): ten characters, right-justified, two
// decimals.
bool isF10_2(const std::string& s) {
    if (s.size() != 10) return false;
    const std::string t = core::trim(s);
    if (t.empty() || t.size() < 4 || t[t.size() - 3] != '.') return false;
    for (size_t k = 0; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k])) && k != t.size() - 3 && !(k == 0 && t[k] == '-'))
            return false;
    return s.substr(0, 10 - t.size()) == std::string(10 - t.size(), ' ');
}

// The last panel line of each diagram is its "STP:" line: the label, the
// value in the form (F10.2) (the hodograph's with one blank after it), blanks
// to 90 characters. A refusal leaves its message instead (95 N is off the
// sample's grid).
TEST_F(SoundingCommandText, TheArgumentTextEndsAsTheLastPanelLineOrTheMessage) {
    struct Case {
        const char* line;
        const char* message;  // the refusal's message; nullptr for a drawn diagram
    } cases[] = {
        {"SKEW LAT5.00S LON60.00W", nullptr},
        {"STUV LAT5.00S LON60.00W", nullptr},
        {"TEPH LAT5.00S LON60.00W", nullptr},
        {"HODO LAT35.00N LON100.00W", nullptr},
        {"SKEW LAT45.00N", "MISSING PROPER LONGITUDE"},
        {"HODO", "HODO - NO LOCATION INFORMATION ENTERED"},
        {"TEPH X 45", "MISSING PROPER Y GRID POINT"},
        {"HODO LAT95.00N LON10.00W", " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  "},
    };
    for (const Case& c : cases) {
        run(c.line);
        const std::string& t = argumentText();
        ASSERT_EQ(t.size(), 90u) << c.line;
        if (c.message) {
            EXPECT_EQ(t, core::fmtA(c.message, 90)) << c.line;
            continue;
        }
        EXPECT_EQ(t.substr(0, 11), "STP:       ") << c.line << ": " << t;
        EXPECT_TRUE(isF10_2(t.substr(11, 10))) << c.line << ": " << t;
        EXPECT_EQ(t.substr(21), std::string(69, ' ')) << c.line << ": " << t;
    }
}

// The tephigram and the hodograph log fixed lines while they read the point
// and build the profile; the Skew-T logs none of them but names its fetch
// window.
TEST_F(SoundingCommandText, TheProfileStepsWriteTheirFixedLogLines) {
    size_t from = core::logContents().size();
    run("TEPH LAT5.00S LON60.00W");
    auto l = logLines(from);
    size_t at = 0;
    // The fields of the typed point, as typed; the flags of the point forms.
    EXPECT_EQ(next(l, at, "TEPHIGRAM: CLAT"), "TEPHIGRAM: CLAT = 5.00");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: CLON"), "TEPHIGRAM: CLON = 60.00");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: INDXLAT"), "TEPHIGRAM: INDXLAT = 1");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: INDXSTD"), "TEPHIGRAM: INDXSTD = 0");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: INDXGRD"), "TEPHIGRAM: INDXGRD = 0");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: FILE IS"), "TEPHIGRAM: FILE IS REGULAR GRIDDED FILE");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: CALL STNIDINFO"), "TEPHIGRAM: CALL STNIDINFO 4");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: RLAT"), "TEPHIGRAM: RLAT = -5");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: RLON"), "TEPHIGRAM: RLON = 60");
    EXPECT_NE(next(l, at, "TEPHIGRAM: XTSPNT = "), "");
    EXPECT_NE(next(l, at, "TEPHIGRAM: YTSPNT = "), "");
    EXPECT_EQ(next(l, at, "TEPHIGRAM: COLLECT"), "TEPHIGRAM: COLLECT ALL (FULL) MODEL PRESSURE LEVELS");
    EXPECT_NE(next(l, at, "TEPHIGRAM: ITNREC = "), "");
    EXPECT_NE(next(l, at, "TEPHIGRAM: IXSCT = "), "");
    EXPECT_NE(next(l, at, "TEPHIGRAM: IXWST,IXEST,IYSTH,IYNTH "), "");
    // A latitude/longitude grid turns no wind: each level's map and earth
    // directions agree.
    const std::string map = next(l, at, "TEPHIGRAM: MAP COORD DIR = ");
    const std::string earth = next(l, at, "TEPHIGRAM: EARTH COORD DIR = ");
    ASSERT_FALSE(map.empty());
    ASSERT_FALSE(earth.empty());
    EXPECT_NEAR(std::stod(map.substr(27)), std::stod(earth.substr(29)), 0.01);
    EXPECT_EQ(next(l, at, "TEPHIGRAM: GOING TO 666"), "TEPHIGRAM: GOING TO 666 #1");

    from = core::logContents().size();
    run("HODO LAT35.00N LON100.00W");
    l = logLines(from);
    at = 0;
    EXPECT_EQ(next(l, at, "HODOGRAPH: CLAT"), "HODOGRAPH: CLAT = 35.00");
    EXPECT_EQ(next(l, at, "HODOGRAPH: CLON"), "HODOGRAPH: CLON = 100.00");
    EXPECT_EQ(next(l, at, "HODOGRAPH: INDXLAT"), "HODOGRAPH: INDXLAT = 1");
    EXPECT_EQ(next(l, at, "HODOGRAPH: FILE IS"), "HODOGRAPH: FILE IS REGULAR GRIDDED FILE");
    EXPECT_EQ(next(l, at, "HODOGRAPH: RLAT"), "HODOGRAPH: RLAT = 35");
    EXPECT_EQ(next(l, at, "HODOGRAPH: RLON"), "HODOGRAPH: RLON = 100");
    EXPECT_NE(next(l, at, "HODOGRAPH: IXWST,IXEST,IYSTH,IYNTH "), "");
    // Lines of the tephigram's own table only.
    for (const char* only : {"HODOGRAPH: XTSPNT", "HODOGRAPH: ITNREC", "HODOGRAPH: MAP COORD DIR",
                             "HODOGRAPH: GOING TO 666", "HODOGRAPH: COLLECT ALL"}) {
        size_t a = 0;
        EXPECT_EQ(next(l, a, only), "") << only;
    }

    from = core::logContents().size();
    run("SKEW LAT5.00S LON60.00W");
    l = logLines(from);
    at = 0;
    EXPECT_NE(next(l, at, "SUBSET: IXWST,IXEST,IYSTH,IYNTH "), "");
    for (const char* none : {"SKEWT: CLAT", "SKEWT: INDXLAT", "SKEWT: FILE IS", "SKEWT: RLAT"}) {
        size_t a = 0;
        EXPECT_EQ(next(l, a, none), "") << none;
    }
}

}  // namespace
}  // namespace kest::test
