// Potential vorticity of pressure and isentropic layers on analytic fixture
// files, against values worked out by hand from -g [eta d(theta)/dp + du/dp
// d(theta)/dy - dv/dp d(theta)/dx], scaled by 1e4 (1 PVU reads 0.01).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "command/state.h"
#include "dynamics/diagnostics.h"
#include "dynamics/pv_fixtures.h"
#include "dynamics/state.h"
#include "griddata/derived_fields.h"

namespace kest {
namespace {

using test::AnalyticField;

class LayerPV : public test::PolarFile {
  protected:
    void layer(const char* l1, const char* l2) {
        griddataState().fieldSelection.LayerLevels = {Word(l1), Word(l2)};
    }
    int32_t pv(const char* word) {
        int32_t st = -1;
        CALCPV(stack, 3, nx, ny, Word(word), st);
        return st;
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
        return n;
    }
};

auto constant(double v) {
    return [v](double, double) { return v; };
}

TEST_F(LayerPV, IsobaricLayerValuesAgainstHandValues) {
    constexpr double G = 1.0e-5;  // K/m northward
    struct Case {
        const char* name;
        std::vector<AnalyticField> fields;
        double coriolis;
        const char *l1, *l2;
        double expected;  // 1e4 x PV
    };
    const std::vector<AnalyticField> resting = {
        {"THTA", " 850", 0, constant(290.0)}, {"THTA", " 500", 0, constant(320.0)},
        {"UGRD", " 850", 0, constant(0.0)},   {"UGRD", " 500", 0, constant(0.0)},
        {"VGRD", " 850", 0, constant(0.0)},   {"VGRD", " 500", 0, constant(0.0)}};
    // u = 5 + 0.02 (850 - p): 5 at 850 and 12 m/s at 500 hPa; theta rising
    // northward by 1 K per 100 km at both levels.
    const std::vector<AnalyticField> tilting = {
        {"THTA", " 850", 0, [](double, double y) { return 290.0 + G * y; }},
        {"THTA", " 500", 0, [](double, double y) { return 320.0 + G * y; }},
        {"UGRD", " 850", 0, constant(5.0)},
        {"UGRD", " 500", 0, constant(12.0)},
        {"VGRD", " 850", 0, constant(0.0)},
        {"VGRD", " 500", 0, constant(0.0)}};
    const Case cases[] = {
        // 1e4 g f 30 K / 35000 Pa.
        {"resting air", resting, test::kCoriolis, " 850", " 500", 0.0086675},
        {"the layer exchanged", resting, test::kCoriolis, " 500", " 850", 0.0086675},
        {"southern hemisphere", resting, -test::kCoriolis, " 850", " 500", -0.0086675},
        // 1e4 g (7 m/s x 1e-5 K/m + f 30 K) / 35000 Pa.
        {"tilting", tilting, test::kCoriolis, " 850", " 500", 0.0088636},
        {"tilting, the layer exchanged", tilting, test::kCoriolis, " 500", " 850", 0.0088636},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.fields, c.coriolis);
        layer(c.l1, c.l2);
        ASSERT_EQ(pv("PVTA"), 0);
        for (size_t p = 0; p < points(); ++p) ASSERT_NEAR(slot(3)[p], c.expected, 2e-6) << p;
        EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 850"));
    }
}

// Theta rises 30 K across the layer, a stored theta-e 20 K: the words whose
// fourth letter is 'E' or 'S' use the equivalent potential temperature.
// Without a stored theta-e, "PVTS" builds the saturated one from the
// temperature and pressure by Bolton's formulas.
std::vector<AnalyticField> equivalentLayer(bool storedThetaE, double t850, double t500) {
    std::vector<AnalyticField> fields = {
        {"THTA", " 850", 0, constant(290.0)}, {"THTA", " 500", 0, constant(320.0)},
        {"UGRD", " 850", 0, constant(0.0)},   {"UGRD", " 500", 0, constant(0.0)},
        {"VGRD", " 850", 0, constant(0.0)},   {"VGRD", " 500", 0, constant(0.0)},
        {"TEMP", " 850", 0, constant(t850)},  {"TEMP", " 500", 0, constant(t500)},
        {"PRES", " 850", 0, constant(850.0)}, {"PRES", " 500", 0, constant(500.0)}};
    if (storedThetaE) {
        fields.push_back({"THTE", " 850", 0, constant(300.0)});
        fields.push_back({"THTE", " 500", 0, constant(320.0)});
    }
    return fields;
}

constexpr double kPerKelvin = 1e4 * test::kGravity * test::kCoriolis / 35000.0;

TEST_F(LayerPV, EquivalentPotentialTemperatureWords) {
    open(equivalentLayer(true, 280.0, 255.0));
    for (auto [word, expected] : {std::pair{"PVTA", 30.0}, std::pair{"PVTE", 20.0}}) {
        SCOPED_TRACE(word);
        at(" 850", 0);
        ASSERT_EQ(run(std::string(word) + " SLYR  850  500"), 0);
        EXPECT_NEAR(stack[at(5, 5)], kPerKelvin * expected, 1e-4 * kPerKelvin * expected);
    }
}

TEST_F(LayerPV, SaturatedEquivalentPotentialTemperatureWord) {
    // Saturated theta-e of T (K) and p (hPa), Bolton (1980) eqs. 10, 22, 43:
    // at saturation the temperature at the condensation level is T itself.
    auto thetaES = [](double T, double p) {
        const double tc = T - 273.15;
        const double e = 6.112 * std::exp(17.67 * tc / (tc + 243.5)) * (1.0006223 + 3.777778e-6 * p);
        const double w = 621.97 * e / (p - e);
        const double tl = 1.0 / (1.0 / (T - 56.0)) + 56.0;
        return T * std::pow(1000.0 / p, 0.2857143 - 0.00008 * w) *
               std::exp((3.376 / tl - 0.00254) * w * (1.0 + 0.00081 * w));
    };
    const double t850 = 280.0, t500 = 255.0;
    open(equivalentLayer(false, t850, t500));
    at(" 850", 0);
    ASSERT_EQ(run("PVTS SLYR  850  500"), 0);
    const double expected = kPerKelvin * (thetaES(t500, 500.0) - thetaES(t850, 850.0));
    EXPECT_NEAR(stack[at(5, 5)], expected, 0.05 * kPerKelvin);
}

TEST_F(LayerPV, AdvectionInsideAndTheLayerValueOnTheBorder) {
    // theta at 500 rises eastward by 1 K per 100 km; a uniform 10 m/s
    // westerly carries the PV gradient 1e4 g f Q / 35000 Pa eastward.
    constexpr double Q = 1.0e-5;
    open({{"THTA", " 850", 0, constant(290.0)},
          {"THTA", " 500", 0, [](double x, double) { return 320.0 + Q * x; }},
          {"UGRD", " 850", 0, constant(10.0)},
          {"UGRD", " 500", 0, constant(10.0)},
          {"VGRD", " 850", 0, constant(0.0)},
          {"VGRD", " 500", 0, constant(0.0)}});
    layer(" 850", " 500");
    ASSERT_EQ(pv("PVAA"), 0);
    const double advection = -10.0 * 1e4 * test::kGravity * test::kCoriolis * Q / 35000.0;  // -2.889e-8
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const bool border = i == 1 || j == 1 || i == nx || j == ny;
            const double r = 1e4 * test::kGravity * test::kCoriolis * (30.0 + Q * test::xOf(i)) / 35000.0;
            if (border)
                ASSERT_NEAR(slot(3)[at(i, j)], r, 2e-6) << i << "," << j;
            else
                ASSERT_NEAR(slot(3)[at(i, j)], advection, 2e-10) << i << "," << j;
        }
    // The form is kept: "PVTA" gives the layer value again.
    ASSERT_EQ(pv("PVTA"), 0);
    EXPECT_NEAR(slot(3)[at(5, 5)],
                1e4 * test::kGravity * test::kCoriolis * (30.0 + Q * test::xOf(5)) / 35000.0, 2e-6);
}

TEST_F(LayerPV, MissingFieldsEqualLevelsAndNonPressureLayers) {
    open({{"THTA", " 850", 0, constant(290.0)},
          {"THTA", " 500", 0, constant(290.0)},
          {"UGRD", " 850", 0, constant(0.0)},
          {"UGRD", " 500", 0, constant(0.0)},
          {"VGRD", " 850", 0, constant(0.0)},
          {"VGRD", " 500", 0, constant(0.0)}});
    struct Case {
        const char *l1, *l2;
        int32_t status;
        const char* logLine;
    };
    const Case cases[] = {
        {" 850", " 500", 0, nullptr},  // no theta difference: missing everywhere
        {" 850", " 850", 0, "HAS NO THICKNESS"},
        {" 850", " 700", 301, " ---- THTA  700   0 NOT FOUND - TRY AGAIN"},
        {" 850", "S982", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.l1) + " " + c.l2);
        std::fill(stack.begin(), stack.end(), 1.0f);
        layer(c.l1, c.l2);
        EXPECT_EQ(pv("PVTA"), c.status);
        for (size_t p = 0; p < points(); ++p) ASSERT_GT(slot(3)[p], 1e30f);
        if (c.logLine) {
            EXPECT_NE(core::logContents().find(c.logLine), std::string::npos);
        }
    }
}

TEST_F(LayerPV, WordsRefuseLayersThatAreNotPressuresOncePerWord) {
    open({{"THTA", " 850", 0, constant(290.0)},
          {"THTA", " 500", 0, constant(320.0)},
          {"UGRD", " 850", 0, constant(0.0)},
          {"UGRD", " 500", 0, constant(0.0)},
          {"VGRD", " 850", 0, constant(0.0)},
          {"VGRD", " 500", 0, constant(0.0)}});
    const std::string box =
        "MESSAGE BOX (Error): UNABLE TO CALCULATE ISOBARIC\nPOTENTIAL VORTICITY ON\nNON-PRESSURE LAYERS";
    const std::string line = "UNABLE TO CALCULATE ISOBARIC POTENTIAL VORTICITY ON  NON-PRESSURE LAYERS";
    struct Case {
        const char* set;
        size_t refusals;
        int32_t count;  // grids left on the stack
    };
    const Case cases[] = {
        {"PVTA SLYR H010 H050", 1, 0}, {"PVTA PVTE SLYR H010 H050", 2, 0}, {"PVTA SLYR S982  500", 1, 0},
        {"PVTA SLYR B015  500", 1, 0}, {"PVTA THTA SLYR  850  500", 0, 2}, {"PVTA SLYR I300 I310", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const std::string before = core::logContents();
        at(" 850", 0);
        run(c.set);
        const std::string log = core::logContents().substr(before.size());
        EXPECT_EQ(count(log, box), c.refusals);
        EXPECT_EQ(count(log, line), c.refusals);
        EXPECT_EQ(commandState().evaluator.LastStackCount, c.count);
    }
    // The accepted word put the layer value on the stack.
    at(" 850", 0);
    ASSERT_EQ(run("PVTA SLYR  850  500"), 0);
    EXPECT_NEAR(stack[at(5, 5)], 0.0086675, 2e-6);
}

TEST_F(LayerPV, IsentropicWordsOnlyOnIsentropicLevels) {
    open({{"HGHT", " 500", 0, constant(5500.0)}});
    const std::string line = "UNABLE TO CALCULATE ISENTROPIC POTENTIAL VORTICITY ON  NON-ISENTROPIC LAYERS";
    struct Case {
        const char* set;
        bool refused;
    };
    const Case cases[] = {
        {"IPVO  500 SLYR I300 I310", true},
        {"IPVA  500 SLYR I300 I310", true},
        {"IPVO I300 SLYR I300  500", true},
        {"IPVO I300 SLYR I300 I310", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const std::string before = core::logContents();
        run(c.set);
        const std::string log = core::logContents().substr(before.size());
        EXPECT_EQ(log.find(line) != std::string::npos, c.refused);
    }
}

// The isentropic layer through a stand-in for the isentropic level builder
// that gives pressure and winds on the two surfaces in closed form.
TEST_F(LayerPV, IsentropicLayerValuesAgainstHandValues) {
    open({{"HGHT", " 500", 0, constant(5500.0)}});
    struct Surface {
        double p300, p310;  // hPa
    };
    Surface surfaces{600.0, 560.0};
    double shear = 0.0;  // u = -shear y on both surfaces
    griddata::registerDerivedField(DerivedRoutine::MAKTHT, [&](const DerivedFieldCall& call) {
        const bool lower = call.level == Word("I300");
        if (!lower && call.level != Word("I310")) return 301;
        for (int j = 1; j <= call.ny; ++j)
            for (int i = 1; i <= call.nx; ++i) {
                float& v = call.grids[size_t(j - 1) * size_t(call.nx) + size_t(i - 1)];
                if (call.parameter == Word("PRES"))
                    v = float(lower ? surfaces.p300 : surfaces.p310);
                else if (call.parameter == Word("UGRD"))
                    v = float(-shear * test::yOf(j));
                else if (call.parameter == Word("VGRD"))
                    v = 0.0f;
                else
                    return 301;
            }
        return 0;
    });
    struct Case {
        const char* name;
        Surface surface;
        double shear;
        const char *l1, *l2;
        double expected;  // 1e4 g eta (theta2 - theta1) / (100 (p1 - p2))
    };
    const Case cases[] = {
        {"resting air", {600.0, 560.0}, 0.0, "I300", "I310", 980.616 * test::kCoriolis * 10.0 / 40.0},
        {"the layer exchanged", {600.0, 560.0}, 0.0, "I310", "I300", 980.616 * test::kCoriolis * 10.0 / 40.0},
        // Cyclonic shear: eta = f + 2e-5.
        {"cyclonic shear",
         {600.0, 560.0},
         2e-5,
         "I300",
         "I310",
         980.616 * (test::kCoriolis + 2e-5) * 10.0 / 40.0},
        // A thickness of 8.7 hPa/K is used in full, not truncated to 8.
        {"thin layer", {600.0, 513.0}, 0.0, "I300", "I310", 980.616 * test::kCoriolis * 10.0 / 87.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surfaces = c.surface;
        shear = c.shear;
        at("I300", 0);
        int32_t st = -1;
        CALCIPV(stack, nx, ny, 2, Word(c.l1), Word(c.l2), Word("IPVO"), st);
        ASSERT_EQ(st, 0);
        for (size_t p = 0; p < points(); ++p) ASSERT_NEAR(slot(2)[p], c.expected, 1e-6) << p;
    }
    // Both surfaces under the ground (no thickness): missing.
    surfaces = {0.0, 0.0};
    int32_t st = -1;
    CALCIPV(stack, nx, ny, 2, Word("I300"), Word("I310"), Word("IPVO"), st);
    EXPECT_GT(slot(2)[at(5, 5)], 1e30f);
    // The advection of a uniform value is 0 inside, the value on the border.
    surfaces = {600.0, 560.0};
    shear = 0.0;
    CALCIPV(stack, nx, ny, 2, Word("I300"), Word("I310"), Word("IPVA"), st);
    EXPECT_NEAR(slot(2)[at(5, 5)], 0.0, 1e-9);
    EXPECT_NEAR(slot(2)[at(1, 5)], 980.616 * test::kCoriolis * 10.0 / 40.0, 1e-6);
}

}  // namespace
}  // namespace kest
