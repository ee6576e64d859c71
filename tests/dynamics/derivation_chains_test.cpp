// Fields derived from other fields never derive themselves: on files that
// lack one ingredient after another, every derived field either comes out or
// is reported not found, and the request always returns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics_fixtures.h"

namespace kest {
namespace {

using test::constant;
using test::StoredField;
using test::temperatureOf;

// A column of 2 m, 10 m, " SFC" and pressure-level fields; without is the
// parameter left out everywhere.
std::vector<StoredField> chainColumn(const std::string& without) {
    std::vector<StoredField> all;
    auto add = [&](const char* p, const char* l, float v) {
        if (without != p) all.push_back(constant(p, l, v));
    };
    add("PRES", " SFC", 1013.0f);
    add("HGHT", " SFC", 50.0f);
    add("TEMP", " SFC", 288.0f);
    add("TEMP", "  2M", 287.0f);
    add("DWPT", "  2M", 280.0f);
    add("RELH", "  2M", 63.0f);
    add("UGRD", " 10M", 3.0f);
    add("VGRD", " 10M", -2.0f);
    const struct {
        const char* code;
        double p, theta, z;
    } levels[] = {{"1000", 1000, 295, 100}, {" 850", 850, 300, 1500}, {" 700", 700, 310, 3000},
                  {" 500", 500, 320, 5600}};
    for (const auto& l : levels) {
        add("TEMP", l.code, temperatureOf(l.theta, l.p));
        add("DWPT", l.code, temperatureOf(l.theta, l.p) - 5.0f);
        add("RELH", l.code, 70.0f);
        add("HGHT", l.code, float(l.z));
        add("UGRD", l.code, float(l.theta - 290));
        add("VGRD", l.code, 2.0f);
    }
    return all;
}

class DerivationChains : public test::DynamicsFile {};

// The file the grid converter makes of a regional GRIB file holds 2 m
// temperature and dew point but no pressure: pressure there would come from
// the potential temperature, which needs the pressure.
TEST_F(DerivationChains, AFieldThatNeedsItselfIsNotFound) {
    open(3, 3,
         {constant("TEMP", "  2M", 287.0f), constant("DWPT", "  2M", 280.0f), constant("HGHT", " SFC", 50.0f)});
    for (const char* code : {"PRES", "THTA", "RELH"}) {
        SCOPED_TRACE(code);
        std::vector<float> g;
        EXPECT_NE(request(code, "  2M", g), 0);
        EXPECT_TRUE(logged(" ---- " + std::string(code) + "   2M   0 NOT FOUND - TRY AGAIN"));
    }
    std::vector<float> g;
    EXPECT_NE(request("THTA", "B030", g), 0);
}

TEST_F(DerivationChains, EveryChainEndsWhateverIngredientIsMissing) {
    const char* const missing[] = {"", "PRES", "TEMP", "DWPT", "HGHT", "UGRD"};
    const char* const codes[] = {"PRES", "THTA", "TMPK", "DWPT", "RELH", "MIXR", "SPFH", "DENS", "VTMK",
                                 "WBTC", "CNPR", "THTE", "OMGA", "HGHT"};
    const char* const levels[] = {"  2M", " 850", "B030", "H050", "S982", "I305"};
    for (const char* without : missing) {
        open(3, 3, chainColumn(without));
        for (const char* level : levels)
            for (const char* code : codes) {
                SCOPED_TRACE(std::string("without ") + without + ": " + code + " at " + level);
                std::vector<float> g;
                const int32_t st = request(code, level, g);
                // Every request returns; a field that comes out has a value
                // or the missing mark at every point.
                if (st != 0) continue;
                for (float v : g) ASSERT_TRUE(std::isfinite(v));
            }
    }
    // With everything stored, the chains give values.
    open(3, 3, chainColumn(""));
    for (const char* code : {"THTA", "RELH", "MIXR", "DENS"}) {
        std::vector<float> g;
        EXPECT_EQ(request(code, " 850", g), 0) << code;
    }
}

}  // namespace
}  // namespace kest
