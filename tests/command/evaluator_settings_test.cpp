// The evaluator's own words: the section-axis coordinates "XLTN"/"XLNT",
// the four constant prompts, the contour-interval hold, the saved overlay
// colour and the thresholds "MGTN" to "RLTN".
#include "command/state.h"
#include "evaluator_fixture.h"
#include "graphics/state.h"
#include "maps/state.h"

namespace kest::test {
namespace {

using Settings = EvaluatorTest;

TEST_F(Settings, SectionAxisCoordinateFollowsTheSectionsDirection) {
    struct Case {
        std::array<float, 4> ends;  // lat1, lon1, lat2, lon2
        const char* word;
        const char* field;  // the map constant drawn
    };
    const Case cases[] = {
        // East-west: 20 degrees of longitude at 40N are ~15.3 degrees of
        // arc, more than the 1 degree of latitude.
        {{40, 100, 41, 80}, "XLTN", "ALON"},
        {{40, 100, 41, 80}, "XLNT", "ALAT"},
        // North-south: 20 degrees of latitude, 1 of longitude.
        {{30, 90, 50, 91}, "XLTN", "ALAT"},
        {{30, 90, 50, 91}, "XLNT", "ALON"},
    };
    for (const auto& c : cases) {
        clearCalls();
        mapsState().sectionAndDisplayState.CrossSectionEndPoints = c.ends;
        EXPECT_EQ(doit({c.word}), 0) << c.word;
        ASSERT_EQ(scalar.size(), 1u);
        // The fixture's latitude is -10, 0, 10 by row; every other map
        // constant is 100 + i.
        const bool lat = std::string(c.field) == "ALAT";
        EXPECT_EQ(scalar[0].grid[size_t(1 * NX + 0)], lat ? 0.0f : 101.0f) << c.word << " " << c.ends[0];
    }
}

TEST_F(Settings, EachConstantPromptAsksItsQuestionAndAppliesTheReply) {
    struct Case {
        const char* word;
        const char* question;
        float factor, offset;  // the drawn grid is HGHT * factor + offset
    };
    const Case cases[] = {
        {"SADC", "S/VADC - INPUT CONSTANT TO ADD ->", 1.0f, 4.0f},
        {"SSBC", "S/VSBC - INPUT CONSTANT TO SUBTRACT ->", 1.0f, -4.0f},
        {"SMLC", "S/VMLC - INPUT CONSTANT TO", 4.0f, 0.0f},
        {"SDVC", "S/VDVC - INPUT CONSTANT TO", 0.25f, 0.0f},
    };
    const auto h = field("HGHT");
    for (const auto& c : cases) {
        clearCalls();
        bar.push_back({platform::BarEvent::Go, "4"});
        EXPECT_EQ(doit({c.word, "HGHT"}), 0) << c.word;
        EXPECT_TRUE(logged(std::string("MSG 1: ") + c.question)) << c.word;
        ASSERT_EQ(scalar.size(), 1u);
        for (size_t k = 0; k < h.size(); ++k)
            EXPECT_NEAR(scalar[0].grid[k], h[k] * c.factor + c.offset, 2e-3f) << c.word;
    }
}

TEST_F(Settings, ContourIntervalHoldAndSavedOverlayColour) {
    doit({"CISV", "HGHT"});
    EXPECT_EQ(commandState().evaluator.ContourIntervalHold, 1);
    graphicsState().plotState.ContourInterval = 30.0f;
    doit({"CINX", "HGHT"});
    EXPECT_EQ(commandState().evaluator.ContourIntervalHold, 0);

    // "SCLR" keeps the overlay colour the set began with; "RCLR" brings it back.
    graphicsState().plotState.OverlayColourIndex = 3;
    doit({"SCLR", "HGHT&"});
    EXPECT_EQ(commandState().evaluator.SavedOverlayColour, 3);
    graphicsState().plotState.OverlayColourIndex = 1;
    doit({"RCLR", "HGHT&"});
    EXPECT_EQ(scalar.back().overlay, 3);
}

TEST_F(Settings, ThresholdWordsReplaceOrBlankOneSide) {
    // HGHT runs from 5499.75 at (1, 3) to 5501.25 at (3, 1); the threshold
    // 5500 lies between (a word holds four characters).
    const float t = 5500.0f;
    struct Case {
        const char* word;
        bool above;         // the side replaced: at or above the threshold, else below it
        float replacement;  // 1e30: blanked
    };
    const Case cases[] = {
        {"MGTN", true, 1e30f}, {"MLTN", false, 1e30f}, {"RGTN", true, t}, {"RLTN", false, t}};
    const auto h = field("HGHT");
    for (const auto& c : cases) {
        clearCalls();
        EXPECT_EQ(doit({c.word, "5500", "HGHT"}), 0) << c.word;
        ASSERT_EQ(scalar.size(), 1u);
        for (size_t k = 0; k < h.size(); ++k) {
            const bool replaced = c.above ? h[k] >= t : h[k] < t;
            EXPECT_FLOAT_EQ(scalar[0].grid[k], replaced ? c.replacement : h[k]) << c.word << " " << k;
        }
    }
}

}  // namespace
}  // namespace kest::test
