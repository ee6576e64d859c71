// The moisture and potential-temperature formulas of the grid builders
// against NCL 6.6 (relhum, dewtemp_trh, pot_temp), whose values
// tools/gen_thermo_reference.ncl committed in ncl_reference_tables.inc. Each
// tolerance states the difference of method it covers.
#include <gtest/gtest.h>

#include <cmath>

#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/ncl_reference_tables.h"

namespace kest {
namespace {

TEST(NclGridReference, RelativeHumidityFromSpecificHumidity) {
    // relhum: 100 w / ws with ws = 0.622 es/(p - es), es from a Goff-Gratch
    // table. The builder: 100 q p / (0.622 es), q = w/(1 + w), Tetens es.
    // The two part by the factor p/((1 + w)(p - es)), about es/p - w, and by
    // up to 2 % between the two es above 0 C; below it relhum's table turns
    // toward saturation over ice, the builder's stays over water, so the
    // comparison stops at 0 C. Unsaturated cases only (the builder limits to
    // 100).
    int compared = 0;
    for (const auto& c : kNclRelHum) {
        if (c.rh > 95.0f || c.tk < 273.0f) continue;
        const double q = c.w / (1.0 + c.w), p = c.p / 100.0;
        const double es = 6.1078 * std::exp(17.269388 * (c.tk - 273.15) / (c.tk - 35.86));
        const double tol = c.rh * (0.02 + c.w + es / p);
        EXPECT_NEAR(thermo::rhFromSpecificHumidity(c.tk, q, p), c.rh, tol)
            << c.tk << " K " << c.w << " " << c.p;
        ++compared;
    }
    EXPECT_GT(compared, 5);
}

TEST(NclGridReference, DewPointFromRelativeHumidity) {
    // dewtemp_trh: Clausius-Clapeyron with a latent heat that varies with
    // temperature; the builder: ln es = 26.66082 - 6106.396/T - 0.009137902 T.
    // Within 0.3 K from 50 % RH, 0.4 K from 20 %, 1.1 K in very dry air.
    for (const auto& c : kNclDewPoint) {
        const double tol = c.rh >= 50.0f ? 0.3 : c.rh >= 20.0f ? 0.4 : 1.1;
        EXPECT_NEAR(thermo::dewPointFromRh(c.tk, c.rh), c.td, tol) << c.tk << " K " << c.rh << " %";
    }
}

TEST(NclGridReference, PotentialTemperatureOfTheThetaGrid) {
    // pot_temp: kappa 0.286; "THTA" (THETAK): 0.2857143, at most 0.5 K apart
    // at 100 hPa, 0.1 K below 500 hPa.
    for (const auto& c : kNclPotTemp) {
        float t = c.tk, p = c.p / 100.0f, out = 0.0f;
        THTMPP(&t, &p, 1, 1, &out);
        EXPECT_NEAR(out, c.theta, p >= 500.0f ? 0.1 : 0.5) << c.p << " " << c.tk;
    }
}

}  // namespace
}  // namespace kest
