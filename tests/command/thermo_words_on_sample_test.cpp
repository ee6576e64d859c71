// The thermodynamic words of a typed line on the bundled sample, through the
// whole chain (command line, evaluator, setting words, field request, the
// builders): "THTE" and "VTMK" draw, the "nnKM" word changes the helicity
// layer of its own set, "MUSI" the parcel of its own line, "PMSV" is
// accepted, and "CFDV" leaves the Corfidi vector on the stack.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command/command_line.h"
#include "maps/state.h"
#include "command/history.h"
#include "command/sample_fixture.h"
#include "griddata/field_request.h"
#include "griddata/state.h"
#include "thermo/state.h"

namespace kest {
namespace {

class ThermoWordsOnSample : public test::SampleOnPanel {
  protected:
    size_t points() const {
        return size_t(mapsState().gridGeometry.NX) * size_t(mapsState().gridGeometry.NY);
    }
    std::vector<float> slot(int k) const {
        return std::vector<float>(stack.begin() + long(size_t(k - 1) * points()),
                                  stack.begin() + long(size_t(k) * points()));
    }
    std::vector<float> fetch(const char* code, const char* level) {
        auto& fs = griddataState().fieldSelection;
        const Word keep = fs.CurrentLevelCode;
        fs.CurrentLevelCode = Word(level);
        std::vector<float> g(points() * 4);
        int32_t st = 0;
        GRDGET(Word(code), g, mapsState().gridGeometry.NX, mapsState().gridGeometry.NY, st);
        fs.CurrentLevelCode = keep;
        EXPECT_EQ(st, 0) << code << level;
        g.resize(points());
        return g;
    }
};

TEST_F(ThermoWordsOnSample, EquivalentPotentialAndVirtualTemperaturesDraw) {
    ASSERT_EQ(run("THTE 850"), 0);
    const auto thte = slot(1);
    ASSERT_EQ(run("THTA 850"), 0);
    const auto thta = slot(1);
    for (size_t k = 0; k < points(); ++k) EXPECT_GE(thte[k], thta[k] - 0.5f) << k;
    ASSERT_EQ(run("VTMK 850"), 0);
    const auto tv = slot(1);
    const auto t = fetch("TMPK", " 850");
    for (size_t k = 0; k < points(); ++k) EXPECT_GE(tv[k], t[k]) << k;
}

TEST_F(ThermoWordsOnSample, ShearLayerWordHoldsForItsSet) {
    ASSERT_EQ(run("SHER"), 0);
    const auto deep = slot(1);
    EXPECT_EQ(thermoState().shearSettings.ShearLayerDepths, (std::array<int32_t, 2>{0, 6000}));
    ASSERT_EQ(run("SHER 03KM"), 0);
    const auto shallow = slot(1);
    EXPECT_EQ(thermoState().shearSettings.ShearLayerDepths, (std::array<int32_t, 2>{0, 3000}));
    int differ = 0;
    for (size_t k = 0; k < points(); ++k) differ += deep[k] != shallow[k];
    EXPECT_GT(differ, int(points() / 2));
    // The next set is back to 0-6 km.
    ASSERT_EQ(run("SHER"), 0);
    EXPECT_EQ(slot(1), deep);
}

TEST_F(ThermoWordsOnSample, ParcelWordHoldsForItsLine) {
    ASSERT_EQ(run("CPOS"), 0);
    const auto surfaceBased = slot(1);
    ASSERT_EQ(run("CPOS MUSI"), 0);
    const auto mostUnstable = slot(1);
    int larger = 0;
    for (size_t k = 0; k < points(); ++k) larger += mostUnstable[k] > surfaceBased[k] + 1.0f;
    EXPECT_GT(larger, 0);
    ASSERT_EQ(run("CPOS"), 0);
    EXPECT_EQ(slot(1), surfaceBased);
    EXPECT_EQ(thermoState().parcelSettings.ParcelChoice, 1);
}

TEST_F(ThermoWordsOnSample, AcceptedSwitchesAndTheCorfidiVector) {
    ASSERT_EQ(run("HGHT 500 PMSV"), 0);
    ASSERT_EQ(run("CFDV"), 0);
    const auto u = slot(1), v = slot(2);
    std::vector<std::vector<float>> us, vs;
    for (const char* l : {" 850", " 700", " 500", " 300"}) {
        us.push_back(fetch("UGRD", l));
        vs.push_back(fetch("VGRD", l));
    }
    for (size_t k = 0; k < points(); ++k) {
        EXPECT_NEAR(u[k], 0.25f * (us[0][k] + us[1][k] + us[2][k] + us[3][k]) - us[0][k], 1e-4f);
        EXPECT_NEAR(v[k], 0.25f * (vs[0][k] + vs[1][k] + vs[2][k] + vs[3][k]) - vs[0][k], 1e-4f);
    }
}

}  // namespace
}  // namespace kest
